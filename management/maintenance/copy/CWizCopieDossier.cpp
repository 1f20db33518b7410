#include "management/maintenance/copy/CWizCopieDossier.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <vector>

#include "base/EResources.h"
#include "base/NativePath.h"
#include "business/company/CSociete.h"
#include "data/CFolder.h"
#include "data/EAppServices.h"
#include "data/reorg/TralonLoader.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/mosgarn/EFolder.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "management/app/CTralonApp.h"
#include "management/app/WelcomeScreen.h"
#include "management/maintenance/copy/CopieSourceDossier.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"

namespace {

enum : unsigned {
  kCopieSepDossier = 4991,  // " - Dossier : "
  kCopieToutSelect = 4988,
  kCopieToutDeselect = 4989,
};

Chaine CopieTexte(unsigned id) { return Chaine(id, FindResourceModule("maintenance_copy")); }
QString CopieQ(const char* texte) { return ToQString(Chaine(texte)); }

template <class W>
W* CopieNomme(W* widget, unsigned id) {
  widget->setObjectName(QString("ctl%1").arg(id));
  return widget;
}

void CopieErreur(QWidget* parent, unsigned instruction, unsigned contenu) {
  EAppServices::ShowTaskMessage(parent, instruction ? CopieTexte(instruction) : Chaine(), EAppServices::kTaskButtonOk,
                                CopieTexte(contenu), EAppServices::kTaskIconError, 0);
}

// The page's text above its controls.
QLabel* CopieExplication(const char* texte) {
  auto* label = new QLabel(CopieQ(texte));
  label->setWordWrap(true);
  return label;
}

}  // namespace

// --- Step 1: the source dossier ---------------------------------------------------

CWizCopieDossier1::CWizCopieDossier1(CWizCopieDossier& sheet) : CWizPropertyPage(IDD), m_sheet(sheet) {
  SetExterior(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      CopieExplication("Sélectionnez ci-dessous le dossier à partir duquel vous voulez récupérer les données"));
  auto* groupe = new QGroupBox(CopieQ("Liste des dossiers "));
  auto* dedans = new QVBoxLayout(groupe);
  m_liste = CopieNomme(new QListWidget, IDC_LISTE);
  dedans->addWidget(m_liste);
  layout->addWidget(groupe, 1);
}

bool CWizCopieDossier1::OnInitDialog() {
  for (const Chaine& dossier : m_sheet.GetDossiers()) {
    // The dossier's name: its parameter file without the folder and the
    // extension.
    const std::filesystem::path fichier(ToNativePath(dossier));
    auto* item = new QListWidgetItem(ToQString(FromNativePath(fichier.stem().string())), m_liste);
    item->setData(Qt::UserRole, ToQString(dossier));
  }
  if (m_liste->count() > 0) m_liste->setCurrentRow(0);
  return CWizPropertyPage::OnInitDialog();
}

void CWizCopieDossier1::OnSetActive() { SetWizardButtons(CWizPropertySheet::kNext); }

int CWizCopieDossier1::OnWizardNext() {
  QListWidgetItem* item = m_liste->currentItem();
  if (!item) return -1;
  CFolder dossier;
  dossier.Open(FromQString(item->data(Qt::UserRole).toString()));
  Chaine donnees;
  const int exercice = dossier.GetLastFiscalYear();
  if (exercice < 0 || !dossier.GetFiscalYearFolder(donnees, exercice)) donnees.Empty();
  m_dossier = donnees;
  ESchema* schema = ESchema::GetCurrent();
  DDicoHandler* cible = schema ? schema->GetDico() : nullptr;
  if (!cible) return -1;
  // The open dossier's company record, when it has one.
  std::vector<uint8_t> societe;
  if (cible->GetItem(CSociete::kTableId)) {
    EDataTable table(CSociete::kTableId, schema);
    if (table.GetFirst(0) >= 0) {
      const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
      societe.assign(r, r + CSociete::kRecordSize);
    }
  }
  const CopieSourceDossier::Refus refus =
      CopieSourceDossier::Verifier(*cible, donnees, societe.empty() ? nullptr : societe.data());
  if (refus != CopieSourceDossier::refusAucun) {
    CopieErreur(this, CopieSourceDossier::Instruction(refus), CopieSourceDossier::Contenu(refus));
    return -1;
  }
  m_sheet.m_options.m_strDossierSource = donnees;
  m_sheet.setWindowTitle(m_sheet.GetTitre() + ToQString(CopieTexte(kCopieSepDossier)) + item->text());
  return 0;
}

// --- Steps 2 to 8: the periods ------------------------------------------------------

const std::vector<CWizCopieDossierPeriode::Etape>& CWizCopieDossierPeriode::Etapes() {
  using O = CopieDossierOptions;
  static const std::vector<Etape> etapes = {
      {4318, "Pièces de ventes",
       "Si vous le souhaitez, cochez la case 'Pièces de ventes', définissez la période de création des pièces et "
       "cochez le type de pièces à récupérer.",
       25739, "&Pièces de ventes", bPiecesVentes,
       {{25747, "&Devis", bDevis}, {25722, "&Commandes", bCommandesCli}, {25744, "&Bons de livraison", bBonsLivraison},
        {25746, "&Factures", bFacturesCli}, {27407, "&Ticket de caisse", bTickets}},
       &O::m_dateDebutVentes, &O::m_dateFinVentes},
      {4319, "Pièces d'achats",
       "Si vous le souhaitez, cochez la case 'Pièces d'achat', définissez la période de création des pièces et "
       "cochez le type de pièces à récupérer.",
       25739, "&Pièces d'achat", bPiecesAchats,
       {{25750, "&Commandes", bCommandesFrn}, {25721, "&Bons de réception", bBonsReception},
        {25748, "&Factures", bFacturesFrn}},
       &O::m_dateDebutAchats, &O::m_dateFinAchats},
      {4320, "Pièces de stock",
       "Si vous le souhaitez, cochez la case 'Pièces de stock', définissez la période de création des pièces et "
       "cochez le type de pièces à récupérer.",
       25739, "&Pièces de Stock", bPiecesStock,
       {{25751, "&Entrées", bEntrees}, {25724, "&Sorties", bSorties}, {25544, "&Ordres de fabrication", bOrdresFab},
        {25829, "&Inventaires", bInventaires}, {25443, "&Transferts", bTransferts}},
       &O::m_dateDebutStock, &O::m_dateFinStock},
      {4321, "Paiements Clients",
       "Si vous le souhaitez, cochez la case 'Paiements Clients' et définissez la période de création des pièces à "
       "récupérer.",
       25739, "&Paiements Clients ", bPaiementsCli, {}, &O::m_dateDebutPaiementsCli, &O::m_dateFinPaiementsCli},
      {4384, "Paiements Fournisseurs",
       "Si vous le souhaitez, cochez la case 'Paiements Fournisseurs' et définissez la période de création des pièces "
       "à récupérer.",
       25739, "&Paiements Fournisseurs", bPaiementsFrn, {}, &O::m_dateDebutPaiementsFrn, &O::m_dateFinPaiementsFrn},
      {4517, "lignes d'action",
       "Si vous le souhaitez, cochez la case 'Relation Client' et définissez la période de l'historique des actions à "
       "récupérer.",
       26464, "&Relation Client", bRelationClient, {}, &O::m_dateDebutRelationClient, &O::m_dateFinRelationClient},
      {4449, "Déclarations d'échanges de biens",
       "Si vous le souhaitez, cochez la case 'D.E.B.' et définissez la période de création des documents à "
       "récupérer.",
       26052, "&D.E.B.", bDEB, {}, &O::m_dateDebutDEB, &O::m_dateFinDEB},
  };
  return etapes;
}

CWizCopieDossierPeriode::CWizCopieDossierPeriode(CWizCopieDossier& sheet, const Etape& etape)
    : CWizPropertyPage(etape.templateId), m_sheet(sheet), m_etape(etape) {
  setTitle(CopieQ("Copie des..."));
  setSubTitle(CopieQ(etape.sousTitre));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(CopieExplication(etape.explication));
  m_principale = CopieNomme(new QCheckBox(CopieQ(etape.textePrincipale)), etape.idPrincipale);
  layout->addWidget(m_principale);
  // The period on the left, the kinds of documents beside it: the page
  // stays low enough for the smaller screens.
  auto* corps = new QHBoxLayout;
  auto* dates = new QGridLayout;
  m_periode = new EComboDefaultDate(IDC_PERIODE, this);
  m_du = new CDateEdit(IDC_DU, this);
  m_au = new CDateEdit(IDC_AU, this);
  m_libelleDu = CopieNomme(new QLabel(CopieQ("Du :")), IDC_LIBELLE_DU);
  m_libelleAu = CopieNomme(new QLabel(CopieQ("Au :")), IDC_LIBELLE_AU);
  dates->addWidget(m_periode, 0, 0, 1, 2);
  dates->addWidget(m_libelleDu, 1, 0);
  dates->addWidget(m_du, 1, 1);
  dates->addWidget(m_libelleAu, 2, 0);
  dates->addWidget(m_au, 2, 1);
  dates->setRowStretch(3, 1);
  corps->addLayout(dates);
  auto* types = new QVBoxLayout;
  for (const Type& type : etape.types) {
    auto* box = CopieNomme(new QCheckBox(CopieQ(type.texte)), type.id);
    types->addWidget(box);
    m_types.push_back(box);
    connect(box, &QCheckBox::clicked, this, [this] { MajPage(); });
  }
  types->addStretch();
  corps->addSpacing(24);
  corps->addLayout(types, 1);
  layout->addLayout(corps);
  layout->addStretch();
  connect(m_principale, &QCheckBox::clicked, this, [this] { MajPage(); });
}

bool CWizCopieDossierPeriode::OnInitDialog() {
  CopieDossierOptions& o = m_sheet.m_options;
  m_du->SetPeriodCombo(m_periode);
  m_au->SetPeriodCombo(m_periode);
  m_periode->Init(m_du, m_au, &(o.*m_etape.debut), &(o.*m_etape.fin), nullptr, 0, 0, 0, 0, false);
  for (QWidget* w : std::initializer_list<QWidget*>{m_periode, m_du, m_au, m_libelleDu, m_libelleAu})
    w->setEnabled(false);
  for (QCheckBox* box : m_types) box->setEnabled(false);
  return CWizPropertyPage::OnInitDialog();
}

void CWizCopieDossierPeriode::MajPage() {
  CopieDossierOptions& o = m_sheet.m_options;
  const bool actif = m_principale->isChecked();
  o[m_etape.principale] = actif ? 1 : 0;
  for (QWidget* w : std::initializer_list<QWidget*>{m_periode, m_du, m_au, m_libelleDu, m_libelleAu})
    w->setEnabled(actif);
  bool unType = false;
  for (size_t i = 0; i < m_types.size(); ++i) {
    m_types[i]->setEnabled(actif);
    o[m_etape.types[i].option] = m_types[i]->isChecked() ? 1 : 0;
    unType = unType || m_types[i]->isChecked();
  }
  const bool incomplet = actif && !m_types.empty() && !unType;
  SetWizardButtons(incomplet ? CWizPropertySheet::kBack : CWizPropertySheet::kBack | CWizPropertySheet::kNext);
}

void CWizCopieDossierPeriode::OnSetActive() { MajPage(); }

void CWizCopieDossierPeriode::Prendre() {
  CopieDossierOptions& o = m_sheet.m_options;
  o.*m_etape.debut = m_du->GetDate();
  o.*m_etape.fin = m_au->GetDate();
}

int CWizCopieDossierPeriode::OnWizardNext() {
  Prendre();
  return 0;
}

int CWizCopieDossierPeriode::OnWizardBack() {
  Prendre();
  return 0;
}

// --- Step 9: the reference files ----------------------------------------------------

namespace {

const char* const kCopieTextesCases[CopieCasesFichiers::kNbCases] = {
    "&Articles", "Codes u&nités", "&Fournisseurs", "&Banques", "Commercia&ux", "Frais de p&ort", "&Clients",
    "Fa&milles d'articles", "Mode de rè&glements", "Codes &Localisations", "Fam&illes de Clients",
    "Taux de T&VA et TPF", "Codes postau&x", "Familles de fournisseur&s", "Te&xtes standards", "Co&des remises",
    "F&iltres", "&Préférences générales", "Codes affai&res (GRC)", "Libellés ob&jets (GRC)", "&Promotions",
    "Tables paramètres de la D.E.B.", "Fidéli&té Client", "&Grilles de tarifs", "Contacts autres", "",
    "Classification client", "Dépôts", "Abonnements", "&Gammes", "Barèmes DEEE"};

// The header of a dictionary item of the open dossier; empty when none.
Chaine CopieEnTete(uint32_t id) {
  ESchema* schema = ESchema::GetCurrent();
  DDicoBase* item = schema && schema->GetDico() ? schema->GetDico()->GetItem(id) : nullptr;
  return item ? item->GetHeader() : Chaine();
}

Chaine CopieNomsGammes() {
  ESchema* schema = ESchema::GetCurrent();
  Chaine noms;
  for (const char* rubrique : {"Gamme1", "Gamme2", "Gamme3"}) {
    DDicoBase* item = schema && schema->GetDico() && schema->GetDico()->GetDico()
                          ? schema->GetDico()->GetDico()->FindRubric(rubrique)
                          : nullptr;
    if (!item) continue;
    if (!noms.IsEmpty()) noms += ", ";
    noms += item->GetHeader();
  }
  return noms.IsEmpty() ? Chaine("&Gammes") : noms;
}

}  // namespace

CWizCopieDossier2::CWizCopieDossier2(CWizCopieDossier& sheet) : CWizPropertyPage(IDD), m_sheet(sheet) {
  using CC = CopieCasesFichiers;
  setTitle(CopieQ("Copie des..."));
  setSubTitle(CopieQ("Fichiers de base"));
  auto* layout = new QVBoxLayout(this);
  auto* haut = new QHBoxLayout;
  haut->addWidget(CopieExplication("Sélectionnez les données que vous souhaitez récupérer dans ce dossier :"), 1);
  m_tout = CopieNomme(new QPushButton(ToQString(CopieTexte(kCopieToutSelect))), IDC_TOUT);
  haut->addWidget(m_tout);
  layout->addLayout(haut);
  auto* grille = new QGridLayout;
  // Three columns filled row by row; the variant axes never start in the
  // third one, their names being long.
  int place = 0;
  for (int c = 0; c < CC::kNbCases; ++c) {
    const auto cas = static_cast<CC::Case>(c);
    if (cas == CC::caseGammes && place % 3 == 2) ++place;
    auto* box = CopieNomme(new QCheckBox(CopieQ(kCopieTextesCases[c])), CC::IdControle(cas));
    m_cases[c] = box;
    grille->addWidget(box, place / 3, place % 3, 1, cas == CC::caseGammes ? 2 : 1);
    place += cas == CC::caseGammes ? 2 : 1;
    connect(box, &QCheckBox::clicked, this, [this, cas] {
      Lire();
      m_etats.Clic(cas, m_sheet.m_options);
      Montrer();
    });
  }
  layout->addLayout(grille);
  layout->addStretch();
  connect(m_tout, &QPushButton::clicked, this, [this] {
    Lire();
    m_etats.SelectionnerTout(m_sheet.m_options);
    m_tout->setText(ToQString(CopieTexte(m_etats.IsToutSelectionne() ? kCopieToutDeselect : kCopieToutSelect)));
    Montrer();
  });
}

bool CWizCopieDossier2::OnInitDialog() {
  m_cases[CopieCasesFichiers::caseGammes]->setText(ToQString(CopieNomsGammes()));
  m_cases[CopieCasesFichiers::caseCollections]->setText(ToQString(CopieEnTete(20023)));
  return CWizPropertyPage::OnInitDialog();
}

void CWizCopieDossier2::Lire() {
  for (int c = 0; c < CopieCasesFichiers::kNbCases; ++c)
    m_etats.SetEtat(static_cast<CopieCasesFichiers::Case>(c), m_cases[c]->isChecked(), m_cases[c]->isEnabled());
}

void CWizCopieDossier2::Montrer() {
  for (int c = 0; c < CopieCasesFichiers::kNbCases; ++c) {
    const auto& e = m_etats.GetEtat(static_cast<CopieCasesFichiers::Case>(c));
    m_cases[c]->setChecked(e.coche);
    m_cases[c]->setEnabled(e.actif);
  }
  MajBoutons();
}

void CWizCopieDossier2::MajBoutons() {
  SetWizardButtons(m_etats.Complet() ? CWizPropertySheet::kBack | CWizPropertySheet::kNext
                                     : CWizPropertySheet::kBack);
}

void CWizCopieDossier2::OnSetActive() {
  Lire();
  m_etats.Activer(m_sheet.m_options);
  Montrer();
}

int CWizCopieDossier2::OnWizardNext() {
  Lire();
  m_etats.Stocker(m_sheet.m_options);
  return 0;
}

int CWizCopieDossier2::OnWizardBack() {
  Lire();
  m_etats.Stocker(m_sheet.m_options);
  return 0;
}

// --- Step 10: the purge -------------------------------------------------------------

CWizCopieDossier9::CWizCopieDossier9(CWizCopieDossier& sheet) : CWizPropertyPage(IDD), m_sheet(sheet) {
  auto* layout = new QVBoxLayout(this);
  auto* groupe = new QGroupBox(CopieQ("Supprimer les fiches non utilisées après la recopie des données : "));
  auto* dedans = new QVBoxLayout(groupe);
  const struct {
    unsigned id;
    const char* texte;
    CopiePurge purge;
  } cases[] = {{25539, "&Articles", purgeArticles},
               {26350, "&Clients", purgeClients},
               {25538, "&Fournisseurs", purgeFournisseurs},
               {25733, "C&ommerciaux", purgeCommerciaux},
               {26352, "Fa&milles d'articles", purgeFamillesArticles},
               {26353, "Familles de clie&nts", purgeFamillesClients},
               {26354, "Familles de fournisseur&s", purgeFamillesFourn}};
  for (const auto& c : cases) {
    auto* box = CopieNomme(new QCheckBox(CopieQ(c.texte)), c.id);
    dedans->addWidget(box);
    const CopiePurge purge = c.purge;
    connect(box, &QCheckBox::clicked, this, [this, purge, box] { m_sheet.m_options.Purge(purge) = box->isChecked(); });
  }
  layout->addWidget(groupe);
  layout->addStretch();
}

void CWizCopieDossier9::OnSetActive() { SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kFinish); }

bool CWizCopieDossier9::OnWizardFinish() {
  if (EAppServices::ShowTaskMessage(this, Chaine(), EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                    Chaine("Confirmez-vous l'opération ?"), EAppServices::kTaskIconInformation,
                                    EAppServices::kTaskButtonYes) != EAppServices::kTaskButtonYes)
    return false;
  CTralonApp* app = CTralonApp::GetApp();
  TralonLoader* loader = app ? app->GetDicoLoader() : nullptr;
  if (!loader || !loader->SetExclusive(true)) {
    EAppServices::ShowTaskMessage(
        this, Chaine(), EAppServices::kTaskButtonOk,
        Chaine("Pour lancer la copie des données, vérifiez que personne ne travaille sur le dossier !"),
        EAppServices::kTaskIconError, 0);
    return false;
  }
  return true;
}

// --- The sheet ----------------------------------------------------------------------

CWizCopieDossier::CWizCopieDossier(const std::vector<Chaine>& dossiers, const Chaine& dossierOuvert,
                                   QWidget* parent)
    : CWizPropertySheet(IDS_TITRE, parent), m_dossiers(dossiers), m_dossierOuvert(dossierOuvert) {
  setObjectName("CWizCopieDossier");
  m_titre = windowTitle();
  AddPage(new CWizCopieDossier1(*this));
  for (const auto& etape : CWizCopieDossierPeriode::Etapes()) AddPage(new CWizCopieDossierPeriode(*this, etape));
  AddPage(new CWizCopieDossier2(*this));
  AddPage(new CWizCopieDossier9(*this));
}

std::vector<Chaine> CWizCopieDossier::DossiersSources(const Chaine& dossierOuvert) {
  const uint64_t ouvert = dossierOuvert.IsEmpty() ? 0 : EFolder(dossierOuvert).GetZelkKey();
  std::vector<Chaine> sources;
  for (const Chaine& dossier :
       WelcomeScreen::FindDossiers(ERegValue(ERegKey("Settings"), "LastDoc").Get(Chaine()), SpecialZelkPath::Get(6)))
    if (dossier != dossierOuvert && (ouvert == 0 || EFolder(dossier).GetZelkKey() != ouvert))
      sources.push_back(dossier);
  return sources;
}
