#include "management/wizards/CWizReappro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "business/catalogue/CDepot.h"
#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/documents/CTQtemp.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/Collection.h"
#include "dict/Famille.h"
#include "dict/Fourn.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/app/ClassementLot.h"
#include "management/wizards/ChampsAssemblage.h"
#include "reports/documents/PrintDocuments.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"
#include "ui/controls/EEditCombos.h"
#include "ui/controls/GEditCombo.h"

namespace {

enum : unsigned {
  kConfirmer = 5654,           // "Confirmez-vous l'opération ?"
  kAucunArticle = 63844,       // "Aucun article trouvé pour le réapprovisionnement..."
  kCaption = 63845,            // "Assistant Réapprovisionnement automatique"
  kTitre1 = 63846, kSousTitre1 = 63847,
  kGroupeCriteres = 63820,
  kTous = 63821, kSelection = 63822, kArticles = 63823, kFamilles = 63824, kFournisseurs = 63825,
  kCollections = 63826, kGroupeDepot = 63848,
  kTitreArticles = 63849, kTitreFamilles = 63850, kTitreFournisseurs = 63851, kTitreAutres = 63852,
  kSousTitreCodes = 63853, kSousTitreBornes = 63854,
  kTitreOptions = 63855, kSousTitreOptions = 63856,
  kTenirCompte = 63830, kModeVirtuel = 63831, kModeClients = 63832, kModeFournisseurs = 63833, kModeStock = 63834,
  kVentes = 63835, kDu = 63836, kAu = 63837, kSommeil = 63838, kNonFacturables = 63839, kDateCommandes = 63840,
  kResultat = 63857, kGenerees = 63841, kModifier = 63858, kImprimer = 63859, kFermer = 63842,
};

using classement::Named;
using classement::QText;
using classement::Text;
using classement::ToQDate;

EDate DepuisQDate(const QDate& date) { return date.isValid() ? EDate(date.year(), date.month(), date.day()) : EDate(); }

}  // namespace

// --- The first page -----------------------------------------------------------

CWizReappro1::CWizReappro1(CWizReappro& sheet) : CWizPropertyPage(IDD, 0, kTitre1, kSousTitre1), m_sheet(sheet) {
  SetExterior(true);
  auto* layout = new QVBoxLayout(this);
  auto* groupe = new QGroupBox(QText(kGroupeCriteres));
  auto* g = new QGridLayout(groupe);
  m_tous = Named(new QRadioButton(QText(kTous)), IDC_TOUS);
  m_selection = Named(new QRadioButton(QText(kSelection)), IDC_SELECTION);
  g->addWidget(m_tous, 0, 0, 1, 2);
  g->addWidget(m_selection, 1, 0, 1, 2);
  const int ids[4] = {IDC_ARTICLES, IDC_FAMILLES, IDC_FOURNISSEURS, IDC_COLLECTIONS};
  const unsigned textes[4] = {kArticles, kFamilles, kFournisseurs, kCollections};
  for (int i = 0; i < 4; ++i) {
    m_criteres[i] = Named(new QCheckBox(QText(textes[i])), ids[i]);
    g->addWidget(m_criteres[i], 2 + i, 1);
    connect(m_criteres[i], &QCheckBox::clicked, this, [this, i](bool on) {
      m_sheet.m_criteres[i] = on;
      MajBoutons();
    });
  }
  g->setColumnMinimumWidth(0, 24);
  layout->addWidget(groupe);
  connect(m_tous, &QRadioButton::clicked, this, [this] { Choisir(true); });
  connect(m_selection, &QRadioButton::clicked, this, [this] { Choisir(false); });
  auto* depot = new QGroupBox(QText(kGroupeDepot));
  m_groupeDepot = Named(depot, IDC_GROUPE_DEPOT);
  auto* d = new QHBoxLayout(depot);
  m_depot = Named(new QComboBox, IDC_DEPOT);
  d->addWidget(m_depot);
  layout->addWidget(depot);
  layout->addStretch();
}

bool CWizReappro1::OnInitDialog() {
  m_tous->setChecked(m_sheet.m_tous);
  m_selection->setChecked(!m_sheet.m_tous);
  for (int i = 0; i < 4; ++i) m_criteres[i]->setChecked(m_sheet.m_criteres[i]);
  if (CDepot::IsMultiDepots()) champs_lot::RemplirDepots(*m_depot, m_sheet.m_depot);
  else m_groupeDepot->hide();
  Choisir(m_sheet.m_tous);
  return CWizPropertyPage::OnInitDialog();
}

void CWizReappro1::Choisir(bool tous) {
  m_sheet.m_tous = tous;
  for (QCheckBox* c : m_criteres) c->setEnabled(!tous);
  MajBoutons();
}

void CWizReappro1::MajBoutons() {
  bool coche = false;
  for (bool c : m_sheet.m_criteres) coche = coche || c;
  SetWizardButtons(CWizPropertySheet::kBack | (m_sheet.m_tous || coche ? CWizPropertySheet::kNext : 0));
}

void CWizReappro1::OnSetActive() { MajBoutons(); }

int CWizReappro1::OnWizardNext() {
  if (!m_groupeDepot->isHidden()) {
    m_sheet.m_depot = champs_lot::DepotChoisi(*m_depot, m_sheet.m_depot);
  }
  if (m_sheet.m_tous) return CWizReappro2::IDD;
  return static_cast<int>(m_sheet.Suivante(-1, 1));
}

// --- The range pages --------------------------------------------------------------

namespace {
struct PageReappro {
  unsigned titre, sousTitre;
  CWizPageBornes::Table table;
  CWizPageBornes::Controles controles;
};
PageReappro BornesReappro(unsigned templateId) {
  switch (templateId) {
    case CWizReapproBornes::IDD_ARTICLES:
      return {kTitreArticles, kSousTitreCodes, CWizPageBornes::tArticles, {25533, 25534, 25333, 25334}};
    case CWizReapproBornes::IDD_FAMILLES:
      return {kTitreFamilles, kSousTitreCodes, CWizPageBornes::tFamilles, {25535, 25536, 25335, 25336}};
    case CWizReapproBornes::IDD_FOURNISSEURS:
      return {kTitreFournisseurs, kSousTitreCodes, CWizPageBornes::tFournisseurs, {25526, 25527, 25338, 25337}};
    default:
      return {kTitreAutres, kSousTitreBornes, CWizPageBornes::tCollections, {27504, 27507, 27355, 27356}};
  }
}
int IndexBornes(unsigned templateId) {
  for (int i = 0; i < 4; ++i)
    if (CWizReappro::kBornes[i] == templateId) return i;
  return 0;
}
}  // namespace

CWizReapproBornes::CWizReapproBornes(CWizReappro& sheet, unsigned templateId)
    : CWizPageBornes(templateId, BornesReappro(templateId).titre, BornesReappro(templateId).sousTitre,
                     BornesReappro(templateId).table, BornesReappro(templateId).controles),
      m_sheet(sheet) {}

int CWizReapproBornes::OnWizardNext() { return static_cast<int>(m_sheet.Suivante(IndexBornes(GetTemplateId()), 1)); }
int CWizReapproBornes::OnWizardBack() { return static_cast<int>(m_sheet.Suivante(IndexBornes(GetTemplateId()), -1)); }

// --- The options page -------------------------------------------------------------

CWizReappro2::CWizReappro2(CWizReappro& sheet)
    : CWizPropertyPage(IDD, 0, kTitreOptions, kSousTitreOptions), m_sheet(sheet), m_run(std::make_unique<CReapproRun>(&sheet)) {
  auto* layout = new QVBoxLayout(this);
  auto* groupe = new QGroupBox(QText(kTenirCompte));
  auto* g = new QGridLayout(groupe);
  const int ids[4] = {IDC_VIRTUEL, IDC_CLIENTS, IDC_FOURNISSEURS, IDC_STOCK};
  const unsigned textes[4] = {kModeVirtuel, kModeClients, kModeFournisseurs, kModeStock};
  for (int i = 0; i < 4; ++i) {
    m_modes[i] = Named(new QRadioButton(QText(textes[i])), ids[i]);
    g->addWidget(m_modes[i], i, 0, 1, 4);
  }
  m_modes[0]->setChecked(true);
  m_ventes = Named(new QCheckBox(QText(kVentes)), IDC_VENTES);
  m_periode = new EComboDefaultMonth(IDC_PERIODE, groupe);
  m_du = new MonthYearEdit(IDC_DU, groupe);
  m_au = new MonthYearEdit(IDC_AU, groupe);
  g->addWidget(m_ventes, 4, 0, 1, 2);
  g->addWidget(m_periode, 4, 2, 1, 2);
  g->addWidget(new QLabel(QText(kDu)), 5, 0);
  g->addWidget(m_du, 5, 1);
  g->addWidget(new QLabel(QText(kAu)), 5, 2);
  g->addWidget(m_au, 5, 3);
  m_sommeil = Named(new QCheckBox(QText(kSommeil)), IDC_SOMMEIL);
  m_nonFacturables = Named(new QCheckBox(QText(kNonFacturables)), IDC_NON_FACTURABLES);
  g->addWidget(m_sommeil, 6, 0, 1, 4);
  g->addWidget(m_nonFacturables, 7, 0, 1, 4);
  layout->addWidget(groupe);
  auto* date = new QHBoxLayout;
  m_date = Named(new QDateEdit, IDC_DATE);
  date->addWidget(new QLabel(QText(kDateCommandes)));
  date->addWidget(m_date);
  date->addStretch();
  layout->addLayout(date);
  layout->addStretch();
  // The period: the current month up to its last day.
  EDate aujourdhui;
  aujourdhui.Today();
  const QDate jour = ToQDate(aujourdhui);
  m_date->setCalendarPopup(true);
  m_date->setDisplayFormat("dd/MM/yyyy");
  m_date->setDate(jour);
  for (MonthYearEdit* d : {m_du, m_au}) {
    d->setCalendarPopup(true);
    d->SetPeriodCombo(m_periode);
  }
  m_debut.Set(aujourdhui.GetYear(), aujourdhui.GetMonth(), 1);
  m_fin.Set(aujourdhui.GetYear(), aujourdhui.GetMonth(), jour.daysInMonth());
  m_du->SetDate(m_debut);
  m_au->SetDate(m_fin);
  // No saved choice; the combo shows the current month, the dates' own.
  m_periode->SetNotifyAfterInit(false);
  m_periode->Init(m_du, m_au, &m_debut, &m_fin, nullptr, 0, 0, 0, 0, false);
  m_periode->ShowPeriod(EComboDefaultMonth::kAnnee + 1);
  auto periode = [this](bool on) {
    m_periode->setEnabled(on);
    m_du->setEnabled(on);
    m_au->setEnabled(on);
  };
  periode(false);
  connect(m_ventes, &QCheckBox::toggled, this, periode);
}

void CWizReappro2::OnSetActive() {
  SetWizardButtons(m_sheet.IsComplet() ? CWizPropertySheet::kBack | CWizPropertySheet::kFinish
                                       : CWizPropertySheet::kFinish);
}

int CWizReappro2::OnWizardBack() {
  if (m_sheet.m_tous) return CWizReappro1::IDD;
  return static_cast<int>(m_sheet.Suivante(4, -1));
}

CReapproRun::Options CWizReappro2::GetOptions() const {
  CReapproRun::Options o;
  for (int i = 0; i < 4; ++i)
    if (m_modes[i]->isChecked()) o.mode = i;
  o.periode = m_ventes->isChecked();
  // Whole months: from the first day of the first to the last day of the last.
  const QDate du = m_du->date(), au = m_au->date();
  o.debut = DepuisQDate(QDate(du.year(), du.month(), 1));
  o.fin = DepuisQDate(QDate(au.year(), au.month(), au.daysInMonth()));
  o.sommeil = m_sommeil->isChecked();
  o.nonFacturables = m_nonFacturables->isChecked();
  o.dateCommande = DepuisQDate(m_date->date());
  o.depot = m_sheet.m_depot;
  o.manques = m_sheet.GetManques();
  o.tous = m_sheet.m_tous || !m_sheet.IsComplet();
  if (!o.tous) {
    bool* coches[4] = {&o.parArticles, &o.parFamilles, &o.parFournisseurs, &o.parCollections};
    Chaine* bornes[4][2] = {{&o.articleDe, &o.articleA}, {&o.familleDe, &o.familleA},
                            {&o.fournisseurDe, &o.fournisseurA}, {&o.collectionDe, &o.collectionA}};
    for (int i = 0; i < 4; ++i) {
      *coches[i] = m_sheet.m_criteres[i];
      if (!m_sheet.m_criteres[i]) continue;
      CWizReapproBornes* page = m_sheet.GetBornes(CWizReappro::kBornes[i]);
      *bornes[i][0] = page->GetDe();
      *bornes[i][1] = page->GetA();
    }
  }
  return o;
}

bool CWizReappro2::OnWizardFinish() {
  if (EAppServices::ShowTaskMessage(nullptr, Text(kConfirmer), EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                    Chaine(), EAppServices::kTaskIconInformation, 0) != EAppServices::kIdYes)
    return false;
  const CReapproRun::Resultat resultat = m_run->Lancer(GetOptions());
  if (resultat == CReapproRun::Resultat::echec) {
    // Nothing of the run is left: the user may correct and press Finish again.
    EAppServices::ShowTaskMessage(this, m_run->GetErreur(), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return false;
  }
  if (resultat == CReapproRun::Resultat::aucune) {
    EAppServices::ShowTaskMessage(this, Text(kAucunArticle), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, 0);
    return true;
  }
  CResultatReapproDlg resultats(m_run->GetCommandes(), nullptr);
  resultats.m_ouvrir = m_sheet.m_ouvrir;
  resultats.exec();
  return true;
}

// --- The sheet ----------------------------------------------------------------

constexpr unsigned CWizReappro::kBornes[4];

CWizReappro::CWizReappro(QWidget* parent, bool complet, const Chaine& depot)
    : CWizPropertySheet(kCaption, parent), m_complet(complet) {
  setObjectName("wizReappro");
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (CDepot::IsMultiDepots() && !depot.IsEmpty()) m_depot = depot;
  else if (EAppServices::Get() && !EAppServices::Get()->GetCurrentDepot().IsEmpty()) m_depot = EAppServices::Get()->GetCurrentDepot();
  else if (societe) m_depot = Chaine(reinterpret_cast<const char*>(societe + CSociete::kDepotDefaut), CDepot::kCodeSize, true);
  if (complet) {
    m_page1 = new CWizReappro1(*this);
    AddPage(m_page1);
    for (unsigned id : kBornes) AddPage(new CWizReapproBornes(*this, id));
  }
  m_options = new CWizReappro2(*this);
  AddPage(m_options);
}

CWizReappro::~CWizReappro() = default;

void CWizReappro::Executer(QWidget* parent, const std::function<void(const std::vector<uint8_t>&)>& ouvrir,
                           std::unique_ptr<CTQtemp> manques, const Chaine& depot) {
  const bool complet = !manques;
  CWizReappro sheet(parent, complet, depot);
  sheet.m_ouvrir = ouvrir;
  if (manques) sheet.SetManques(std::move(manques));
  sheet.exec();
}

void CWizReappro::SetManques(std::unique_ptr<CTQtemp> manques) { m_manques = std::move(manques); }

CWizReapproBornes* CWizReappro::GetBornes(unsigned templateId) const {
  return dynamic_cast<CWizReapproBornes*>(GetPage(templateId));
}

unsigned CWizReappro::Suivante(int index, int sens) const {
  for (int i = index + sens; i >= 0 && i < 4; i += sens)
    if (m_criteres[i]) return kBornes[i];
  return sens > 0 ? CWizReappro2::IDD : CWizReappro1::IDD;
}

// --- The result -----------------------------------------------------------------

CResultatReapproDlg::CResultatReapproDlg(const std::vector<long>& commandes, QWidget* parent) : QDialog(parent) {
  setObjectName("resultatReappro");
  setWindowTitle(QText(kResultat));
  auto* layout = new QVBoxLayout(this);
  auto* groupe = new QGroupBox(QText(kGenerees));
  auto* g = new QVBoxLayout(groupe);
  m_liste = Named(new QListWidget, IDC_LISTE);
  g->addWidget(m_liste);
  layout->addWidget(groupe);
  auto* boutons = new QHBoxLayout;
  m_modifier = Named(new QPushButton(QText(kModifier)), IDC_MODIFIER);
  m_imprimer = Named(new QPushButton(QText(kImprimer)), IDC_IMPRIMER);
  auto* fermer = Named(new QPushButton(QText(kFermer)), IDC_FERMER);
  boutons->addWidget(m_modifier);
  boutons->addWidget(m_imprimer);
  boutons->addStretch();
  boutons->addWidget(fermer);
  layout->addLayout(boutons);
  CPiece pieces;
  for (long pos : commandes) {
    if (!pieces.RePosPiece(pos)) continue;
    auto* item = new QListWidgetItem(ToQString(pieces.GetTitrePiece(false)), m_liste);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(Qt::UserRole, static_cast<qlonglong>(pos));
  }
  connect(m_liste, &QListWidget::itemChanged, this, [this] { MajBoutons(); });
  connect(m_liste, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    item->setCheckState(Qt::Checked);
    Modifier();
  });
  connect(m_modifier, &QPushButton::clicked, this, [this] { Modifier(); });
  connect(m_imprimer, &QPushButton::clicked, this, [this] { Imprimer(); });
  connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
  resize(520, 360);
  MajBoutons();
}

void CResultatReapproDlg::showEvent(QShowEvent* event) {
  m_modifier->setVisible(static_cast<bool>(m_ouvrir));
  QDialog::showEvent(event);
}

std::vector<long> CResultatReapproDlg::GetCochees() const {
  std::vector<long> positions;
  for (int i = 0; i < m_liste->count(); ++i)
    if (m_liste->item(i)->checkState() == Qt::Checked)
      positions.push_back(static_cast<long>(m_liste->item(i)->data(Qt::UserRole).toLongLong()));
  return positions;
}

void CResultatReapproDlg::MajBoutons() {
  const bool coche = !GetCochees().empty();
  m_modifier->setEnabled(coche);
  m_imprimer->setEnabled(coche);
}

void CResultatReapproDlg::Modifier() {
  if (!m_ouvrir) return;
  CPiece pieces;
  for (long pos : GetCochees()) {
    if (!pieces.RePosPiece(pos)) continue;
    const auto* e = static_cast<const uint8_t*>(pieces.GetBuffer());
    m_ouvrir(std::vector<uint8_t>(e, e + CPiece::kTailleRecord));
  }
  accept();
}

void CResultatReapproDlg::Imprimer() {
  const std::vector<long> cochees = GetCochees();
  CPiece pieces;
  if (cochees.empty() || !pieces.RePosPiece(cochees.front())) return;
  std::vector<int32_t> selection(cochees.begin(), cochees.end());
  if (PrintDocuments(this, static_cast<const uint8_t*>(pieces.GetBuffer()), &selection, nullptr, kPrintModeDialog))
    accept();
}
