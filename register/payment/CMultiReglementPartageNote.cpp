#include "register/payment/CMultiReglementPartageNote.h"

#include <QHeaderView>
#include <QLabel>

#include "base/StringText.h"
#include "business/documents/CModeRegl.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "framework/qt/QtText.h"
#include "register/payment/CPartageNoteDlg.h"
#include "register/payment/CReglementsDlg.h"
#include "register/settings/ScreenSettingsStore.h"
#include "ui/layout/GLayoutSettings.h"

namespace {

constexpr unsigned kMsgSuperieurMulti = 6863;

}  // namespace

// --- the model ------------------------------------------------------------------------------

CMultiReglementModele::CMultiReglementModele(double du, int decimales, const Chaine& devise)
    : m_dDu(du), m_dReste(du), m_nDecimales(decimales), m_strDevise(devise) {}

double CMultiReglementModele::Arrondir(double valeur) const {
  RoundToDecimals(valeur, m_nDecimales);
  return valeur;
}

void CMultiReglementModele::PreRemplir(double montant, int quantite, const Chaine& code) {
  m_dPremier = montant;
  m_nQuantitePremier = quantite;
  m_strCodePremier = code;
}

void CMultiReglementModele::Demarrer() {
  if (!(m_dPremier > 0)) return;
  m_dSaisie = m_dPremier;
  m_nQuantite = m_nQuantitePremier;
  m_strAffichage = CPartageRecord::TexteMontant(m_dSaisie, m_nDecimales, Chaine());
  m_bNouvelleSaisie = true;
  m_dPremier = 0;
  AjouterReglement(m_strCodePremier);
}

void CMultiReglementModele::Effacer() {
  CPartageNoteModele::ToucheClavier(
      CPartageNoteModele::kEffacer, m_nDecimales,
      {m_dSaisie, m_nDecimalesSaisies, m_nQuantite, m_bNouvelleSaisie, m_strFrappe, m_strAffichage});
}

bool CMultiReglementModele::OnTouche(int id) {
  return CPartageNoteModele::ToucheClavier(
      id, m_nDecimales, {m_dSaisie, m_nDecimalesSaisies, m_nQuantite, m_bNouvelleSaisie, m_strFrappe, m_strAffichage});
}

bool CMultiReglementModele::ModeActif(const Chaine& code) const {
  if (!(m_dReste > 0) || code.IsEmpty()) return false;
  if (!m_nQuantite) return true;
  const int type = TypeMode(code);
  return type == CModeRegl::natTitreRestaurant || type == CModeRegl::natChequeVacances;
}

bool CMultiReglementModele::AjouterReglement(const Chaine& code) {
  const int type = TypeMode(code);
  if (type < 0 || !ModeActif(code)) return false;
  double montant = Arrondir(m_nQuantite ? m_nQuantite * m_dSaisie : m_dSaisie);
  if (montant == 0) montant = m_dReste;
  if (!(montant > 0)) return false;
  if (montant > m_dReste && ((type == CModeRegl::natCheque && !m_regles.chequeSuperieur) ||
                             (type == CModeRegl::natCarte && !m_regles.carteSuperieur))) {
    Chaine texte;
    texte.Format(Texte(kMsgSuperieurMulti).GetString(), CModeRegl::LibelleNature(static_cast<uint8_t>(type)).GetString());
    m_hote->Avertir(texte);
    return false;
  }
  if (type == CModeRegl::natCarte && m_hote->AutoriserCarte(montant) == IPartageHote::kAnnule) return false;
  double compte = montant;
  m_dReste = Arrondir(m_dReste - montant);
  if (m_dReste < 0) {
    compte = Arrondir(m_dReste + montant);
    m_dReste = 0;
  }
  m_dTotalPaye = Arrondir(m_dTotalPaye + montant);
  auto ligne = std::make_unique<CPartageRecord>(code, code, m_strDevise, montant, compte, 0, m_nDecimales, nullptr, 0);
  if (m_nQuantite) m_quantites[ligne.get()] = m_nQuantite;
  m_lignes.Ajouter(std::move(ligne));
  Effacer();
  return true;
}

void CMultiReglementModele::AnnulerReglement(int ligne) {
  const CPartageRecord* r = m_lignes.Get(ligne);
  if (!r) return;
  m_quantites.erase(r);
  m_dReste = Arrondir(m_dReste + r->GetMontant2());
  m_dTotalPaye = Arrondir(m_dTotalPaye - r->GetMontant());
  m_lignes.Retirer(ligne);
  if (m_dDu < m_dTotalPaye) m_dReste = 0;
}

std::vector<sReglementMultiple> CMultiReglementModele::Valider() const {
  std::vector<sReglementMultiple> lignes;
  for (int i = 0; i < m_lignes.GetSize(); ++i) {
    const CPartageRecord* r = m_lignes.Get(i);
    sReglementMultiple l;
    l.SetCode(r->GetCode());
    l.montant = r->GetMontant();
    const auto q = m_quantites.find(r);
    l.quantite = q == m_quantites.end() ? 0 : q->second;
    lignes.push_back(l);
  }
  return lignes;
}

Chaine CMultiReglementModele::TexteNet() const { return CPartageRecord::TexteMontant(m_dReste, m_nDecimales, m_strDevise); }

// --- the dialog -----------------------------------------------------------------------------

CMultiReglementPartageNote::CMultiReglementPartageNote(const Chaine& devise, double du, IPartageHote* hote,
                                                       const SReglesPartage& regles, const CRegisterSettings* settings,
                                                       QWidget* parent)
    : CCaisseDialog(IDD, parent), m_modele(du, EAppServices::CurrentDecimals().amounts, devise), m_settings(settings) {
  setWindowTitle(QStringLiteral("Multi-règlements"));
  m_modele.SetHote(hote);
  m_modele.SetRegles(regles);
  resize(DluSize(400, 262));
  auto nommer = [](QWidget* w, int id) { w->setObjectName(QStringLiteral("ctl%1").arg(id)); };
  auto bouton = [this](int id, const QString& legende, const QRect& place) {
    auto* b = new CHoverButtonEx(this);
    b->Create(legende, false, place, this, id);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QAbstractButton::clicked, this, [this, id] { Touche(id); });
    return b;
  };
  m_affichage = new QLabel(QStringLiteral("0"), this);
  nommer(m_affichage, IDC_SAISIE);
  m_affichage->setGeometry(Dlu(215, 3, 180, 22));
  m_affichage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_affichage->setAutoFillBackground(true);
  QPalette noir = m_affichage->palette();
  noir.setColor(QPalette::Window, Qt::black);
  noir.setColor(QPalette::WindowText, Qt::white);
  m_affichage->setPalette(noir);
  static const int kTouchesMulti[4][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {0, -1, -2}};
  for (int rangee = 0; rangee < 4; ++rangee)
    for (int colonne = 0; colonne < 3; ++colonne) {
      const int t = kTouchesMulti[rangee][colonne];
      const QRect place = Dlu(215 + colonne * 61, 28 + rangee * 30, 58, 27);
      if (t >= 0)
        bouton(CPartageNoteModele::kChiffre0 + t, QString::number(t), place);
      else if (t == -1)
        bouton(CPartageNoteModele::kVirgule, QStringLiteral("."), place);
      else
        bouton(CPartageNoteModele::kEffacer, QStringLiteral("Eff"), place);
    }
  bouton(CPartageNoteModele::kQuantiteTouche, QStringLiteral("Qté"), Dlu(215, 148, 58, 27));
  bouton(IDC_CALC, QStringLiteral("Calc"), Dlu(337, 148, 58, 27))
      ->setVisible(!CReglementsDlg::CommandeCalculatrice(m_settings).IsEmpty());
  bouton(IDC_PAGE_PRECEDENTE, QStringLiteral("<<"), Dlu(5, 174, 40, 22));
  bouton(IDC_PAGE_SUIVANTE, QStringLiteral(">>"), Dlu(166, 174, 40, 22));
  static const int kPlacesMulti[4][2] = {{5, 202}, {108, 202}, {5, 232}, {108, 232}};
  for (int k = 0; k < CPagesModesPartage::kModesParPage; ++k)
    bouton(CPagesModesPartage::kModeRegl1 + k, QString(), Dlu(kPlacesMulti[k][0], kPlacesMulti[k][1], 98, 26))->hide();
  m_grille = new CXTPReportControlPartage(this);
  nommer(m_grille, IDC_REGLEMENTS);
  m_grille->setGeometry(Dlu(5, 3, 201, 145));
  m_modele.Lignes().SetTitres({QStringLiteral("Règlements"), QStringLiteral("Montant")});
  m_grille->setModel(&m_modele.Lignes());
  m_grille->header()->setStretchLastSection(false);
  m_grille->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  auto* libelle = new QLabel(QStringLiteral("Net à payer :"), this);
  libelle->setGeometry(Dlu(5, 152, 60, 16));
  m_net = new QLabel(this);
  nommer(m_net, IDC_NET_A_PAYER);
  m_net->setGeometry(Dlu(65, 152, 141, 16));
  bouton(IDC_ANNULER_REGLEMENT, QStringLiteral("Annuler le règlement"), Dlu(215, 180, 180, 24));
  bouton(1, QStringLiteral("Valider"), Dlu(215, 228, 85, 30));
  bouton(2, QStringLiteral("Annuler"), Dlu(310, 228, 85, 30));
  ApplyButtonTheme();
}

CMultiReglementPartageNote::~CMultiReglementPartageNote() { delete m_grille; }

CHoverButtonEx* CMultiReglementPartageNote::Bouton(int id) const {
  return findChild<CHoverButtonEx*>(QStringLiteral("ctl%1").arg(id));
}

bool CMultiReglementPartageNote::OnInitDialog() {
  CCaisseDialog::OnInitDialog();
  if (!m_bDemarre) {
    m_bDemarre = true;
    GLayoutSettings(Chaine("MultiRegl Partage Note")).RestoreWindowPlacement(this, Chaine("Position"));
    const SLookPartage look = SLookPartage::Lire();
    look.AppliquerGrille(m_grille);
    if (look.AvecPolice())
      for (CHoverButtonEx* b : findChildren<CHoverButtonEx*>()) b->SetFont(look.police, false);
    look.AppliquerAffichage(m_affichage);
    AfficherModes();
    m_modele.Demarrer();
  }
  Rafraichir();
  return true;
}

void CMultiReglementPartageNote::done(int resultat) {
  if (isVisible())
    GLayoutSettings(Chaine("MultiRegl Partage Note")).SaveWindowPlacement(this, Chaine("Position"));
  CCaisseDialog::done(resultat);
}

void CMultiReglementPartageNote::AfficherModes() {
  CPagesModesPartage::PageModes page;
  if (!m_modele.AfficherModesReglement(SLookPartage::AfficherCode(), page)) return;
  SLookPartage::PoserModes(this, page);
  const int f = page.fleches;
  Bouton(IDC_PAGE_PRECEDENTE)->setVisible(f == CPagesModesPartage::kDeuxFleches || f == CPagesModesPartage::kPrecedente);
  Bouton(IDC_PAGE_SUIVANTE)->setVisible(f == CPagesModesPartage::kSuivante || f == CPagesModesPartage::kDeuxFleches);
}

void CMultiReglementPartageNote::Touche(int id) {
  if (id == 1) {
    if (!m_modele.ValiderPossible()) return;
    m_reglements = m_modele.Valider();
    accept();
    return;
  }
  if (id == 2) {
    reject();
    return;
  }
  if (id == IDC_CALC) {
    CReglementsDlg::LancerCalculatrice(m_settings);
    return;
  }
  if (id == IDC_PAGE_PRECEDENTE || id == IDC_PAGE_SUIVANTE) {
    m_modele.SetPage(m_modele.GetPage() + (id == IDC_PAGE_SUIVANTE ? 1 : -1));
    AfficherModes();
  } else if (id == IDC_ANNULER_REGLEMENT) {
    const int ligne = m_grille->currentIndex().row();
    m_modele.AnnulerReglement(ligne);
    const int n = m_modele.Lignes().GetSize();
    if (n > 0) m_grille->setCurrentIndex(m_modele.Lignes().index(n - 1, 0));
  } else if (id >= CPagesModesPartage::kModeRegl1 && id < CPagesModesPartage::kModeRegl1 + CPagesModesPartage::kModesParPage) {
    m_modele.AjouterReglement(m_modele.GetCodeTouche(id));
  } else {
    m_modele.OnTouche(id);
  }
  Rafraichir();
}

void CMultiReglementPartageNote::Rafraichir() {
  m_affichage->setText(ToQString(m_modele.GetAffichage()));
  m_net->setText(ToQString(m_modele.TexteNet()));
  for (int k = 0; k < CPagesModesPartage::kModesParPage; ++k)
    Bouton(CPagesModesPartage::kModeRegl1 + k)
        ->setEnabled(m_modele.ModeActif(m_modele.GetCodeTouche(CPagesModesPartage::kModeRegl1 + k)));
  Bouton(1)->setEnabled(m_modele.ValiderPossible());
  const int n = m_modele.Lignes().GetSize();
  Bouton(IDC_ANNULER_REGLEMENT)->setEnabled(n > 0);
  if (n > 0 && m_grille->currentIndex().row() < 0) m_grille->setCurrentIndex(m_modele.Lignes().index(n - 1, 0));
}
