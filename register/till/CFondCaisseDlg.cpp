#include "register/till/CFondCaisseDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstring>

#include "base/ELoc.h"
#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CMvtCaisse.h"
#include "business/documents/CPiece.h"
#include "business/documents/CTypeMvtCaisse.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/MvtCaisse.h"
#include "dict/Piece.h"
#include "framework/orvasse/EFieldText.h"
#include "register/till/GEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "register/till/CleOctets.h"
#include "ui/browse/CBrowseDlgTralon.h"

namespace {

constexpr unsigned kMontantInitial = 6555;
constexpr uint32_t kTableAvoirs = 17982;


QString Montant(double valeur) {
  Chaine texte;
  texte.SetDouble(valeur, 2);
  return ToQString(texte);
}

// A ticket of this register that no Z has closed yet.
bool TicketOuvert() {
  char code[4];
  STotauxCaisse::CodeCaisse(Chaine(), code);
  GDataTable pieces(CPiece::kTableId);
  CleOctets cle;
  cle.Ajouter(uint8_t{TypePiece::kTicketCaisse}).Ajouter(code).Ajouter(uint8_t{0});
  const int n = dict::Piece::Key11.number;
  pieces.SetKeyRange(n, cle.Octets(), cle.Taille(), cle.Octets(), cle.Taille());
  return pieces.GetFirst(n) >= 0;
}

}  // namespace

void ModeleFondCaisse::Charger(const ETimeStamp& maintenant) {
  m_totaux.Calculer(maintenant);
  // A reset is allowed only while the register holds no ticket that no Z
  // has closed.
  m_reinitialisable = !TicketOuvert();
  STotauxCaisse::IdInitialisation();
  m_initial = m_initialCharge = STotauxCaisse::MontantInitial(Chaine(), ETimeStamp());
  m_totaux.Credits = 0;
  Recalculer();
}

void ModeleFondCaisse::Recalculer() {
  m_montants[kEspeces] = m_totaux.Especes;
  m_montants[kTotalEspeces] = m_initial + m_totaux.Especes;
  m_montants[kCheques] = m_totaux.Cheques;
  m_montants[kCartes] = m_totaux.Cartes;
  m_montants[kTitresRestaurant] = m_totaux.TitresRestaurant;
  m_montants[kChequesVacances] = m_totaux.ChequesVacances;
  m_montants[kTotal] = m_montants[kTotalEspeces] + m_totaux.Cheques + m_totaux.Cartes + m_totaux.TitresRestaurant +
                       m_totaux.ChequesVacances;
  m_montants[kAvoirs] = m_totaux.Avoirs;
  m_montants[kCredits] = m_totaux.Credits;
  m_montants[kTotalAvoirsCredits] = m_totaux.Avoirs + m_totaux.Credits;
}

void ModeleFondCaisse::SetCredits(double credits) {
  m_totaux.Credits = credits;
  m_montants[kCredits] = credits;
  m_montants[kTotalAvoirsCredits] = m_montants[kAvoirs] + credits;
}

void ModeleFondCaisse::Reinitialiser() {
  m_editable = true;
  m_reinitialisable = false;
  for (double& m : m_montants) m = 0;
}

bool ModeleFondCaisse::Enregistrer() {
  if (!m_editable || m_initial == m_initialCharge) return true;
  const int32_t type = STotauxCaisse::IdInitialisation();
  CMvtCaisse mouvements;
  mouvements.InitBuffer();
  auto* m = static_cast<uint8_t*>(mouvements.GetBuffer());
  RecordPut<int32_t>(m, CMvtCaisse::kIdType, type);
  RecordPut<double>(m, CMvtCaisse::kMontant, m_initial);
  const Chaine libelle = Texte(kMontantInitial);
  std::memset(m + dict::MvtCaisse::Libelle.offset, 0, dict::MvtCaisse::Libelle.width);
  std::memcpy(m + dict::MvtCaisse::Libelle.offset, libelle.GetString(),
              std::min(libelle.GetLength(), dict::MvtCaisse::Libelle.width - 1));
  // At most six characters of the user's code; the register and the moment
  // are the insert's.
  const Chaine utilisateur = EWistral::GetCurrentUserCode();
  std::memset(m + CMvtCaisse::kCodeUtilisateur, 0, CMvtCaisse::kTailleCodeUtilisateur);
  std::memcpy(m + CMvtCaisse::kCodeUtilisateur, utilisateur.GetString(), std::min(utilisateur.GetLength(), 6));
  std::memset(m + CMvtCaisse::kCodeCaisse, 0, CMvtCaisse::kTailleCodeCaisse);
  RecordPut<ETimeStamp>(m, CMvtCaisse::kHorodatage, ETimeStamp());
  return mouvements.Insert() >= 0;
}

// ---- the dialog ------------------------------------------------------------

CFondCaisseDlg::CFondCaisseDlg(bool editable, QWidget* parent) : GDialog(IDD, parent), m_modele(editable) {
  setWindowTitle(QStringLiteral("Fond de caisse"));
  auto* principal = new QVBoxLayout(this);
  auto* grille = new QGridLayout;
  int rang = 0;
  grille->addWidget(new QLabel(QStringLiteral("Montant initial"), this), rang, 0);
  m_editInitial = new GEdit(IDC_INITIAL, this);
  m_editInitial->Bind(EFieldDesc{2, 0, 8, 2});
  m_editInitial->SetMinMax(0, 9999999999.99);
  m_editInitial->setAlignment(Qt::AlignRight);
  grille->addWidget(m_editInitial, rang++, 1);
  struct {
    ModeleFondCaisse::Montant montant;
    int id;
    const char16_t* libelle;
  } lignes[] = {{ModeleFondCaisse::kEspeces, IDC_ESPECES, u"Esp\u00E8ces"},
                {ModeleFondCaisse::kTotalEspeces, IDC_TOTAL_ESPECES, u"Total des esp\u00E8ces"},
                {ModeleFondCaisse::kCheques, IDC_CHEQUES, u"Ch\u00E8ques"},
                {ModeleFondCaisse::kCartes, IDC_CARTES, u"Cartes bancaire"},
                {ModeleFondCaisse::kTitresRestaurant, IDC_TITRES, u"Tickets Restaurant"},
                {ModeleFondCaisse::kChequesVacances, IDC_VACANCES, u"Ch\u00E8ques Vacances"},
                {ModeleFondCaisse::kTotal, IDC_TOTAL, u"Total"},
                {ModeleFondCaisse::kAvoirs, IDC_AVOIRS, nullptr},
                {ModeleFondCaisse::kCredits, IDC_CREDITS, u"Cr\u00E9dits"},
                {ModeleFondCaisse::kTotalAvoirsCredits, IDC_TOTAL_AVOIRS, u"Total"}};
  for (const auto& l : lignes) {
    if (l.libelle) {
      grille->addWidget(new QLabel(QString::fromUtf16(l.libelle), this), rang, 0);
    } else {
      auto* avoirs = new QPushButton(QStringLiteral("Avoirs"), this);
      avoirs->setObjectName(QStringLiteral("ctl%1").arg(IDC_BOUTON_AVOIRS));
      connect(avoirs, &QPushButton::clicked, this, &CFondCaisseDlg::OnAvoirs);
      grille->addWidget(avoirs, rang, 0);
    }
    auto* affichage = new QLabel(this);
    affichage->setObjectName(QStringLiteral("ctl%1").arg(l.id));
    affichage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grille->addWidget(affichage, rang++, 1);
    m_affichages[l.montant] = affichage;
  }
  principal->addLayout(grille);
  m_reinitialiser = new QPushButton(QStringLiteral("&R\u00E9initialiser"), this);
  m_reinitialiser->setObjectName(QStringLiteral("ctl%1").arg(IDC_REINITIALISER));
  connect(m_reinitialiser, &QPushButton::clicked, this, &CFondCaisseDlg::OnReinitialiser);
  principal->addWidget(m_reinitialiser, 0, Qt::AlignLeft);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  boutons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ctl1"));
  boutons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ctl2"));
  boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  principal->addWidget(boutons);
}

CFondCaisseDlg::~CFondCaisseDlg() = default;

bool CFondCaisseDlg::ProposerInitialisation(bool proposer, QWidget* parent) {
  if (!proposer || STotauxCaisse::CaisseEnActivite(true)) return false;
  CFondCaisseDlg dialogue(true, parent);
  dialogue.exec();
  return true;
}

bool CFondCaisseDlg::OnInitDialog() {
  ETimeStamp maintenant;
  maintenant.SetCurrent(1);
  m_modele.Charger(maintenant);
  m_editInitial->setReadOnly(!m_modele.Editable());
  m_reinitialiser->setEnabled(m_modele.ReinitialisationPermise());
  Afficher();
  // The credits read every ticket: once the dialog shows.
  m_timer = new QTimer(this);
  m_timer->setObjectName(QStringLiteral("timer%1").arg(kTimerCredits));
  m_timer->setSingleShot(true);
  connect(m_timer, &QTimer::timeout, this, &CFondCaisseDlg::CalculerCredits);
  m_timer->start(kDelaiCredits);
  return GDialog::OnInitDialog();
}

void CFondCaisseDlg::CalculerCredits() {
  STotauxCaisse credits;
  credits.CalculerCredits(this);
  m_modele.SetCredits(credits.Credits);
  // What the cashier typed meanwhile stays in the field.
  AfficherMontants();
}

void CFondCaisseDlg::Afficher() {
  m_valeurInitiale = m_modele.Initial();
  EControl::SetOrigin(m_editInitial, &m_valeurInitiale);
  AfficherMontants();
}

void CFondCaisseDlg::AfficherMontants() {
  for (int m = 0; m < ModeleFondCaisse::kNombre; ++m)
    m_affichages[m]->setText(Montant(m_modele.Valeur(static_cast<ModeleFondCaisse::Montant>(m))));
}

void CFondCaisseDlg::OnReinitialiser() {
  if (EAppServices::ShowTaskMessage(this, Texte(kConfirmerReinitialisation),
                                    EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                    EAppServices::kTaskIconInformation, 0) != EAppServices::kIdYes)
    return;
  m_modele.SetInitial(m_valeurInitiale);
  m_modele.Reinitialiser();
  m_reinitialiser->setEnabled(false);
  m_editInitial->setReadOnly(false);
  Afficher();
  m_editInitial->setFocus();
}

void CFondCaisseDlg::OnAvoirs() {
  CBrowseDlgTralon liste(kTableAvoirs, this);
  liste.exec();
}

void CFondCaisseDlg::OnOK() {
  if (!m_editInitial->IsInMinMax()) {
    const Chaine message = ELoc::GetMessage(1);
    if (!ShowFieldMessage(this, message)) QMessageBox::information(this, windowTitle(), ToQString(message));
    m_editInitial->setFocus();
    return;
  }
  m_modele.SetInitial(m_valeurInitiale);
  if (!m_modele.Enregistrer()) return;
  GDialog::OnOK();
}
