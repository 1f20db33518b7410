#include "management/accounting/CTransfertComptaDlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "base/EResources.h"
#include "base/NativePath.h"
#include "business/accounting/CTransfertComptable.h"
#include "business/accounting/ParamIni.h"
#include "business/company/CDossier.h"
#include "data/EAppServices.h"
#include "dict/Dossier.h"
#include "dict/Societe.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/mulvane/EMulvane.h"
#include "framework/wistral/EWistral.h"
#include "management/accounting/CPieceNonTransferes.h"
#include "reports/accounting/SPrintTransfert.h"
#include "reports/accounting/TransfertExecution.h"
#include "reports/framework/ReportAppServices.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"

namespace {

enum : unsigned {
  kTitreDlg = 27400, kLibPeriode, kLibDu, kLibAu, kLibVentes, kLibAchats, kLibTickets, kLibMvt, kLibReglCli,
  kLibReglFrn, kLibReglCaisse, kLibType, kLibValidees, kLibCentrCaisse, kLibCentrComptoir, kLibCentrRegl,
  kLibPiece, kLibAnalytique, kLibRetransfert, kLibAutresFormats, kLibSauverIni, kLibOK, kLibAnnuler,
  kLibApercuOK, kLibApercu, kLibImprimer, kLibPDF, kLibPieces, kLibOptions, kRetransfertAttention,
  kDeviseImpossible, kDeviseDifferente, kIniGroupe, kIniCase, kIniTest, kIniResultat, kIniLog, kIniErreur,
  kIniEffectuee, kIniProbleme, kIniCancel, kIniTitre, kFiltreTexte, kTransfertTermine, kTransfertEchoue,
};
// The captions of the dialog towards the accountant-exchange product.
enum : unsigned { kRSTitre = 27454, kRSCentrCaisse, kRSCentrRegl, kRSPiece, kRSAnalytique };
// Texts of the accounting transfer's own table.
constexpr unsigned kQuestionErreurs = 7060;  // "\n\nVoulez-vous enregistrer le détail des erreurs..."

QString TexteDlg(unsigned id) { return ToQString(Chaine(id, FindResourceModule("accounting_dialogs"))); }

CTransfertComptaDlg::ChoixFichier& Choix() {
  static CTransfertComptaDlg::ChoixFichier choix = [](QWidget* parent, const Chaine& defaut) {
    return FromQString(QFileDialog::getSaveFileName(parent, QString(), ToQString(defaut)));
  };
  return choix;
}

CTransfertComptaDlg::ApercuPret& Pret() {
  static CTransfertComptaDlg::ApercuPret pret;
  return pret;
}

int ModeExecutionDlg() {
  ReportAppServices* services = ReportAppServices::Get();
  return services ? services->GetRunMode() : 0;
}

bool DossierComptaTrouve() {
  EAppServices* app = EAppServices::Get();
  if (!app || !app->IsLienComptaActif()) return false;
  CDossier dossier;
  return dossier.IsError() == 0 && dossier.GetFirst() != -1;
}

// Whether the linked accounting dossier keeps its amounts in another
// currency than the company's.
bool DeviseDossierComptaDifferente() {
  if (!DossierComptaTrouve()) return false;
  CDossier dossier;
  if (dossier.GetFirst() == -1) return false;
  const Chaine compta(static_cast<const char*>(dossier.GetBuffer()) + dict::Dossier::CodeDevise.offset,
                      dict::Dossier::CodeDevise.width, true);
  const auto* societe = reinterpret_cast<const char*>(EAppServices::CurrentSocieteRecord());
  const Chaine devise = societe ? Chaine(societe + dict::Societe::CodeDevise.offset, dict::Societe::CodeDevise.width, true)
                                : Chaine();
  return !(compta == devise);
}

Chaine DossierCourant() { return transfert_execution::DossierDuTransfert(); }

const ERegKey& CleOptions() {
  static const ERegKey cle("Transfert Comptable");
  return cle;
}

}  // namespace

CTransfertComptaDlg::ChoixFichier CTransfertComptaDlg::SetChoixFichier(ChoixFichier choix) {
  return std::exchange(Choix(), std::move(choix));
}

CTransfertComptaDlg::ApercuPret CTransfertComptaDlg::SetApercuPret(ApercuPret pret) {
  return std::exchange(Pret(), std::move(pret));
}

CTransfertComptaDlg::CTransfertComptaDlg(QWidget* parent, SPrintTransfert* provider, bool typesEtendus, bool apercu)
    : CTransfertComptaDlg(IDD, parent, provider, typesEtendus, apercu) {}

CTransfertComptaDlg::CTransfertComptaDlg(int idd, QWidget* parent, SPrintTransfert* provider, bool typesEtendus,
                                         bool apercu)
    : GDialog(idd, parent), m_provider(provider), m_typesEtendus(typesEtendus), m_apercu(apercu) {
  setWindowTitle(TexteDlg(kTitreDlg));
  auto* layout = new QVBoxLayout(this);
  auto nommer = [](QWidget* w, int id) { w->setObjectName(QStringLiteral("ctl%1").arg(id)); };

  auto* periode = new QHBoxLayout;
  m_periode = new EComboDefaultDate(IDC_PERIODE, this);
  nommer(m_periode, IDC_PERIODE);
  m_dateDebut = new CDateEdit(IDC_DEBUT, this);
  m_dateFin = new CDateEdit(IDC_FIN, this);
  nommer(m_dateDebut, IDC_DEBUT);
  nommer(m_dateFin, IDC_FIN);
  auto* libPeriode = new QLabel(TexteDlg(kLibPeriode), this);
  libPeriode->setBuddy(m_periode);
  periode->addWidget(libPeriode);
  periode->addWidget(m_periode, 1);
  auto* du = new QLabel(TexteDlg(kLibDu), this);
  du->setBuddy(m_dateDebut);
  periode->addWidget(du);
  periode->addWidget(m_dateDebut);
  auto* au = new QLabel(TexteDlg(kLibAu), this);
  au->setBuddy(m_dateFin);
  periode->addWidget(au);
  periode->addWidget(m_dateFin);
  layout->addLayout(periode);

  auto caseNommee = [&](int id, unsigned texte, QWidget* parentCase) {
    auto* c = new QCheckBox(TexteDlg(texte), parentCase);
    nommer(c, id);
    m_cases[id] = c;
    connect(c, &QCheckBox::clicked, this, [this, c] { AppliquerRegles(c); });
    return c;
  };
  auto* pieces = new QGroupBox(TexteDlg(kLibPieces), this);
  auto* grille = new QGridLayout(pieces);
  grille->addWidget(caseNommee(IDC_VENTES, kLibVentes, pieces), 0, 0);
  grille->addWidget(caseNommee(IDC_ACHATS, kLibAchats, pieces), 1, 0);
  grille->addWidget(caseNommee(IDC_TICKETS, kLibTickets, pieces), 2, 0);
  grille->addWidget(caseNommee(IDC_MVT, kLibMvt, pieces), 3, 0);
  grille->addWidget(caseNommee(IDC_REGLCLI, kLibReglCli, pieces), 0, 1);
  grille->addWidget(caseNommee(IDC_REGLFRN, kLibReglFrn, pieces), 1, 1);
  grille->addWidget(caseNommee(IDC_REGLCAISSE, kLibReglCaisse, pieces), 2, 1);
  layout->addWidget(pieces);

  auto* type = new QHBoxLayout;
  m_types = new QComboBox(this);
  nommer(m_types, IDC_TYPE);
  auto* libType = new QLabel(TexteDlg(kLibType), this);
  libType->setBuddy(m_types);
  m_libTypes = libType;
  type->addWidget(libType);
  type->addWidget(m_types, 1);
  QCheckBox* autres = caseNommee(IDC_AUTRES_FORMATS, kLibAutresFormats, this);
  // The other packages' formats belong to the transfer's right.
  autres->setVisible(EWistral::HasRight(transfert_apercu::kCmdTransfert));
  autres->setChecked(m_typesEtendus);
  type->addWidget(autres);
  layout->addLayout(type);

  auto* options = new QGroupBox(TexteDlg(kLibOptions), this);
  auto* colonne = new QVBoxLayout(options);
  colonne->addWidget(caseNommee(IDC_VALIDEES, kLibValidees, options));
  colonne->addWidget(caseNommee(IDC_CENTR_CAISSE, kLibCentrCaisse, options));
  colonne->addWidget(caseNommee(IDC_CENTR_COMPTOIR, kLibCentrComptoir, options));
  colonne->addWidget(caseNommee(IDC_CENTR_REGL, kLibCentrRegl, options));
  auto* ligne = new QHBoxLayout;
  m_piece = new QLineEdit(options);
  nommer(m_piece, IDC_PIECE);
  m_piece->setMaxLength(15);
  auto* libPiece = new QLabel(TexteDlg(kLibPiece), options);
  libPiece->setBuddy(m_piece);
  ligne->addWidget(libPiece);
  ligne->addWidget(m_piece, 1);
  colonne->addLayout(ligne);
  colonne->addWidget(caseNommee(IDC_ANALYTIQUE, kLibAnalytique, options));
  colonne->addWidget(caseNommee(IDC_RETRANSFERT, kLibRetransfert, options));
  layout->addWidget(options);

  auto* boutons = new QHBoxLayout;
  m_sauverIni = new QPushButton(TexteDlg(kLibSauverIni), this);
  nommer(m_sauverIni, IDC_SAUVER_INI);
  connect(m_sauverIni, &QPushButton::clicked, this, [this] { OnSauverIni(); });
  boutons->addWidget(m_sauverIni);
  boutons->addStretch(1);
  m_ok = new QPushButton(TexteDlg(m_apercu ? kLibApercuOK : kLibOK), this);
  nommer(m_ok, IDOK);
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, &CTransfertComptaDlg::accept);
  // The arrow beside OK: the menu "Impression".
  auto* fleche = new QToolButton(this);
  fleche->setObjectName(QStringLiteral("ctlImpression"));
  fleche->setArrowType(Qt::DownArrow);
  fleche->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(fleche);
  const struct {
    int id;
    unsigned texte;
  } commandes[] = {{ID_APERCU, kLibApercu}, {ID_IMPRIMER, kLibImprimer}, {ID_PDF, kLibPDF}};
  for (const auto& c : commandes) {
    if (c.id == ID_APERCU && m_apercu) continue;
    QAction* action = menu->addAction(TexteDlg(c.texte));
    action->setObjectName(QStringLiteral("cmd%1").arg(c.id));
    m_commandes[c.id] = action;
    const int id = c.id;
    connect(action, &QAction::triggered, this, [this, id] {
      Commander(id, id == ID_APERCU ? "Preview" : id == ID_IMPRIMER ? "Print" : "PDF");
    });
  }
  fleche->setMenu(menu);
  auto* annuler = new QPushButton(TexteDlg(kLibAnnuler), this);
  nommer(annuler, IDCANCEL);
  connect(annuler, &QPushButton::clicked, this, &CTransfertComptaDlg::reject);
  boutons->addWidget(m_ok);
  boutons->addWidget(fleche);
  boutons->addWidget(annuler);
  layout->addLayout(boutons);

  ChargerOptions();
  RemplirTypes();
  connect(m_cases[IDC_AUTRES_FORMATS], &QCheckBox::toggled, this, [this](bool on) {
    m_typesEtendus = on;
    RemplirTypes();
  });
  AppliquerRegles(nullptr);
}

CTransfertComptaDlg::~CTransfertComptaDlg() = default;

QCheckBox* CTransfertComptaDlg::Case(int id) const {
  const auto found = m_cases.find(id);
  return found == m_cases.end() ? nullptr : found->second;
}

QAction* CTransfertComptaDlg::Commande(int id) const {
  const auto found = m_commandes.find(id);
  return found == m_commandes.end() ? nullptr : found->second;
}

void CTransfertComptaDlg::RemplirTypes() {
  const TypesTransfert::Offre offre = TypesTransfert::Offerts(m_typesEtendus, DossierComptaTrouve());
  m_types->clear();
  for (const int32_t type : offre.types) m_types->addItem(ToQString(TypesTransfert::Libelle(type)), type);
  m_types->setCurrentIndex(std::max(0, m_types->findData(offre.preselection)));
}

void CTransfertComptaDlg::ChargerOptions() {
  const int mode = ModeExecutionDlg();
  const ERegKey& cle = CleOptions();
  const bool analytique = cle["Transfert Analytique"].GetBool(false);
  const bool validees = cle["FacturesValidees"].GetBool(false);
  const bool caisse = cle["Centralisation Caisses"].GetBool(false);
  const bool comptoir = cle["Centralisation Ventes Comptoir"].GetBool(caisse);
  const bool reglements = cle["Centralisation Règlements"].GetBool(false);
  if (mode == 0) {
    Case(IDC_ANALYTIQUE)->setChecked(analytique);
    Case(IDC_VALIDEES)->setChecked(validees);
  }
  if (mode != 9) {
    Case(IDC_CENTR_CAISSE)->setChecked(caisse);
    Case(IDC_CENTR_COMPTOIR)->setChecked(comptoir);
    Case(IDC_CENTR_REGL)->setChecked(reglements);
  }
  m_debut.Today();
  m_fin = m_debut;
  if (mode == 9) {
    m_debut = m_parametres.DateDebTransfert;
    m_fin = m_parametres.DateFinTransfert;
  }
  const Chaine titre = FromQString(windowTitle());
  m_periode->Init(m_dateDebut, m_dateFin, &m_debut, &m_fin, mode == 0 ? &titre : nullptr, 0, 0, 0, 0, false);
  m_dateDebut->SetDate(m_debut);
  m_dateFin->SetDate(m_fin);
  Chaine piece;
  piece.Format("CAISSES%04d%02d%02d", m_debut.GetYear(), m_debut.GetMonth(), m_debut.GetDay());
  m_piece->setText(ToQString(piece));
}

int32_t CTransfertComptaDlg::GetTypeTransfert() const {
  return m_types->currentIndex() >= 0 ? m_types->currentData().toInt() : 0;
}

ParamTransfert CTransfertComptaDlg::LireParametres() const {
  ParamTransfert p;
  const EDate debut = m_dateDebut->GetDate(), fin = m_dateFin->GetDate();
  p.DateDebTransfert = debut;
  p.DateFinTransfert = fin;
  if (debut.IsValid()) p.DebutExercice = EDate(debut.GetYear(), 1, 1); else p.DebutExercice.SetEmpty();
  if (fin.IsValid()) p.FinExercice = EDate(fin.GetYear(), 12, 31); else p.FinExercice.SetEmpty();
  p.TypeTransfert = GetTypeTransfert();
  const auto coche = [this](int id) { return Case(id)->isChecked(); };
  p.Ventes = coche(IDC_VENTES);
  p.Achats = coche(IDC_ACHATS);
  p.TicketCaisse = coche(IDC_TICKETS);
  p.MvtCaisse = coche(IDC_MVT);
  p.PaiementsClients = coche(IDC_REGLCLI);
  p.PaiementsFourns = coche(IDC_REGLFRN);
  p.PaiementsCaisse = coche(IDC_REGLCAISSE);
  p.FacturesValidees = coche(IDC_VALIDEES);
  p.CentralisationCaisse = coche(IDC_CENTR_CAISSE);
  p.CentralisationVtesComptoir = coche(IDC_CENTR_COMPTOIR);
  p.CentralisationReglements = coche(IDC_CENTR_REGL);
  p.Analytique = coche(IDC_ANALYTIQUE);
  p.Retransfert = coche(IDC_RETRANSFERT);
  if (p.Centralise()) p.SetPieceCommune(FromQString(m_piece->text()).Left(ParamTransfert::kTaillePiece));
  return p;
}

void CTransfertComptaDlg::AppliquerRegles(QCheckBox* cliquee) {
  const auto coche = [this](int id) { return Case(id)->isChecked(); };
  const bool caisse = coche(IDC_TICKETS) || coche(IDC_REGLCAISSE) || coche(IDC_MVT);
  const bool uneSorte = caisse || coche(IDC_VENTES) || coche(IDC_ACHATS) || coche(IDC_REGLCLI) || coche(IDC_REGLFRN);
  m_ok->setEnabled(uneSorte || m_apercu);
  for (const int id : {static_cast<int>(ID_IMPRIMER), static_cast<int>(ID_PDF)})
    if (QAction* a = Commande(id)) a->setEnabled(uneSorte);
  Case(IDC_CENTR_CAISSE)->setEnabled(caisse);
  Case(IDC_CENTR_COMPTOIR)->setEnabled(caisse);
  Case(IDC_CENTR_REGL)->setEnabled(coche(IDC_TICKETS) || coche(IDC_REGLCAISSE) || coche(IDC_REGLCLI));
  // The only-validated box follows the last of its two boxes clicked.
  QCheckBox* validees = Case(IDC_VALIDEES);
  if (!cliquee)
    validees->setEnabled(coche(IDC_VENTES) || coche(IDC_TICKETS));
  else if (cliquee == Case(IDC_VENTES))
    validees->setEnabled(coche(IDC_VENTES));
  else if (cliquee == Case(IDC_TICKETS))
    validees->setEnabled(coche(IDC_TICKETS));
  if (!validees->isEnabled()) validees->setChecked(false);
  bool centralise = false;
  for (const int id : {IDC_CENTR_CAISSE, IDC_CENTR_COMPTOIR, IDC_CENTR_REGL})
    centralise = centralise || (Case(id)->isEnabled() && coche(id));
  m_piece->setEnabled((caisse || coche(IDC_REGLCLI)) && centralise);
  // The user's right holds the "param.ini" save and the re-transfer.
  const bool droit = EWistral::HasRight(transfert_apercu::kCmdTransfert);
  Case(IDC_RETRANSFERT)->setEnabled(droit);
  if (cliquee == Case(IDC_RETRANSFERT) && coche(IDC_RETRANSFERT))
    EAppServices::ShowTaskMessage(this, FromQString(TexteDlg(kRetransfertAttention)), EAppServices::kTaskButtonOk,
                                  Chaine(), EAppServices::kTaskIconWarning, 0);
}

int CTransfertComptaDlg::DoModal() {
  m_commandeFin = 0;
  exec();
  return m_commandeFin;
}

void CTransfertComptaDlg::Commander(int commande, const char* mot) {
  const ParamTransfert p = LireParametres();
  CTransfertComptable run(m_provider->TablesTravail(), nullptr);
  run.GetEtat().apercu = true;
  run.GetEtat().commande = mot;
  run.SetRetoursPasse({{}, {}, {}, [this, &run] {
                         CPieceNonTransferes feuille(
                             run.GetEtat().nonTransferes[0], run.GetEtat().nonTransferes[1],
                             run.GetEtat().nonTransferes[2], run.GetEtat().nonTransferes[3],
                             &run.GetEtat().nonTransferes[4], run.GetEtat().verrouilles, this);
                         feuille.exec();
                       }});
  if (!run.GenerateAccountingEntries(p, false, -1)) return;
  m_provider->m_debut = p.DateDebTransfert;
  m_provider->m_fin = p.DateFinTransfert;
  if (commande == ID_APERCU && Pret()) Pret()(p);
  m_commandeFin = commande;
  QDialog::accept();
}

void CTransfertComptaDlg::OnOK() {
  if (m_apercu) {
    Commander(ID_APERCU, "Preview");
    return;
  }
  const ParamTransfert p = LireParametres();
  m_dossierLie = p.TypeTransfert == TypesTransfert::kZelkComptabilite;
  if (m_dossierLie && DeviseDossierComptaDifferente()) {
    // The dialog stays open.
    EAppServices::ShowTaskMessage(this, FromQString(TexteDlg(kDeviseImpossible)), EAppServices::kTaskButtonOk,
                                  FromQString(TexteDlg(kDeviseDifferente)), EAppServices::kTaskIconError, 0);
    return;
  }
  WriteTransferTables(p);
  m_commandeFin = 0;
  QDialog::accept();
}

void CTransfertComptaDlg::WriteTransferTables(const ParamTransfert& param) {
  const int mode = ModeExecutionDlg();
  transfert_execution::Options options;
  options.modeExecution = mode;
  options.parent = this;
  ERegValue dernier(ERegKey("Transfert en comptabilité"), "Fichier de transfert");
  // The "Transfer" job and type 2 leave their entries in the linked
  // accounting dossier: no file.
  if (mode != 1 && param.TypeTransfert != TypesTransfert::kZelkComptabilite) {
    Chaine defaut = dernier.Get(Chaine());
    if (defaut.IsEmpty()) defaut = "TransfertCompta";
    options.fichierExport = Choix()(this, defaut);
    if (options.fichierExport.IsEmpty()) return;
    // The CEGID PGI file names itself from its dossier: not kept.
    if (param.TypeTransfert != TypesTransfert::kFormatCEGIDPGI) dernier.Set(options.fichierExport);
  }
  std::unique_ptr<QProgressDialog> progression;
  if (mode == 0) {
    progression = std::make_unique<QProgressDialog>(this);
    progression->setWindowTitle(QStringLiteral("Transfert en cours..."));
    progression->setRange(0, 0);
    progression->setMinimumDuration(500);
  }
  options.retours.progression = [&progression](const Chaine& sorte, const Chaine& element) {
    if (!progression) return true;
    progression->setLabelText(ToQString(sorte) + u'\n' + ToQString(element));
    QApplication::processEvents();
    return !progression->wasCanceled();
  };
  options.retours.cheminErreurs = [this](const Chaine& erreurs) {
    const Chaine question = erreurs + Chaine(kQuestionErreurs, FindResourceModule("accounting"));
    if (EAppServices::ShowTaskMessage(this, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                      Chaine(), EAppServices::kTaskIconInformation, 0) != EAppServices::kIdYes)
      return Chaine();
    return Choix()(this, param_ini::Chemin(DossierCourant(), Chaine("ErreursTransfertCompta.txt")));
  };
  options.retours.afficherErreurs = [this](const Chaine& chemin) {
    std::ifstream in(ToNativePath(chemin), std::ios::binary);
    std::stringstream texte;
    texte << in.rdbuf();
    QDialog fenetre(this);
    fenetre.setWindowTitle(ToQString(chemin));
    auto* layout = new QVBoxLayout(&fenetre);
    auto* vue = new QPlainTextEdit(QString::fromLatin1(texte.str().c_str()), &fenetre);
    vue->setReadOnly(true);
    layout->addWidget(vue);
    fenetre.resize(700, 500);
    fenetre.exec();
  };
  transfert_execution::Resultat resultat;
  options.retours.afficherNonTransferes = {};
  resultat = transfert_execution::Transferer(*m_provider, param, options);
  if (mode == 0 && resultat.exporte)
    EAppServices::ShowTaskMessage(this, FromQString(TexteDlg(resultat.enregistre ? kTransfertTermine : kTransfertEchoue)),
                                  EAppServices::kTaskButtonOk, Chaine(),
                                  resultat.enregistre ? EAppServices::kTaskIconInformation : EAppServices::kTaskIconError, 0);
}

ParamTransfert CTransfertComptaDlg::ParametresTransfer(EDate aujourdhui, int joursEnArriere) {
  ParamTransfert p;
  // The job's controls are never made: every kind and option off.
  aujourdhui -= std::max(0, joursEnArriere);
  p.DateDebTransfert = p.DateFinTransfert = aujourdhui;
  p.DebutExercice = EDate(aujourdhui.GetYear(), 1, 1);
  p.FinExercice = EDate(aujourdhui.GetYear(), 12, 31);
  p.TypeTransfert = 0;
  return p;
}

void CTransfertComptaDlg::TransfererSansDialogue(int modeExecution) {
  ChargerOptions();
  if (modeExecution == 1) {
    EDate aujourdhui;
    aujourdhui.Today();
    WriteTransferTables(ParametresTransfer(aujourdhui, m_joursEnArriere));
    return;
  }
  WriteTransferTables(modeExecution == 9 ? m_parametres : LireParametres());
}

void CTransfertComptaDlg::OnSauverIni() {
  CFichierIniSauvegarde sauvegarde(LireParametres(), this);
  sauvegarde.exec();
}

// --- the transfer towards the accountant-exchange product ------------------------------------

CTransfertComptaRSDlg::CTransfertComptaRSDlg(QWidget* parent, SPrintTransfert* provider)
    : CTransfertComptaDlg(IDD, parent, provider, false, false) {
  setWindowTitle(TexteDlg(kRSTitre));
  // No destination to choose: the product takes the maker's text format.
  Types()->hide();
  LibelleTypes()->hide();
  Case(IDC_AUTRES_FORMATS)->hide();
  const struct {
    int id;
    unsigned texte;
  } libelles[] = {{IDC_CENTR_CAISSE, kRSCentrCaisse}, {IDC_CENTR_REGL, kRSCentrRegl}, {IDC_ANALYTIQUE, kRSAnalytique}};
  for (const auto& l : libelles) Case(l.id)->setText(TexteDlg(l.texte));
  for (QLabel* label : findChildren<QLabel*>())
    if (label->buddy() == Piece()) label->setText(TexteDlg(kRSPiece));
}

void CTransfertComptaRSDlg::OnOK() {
  // The export is made only for the product that takes it over, and no
  // such product exists on this system: its message, and nothing is
  // generated, flagged or written.
  EMulvane::ShowInstallationMsg([this](const char* texte) {
    EAppServices::ShowTaskMessage(this, Chaine(texte), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, 0);
  });
  QDialog::reject();
}

// --- the save of a test of "param.ini" ----------------------------------------------------

CFichierIniSauvegarde::CFichierIniSauvegarde(const ParamTransfert& param, QWidget* parent)
    : GDialog(IDD, parent), m_param(param) {
  setWindowTitle(TexteDlg(kIniTitre));
  auto* layout = new QVBoxLayout(this);
  auto* groupe = new QGroupBox(TexteDlg(kIniGroupe), this);
  auto* form = new QFormLayout(groupe);
  m_sauver = new QCheckBox(TexteDlg(kIniCase), groupe);
  m_sauver->setObjectName(QStringLiteral("ctl%1").arg(IDC_SAUVER));
  form->addRow(m_sauver);
  const struct {
    int id;
    unsigned texte;
  } champs[] = {{IDC_TEST, kIniTest}, {IDC_RESULTAT, kIniResultat}, {IDC_LOG, kIniLog}, {IDC_ERREUR, kIniErreur}};
  for (const auto& c : champs) {
    auto* edit = new QLineEdit(groupe);
    edit->setObjectName(QStringLiteral("ctl%1").arg(c.id));
    edit->setEnabled(false);
    m_champs[c.id] = edit;
    form->addRow(TexteDlg(c.texte), edit);
  }
  connect(m_sauver, &QCheckBox::toggled, this, [this](bool on) {
    for (auto& [id, edit] : m_champs) edit->setEnabled(on);
  });
  layout->addWidget(groupe);
  auto* boutons = new QDialogButtonBox(this);
  QPushButton* ok = boutons->addButton(TexteDlg(kLibOK), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("ctl%1").arg(IDOK));
  QPushButton* annuler = boutons->addButton(TexteDlg(kIniCancel), QDialogButtonBox::RejectRole);
  annuler->setObjectName(QStringLiteral("ctl%1").arg(IDCANCEL));
  connect(boutons, &QDialogButtonBox::accepted, this, &CFichierIniSauvegarde::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &CFichierIniSauvegarde::reject);
  layout->addWidget(boutons);
}

QLineEdit* CFichierIniSauvegarde::Champ(int id) const {
  const auto found = m_champs.find(id);
  return found == m_champs.end() ? nullptr : found->second;
}

void CFichierIniSauvegarde::OnOK() {
  if (m_sauver->isChecked()) {
    const auto texte = [this](int id) { return FromQString(Champ(id)->text().trimmed()); };
    if (param_ini::Ecrire(DossierCourant(), texte(IDC_TEST), m_param, EAppServices::CurrentSocieteRecord(),
                          texte(IDC_RESULTAT), texte(IDC_LOG), texte(IDC_ERREUR)))
      EAppServices::ShowTaskMessage(this, FromQString(TexteDlg(kIniEffectuee)), EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconInformation, 0);
    else
      EAppServices::ShowTaskMessage(this, FromQString(TexteDlg(kIniProbleme)), EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconWarning, 0);
  }
  QDialog::accept();
}
