#include "management/payments/CReglementsClientView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cstring>
#include <optional>

#include "base/ELockFile.h"
#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPiece.h"
#include "business/documents/ReglementsCommon.h"
#include "business/documents/SaisieReglements.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "business/payments/CPointageTiers.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "data/Rounding.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "dict/Paiement.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/ERestrictedAccess.h"
#include "framework/wistral/EWistral.h"
#include "management/payments/CAffectPaiementDlg.h"
#include "management/payments/CAffectReglDlg.h"
#include "management/payments/CSolderEcheancierDlg.h"
#include "reports/payments/PrintEcheancier.h"
#include "reports/payments/PrintPaiements.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"
#include "ui/controls/EditeursReglements.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GGridWnd.h"

namespace {

using PaiementRV = CPaiement;
namespace DictPaiementRV = dict::Paiement;

constexpr int kLargeurReglementsVue = 90;

Chaine TexteReglementsVue(unsigned id) { return Texte(id); }

// The commands of the window: id, caption, its place in the popup (0 the
// "Paiement" part, 1 "Maintenance technique" of the internal menu, 2 that
// of the standard one, 3 both, -1 none).
struct CommandeReglementsVue {
  int id;
  const char* texte;
  int menu;
  bool fournisseur;  // the supplier's window has it
};
const CommandeReglementsVue kCommandesReglementsVue[] = {
    {CReglementsClientView::ID_INSERER, "&Insérer", 0, true},
    {CReglementsClientView::ID_SUPPRIMER, "&Supprimer", 0, true},
    {CReglementsClientView::ID_TRI_DATE, "&Tri par date", 0, false},
    {CReglementsClientView::ID_ECHEANCES, "&Echéances...", 0, true},
    {CReglementsClientView::ID_TOUT_POINTER, "Tout p&ointer", 0, true},
    {CReglementsClientView::ID_TOUT_DEPOINTER, "Tout &dépointer", 0, true},
    {CReglementsClientView::ID_DEBLOQUER_REMISE, "Dé&bloquer la remise en banque...", 0, true},
    {CReglementsClientView::ID_DEPOINTAGE, "&Dépointage global...", 3, true},
    {CReglementsClientView::ID_DEPOINTAGE_SELECTION, "Dépointage de la sélection...", 2, false},
    {CReglementsClientView::ID_IGNORER_PERIODE, "Ignorer pour une période", 1, false},
    {CReglementsClientView::ID_IGNORER_LIGNE, "Ignorer la &ligne sélectionnée", 1, false},
    {CReglementsClientView::ID_RETABLIR_PERIODE, "&Rétablir pour une période...", 1, false},
    {CReglementsClientView::ID_RETABLIR_LIGNE, "Rétablir la ligne &sélectionnée", 1, false},
    {CReglementsClientView::ID_RETABLIR_TOUT, "&Rétablir tout", 1, false},
    {CReglementsClientView::ID_RECALCUL_SOC, "&Recalcul du SOC", 3, false},
    {CReglementsClientView::ID_IMPRIMER_PAIEMENTS, "&Paiements...", 4, true},
    {CReglementsClientView::ID_IMPRIMER_ECHEANCIER, "&Echéancier...", 4, true},
    {CReglementsClientView::ID_PROPRIETES, "&Propriétés", 0, true},
    {CReglementsClientView::ID_PAIEMENTS_SEULS, "", -1, true},
    {CReglementsClientView::ID_ECHEANCIER_SEUL, "", -1, true},
    {CReglementsClientView::ID_TRANSFERT_COMPTA, "", -1, true},
    {CReglementsClientView::ID_COPIER_AFFECTES, "", -1, true},
};

const char* const kAccesDepointage[2] = {"Tralon.DepointageReglementsClient", "Tralon.DepointageReglementsFournisseur"};
const char* const kAccesRemise[2] = {"Tralon.RemiseEnBanqueReglementClient", "Tralon.RemiseEnBanqueReglementFournisseur"};
const char* const kAccesTransfert[2] = {"Tralon.TransfertComptaReglementClient",
                                        "Tralon.TransfertComptaReglementFournisseur"};

}  // namespace

// --- CMessagePointerReglDlg ----------------------------------------------------------

CMessagePointerReglDlg::CMessagePointerReglDlg(QWidget* parent, const Chaine& question, const Chaine& cle)
    : QMessageBox(parent), m_cle(cle) {
  setWindowTitle(QApplication::applicationDisplayName());
  setIcon(QMessageBox::Information);
  setText(ToQString(TexteReglementsVue(kMsgTitre)));
  setInformativeText(ToQString(question));
  setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  setDefaultButton(QMessageBox::Yes);
  m_copie = new QCheckBox(ToQString(TexteReglementsVue(kMsgCopie)), this);
  m_copie->setChecked(ERegKey(m_cle)["Copie Paiement dans la Pièce"].Get(0u) != 0);
  setCheckBox(m_copie);
}

CMessagePointerReglDlg::~CMessagePointerReglDlg() {
  ERegKey cle(m_cle);
  cle["Copie Paiement dans la Pièce"].Set(m_copie->isChecked() ? 1u : 0u);
}

// --- CGridReglementsClientMsg ---------------------------------------------------------

uint8_t* CGridReglementsClientMsg::Ligne() const { return static_cast<uint8_t*>(m_grid->GetBuffer()); }

int CGridReglementsClientMsg::IsEditCol(uint32_t column) {
  if (m_vue.GetOrigine() == CAffectationPaiement::kFournisseur) {
    // The supplier's: 14706 editable, the two extra columns kept on a
    // locked payment, no mandate.
    uint8_t* l = Ligne();
    const bool verrouille = RecordGet<int32_t>(l, PaiementRV::kNumLettrage) != 0 || CLignesReglements::IsTransfere(l) ||
                            l[PaiementRV::kRemisEnBanque] != 0;
    if (column == 14706) return !verrouille;
    if (verrouille && (column == 15215 || column == 15216)) return l[PaiementRV::kRemisEnBanque] == 0;
    if (column == CLignesReglements::colRefMandat || column == CLignesReglements::colDateMandat ||
        column == CLignesReglements::colSequence)
      return 0;
  }
  return m_vue.GetLignes().IsEditable(Ligne(), column) ? 1 : 0;
}

void CGridReglementsClientMsg::BeforeInsertLine(const void* previous, const void* next) {
  m_vue.GetLignes().NouvelleLigne(Ligne(), static_cast<const uint8_t*>(previous), static_cast<const uint8_t*>(next));
  // A supplier's payment takes the supplier's bit position.
  const uint8_t* tiers = m_vue.GetBuffer();
  if (m_vue.GetOrigine() == CAffectationPaiement::kFournisseur && tiers &&
      m_vue.GetBufferSize() >= static_cast<int>(dict::Fourn::BitPositionFourn.offset + dict::Fourn::BitPositionFourn.width))
    std::memcpy(Ligne() + dict::Paiement::BitPositionRegl.offset, tiers + dict::Fourn::BitPositionFourn.offset,
                dict::Paiement::BitPositionRegl.width);
}

void CGridReglementsClientMsg::OnSetFocusLine(long, uint32_t) {
  uint8_t* l = Ligne();
  if (!RecordGet<EDate>(l, PaiementRV::kDatePaiement).IsValid()) {
    EDate aujourdhui;
    aujourdhui.Today();
    RecordPut<EDate>(l, PaiementRV::kDatePaiement, aujourdhui);
  }
}

const EStyle* CGridReglementsClientMsg::GetStyleInLineCol(long line, uint32_t column) {
  if (line < 0 || column == static_cast<uint32_t>(-1) || !m_grid) return nullptr;
  // An ignored payment drawn grey (the buffer holds the line asked about).
  const auto* l = static_cast<const uint8_t*>(m_grid->GetBuffer());
  if (l[PaiementRV::kRemboursement2] == 0) return nullptr;
  m_gris.SetBackColor(0xB4B4B4);
  return &m_gris;
}

int CGridReglementsClientMsg::OnKeyDown(int key, int, unsigned) {
  return key == Qt::Key_Delete && CLignesReglements::IsLigneVide(Ligne()) ? 1 : 0;
}

void CGridReglementsClientMsg::OnSetData(uint32_t column, EEditCombo* combo) {
  if (!combo || !combo->GetData()) return;
  const auto* choisi = static_cast<const uint8_t*>(combo->GetData()->GetBuffer());
  uint8_t* l = Ligne();
  if (column == CLignesReglements::colMode) {
    const Chaine code = Reglements::Texte(choisi, CModeRegl::kCode, PaiementRV::kTailleCodeModeRegl);
    if (m_vue.GetOrigine() == CAffectationPaiement::kFournisseur)
      Reglements::Ecrire(l, PaiementRV::kCodeModeRegl, PaiementRV::kTailleCodeModeRegl, code);
    else
      m_vue.GetLignes().ChoisirMode(l, code);
  } else if (column == CLignesReglements::colDevise) {
    const Chaine code = Reglements::Texte(choisi, CDevises::kCode, CDevises::kTailleCode);
    ZoneEuro(code);
    const auto r = m_vue.GetLignes().ChoisirDevise(l, code);
    if (!r) m_vue.Dire(r.message);
  } else {
    return;
  }
  SetModifyLine(true);
  m_grid->Redraw(0xFFFF, m_grid->GetFocusLine());
}

bool CGridReglementsClientMsg::ZoneEuro(const Chaine& code) {
  if (code.IsEmpty()) return true;
  CDevises devises;
  char cle[CDevises::kTailleCode] = {};
  std::strncpy(cle, code.GetString(), sizeof cle - 1);
  // A currency not found is the rate's business.
  if (devises.GetEqual(0, cle, sizeof cle) < 0) return true;
  return devises.CheckDeviseZoneEuro(&m_vue);
}

EControl* CGridReglementsClientMsg::GetControl(uint32_t column, QWidget* parent) {
  const int id = static_cast<int>(column);
  EControl* editeur = nullptr;
  if (column == CLignesReglements::colDate)
    editeur = editeurs_reglements::DateReglement(id, parent, DictPaiementRV::DatePaiement);
  else if (column == CLignesReglements::colMode)
    editeur = editeurs_reglements::ModeReglement(id, parent, DictPaiementRV::CodeModeRegl);
  else if (column == CLignesReglements::colDevise)
    editeur = editeurs_reglements::Devise(id, parent, DictPaiementRV::CodeDevise);
  else if (column == CLignesReglements::colSequence && m_vue.GetOrigine() != CAffectationPaiement::kFournisseur)
    editeur = editeurs_reglements::SequenceMandat(id, parent, DictPaiementRV::FinalRecurrentPremierOFF, true);
  return editeur ? editeur : EGridMsg::GetControl(column, parent);
}

void CGridReglementsClientMsg::OnModifyControl(uint32_t column, long) {
  const auto* avant = static_cast<const uint8_t*>(GetOldBufferLine());
  const double ancienTaux = avant ? RecordGet<double>(avant, PaiementRV::kTaux) : 0;
  const auto r = m_vue.GetLignes().Recalculer(Ligne(), column, ancienTaux);
  if (!r) m_vue.Dire(r.message);
  m_grid->Redraw(0xFFFF, m_grid->GetFocusLine());
}

int CGridReglementsClientMsg::BeforeWriteLine() {
  // The payment is counted once, on complete totals.
  m_vue.TerminerTotaux();
  m_echeance = -1;
  m_copie = false;
  uint8_t* l = Ligne();
  if (!RecordGet<EDate>(l, PaiementRV::kDatePaiement).IsValid()) {
    EDate aujourdhui;
    aujourdhui.Today();
    RecordPut<EDate>(l, PaiementRV::kDatePaiement, aujourdhui);
  }
  if (l[DictPaiementRV::CodeDevisePiece.offset] == 0)
    Reglements::Ecrire(l, DictPaiementRV::CodeDevisePiece.offset, DictPaiementRV::CodeDevisePiece.width, m_vue.GetFiltre().devise);
  if (!m_vue.GetLignes().Ecrivable(l)) return 0;
  CLignesReglements::RebatirIBAN(l);
  // A former currency of the euro zone is told again.
  ZoneEuro(Reglements::Texte(l, PaiementRV::kCodeDevise, PaiementRV::kTailleCodeDevise));
  // A payment not allocated yet may settle a due date of its amount.
  if (RecordGet<int32_t>(l, PaiementRV::kNumLettrage) != 0) return 1;
  const std::vector<long> candidats = m_vue.GetLignes().Candidats(l);
  if (candidats.size() == 1) {
    CGEcheance ech;
    ech.SetReadLinks(false);
    if (ech.RePos(candidats.front()) >= 0) {
      const auto* e = static_cast<const uint8_t*>(ech.GetBuffer());
      Chaine question;
      question.Format(TexteReglementsVue(CReglementsClientView::kMsgPointer).GetString(),
                      Reglements::Texte(e, CGEcheance::kPrefixePiece, 4).GetString(),
                      static_cast<long>(RecordGet<int32_t>(e, CGEcheance::kNumeroPiece)),
                      RecordGet<EDate>(e, CGEcheance::kDatePiece).DateToString().GetString());
      CMessagePointerReglDlg dialogue(&m_vue, question, m_vue.GetCle());
      if (dialogue.exec() == QMessageBox::Yes) {
        m_echeance = candidats.front();
        m_copie = dialogue.GetCopie()->isChecked();
      }
    }
  } else if (candidats.size() > 1) {
    CAffectReglDlg choix(l, candidats, m_vue.GetCle(), &m_vue);
    if (choix.exec() == QDialog::Accepted && choix.GetResultat() >= 0) {
      m_echeance = choix.GetResultat();
      m_copie = choix.GetCopie();
    }
  }
  return 1;
}

void CGridReglementsClientMsg::AfterWriteLine() {
  const auto* avant = static_cast<const uint8_t*>(GetOldBufferLine());
  if (avant && RecordGet<int32_t>(avant, PaiementRV::kNumPaiement) != 0) m_vue.Compter(avant, -1);
  m_vue.Compter(Ligne(), 1);
  m_echeance = -1;
  m_vue.AfficherTotaux();
  // The supplier's grid goes on to the next line.
  if (m_vue.GetOrigine() == CAffectationPaiement::kFournisseur && m_grid->GetWindow()) {
    const int ligne = m_grid->GetFocusRow();
    if (ligne >= 0 && ligne + 1 < m_grid->GetNbRows()) m_grid->SetFocus(ligne + 1, m_grid->GetFocusCol());
  }
}

int CGridReglementsClientMsg::BeforeDeleteLine() {
  m_vue.TerminerTotaux();
  const uint8_t* l = Ligne();
  if (CLignesReglements::IsLigneVide(l)) return 0;
  if (CLignesReglements::IsTransfere(l)) {
    m_vue.Dire(TexteReglementsVue(CLignesReglements::kMsgTransfere));
    return 0;
  }
  if (l[PaiementRV::kRemisEnBanque] != 0) {
    m_vue.Dire(TexteReglementsVue(m_vue.GetOrigine() == CAffectationPaiement::kFournisseur ? 6111
                                                                                          : CLignesReglements::kMsgRemis));
    return 0;
  }
  if (m_vue.IsPaiementLiePiece(l, true)) return 0;
  if (RecordGet<int32_t>(l, PaiementRV::kNumLettrage) != 0) return 0;
  // The supplier's: one line at a time.
  if (m_vue.GetOrigine() == CAffectationPaiement::kFournisseur && m_grid->GetWindow() &&
      m_grid->GetWindow()->selectionModel() && m_grid->GetWindow()->selectionModel()->selectedRows().size() > 1)
    return 0;
  return 1;
}

void CGridReglementsClientMsg::AfterDeleteLine() {
  m_vue.Compter(Ligne(), -1);
  m_vue.AfficherTotaux();
}

void CGridReglementsClientMsg::OnDblClick(int line, unsigned) {
  if (line < 0 || !m_vue.IsCommandeActive(CReglementsClientView::ID_ECHEANCES)) return;
  m_vue.Echeances();
}

void CGridReglementsClientMsg::OnMenu(int, QPoint point) {
  QMenu* menu = m_vue.CreerMenu();
  if (m_grid->GetWindow()) menu->exec(m_grid->GetWindow()->viewport()->mapToGlobal(point));
  delete menu;
}

// --- CReglementsClientView -------------------------------------------------------------

const CReglementsClientView::Genre& CReglementsClientView::GenreClient() {
  static const Genre genre{CAffectationPaiement::kClient,
                           IDD,
                           kVerrouSaisie,
                           kVerrouRemise,
                           kMsgRemiseEnCours,
                           kCleReglages,
                           "Grilles/Paiements/Clients2",
                           {1943, 1949, 1948, 13741, 1956, 1955, 4176, 28718, 28719, 28720, 4105},
                           {"Tous", "Pointés", "Non pointés", "Remis en banque", "A déposer en banque"},
                           true,
                           dict::Client::kTableId,
                           dict::Client::Code.offset,
                           dict::Client::Code.width,
                           dict::Client::Nom.offset,
                           dict::Client::Nom.width,
                           dict::Client::CodeDevise.offset,
                           dict::Client::CodeDevise.width,
                           CClient::kEncours};
  return genre;
}

const CReglementsClientView::Genre& CReglementsFournView::GenreFournisseur() {
  static const Genre genre{CAffectationPaiement::kFournisseur,
                           IDD,
                           kVerrouSaisie,
                           kVerrouVirement,
                           kMsgVirementEnCours,
                           kCleReglages,
                           "Grilles/Paiements/Fourn",
                           {1943, 1949, 1948, 13741, 1956, 1955, 4176, 4105},
                           {"Tous", "Pointés", "Non pointés", "Décaissés", "A décaisser"},
                           false,
                           dict::Fourn::kTableId,
                           dict::Fourn::Code.offset,
                           dict::Fourn::Code.width,
                           dict::Fourn::Nom.offset,
                           dict::Fourn::Nom.width,
                           dict::Fourn::CodeDevise.offset,
                           dict::Fourn::CodeDevise.width,
                           CFourn::kEncours};
  return genre;
}

CReglementsClientView::CReglementsClientView(QWidget* parent) : CReglementsClientView(GenreClient(), parent) {}

CReglementsFournView::CReglementsFournView(QWidget* parent) : CReglementsClientView(GenreFournisseur(), parent) {}

CReglementsClientView::CReglementsClientView(const Genre& genre, QWidget* parent)
    : CFichiersView(genre.idd, parent), m_genre(genre) {
  m_filtre.origine = genre.origine;
  m_filtre.periode = genre.periode;
  EDate aujourdhui;
  aujourdhui.Today();
  m_filtre.du = m_filtre.au = aujourdhui;
  m_cle = TexteReglementsVue(genre.cle);
  SetKeyText(genre.codeOffset, genre.codeWidth);
  m_bLockRecord = false;
  if (genre.origine == CAffectationPaiement::kFournisseur)
    m_tiersTable = std::make_unique<CFourn>();
  else
    m_tiersTable = std::make_unique<CClient>();
  m_tiersTable->SetReadLinks(false);
  if (EAppServices* app = EAppServices::Get()) m_verrou = app->OpenTypeLockFile(0, genre.verrou);
  m_paiements.SetFiltre(&m_filtre);
  m_passe = new QTimer(this);
  m_passe->setSingleShot(true);
  m_passe->setInterval(0);
  connect(m_passe, &QTimer::timeout, this, [this] {
    if (EtapePasse()) m_passe->start();
  });
  Construire();
}

CReglementsClientView::~CReglementsClientView() {
  m_passe->stop();
  SauverReglages();
  m_grid.ForgetMsg(&m_msg);
  // The grid's window goes before the grid: taking the model back from a
  // window about to go costs more than the window's own end.
  delete m_fenetre;
  m_fenetre = nullptr;
  if (m_tiersVerrouille >= 0) m_tiersTable->Unlock();
  saisie_reglements::Terminer(GetOrigine() == CAffectationPaiement::kFournisseur ? 1 : 0);
}

void CReglementsClientView::Construire() {
  const auto numero = [](QWidget* w, int id) {
    w->setObjectName(QStringLiteral("ctl%1").arg(id));
    return w;
  };
  auto* racine = new QVBoxLayout(this);
  auto* haut = new QGridLayout;
  m_devises = static_cast<QComboBox*>(numero(new QComboBox(this), IDC_DEVISE));
  auto* libelleDevise = new QLabel(ToQString(Chaine("&Devise des pièces : ")), this);
  libelleDevise->setBuddy(m_devises);
  haut->addWidget(libelleDevise, 0, 0);
  haut->addWidget(m_devises, 0, 1);
  haut->addWidget(new QLabel(ToQString(Chaine("S.O.C :")), this), 0, 2);
  m_soc = static_cast<QLabel*>(numero(new QLabel(this), IDC_SOC));
  m_soc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  haut->addWidget(m_soc, 0, 3);
  int ligne = 1;
  if (m_genre.periode) {
    m_periode = new EComboDefaultDate(IDC_PERIODE, this);
    m_du = new CDateEdit(IDC_DU, this);
    m_au = new CDateEdit(IDC_AU, this);
    auto* periode = new QHBoxLayout;
    auto* libelle = new QLabel(ToQString(Chaine("&Période : ")), this);
    libelle->setBuddy(m_periode);
    periode->addWidget(libelle);
    periode->addWidget(m_periode);
    auto* du = new QLabel(ToQString(Chaine("&Du :")), this);
    du->setBuddy(m_du);
    auto* au = new QLabel(ToQString(Chaine("&Au :")), this);
    au->setBuddy(m_au);
    periode->addWidget(du);
    periode->addWidget(m_du);
    periode->addWidget(au);
    periode->addWidget(m_au);
    periode->addStretch(1);
    haut->addLayout(periode, ligne++, 0, 1, 4);
  }
  auto* totaux = new QGridLayout;
  const char* colonnes[3] = {" Echéances ", " Paiements ", " Ecart"};
  for (int c = 0; c < 3; ++c) {
    auto* titre = new QLabel(ToQString(Chaine(colonnes[c])), this);
    titre->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totaux->addWidget(titre, 0, c + 1);
  }
  totaux->addWidget(new QLabel(ToQString(Chaine("Total :")), this), 1, 0);
  totaux->addWidget(new QLabel(ToQString(Chaine("Pointés :")), this), 2, 0);
  const int ids[6] = {IDC_TOTAL_ECHEANCES, IDC_TOTAL_PAIEMENTS, IDC_ECART,
                      IDC_POINTE_ECHEANCES, IDC_POINTE_PAIEMENTS, IDC_ECART_POINTE};
  for (int k = 0; k < 6; ++k) {
    m_totaux6[k] = static_cast<QLabel*>(numero(new QLabel(this), ids[k]));
    m_totaux6[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_totaux6[k]->setMinimumWidth(110);
    totaux->addWidget(m_totaux6[k], 1 + k / 3, 1 + k % 3);
  }
  totaux->setColumnStretch(4, 1);
  haut->addLayout(totaux, ligne, 0, 1, 4);
  haut->setColumnStretch(1, 1);
  racine->addLayout(haut);
  m_onglets = static_cast<QTabBar*>(numero(new QTabBar(this), IDC_ONGLETS));
  racine->addWidget(m_onglets);
  m_fenetre = new GGridWnd(this);
  m_fenetre->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  racine->addWidget(m_fenetre, 1);

  const bool fournisseur = m_genre.origine == CAffectationPaiement::kFournisseur;
  for (const CommandeReglementsVue& c : kCommandesReglementsVue) {
    if (fournisseur && !c.fournisseur) continue;
    auto* action = new QAction(ToQString(Chaine(c.texte)), this);
    action->setData(c.id);
    if (c.id == ID_TRI_DATE) action->setCheckable(true);
    const int id = c.id;
    connect(action, &QAction::triggered, this, [this, id] { OnCommande(id); });
    m_actions.push_back(action);
  }
}

int CReglementsClientView::GetBufferSize() const { return GetTable() ? GetTable()->GetSizeBuffer() : 0; }

QAction* CReglementsClientView::GetAction(int id) const {
  for (QAction* a : m_actions)
    if (a->data().toInt() == id) return a;
  return nullptr;
}

QLabel* CReglementsClientView::GetTotal(int id) const {
  for (QLabel* l : m_totaux6)
    if (l && l->objectName() == QStringLiteral("ctl%1").arg(id)) return l;
  return id == IDC_SOC ? m_soc : nullptr;
}

Chaine CReglementsClientView::Code() const {
  const uint8_t* r = const_cast<CReglementsClientView*>(this)->GetBuffer();
  return r ? Reglements::Texte(r, m_genre.codeOffset, m_genre.codeWidth) : Chaine();
}

Chaine CReglementsClientView::Nom() const {
  const uint8_t* r = const_cast<CReglementsClientView*>(this)->GetBuffer();
  return r ? Reglements::Texte(r, m_genre.nomOffset, m_genre.nomWidth) : Chaine();
}

namespace {
// The rows before the first screen read at each step.
constexpr int kLignesParEtape = 2048;
}  // namespace

void CReglementsClientView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  m_remplissage = true;
  const ERegKey cle(m_cle);
  // A remittance under way elsewhere keeps the payments closed.
  EAppServices* app = EAppServices::Get();
  if (app && !app->OpenTypeLockFile(0, m_genre.verrouRemise)) {
    EAppServices::ShowTaskMessage(this, TexteReglementsVue(kMsgImpossible), EAppServices::kTaskButtonOk,
                                  TexteReglementsVue(m_genre.messageRemise), EAppServices::kTaskIconError, 0);
    m_dernierMessage = TexteReglementsVue(m_genre.messageRemise);
    m_fermeture = true;
  }
  // The window's settings read through one store of their file.
  std::optional<ERegBatch> reglages(std::in_place);
  m_grid.Init(m_fenetre, &m_msg, &m_paiements);
  // The payments read, and their texts (amounts, words, bank details)
  // computed, for the rows shown only.
  m_grid.SetFieldsWhenShown(true);
  m_grid.SetRecordsWhenShown(true);
  // It opens on its last rows, those before read right after.
  m_grid.SetRowsFromEnd(true);
  m_grid.SetEarlierRowsLater(true);
  // Scrolled to the top, the rows before come at once.
  if (m_fenetre)
    connect(m_fenetre->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int valeur) {
      if (valeur <= m_fenetre->verticalScrollBar()->minimum() && m_grid.HasEarlierRows())
        m_grid.ReadEarlierRows(kLignesParEtape);
    });
  m_layout.Load(Chaine(m_genre.grille), &m_grid);
  bool charge = false;
  m_grid.BeginAddCols();
  for (int n = 1; n <= m_layout.GetColumnCount(); ++n) {
    uint32_t field = 0, flags = 0;
    int width = 0, liens = 0;
    if (m_layout.ReadColumn(n, field, flags, width, liens, false) && m_grid.AddCol(field, Chaine(), width, flags))
      charge = true;
  }
  if (!charge)
    for (uint32_t colonne : m_genre.colonnes) m_grid.AddCol(colonne, Chaine(), kLargeurReglementsVue);
  m_grid.EndAddCols();
  if (!charge) m_grid.WidenToHeadings();
  // Its own columns show stored fields of the payment (the date, mode,
  // currency, both amounts, the mandate's reference, date and sequence),
  // and the grey of an ignored payment is a stored flag: the rows drawn
  // compute nothing; a column of a saved layout beyond them does.
  m_grid.SetStoredCols(m_genre.colonnes, true);
  m_paiements.ecrire = [this](long position) -> long {
    uint8_t* l = static_cast<uint8_t*>(m_paiements.GetBuffer());
    const auto r = m_lignes->Ecrire(l, position, m_msg.GetEcheance(), m_msg.GetCopie());
    if (!r) {
      if (!r.message.IsEmpty()) Dire(r.message);
      return -1;
    }
    return m_lignes->PositionEcrite();
  };
  m_paiements.supprimer = [this](long position) {
    const auto r = m_lignes->Supprimer(position);
    if (!r && !r.message.IsEmpty()) Dire(r.message);
    return r.ok;
  };
  for (const char* onglet : m_genre.onglets) m_onglets->addTab(ToQString(Chaine(onglet)));
  if (m_genre.periode) {
    EDate aujourdhui;
    aujourdhui.Today();
    for (auto [nom, date] : {std::pair{"Date Début", &m_filtre.du}, std::pair{"Date Fin", &m_filtre.au}})
      if (!EComboDefaultDate::TexteEnDate(cle[nom].Get(Chaine()), *date)) *date = aujourdhui;
    m_du->SetDate(m_filtre.du);
    m_au->SetDate(m_filtre.au);
    m_du->SetPeriodCombo(m_periode);
    m_au->SetPeriodCombo(m_periode);
    m_periode->Init(m_du, m_au, &m_filtre.du, &m_filtre.au, &m_cle, 0, 0, 0, 0, false);
    m_filtre.triDate = cle["Tri par Date"].Get(0u) != 0;
  }
  m_filtre.onglet = FiltreReglements::OngletValide(static_cast<long>(cle["Filtre"].Get(1u)));
  m_onglets->setCurrentIndex(m_filtre.onglet - 1);
  m_initialise = true;
  m_remplissage = false;
  reglages.reset();
  connect(m_onglets, &QTabBar::currentChanged, this, [this] { OnControlModified(IDC_ONGLETS, 0); });
  connect(m_devises, &QComboBox::activated, this, [this] { OnControlModified(IDC_DEVISE, 0); });
  if (m_genre.periode)
    for (CDateEdit* edit : {m_du, m_au})
      connect(edit, &QDateEdit::dateChanged, this, [this, edit] { OnControlModified(edit == m_du ? IDC_DU : IDC_AU, 0); });
  if (m_fermeture) {
    QMetaObject::invokeMethod(this, [this] { CloseFrame(); }, Qt::QueuedConnection);
    return;
  }
  ChargerTiers();
}

void CReglementsClientView::OnUpdate(CFichiersView* sender, long hint) {
  CFichiersView::OnUpdate(sender, hint);
  if (hint > 0 && m_initialise && !m_fermeture) ChargerTiers();
}

void CReglementsClientView::ChargerTiers() {
  const long position = GetPosition();
  if (position < 0) return;
  if (m_tiersVerrouille != position) {
    if (m_tiersVerrouille >= 0) m_tiersTable->Unlock();
    m_tiersVerrouille = -1;
    if (m_tiersTable->RePos(position) < 0 || m_tiersTable->Lock(position, false) < 0) {
      if (!m_fermeture) {
        Chaine texte;
        texte.Format(TexteReglementsVue(kMsgFicheUtilisee).GetString(), Code().GetString());
        m_fermeture = true;
        Dire(texte);
        QMetaObject::invokeMethod(this, [this] { CloseFrame(); }, Qt::QueuedConnection);
      }
      return;
    }
    m_tiersVerrouille = position;
  }
  m_filtre.tiers = Code();
  m_remplissage = true;
  const Chaine devise = Reglements::Texte(GetBuffer(), m_genre.deviseOffset, m_genre.deviseWidth);
  CDevises::RemplirComboDevises(m_devises, devise.IsEmpty() ? Reglements::DeviseSociete().GetString() : devise.GetString(),
                                false, false);
  if (m_devises->currentIndex() < 0 && m_devises->count() > 0) m_devises->setCurrentIndex(0);
  m_remplissage = false;
  ChoisirDevise();
  UpdateTitle();
}

void CReglementsClientView::ChoisirDevise() {
  CDevises devises;
  char code[CDevises::kTailleCode] = {};
  m_filtre.devise = devises.RePosComboSel(m_devises, code) ? Chaine(code) : Reglements::DeviseSociete();
  m_symbole = devises.GetCurrent() >= 0
                  ? Reglements::Texte(static_cast<const uint8_t*>(devises.GetBuffer()), CDevises::kSymbole,
                                      CDevises::kTailleSymbole)
                  : m_filtre.devise;
  m_lignes = std::make_unique<CLignesReglements>(m_genre.origine, m_filtre.tiers, m_filtre.devise);
  Rafraichir(true);
}

void CReglementsClientView::UpdateControls() {
  CFichiersView::UpdateControls();
  UpdateTitle();
}

void CReglementsClientView::UpdateTitle() {
  Chaine titre = TexteReglementsVue(kMsgTitre);
  const Chaine code = Code();
  if (!code.IsEmpty()) {
    titre += " : ";
    titre += code;
    titre += " - ";
    titre += Nom();
  }
  setWindowTitle(ToQString(titre));
  if (parentWidget()) parentWidget()->setWindowTitle(ToQString(titre));
}

Chaine CReglementsClientView::MontantTexte(double montant) const {
  Chaine texte = FormatAmount(montant, Reglements::Decimales(), false);
  texte += " ";
  texte += m_symbole;
  return texte;
}

void CReglementsClientView::TerminerPasse() {
  m_passe->stop();
  while (EtapePasse()) {
  }
}

void CReglementsClientView::TerminerTotaux() {
  if (!m_totauxEnCours) return;
  while (m_totauxEnCours) EtapePasse();
  if (IsPasseEnCours()) m_passe->start();
}

bool CReglementsClientView::EtapePasse() {
  // The totals first, then the rows before the first screen.
  if (m_totauxEnCours && !m_lus) {
    // On tab "Tous" the grid's visit of the payments adds them up as it
    // finds the rows before the first screen; else (or when that visit
    // was not made through) they are read.
    bool lus = false;
    if (m_filtre.onglet == FiltreReglements::ongletTous && !m_paiements.IsCondition() && m_grid.HasEarlierRows()) {
      m_lus = std::make_unique<TotauxReglements::Paiements>(m_filtre);
      m_paiements.passe = [this](const uint8_t* p) { m_lus->Ajouter(p); };
      lus = m_grid.FindEarlierRows();
      m_paiements.passe = nullptr;
    }
    if (!lus) {
      m_lus = std::make_unique<TotauxReglements::Paiements>(m_filtre);
      m_lus->Lire();
    }
  } else if (m_totauxEnCours) {
    m_totaux = TotauxReglements::Calculer(m_filtre, *m_lus);
    m_lus.reset();
    m_totauxEnCours = false;
    AfficherTotaux();
  } else if (m_grid.HasEarlierRows()) {
    m_grid.ReadEarlierRows(kLignesParEtape);
  }
  return IsPasseEnCours();
}

bool CReglementsClientView::BesoinTotaux(int id) {
  return id == ID_ECHEANCES || id == ID_TOUT_POINTER || id == ID_TOUT_DEPOINTER;
}

void CReglementsClientView::AfficherTotaux() {
  const double valeurs[6] = {m_totaux.echeances,         m_totaux.paiements,        m_totaux.ecart,
                             m_totaux.echeancesPointees, m_totaux.paiementsPointes, m_totaux.ecartPointe};
  // The sign's colour set in the label's palette: a style sheet would give
  // each label a style of its own.
  const auto couleur = [](QLabel* label, double v) {
    const QColor c = v > 0 ? QColor(Qt::red) : v < 0 ? QColor(Qt::blue) : QColor(Qt::black);
    if (label->palette().color(QPalette::WindowText) == c && label->testAttribute(Qt::WA_SetPalette)) return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, c);
    label->setPalette(palette);
  };
  for (int k = 0; k < 6; ++k) {
    if (m_totauxEnCours) {
      // Being added up.
      m_totaux6[k]->setText(QStringLiteral("…"));
      if (k == 2 || k == 5) couleur(m_totaux6[k], 0);
      continue;
    }
    m_totaux6[k]->setText(ToQString(MontantTexte(valeurs[k])));
    if (k == 2 || k == 5) couleur(m_totaux6[k], valeurs[k]);
  }
  double soc = 0;
  if (m_tiersVerrouille >= 0 && m_tiersTable->RePos(m_tiersVerrouille) >= 0)
    soc = RecordGet<double>(static_cast<const uint8_t*>(m_tiersTable->GetBuffer()), m_genre.socOffset);
  Chaine texte = FormatAmount(soc, 2, false);
  texte += " ";
  texte += Reglements::DeviseSociete();
  m_soc->setText(ToQString(texte));
  couleur(m_soc, soc);
  for (QAction* a : m_actions) {
    // Those of the totals wait for them (asked for, they complete them).
    const int id = a->data().toInt();
    a->setEnabled(!(m_totauxEnCours && BesoinTotaux(id)) && IsCommandeActive(id));
    if (a->isCheckable()) a->setChecked(m_filtre.triDate);
  }
}

void CReglementsClientView::Compter(const uint8_t* p, int signe) {
  // Totals still being added up count what is stored.
  if (m_totauxEnCours) return;
  if (Reglements::Texte(p, DictPaiementRV::CodeDevisePiece.offset, DictPaiementRV::CodeDevisePiece.width) != m_filtre.devise) return;
  const double montant = signe * RecordGet<double>(p, PaiementRV::kMontant);
  const auto arrondi = [](double v) {
    ECurrency c(v);
    c.Round(Reglements::Decimales());
    return c.ToDouble();
  };
  m_totaux.paiements = arrondi(m_totaux.paiements + montant);
  if (RecordGet<int32_t>(p, PaiementRV::kNumLettrage) != 0 && signe > 0 && m_msg.GetEcheance() >= 0) {
    m_totaux.paiementsPointes = arrondi(m_totaux.paiementsPointes + montant);
    m_totaux.echeancesPointees = arrondi(m_totaux.echeancesPointees + montant);
  }
  m_totaux.ecart = arrondi(m_totaux.echeances - m_totaux.paiements);
  m_totaux.ecartPointe = arrondi(m_totaux.echeancesPointees - m_totaux.paiementsPointes);
}

void CReglementsClientView::Rafraichir(bool totaux) {
  // The pass under way starts again for the rows read now.
  m_passe->stop();
  m_paiements.Appliquer();
  // The new line there before the rows are read: the grid opens on it,
  // not on the last payment, whose whole record it would read first.
  if (!m_filtre.tiers.IsEmpty()) m_grid.SetModeInsert(true);
  m_grid.Reset();
  m_grid.SetModeInsert(!m_filtre.tiers.IsEmpty());
  m_grid.SetModeEdit(!m_filtre.tiers.IsEmpty());
  if (m_grid.GetNbRows() > 0) m_grid.SetFocus(m_grid.GetNbRows() - 1, m_grid.GetColId(1));
  if (totaux || m_totauxEnCours) {
    m_totauxEnCours = !m_filtre.tiers.IsEmpty();
    m_lus.reset();
    if (!m_totauxEnCours) m_totaux = TotauxReglements();
  }
  AfficherTotaux();
  if (IsPasseEnCours()) m_passe->start();
}

void CReglementsClientView::SauverLigne() {
  if (m_grid.SaveCurrent(true)) return;
  if (m_grid.IsCellInEdition()) m_grid.CancelCurrent();
  m_grid.CancelCurrent();
  m_grid.Reset();
}

void CReglementsClientView::SauverReglages() {
  if (!m_initialise) return;
  m_initialise = false;
  // Written in one go.
  ERegBatch lot;
  ERegKey cle(m_cle);
  cle["Filtre"].Set(static_cast<uint32_t>(m_filtre.onglet));
  if (m_genre.periode) {
    cle["Tri par Date"].Set(m_filtre.triDate ? 1u : 0u);
    cle["Date Début"].Set(EComboDefaultDate::DateEnTexte(m_filtre.du));
    cle["Date Fin"].Set(EComboDefaultDate::DateEnTexte(m_filtre.au));
  }
  if (m_layout.HasKey() && m_grid.GetNbCols() > 0) m_layout.SaveGrid(ShapeOfGrid(m_grid), 0);
}

bool CReglementsClientView::event(QEvent* e) {
  // The typed cell is kept when the window goes; the pass goes with it.
  if (e->type() == QEvent::Close && !m_fermeture && m_grid.GetWindow()) SauverLigne();
  if (e->type() == QEvent::Close) m_passe->stop();
  return CFichiersView::event(e);
}

void CReglementsClientView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = CreerMenu();
  menu->exec(event->globalPos());
  delete menu;
}

intptr_t CReglementsClientView::OnControlModified(intptr_t wParam, intptr_t) {
  if (m_remplissage || !m_initialise || m_fermeture) return 0;
  switch (wParam) {
    case IDC_DU:
    case IDC_AU:
      // Each edit gives its own bound only: the period combo writes both
      // dates, then shows them one edit after the other, so that while the
      // first changes the second still shows the date it replaces.
      if (wParam == IDC_DU)
        m_filtre.du = m_du->GetDate();
      else
        m_filtre.au = m_au->GetDate();
      Rafraichir(true);
      break;
    case IDC_PERIODE:
      m_filtre.du = m_du->GetDate();
      m_filtre.au = m_au->GetDate();
      Rafraichir(true);
      break;
    case IDC_ONGLETS:
      SauverLigne();
      m_filtre.onglet = m_onglets->currentIndex() + 1;
      Rafraichir(false);
      break;
    case IDC_DEVISE:
      ChoisirDevise();
      break;
    default: break;
  }
  return 0;
}

bool CReglementsClientView::IsPaiementLiePiece(const uint8_t* paiement, bool dire) {
  Chaine titre;
  if (!CLignesReglements::IsLiePieceExistante(paiement, &titre)) return false;
  if (dire) {
    Chaine texte;
    texte.Format(TexteReglementsVue(CLignesReglements::kMsgLiePiece).GetString(), titre.GetString());
    m_dernierMessage = texte;
    EAppServices::ShowTaskMessage(this, TexteReglementsVue(kMsgSuppressionImpossible), EAppServices::kTaskButtonOk,
                                  texte, EAppServices::kTaskIconError, 0);
  }
  return true;
}

void CReglementsClientView::Dire(const Chaine& message, bool erreur) {
  m_dernierMessage = message;
  EAppServices::ShowTaskMessage(this, message, EAppServices::kTaskButtonOk, Chaine(),
                                erreur ? EAppServices::kTaskIconError : EAppServices::kTaskIconInformation, 0);
}

long CReglementsClientView::PaiementCourant() {
  const long ligne = m_grid.GetFocusLine();
  return ligne >= 0 ? ligne : -1;
}

bool CReglementsClientView::IsCommandeActive(int id) const {
  const bool tiers = !m_filtre.tiers.IsEmpty() && !m_fermeture;
  const bool fournisseur = m_genre.origine == CAffectationPaiement::kFournisseur;
  switch (id) {
    case ID_INSERER:
    case ID_SUPPRIMER:
    case ID_PROPRIETES: return tiers;
    case ID_TRI_DATE: return tiers && !fournisseur;
    case ID_ECHEANCES:
    case ID_TOUT_POINTER:
    case ID_TOUT_DEPOINTER:
      // The state of complete totals.
      const_cast<CReglementsClientView*>(this)->TerminerTotaux();
      break;
    default:
      break;
  }
  switch (id) {
    case ID_ECHEANCES: return tiers && m_totaux.aEcheances && !m_totaux.globalementPointe;
    case ID_TOUT_POINTER: return tiers && m_totaux.PointerToutPossible();
    case ID_TOUT_DEPOINTER: return tiers && (m_totaux.echeancesPointees != 0 || m_totaux.paiementsPointes != 0);
    case ID_DEPOINTAGE_SELECTION:
      return tiers && !fournisseur && const_cast<EGrid&>(m_grid).GetFocusLine() >= 0;
    case ID_IGNORER_PERIODE:
    case ID_RETABLIR_PERIODE:
    case ID_RETABLIR_TOUT:
    case ID_RECALCUL_SOC: return tiers && !fournisseur;
    case ID_IGNORER_LIGNE:
    case ID_RETABLIR_LIGNE: return tiers && !fournisseur && const_cast<EGrid&>(m_grid).GetFocusLine() >= 0;
    case ID_IMPRIMER_PAIEMENTS:
    case ID_IMPRIMER_ECHEANCIER:
    case ID_PAIEMENTS_SEULS:
    case ID_ECHEANCIER_SEUL:
    case ID_DEBLOQUER_REMISE:
    case ID_DEPOINTAGE:
    case ID_TRANSFERT_COMPTA:
    case ID_COPIER_AFFECTES: return tiers;
    default: return false;
  }
}

QMenu* CReglementsClientView::CreerMenu() {
  auto* menu = new QMenu(this);
  const bool fournisseur = m_genre.origine == CAffectationPaiement::kFournisseur;
  // The internal commands' menu for the users with that right.
  const bool interne = !fournisseur && EWistral::HasRight(CAffectPaiementDlg::kDroitInterne);
  QMenu* maintenance = nullptr;
  QMenu* imprimer = nullptr;
  for (const CommandeReglementsVue& c : kCommandesReglementsVue) {
    if (c.menu < 0) continue;
    if (c.menu == 4) {
      if (!imprimer) imprimer = menu->addMenu(ToQString(Chaine("&Imprimer")));
      if (QAction* action = GetAction(c.id)) imprimer->addAction(action);
      continue;
    }
    const bool dansMaintenance = c.menu == 3 || c.menu == (interne ? 1 : 2);
    if (c.menu != 0 && !dansMaintenance) continue;
    QAction* action = GetAction(c.id);
    if (c.menu == 0) {
      if (action) menu->addAction(action);
      continue;
    }
    if (!maintenance) {
      menu->addSeparator();
      maintenance = menu->addMenu(ToQString(Chaine("Maintenance technique")));
    }
    if (action) {
      maintenance->addAction(action);
    } else {
      // The supplier's window has no handler for it: shown, greyed.
      QAction* vide = maintenance->addAction(ToQString(Chaine(c.texte)));
      vide->setData(c.id);
      vide->setEnabled(false);
    }
  }
  for (QAction* a : m_actions) a->setEnabled(IsCommandeActive(a->data().toInt()));
  if (QAction* a = GetAction(ID_DEPOINTAGE))
    a->setText(ToQString(Chaine(interne ? "&Dépointage..." : "&Dépointage global...")));
  return menu;
}

bool CReglementsClientView::OnFrameCommand(int id) {
  if (!GetAction(id)) return false;
  OnCommande(id);
  return true;
}

void CReglementsClientView::Appliquer(const CAffectationPaiement::Resultat& r, bool totaux) {
  if (!r && !r.message.IsEmpty()) Dire(r.message);
  Rafraichir(totaux);
}

void CReglementsClientView::Echeances() {
  SauverLigne();
  long position = PaiementCourant();
  if (position >= 0) {
    CPaiement paiements;
    paiements.SetReadLinks(false);
    if (paiements.RePos(position) < 0) return;
    const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
    const uint8_t type = p[PaiementRV::kTypePiece];
    const uint8_t facture = m_genre.origine == CAffectationPaiement::kFournisseur ? 12 : 23;
    if (type != 0 && type != facture) return;
    if (RecordGet<int32_t>(p, PaiementRV::kNumLettrage) == 0) {
      // Several payments under one number: this one takes a number of its own.
      uint8_t cle[24] = {};
      std::memcpy(cle, p + PaiementRV::kOrigine, 1);
      std::memcpy(cle + 1, p + PaiementRV::kCodeTiers, 11);
      std::memcpy(cle + 12, p + PaiementRV::kNumPaiement, 4);
      std::memcpy(cle + 16, p + PaiementRV::kPosPaiement, 8);
      CPaiement memes;
      memes.SetReadLinks(false);
      memes.SetKeyRange(PaiementRV::kCleNumero, cle, 12 + 4, nullptr, 0);
      int nombre = 0;
      for (long pos = memes.GetFirst(PaiementRV::kCleNumero); pos >= 0 && nombre < 2; pos = memes.GetNext()) ++nombre;
      if (nombre > 1) {
        paiements.InitNumeroPaiement(false);
        if (paiements.Update(position) < 0) return;
      }
    }
  }
  if (m_genre.origine == CAffectationPaiement::kFournisseur) {
    CAffectPaiementFrnDlg dialogue(m_filtre.tiers, Nom(), m_filtre.devise, position, this);
    dialogue.exec();
  } else {
    CAffectPaiementCliDlg dialogue(m_filtre.tiers, Nom(), m_filtre.devise, position, this);
    dialogue.exec();
  }
  const int ligne = m_grid.GetFocusRow();
  Rafraichir(true);
  if (ligne >= 0 && ligne < m_grid.GetNbRows()) m_grid.SetFocus(ligne, m_grid.GetFocusCol());
}

void CReglementsClientView::Depointer(bool global, bool selection) {
  CPointageTiers pointage(m_genre.origine, m_filtre.tiers);
  CAffectationPaiement::Resultat r;
  if (selection) {
    const long position = PaiementCourant();
    if (position < 0) return;
    r = pointage.DepointerSelection(position);
  } else {
    r = global ? pointage.DepointageGlobal() : pointage.ToutDepointer(m_totaux.globalementPointe);
  }
  Appliquer(r, true);
}

void CReglementsClientView::OnCommande(int id) {
  if (!IsCommandeActive(id)) return;
  m_dernierMessage = Chaine();
  const int k = m_genre.origine == CAffectationPaiement::kFournisseur ? 1 : 0;
  switch (id) {
    case ID_INSERER:
      if (m_grid.OnInsert()) m_grid.SetModifyLineState(true);
      return;
    case ID_SUPPRIMER:
      if (!CLignesReglements::IsLigneVide(static_cast<const uint8_t*>(m_grid.GetBuffer()))) m_grid.OnDelete();
      return;
    case ID_TRI_DATE:
      SauverLigne();
      m_filtre.triDate = !m_filtre.triDate;
      Rafraichir(false);
      return;
    case ID_ECHEANCES: Echeances(); return;
    case ID_TOUT_POINTER:
      SauverLigne();
      Appliquer(CPointageTiers(m_genre.origine, m_filtre.tiers).ToutPointer(), true);
      return;
    case ID_TOUT_DEPOINTER:
      SauverLigne();
      Depointer(false, false);
      return;
    case ID_DEPOINTAGE:
      SauverLigne();
      if (!CanEnterRestrictedAccess(Chaine(kAccesDepointage[k]), 0, this)) return;
      Depointer(true, false);
      return;
    case ID_DEPOINTAGE_SELECTION:
      SauverLigne();
      if (!CanEnterRestrictedAccess(Chaine(kAccesDepointage[k]), 0, this)) return;
      Depointer(false, true);
      return;
    case ID_IGNORER_PERIODE:
    case ID_RETABLIR_PERIODE: {
      SauverLigne();
      CSolderEcheancierDlg dialogue(m_filtre.tiers, m_filtre.devise, id == ID_IGNORER_PERIODE, this);
      if (dialogue.exec() == QDialog::Accepted) CPointageTiers(m_genre.origine, m_filtre.tiers).RecalculSOC();
      Rafraichir(true);
      return;
    }
    case ID_IGNORER_LIGNE:
    case ID_RETABLIR_LIGNE: {
      SauverLigne();
      const long position = PaiementCourant();
      if (position < 0) return;
      Appliquer(CPointageTiers(m_genre.origine, m_filtre.tiers).IgnorerLigne(position, id == ID_IGNORER_LIGNE), true);
      return;
    }
    case ID_RETABLIR_TOUT:
      SauverLigne();
      Appliquer(CPointageTiers(m_genre.origine, m_filtre.tiers).RetablirTout(), true);
      return;
    case ID_RECALCUL_SOC:
      SauverLigne();
      Appliquer(CPointageTiers(m_genre.origine, m_filtre.tiers).RecalculSOC(), true);
      return;
    case ID_COPIER_AFFECTES:
      SauverLigne();
      Appliquer(CPointageTiers(m_genre.origine, m_filtre.tiers).CopierMontantsAffectes(), true);
      return;
    case ID_DEBLOQUER_REMISE:
    case ID_TRANSFERT_COMPTA: {
      SauverLigne();
      const long position = PaiementCourant();
      if (position < 0) return;
      if (!CanEnterRestrictedAccess(Chaine(id == ID_DEBLOQUER_REMISE ? kAccesRemise[k] : kAccesTransfert[k]), 0, this))
        return;
      CPaiement paiements;
      paiements.SetReadLinks(false);
      if (paiements.RePos(position) < 0) return;
      auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
      if (id == ID_DEBLOQUER_REMISE) {
        p[PaiementRV::kRemisEnBanque] = 0;
        RecordPut<EDate>(p, DictPaiementRV::DateRemise.offset, EDate());
        std::memset(p + DictPaiementRV::PrefixeRemise.offset, 0, DictPaiementRV::PrefixeRemise.width);
        std::memset(p + DictPaiementRV::NumeroRemise.offset, 0, DictPaiementRV::NumeroRemise.width);
        std::memset(p + DictPaiementRV::CodeBanque.offset, 0, DictPaiementRV::CodeBanque.width);
      } else {
        p[DictPaiementRV::MarqueTransfertCompta.offset] = 0;
        p[DictPaiementRV::MarqueTransfertCompta2.offset] = 0;
      }
      if (paiements.Update(position) < 0) Dire(TexteReglementsVue(CAffectationPaiement::kMsgTransaction));
      const int ligne = m_grid.GetFocusRow();
      Rafraichir(false);
      if (ligne >= 0 && ligne < m_grid.GetNbRows()) m_grid.SetFocus(ligne, m_grid.GetFocusCol());
      return;
    }
    case ID_IMPRIMER_PAIEMENTS:
    case ID_IMPRIMER_ECHEANCIER:
    case ID_PAIEMENTS_SEULS:
    case ID_ECHEANCIER_SEUL: {
      // The reports of this party alone; the first two write the line first.
      if (id == ID_IMPRIMER_PAIEMENTS || id == ID_IMPRIMER_ECHEANCIER) SauverLigne();
      const std::vector<int32_t> tiers{static_cast<int32_t>(m_tiersVerrouille)};
      if (id == ID_IMPRIMER_PAIEMENTS || id == ID_PAIEMENTS_SEULS) {
        if (k)
          PrintPaiementsFourn(tiers, false, this);
        else
          PrintPaiementsClients(tiers, this);
      } else if (k) {
        ImprimerEcheancierFournisseurs(tiers, this);
      } else {
        ImprimerEcheancierClients(tiers, this);
      }
      return;
    }
    case ID_PROPRIETES: {
      static const std::vector<uint32_t> champsClient = {25682, 1951, 1952, 15216, 15215};
      static const std::vector<uint32_t> champsFourn = {1951, 1952, 25682, 15480, 15483, 15484};
      static const std::vector<uint32_t> tablesClient = {dict::Fourn::kTableId};
      static const std::vector<uint32_t> tablesFourn = {dict::Client::kTableId};
      EGridPropSheet feuille(&m_layout, &m_grid, this);
      feuille.SetRubricList(k ? &champsFourn : &champsClient);
      feuille.SetTableList(k ? &tablesFourn : &tablesClient);
      feuille.exec();
      return;
    }
    default: return;
  }
}
