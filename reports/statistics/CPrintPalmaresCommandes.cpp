#include "reports/statistics/CPrintPalmaresCommandes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionPrintDepots.h"
#include "reports/framework/COptionPrintDevises.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/statistics/SPrintPalmaresCommandesArt.h"
#include "ui/controls/COptionsCumulListBox.h"
#include "ui/controls/CProgressDlg.h"

namespace {

const int kChoiceIds[4] = {COptionPalmaresCommande::IDC_CLIENTS, COptionPalmaresCommande::IDC_SUPPLIERS,
                           COptionPalmaresCommande::IDC_QUANTITY, COptionPalmaresCommande::IDC_VALUE};

}  // namespace

PalmaresGroupingControls::PalmaresGroupingControls(QWidget* page, QVBoxLayout* column, const char* countText) {
  count = new QSpinBox(page);
  count->setObjectName(QStringLiteral("ctl%1").arg(IDC_COUNT));
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(ToQString(Chaine("Im&primer les :")), page);
  label->setBuddy(count);
  row->addWidget(label);
  row->addWidget(count);
  row->addWidget(new QLabel(ToQString(Chaine(countText)), page));
  row->addStretch();
  column->addLayout(row);
  group = new QCheckBox(ToQString(Chaine("Regrouper par :")), page);
  group->setObjectName(QStringLiteral("ctl%1").arg(IDC_GROUP));
  column->addWidget(group);
  levels = new COptionsCumulListBox(IDC_LEVELS, page);
  up = new QPushButton(page);
  up->setObjectName(QStringLiteral("ctl%1").arg(IDC_UP));
  down = new QPushButton(page);
  down->setObjectName(QStringLiteral("ctl%1").arg(IDC_DOWN));
  auto* list = new QHBoxLayout;
  list->addWidget(levels);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(up);
  buttons->addWidget(down);
  buttons->addStretch();
  list->addLayout(buttons);
  column->addLayout(list);
  COptionsCumulListBox* l = levels;
  QObject::connect(group, &QCheckBox::toggled, l, [l](bool on) { l->setEnabled(on); });
  QObject::connect(up, &QPushButton::clicked, l, [l] { l->MoveSelected(true); });
  QObject::connect(down, &QPushButton::clicked, l, [l] { l->MoveSelected(false); });
}

void PalmaresGroupingControls::Init(const std::vector<palmares::Level>& choices, int value) {
  count->setRange(0, kMaxCount);
  count->setValue(value);
  up->setToolTip(LoadText(kStringUp));
  down->setToolTip(LoadText(kStringDown));
  up->setText(ToQString(Chaine("Monter")));
  down->setText(ToQString(Chaine("Descendre")));
  levels->clear();
  for (const auto& level : choices) levels->AddOption({static_cast<int32_t>(level.field), level.tableId});
  levels->setEnabled(group->isChecked());
}

void PalmaresGroupingControls::Read(std::vector<palmares::Level>& out, bool& grouping) const {
  out.clear();
  std::vector<SCumulChecked> checked;
  if (levels->GetCheckedOptions(checked))
    for (const SCumulChecked& c : checked) out.push_back({static_cast<uint32_t>(c.groupId), c.tableId, true});
  grouping = group->isChecked() && !out.empty();
}

COptionPalmaresCommande::COptionPalmaresCommande(QWidget* parent)
    : COptionPeriode(IDD, ToQString(Chaine("Général")), hasModel, parent),
      m_column(new QVBoxLayout),
      m_grouping((BuildChoices(), this), m_column, "premiers articles commandés") {
  GetLayout()->insertLayout(1, m_column);
  for (int i = 0; i < 4; ++i) {
    const int id = kChoiceIds[i];
    connect(m_choices[i], &QRadioButton::clicked, this, [this, id] {
      if (id == IDC_CLIENTS || id == IDC_SUPPLIERS) {
        Clients = id == IDC_CLIENTS;
        if (onSideChanged) onSideChanged();
      } else {
        SurQuantite = id == IDC_QUANTITY;
      }
    });
  }
  connect(m_grouping.count, &QSpinBox::valueChanged, this, [this](int value) { NombrePremiers = value; });
}

// The side and the ranking figure, above the shared controls.
void COptionPalmaresCommande::BuildChoices() {
  auto radioGroup = [&](const char* title, int first, const char* firstText, int second, const char* secondText,
                        int index) {
    auto* box = new QGroupBox(ToQString(Chaine(title)), this);
    auto* row = new QHBoxLayout(box);
    auto* exclusive = new QButtonGroup(box);
    const int ids[2] = {first, second};
    const char* texts[2] = {firstText, secondText};
    for (int i = 0; i < 2; ++i) {
      auto* button = new QRadioButton(ToQString(Chaine(texts[i])), box);
      button->setObjectName(QStringLiteral("ctl%1").arg(ids[i]));
      exclusive->addButton(button);
      row->addWidget(button);
      m_choices[index + i] = button;
    }
    m_column->addWidget(box);
  };
  radioGroup("Choix  : ", IDC_CLIENTS, "&Commandes &Client", IDC_SUPPLIERS, "Commandes &Fournisseur", 0);
  radioGroup("Appliquer le tri sur la : ", IDC_QUANTITY, "&Quantité", IDC_VALUE, "&Valeur", 2);
}

void COptionPalmaresCommande::OnInitDialog() {
  if (IsInitialised()) return;
  COptionPeriode::OnInitDialog();
  m_choices[Clients ? 0 : 1]->setChecked(true);
  m_choices[SurQuantite ? 2 : 3]->setChecked(true);
  m_grouping.Init(palmares::GroupingChoices(AxesInUse(0)), NombrePremiers);
}

QRadioButton* COptionPalmaresCommande::Choice(int id) const {
  for (int i = 0; i < 4; ++i)
    if (kChoiceIds[i] == id) return m_choices[i];
  return nullptr;
}

CPrintPalmaresCommandes::CPrintPalmaresCommandes(SPrintPalmaresCommandesArt* provider, QWidget* parent)
    : CPrintDlg(dict::Article::kTableId, provider, 0, parent), m_provider(provider) {
  m_general = new COptionPalmaresCommande;
  m_general->Clients = provider->m_clients;
  m_general->SurQuantite = provider->m_surQuantite;
  m_general->NombrePremiers = provider->m_premiers;
  m_general->onSideChanged = [this] { OnOrderSideChanged(); };
  m_articles = new COptionArticle;
  AddOptionPage(m_general);
  AddOptionPage(m_articles);
  if (AxesInUse(0) > 0) {
    m_generic = new COptionArticleGenerique;
    AddOptionPage(m_generic);
    m_collections = new COptionCollection;
    m_collections->m_hideLabels = true;
    AddOptionPage(m_collections);
  }
  m_suppliers = new COptionFournisseur;
  AddOptionPage(m_suppliers);
  m_currencies = new COptionPrintDevises(true);
  AddOptionPage(m_currencies);
  if (COptionPrintDepots::HasSeveralDepots()) {
    m_depots = new COptionPrintDepots;
    AddOptionPage(m_depots);
  }
  SetReportName(FromQString(LoadText(SPrintPalmaresCommandesArt::kStringTitle)));
  setWindowTitle(ToQString(GetReportName()));
}

bool CPrintPalmaresCommandes::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  const Chaine key = GetWindowKey();
  if (m_depots) m_depots->SetDepotKey(key);
  m_general->SetPeriode(&m_provider->m_debut, &m_provider->m_fin, key);
  return true;
}

void CPrintPalmaresCommandes::OnOrderSideChanged() {
  m_provider->m_clients = m_general->Clients;
  m_provider->SetModelFamily(m_provider->ModelFamily());
  m_general->FillModelCombo();
}

bool CPrintPalmaresCommandes::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  if (!CheckSavedCriteria(*this)) return false;
  SPrintPalmaresCommandesArt& p = *m_provider;
  ReadArticleSelection(m_articles, m_generic, p.m_selection);
  p.SetCondition(m_articles->IsShown() ? m_articles->GetCondition() : nullptr);
  p.m_collectionFilter = m_collections && m_collections->IsShown();
  p.m_collectionDe = p.m_collectionA = Chaine();
  if (p.m_collectionFilter) {
    p.m_collectionDe = m_collections->GetBound(COptionCollection::rangeCode, false);
    p.m_collectionA = m_collections->GetBound(COptionCollection::rangeCode, true);
  }
  p.SetArticleKeyRange(GetSortKeyNumber());
  p.m_fournDe = p.m_fournA = Chaine();
  if (m_suppliers->IsShown()) {
    const SupplierFilter filter = m_suppliers->GetFilter();
    p.m_fournDe = Chaine(filter.codeDe, sizeof filter.codeDe, true);
    p.m_fournA = Chaine(filter.codeA, sizeof filter.codeA, true);
  }
  p.m_clients = m_general->Clients;
  p.m_surQuantite = m_general->SurQuantite;
  p.m_premiers = m_general->NombrePremiers;
  p.SetModelFamily(p.ModelFamily());
  m_general->Grouping().Read(p.m_levels, p.m_grouping);
  COptionPrintDevises::ReadChoice(m_currencies, GetWindowKey(), p.m_printEuro, p.m_deviseDe, p.m_deviseA);
  p.m_depotDe = p.m_depotA = Chaine();
  if (m_depots) m_depots->GetBounds(p.m_depotDe, p.m_depotA);
  if (const uint8_t* company = EAppServices::CurrentSocieteRecord())
    p.m_deviseSociete = Chaine(reinterpret_cast<const char*>(company + CSociete::kCodeDevise),
                               dict::Societe::CodeDevise.width, true);
  return true;
}

void RunPalmaresCommandes(QWidget* parent) {
  auto* provider = new SPrintPalmaresCommandesArt;
  const Chaine title = FromQString(LoadText(SPrintPalmaresCommandesArt::kStringTitle));
  provider->SetDocumentTitle(title);
  int command = 0;
  {
    CPrintPalmaresCommandes dialog(provider, parent);
    dialog.exec();
    command = dialog.GetOutputCommand();
  }
  SPrintOption* run = provider;
  if (!PrepareOutput(run, command, false, parent)) return;
  // The fill shows the article it reads; a cancel keeps nothing.
  bool filled = false;
  {
    CProgressPrintDlg progress(true);
    progress.Create(parent);
    progress.SetCaption(title);
    filled = provider->Fill([&progress](const Chaine& article, const Chaine& designation) {
      progress.SetActionText(article);
      progress.SetDetailText(designation);
      return progress.CheckCancel();
    });
  }
  if (!filled || provider->GetRecords().empty()) {
    delete provider;
    EAppServices::ShowTaskMessage(parent, FromQString(LoadText(SPrintPalmaresCommandesArt::kMsgNothingToPrint)),
                                  EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconInformation, 0);
    return;
  }
  // The work records are in printing order: the articles need no index.
  provider->RunReport(nullptr, &SPrintPalmaresCommandesArt::Callback, title);
}
