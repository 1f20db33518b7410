#include "management/app/CTestAutoDlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "base/Path.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "data/ui/DataUiText.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "dict/Piece.h"
#include "dict/PieceID.h"
#include "framework/qt/DesktopOpen.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/app/ClassementLot.h"

namespace {

QString Id(int id) { return QString(u"ctl%1"_qs).arg(id); }

using classement::Named;

QString TTestAutoDlg(const char* text) { return ToQString(Chaine(text)); }

// What a wipe empties and what it says.
struct Vidage {
  std::vector<uint32_t> tables;  // in order; the first two are counted
  const char* question;
  const char* fin;
};

const Vidage kVidagePieces{
    {dict::Piece::kTableId, dict::PieceID::kTableId, dict::Ligne::kTableId, dict::LigneComp::kTableId},
    "Attention, cette action effacera la totalité des %d pièces et des %d lignes du dossier, sans modifier les "
    "pièces et autres données ! \nConfirmez-vous cette action ? ",
    "Suppression terminée.\n Il y avait %d pièces, il en reste %d.  Il y avait %d lignes, il en reste %d"};
const Vidage kVidageClients{{dict::Client::kTableId},
                            "Attention, cette action effacera la totalité des %d clients du dossier, sans modifier les "
                            "pièces et autres données ! \nConfirmez-vous cette action ? ",
                            "Suppression terminée.\n Il y avait %d clients, il en reste %d"};
const Vidage kVidageArticles{{dict::Article::kTableId},
                             "Attention, cette action effacera la totalité des %d articles du dossier, sans modifier les "
                             "pièces et autres données ! \nConfirmez-vous cette action ? ",
                             "Suppression terminée.\n Il y avait %d articles, il en reste %d"};

int Compter(uint32_t table) { return static_cast<int>(GDataTable(static_cast<int>(table)).GetNbTotalDatas(true)); }

void Vider(QWidget* parent, const Vidage& vidage) {
  if (!EWistral::IsCurrentUserAdmin()) {
    EAppServices::ShowTaskMessage(parent, DataUiText(IDS_NO_RIGHT), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return;
  }
  const bool deux = vidage.tables.size() > 1;
  const int avant1 = Compter(vidage.tables[0]);
  const int avant2 = deux ? Compter(vidage.tables[2]) : 0;
  Chaine question;
  if (deux)
    question.Format(vidage.question, avant1, avant2);
  else
    question.Format(vidage.question, avant1);
  // The confirmation names the dossier it empties.
  if (const ESchema* schema = ESchema::GetCurrent()) {
    Chaine dossier;
    dossier.Format("Dossier %s : ", schema->GetPathFile().GetString());
    question = dossier + question;
  }
  if (EAppServices::ShowTaskMessage(parent, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                    Chaine(), EAppServices::kTaskIconWarning, 0) == EAppServices::kIdNo)
    return;
  {
    // Every table emptied, or none.
    std::vector<std::unique_ptr<GDataTable>> tables;
    for (uint32_t id : vidage.tables) tables.push_back(std::make_unique<GDataTable>(static_cast<int>(id)));
    bool ok = tables[0]->StartTransaction();
    for (auto& table : tables) ok = ok && table->DeleteLoop() >= 0;
    if (ok)
      ok = tables[0]->CloseTransaction();
    else
      tables[0]->AbortTransaction();
  }
  Chaine fin;
  if (deux)
    fin.Format(vidage.fin, avant1, Compter(vidage.tables[0]), avant2, Compter(vidage.tables[2]));
  else
    fin.Format(vidage.fin, avant1, Compter(vidage.tables[0]));
  EAppServices::ShowTaskMessage(parent, fin, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconInformation,
                                0);
}

}  // namespace

CTestAutoDlg::CTestAutoDlg(QWidget* parent) : GDialog(IDD, parent) {
  setWindowTitle(TTestAutoDlg("Configuration des tests automatiques"));
  auto* layout = new QGridLayout(this);
  const auto radios = [](QGroupBox* group, std::initializer_list<std::pair<int, const char*>> items) {
    auto* box = new QVBoxLayout(group);
    for (const auto& [id, text] : items) box->addWidget(Named(new QRadioButton(TTestAutoDlg(text)), id));
  };
  const auto check = [](QBoxLayout* into, int id, const char* text) {
    auto* box = Named(new QCheckBox(TTestAutoDlg(text)), id);
    into->addWidget(box);
    return box;
  };
  const auto number = [](QGridLayout* into, int row, int label, int edit, const char* text) {
    into->addWidget(Named(new QLabel(TTestAutoDlg(text)), label), row, 0);
    into->addWidget(Named(new QLineEdit, edit), row, 1);
  };

  // Documents. A creation box stands outside the frames it enables.
  auto* colonnePieces = new QVBoxLayout;
  colonnePieces->addWidget(Named(new QCheckBox(TTestAutoDlg("Creation de pièces")), IDC_CREER_PIECES));
  auto* nombre = Named(new QGroupBox, IDC_GROUPE_PIECES);
  auto* n = new QGridLayout(nombre);
  number(n, 0, IDC_LIB_NB_PIECES, IDC_NB_PIECES, "Nombre de pièces à créer:");
  n->addWidget(new QLabel(TTestAutoDlg("(0 = sans fin)")), 0, 2);
  colonnePieces->addWidget(nombre);
  auto* suppression = Named(new QGroupBox(TTestAutoDlg("Suppression des pièces nouvellement créées:")), IDC_GROUPE_SUPPRESSION);
  radios(suppression, {{IDC_CONSERVER, "Conserver toutes les pièces"},
                       {IDC_SUPPRIMER_CORRECTES, "Supprimer les pièces correctes"},
                       {IDC_SUPPRIMER_TOUTES, "Supprimer toutes les pièces"}});
  colonnePieces->addWidget(suppression);
  auto* remises = Named(new QGroupBox(TTestAutoDlg("Remises")), IDC_GROUPE_REMISES);
  auto* r = new QVBoxLayout(remises);
  check(r, IDC_REMISE_LIGNE, "Pas de remise par ligne");
  check(r, IDC_REMISE_PIED, "Pas de remise en pied");
  check(r, IDC_ESCOMPTE, "Pas d'escompte")->setEnabled(false);
  colonnePieces->addWidget(remises);
  auto* calcul = Named(new QGroupBox(TTestAutoDlg("Mode de calcul des pièces:")), IDC_GROUPE_CALCUL);
  radios(calcul, {{IDC_NOUVEAU_CALCUL, "Nouveau calcul (correctif)"},
                  {IDC_ANCIEN_CALCUL, "Ancien calcul (v14.0)"},
                  {IDC_MOITIE, "50% de chaque"}});
  colonnePieces->addWidget(calcul);
  auto* test = new QGroupBox(TTestAutoDlg("Test des pièces"));
  auto* t = new QVBoxLayout(test);
  check(t, IDC_TESTER_EXISTANTES, "Tester les pièces existantes");
  check(t, IDC_MESSAGE_DETAILLE, "Afficher un message détaillé à chaque erreur");
  check(t, IDC_IMPRIMER_TICKETS, "Imprimer les tickets dans Fenk");
  colonnePieces->addWidget(test);
  auto* cadrePieces = new QGroupBox(TTestAutoDlg("Pièces"));
  cadrePieces->setLayout(colonnePieces);
  layout->addWidget(cadrePieces, 0, 0);

  // Articles, customers, log.
  auto* colonne = new QVBoxLayout;
  colonne->addWidget(Named(new QCheckBox(TTestAutoDlg("Creation d'articles")), IDC_CREER_ARTICLES));
  auto* articles = Named(new QGroupBox, IDC_GROUPE_ARTICLES);
  auto* a = new QGridLayout(articles);
  number(a, 0, IDC_LIB_NB_ARTICLES, IDC_NB_ARTICLES, "Nombre d'articles à créer:");
  a->addWidget(Named(new QCheckBox(TTestAutoDlg("Pas d'articles non soumis aux remises, escomptes et FP")), IDC_NON_REMISABLES), 1,
               0, 1, 2);
  colonne->addWidget(articles);
  colonne->addWidget(Named(new QCheckBox(TTestAutoDlg("Creation de clients")), IDC_CREER_CLIENTS));
  auto* clients = Named(new QGroupBox, IDC_GROUPE_CLIENTS);
  auto* c = new QGridLayout(clients);
  number(c, 0, IDC_LIB_NB_CLIENTS, IDC_NB_CLIENTS, "Nombre de clients à créer:");
  c->addWidget(Named(new QCheckBox(TTestAutoDlg("Pas de remise")), IDC_REMISE_CLIENT), 1, 0, 1, 2);
  c->addWidget(Named(new QCheckBox(TTestAutoDlg("Pas de remise supplémentaire")), IDC_REMISE_SUPPLEMENTAIRE), 2, 0, 1, 2);
  colonne->addWidget(clients);
  auto* log = new QGroupBox(TTestAutoDlg("Fichier log:"));
  radios(log, {{IDC_SANS_LOG, "Aucun fichier de log"},
               {IDC_LOG_INCREMENTAL, "Fichier de log incrémental"},
               {IDC_LOG_RAZ, "Fichier de log remis à zéro"}});
  colonne->addWidget(log);
  colonne->addStretch();
  layout->addLayout(colonne, 0, 1);

  // Wipes and results.
  auto* actions = new QHBoxLayout;
  const auto button = [&](int id, const char* text, auto handler) {
    auto* b = Named(new QPushButton(TTestAutoDlg(text)), id);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, handler);
    actions->addWidget(b);
  };
  button(IDC_VIDER_PIECES, "Supression des pièces existantes", [this] { OnViderPieces(); });
  button(IDC_VIDER_CLIENTS, "Suppression des clients existants", [this] { OnViderClients(); });
  button(IDC_VIDER_ARTICLES, "Suppression des articles existants", [this] { OnViderArticles(); });
  button(IDC_RECAP, "Recap", [this] { OnOuvrirResultat("recap.txt"); });
  button(IDC_LOG, "Log", [this] { OnOuvrirResultat("AutomaticTesting.txt"); });
  button(IDC_ERREURS, "Erreurs", [this] { OnOuvrirResultat("Errors.txt"); });
  layout->addLayout(actions, 1, 0, 1, 2);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(u"ctl1"_qs);
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(u"ctl2"_qs);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons, 2, 0, 1, 2);

  for (int box : {IDC_CREER_PIECES, IDC_CREER_ARTICLES, IDC_CREER_CLIENTS})
    connect(findChild<QCheckBox*>(Id(box)), &QCheckBox::toggled, this, [this, box] { OnCreation(box); });
}

bool CTestAutoDlg::OnInitDialog() {
  const bool result = GDialog::OnInitDialog();
  for (int box : {IDC_CREER_PIECES, IDC_CREER_ARTICLES, IDC_CREER_CLIENTS}) OnCreation(box);
  return result;
}

void CTestAutoDlg::DoDataExchange(EDataExchange& dx) {
  STestAutoOptions& o = m_options;
  DDX_Radio(dx, {IDC_CONSERVER, IDC_SUPPRIMER_CORRECTES, IDC_SUPPRIMER_TOUTES}, o.conserverPieces);
  DDX_Radio(dx, {IDC_NOUVEAU_CALCUL, IDC_ANCIEN_CALCUL, IDC_MOITIE}, o.modeCalcul);
  DDX_Radio(dx, {IDC_SANS_LOG, IDC_LOG_INCREMENTAL, IDC_LOG_RAZ}, o.fichierLog);
  DDX_Int(dx, IDC_NB_ARTICLES, o.nbArticles);
  if (dx.failed) return;
  DDV_MinMaxInt(dx, o.nbArticles, 0, kMaxCreations);
  if (dx.failed) return;
  DDX_Int(dx, IDC_NB_CLIENTS, o.nbClients);
  if (dx.failed) return;
  DDV_MinMaxInt(dx, o.nbClients, 0, kMaxCreations);
  if (dx.failed) return;
  DDX_Check(dx, IDC_REMISE_LIGNE, o.sansRemiseLigne);
  DDX_Check(dx, IDC_REMISE_PIED, o.sansRemisePied);
  DDX_Check(dx, IDC_ESCOMPTE, o.sansEscompte);
  DDX_Check(dx, IDC_NON_REMISABLES, o.sansArticleNonRemisable);
  DDX_Check(dx, IDC_REMISE_CLIENT, o.sansRemiseClient);
  DDX_Check(dx, IDC_REMISE_SUPPLEMENTAIRE, o.sansRemiseSupplementaire);
  DDX_Check(dx, IDC_CREER_PIECES, o.creerPieces);
  DDX_Check(dx, IDC_CREER_ARTICLES, o.creerArticles);
  DDX_Check(dx, IDC_CREER_CLIENTS, o.creerClients);
  DDX_Int(dx, IDC_NB_PIECES, o.nbPieces);
  if (dx.failed) return;
  DDX_Check(dx, IDC_TESTER_EXISTANTES, o.testerPiecesExistantes);
  DDX_Check(dx, IDC_MESSAGE_DETAILLE, o.messageDetaille);
  DDX_Check(dx, IDC_IMPRIMER_TICKETS, o.imprimerTickets);
}

void CTestAutoDlg::OnCreation(int box) {
  struct Dependants {
    int box;
    std::vector<int> controls;
  };
  static const Dependants kDependants[] = {
      {IDC_CREER_PIECES,
       {IDC_GROUPE_PIECES, IDC_LIB_NB_PIECES, IDC_NB_PIECES, IDC_GROUPE_SUPPRESSION, IDC_CONSERVER,
        IDC_SUPPRIMER_CORRECTES, IDC_SUPPRIMER_TOUTES, IDC_GROUPE_REMISES, IDC_GROUPE_CALCUL, IDC_REMISE_LIGNE,
        IDC_REMISE_PIED, IDC_NOUVEAU_CALCUL, IDC_ANCIEN_CALCUL, IDC_MOITIE, IDC_MESSAGE_DETAILLE}},
      {IDC_CREER_ARTICLES, {IDC_LIB_NB_ARTICLES, IDC_GROUPE_ARTICLES, IDC_NB_ARTICLES, IDC_NON_REMISABLES}},
      {IDC_CREER_CLIENTS,
       {IDC_NB_CLIENTS, IDC_REMISE_CLIENT, IDC_REMISE_SUPPLEMENTAIRE, IDC_LIB_NB_CLIENTS, IDC_GROUPE_CLIENTS}},
  };
  const auto* check = findChild<QAbstractButton*>(Id(box));
  if (!check) return;
  const bool on = check->isChecked();
  (box == IDC_CREER_PIECES ? m_options.creerPieces : box == IDC_CREER_ARTICLES ? m_options.creerArticles
                                                                                : m_options.creerClients) = on;
  for (const Dependants& d : kDependants)
    if (d.box == box)
      for (int id : d.controls)
        if (QWidget* control = findChild<QWidget*>(Id(id))) control->setEnabled(on);
}

void CTestAutoDlg::OnViderPieces() { Vider(this, kVidagePieces); }
void CTestAutoDlg::OnViderClients() { Vider(this, kVidageClients); }
void CTestAutoDlg::OnViderArticles() { Vider(this, kVidageArticles); }

void CTestAutoDlg::OnOuvrirResultat(const char* nom) {
  // The file is handed to the desktop whether it exists or not.
  DesktopOpen(CombinePath(m_options.dossierResultats, nom), "open");
}
