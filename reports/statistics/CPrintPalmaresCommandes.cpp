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

COptionPalmaresCommande::COptionPalmaresCommande(QWidget* parent)
    : COptionPeriode(IDD, ToQString(Chaine("Général")), hasModel, parent) {
  auto* column = new QVBoxLayout;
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
    column->addWidget(box);
  };
  radioGroup("Choix  : ", IDC_CLIENTS, "&Commandes &Client", IDC_SUPPLIERS, "Commandes &Fournisseur", 0);
  radioGroup("Appliquer le tri sur la : ", IDC_QUANTITY, "&Quantité", IDC_VALUE, "&Valeur", 2);
  m_count = new QSpinBox(this);
  m_count->setObjectName(QStringLiteral("ctl%1").arg(IDC_COUNT));
  auto* count = new QHBoxLayout;
  auto* label = new QLabel(ToQString(Chaine("Im&primer les :")), this);
  label->setBuddy(m_count);
  count->addWidget(label);
  count->addWidget(m_count);
  count->addWidget(new QLabel(ToQString(Chaine("premiers articles commandés")), this));
  count->addStretch();
  column->addLayout(count);
  m_group = new QCheckBox(ToQString(Chaine("Regrouper par :")), this);
  m_group->setObjectName(QStringLiteral("ctl%1").arg(IDC_GROUP));
  column->addWidget(m_group);
  m_levels = new COptionsCumulListBox(IDC_LEVELS, this);
  m_up = new QPushButton(this);
  m_up->setObjectName(QStringLiteral("ctl%1").arg(IDC_UP));
  m_down = new QPushButton(this);
  m_down->setObjectName(QStringLiteral("ctl%1").arg(IDC_DOWN));
  auto* levels = new QHBoxLayout;
  levels->addWidget(m_levels);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(m_up);
  buttons->addWidget(m_down);
  buttons->addStretch();
  levels->addLayout(buttons);
  column->addLayout(levels);
  GetLayout()->insertLayout(1, column);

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
  connect(m_group, &QCheckBox::toggled, this, [this](bool on) { m_levels->setEnabled(on); });
  connect(m_up, &QPushButton::clicked, this, [this] { m_levels->MoveSelected(true); });
  connect(m_down, &QPushButton::clicked, this, [this] { m_levels->MoveSelected(false); });
  connect(m_count, &QSpinBox::valueChanged, this, [this](int value) { NombrePremiers = value; });
}

void COptionPalmaresCommande::OnInitDialog() {
  if (IsInitialised()) return;
  COptionPeriode::OnInitDialog();
  m_choices[Clients ? 0 : 1]->setChecked(true);
  m_choices[SurQuantite ? 2 : 3]->setChecked(true);
  m_count->setRange(0, kMaxCount);
  m_count->setValue(NombrePremiers);
  m_up->setToolTip(LoadText(kStringUp));
  m_down->setToolTip(LoadText(kStringDown));
  m_up->setText(ToQString(Chaine("Monter")));
  m_down->setText(ToQString(Chaine("Descendre")));
  m_levels->clear();
  for (const auto& level : palmares::GroupingChoices(AxesInUse(0)))
    m_levels->AddOption({static_cast<int32_t>(level.field), level.tableId});
  m_levels->setEnabled(false);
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
  p.m_levels.clear();
  std::vector<SCumulChecked> checked;
  if (m_general->GetLevels()->GetCheckedOptions(checked))
    for (const SCumulChecked& c : checked) p.m_levels.push_back({static_cast<uint32_t>(c.groupId), c.tableId, true});
  p.m_grouping = m_general->GetGroupBox()->isChecked() && !p.m_levels.empty();
  p.m_deviseDe = p.m_deviseA = Chaine();
  if (m_currencies->IsShown()) {
    p.m_printEuro = m_currencies->IsLocalCurrency();
    p.m_deviseDe = m_currencies->GetFirstLabel();
    p.m_deviseA = m_currencies->GetLastLabel();
  }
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
