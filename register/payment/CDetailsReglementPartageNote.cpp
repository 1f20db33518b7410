#include "register/payment/CDetailsReglementPartageNote.h"

#include <QHeaderView>
#include <QLabel>

#include "base/StringText.h"
#include "business/documents/CModeRegl.h"
#include "framework/qt/QtText.h"
#include "register/payment/CPartageNoteDlg.h"
#include "ui/layout/GLayoutSettings.h"

namespace {

constexpr unsigned kMsgAnnulationDetails = 20720;
constexpr const char kPlacementDetailsPartage[] = "Details Partage Note";

}  // namespace

void CDetailsReglementPartageNote::Remplir(const sDetailsVentilation& d, const Chaine& devise, int decimales,
                                           CPartageListe& reglements, CPartageListe& unites) {
  reglements.Vider();
  unites.Vider();
  reglements.SetTitres({QStringLiteral("Règlements"), QStringLiteral("Quantité"), QStringLiteral("Prix Unitaire"),
                        QStringLiteral("Montant")});
  unites.SetTitres({QStringLiteral("Liste des articles"), QStringLiteral("Montant")});
  auto montant = [&](double m) { return m == 0 ? Chaine() : CPartageRecord::TexteMontant(m, decimales, devise); };
  for (size_t i = 0; i < d.codes.size(); ++i) {
    const int type = CPagesModesPartage::TypeMode(d.codes[i]);
    const bool titre = type == CModeRegl::natTitreRestaurant || type == CModeRegl::natChequeVacances;
    const double unitaire = i < d.unitaires.size() ? d.unitaires[i] : 0;
    const int32_t quantite = i < d.quantites.size() ? d.quantites[i] : 0;
    const double total = i < d.montants.size() ? d.montants[i] : 0;
    auto r = std::make_unique<CPartageRecord>(d.codes[i], d.codes[i], devise, unitaire, quantite, total, decimales,
                                              nullptr, 0);
    Chaine q;
    if (titre && quantite != 0) q.Format("%d", quantite);
    r->SetCellule(1, q);
    r->SetCellule(2, titre ? montant(unitaire) : Chaine());
    r->SetCellule(3, CPartageRecord::TexteMontant(total, decimales, devise));
    reglements.Ajouter(std::move(r));
  }
  for (const auto& [index, libelle] : d.libelles) {
    const auto m = d.montantsUnites.find(index);
    const double valeur = m == d.montantsUnites.end() ? 0 : m->second;
    auto r = std::make_unique<CPartageRecord>(Chaine(), libelle, devise, valeur, 0, 0, decimales, nullptr, 0);
    r->SetCellule(1, montant(valeur));
    unites.Ajouter(std::move(r));
  }
}

CDetailsReglementPartageNote::CDetailsReglementPartageNote(const sDetailsVentilation& details, const Chaine& devise,
                                                           int annulationPossible, int decimales, IPartageHote* hote,
                                                           QWidget* parent)
    : CCaisseDialog(IDD, parent), m_details(details), m_nAnnulationPossible(annulationPossible), m_hote(hote) {
  setWindowTitle(QStringLiteral("Détails du règlement"));
  resize(DluSize(400, 220));
  auto nommer = [](QWidget* w, int id) { w->setObjectName(QStringLiteral("ctl%1").arg(id)); };
  Remplir(m_details, devise, decimales, m_reglements, m_unites);
  m_grilleReglements = new CXTPReportControlPartage(this);
  nommer(m_grilleReglements, IDC_REGLEMENTS);
  m_grilleReglements->setGeometry(Dlu(5, 3, 235, 170));
  m_grilleReglements->setModel(&m_reglements);
  m_grilleUnites = new CXTPReportControlPartage(this);
  nommer(m_grilleUnites, IDC_UNITES);
  m_grilleUnites->setGeometry(Dlu(245, 3, 150, 170));
  m_grilleUnites->setModel(&m_unites);
  for (CXTPReportControlPartage* g : {m_grilleReglements, m_grilleUnites}) {
    g->header()->setStretchLastSection(false);
    g->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  }
  m_libelleTropPercu = new QLabel(QStringLiteral("Montant total trop perçu :"), this);
  nommer(m_libelleTropPercu, IDC_LIBELLE_TROP_PERCU);
  m_libelleTropPercu->setGeometry(Dlu(5, 178, 110, 14));
  m_tropPercu = new QLabel(this);
  nommer(m_tropPercu, IDC_TROP_PERCU);
  m_tropPercu->setGeometry(Dlu(115, 178, 80, 14));
  if (m_details.tropPercu == 0) {
    m_libelleTropPercu->hide();
    m_tropPercu->hide();
  } else {
    m_tropPercu->setText(ToQString(CPartageRecord::TexteMontant(m_details.tropPercu, decimales, Chaine())));
  }
  auto bouton = [this](int id, const QString& legende, const QRect& place) {
    auto* b = new CHoverButtonEx(this);
    b->Create(legende, false, place, this, id);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  connect(bouton(1, QStringLiteral("Annuler Règlement"), Dlu(210, 185, 90, 30)), &QAbstractButton::clicked, this,
          [this] { OnAnnulerReglement(); });
  connect(bouton(2, QStringLiteral("Fermer"), Dlu(305, 185, 90, 30)), &QAbstractButton::clicked, this,
          [this] { reject(); });
  ApplyButtonTheme();
}

CDetailsReglementPartageNote::~CDetailsReglementPartageNote() {
  delete m_grilleReglements;
  delete m_grilleUnites;
}

bool CDetailsReglementPartageNote::OnInitDialog() {
  CCaisseDialog::OnInitDialog();
  GLayoutSettings(Chaine(kPlacementDetailsPartage)).RestoreWindowPlacement(this, Chaine("Position"));
  const SLookPartage look = SLookPartage::Lire();
  look.AppliquerGrille(m_grilleReglements);
  look.AppliquerGrille(m_grilleUnites);
  return true;
}

void CDetailsReglementPartageNote::done(int resultat) {
  if (isVisible()) GLayoutSettings(Chaine(kPlacementDetailsPartage)).SaveWindowPlacement(this, Chaine("Position"));
  CCaisseDialog::done(resultat);
}

CHoverButtonEx* CDetailsReglementPartageNote::Bouton(int id) const {
  return findChild<CHoverButtonEx*>(QStringLiteral("ctl%1").arg(id));
}

void CDetailsReglementPartageNote::OnAnnulerReglement() {
  if (m_nAnnulationPossible) {
    accept();
    return;
  }
  if (m_hote) m_hote->Avertir(Texte(kMsgAnnulationDetails));
}
