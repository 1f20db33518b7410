#include "reports/statistics/CPrintPalmaresRotationStock.h"

#include <QVBoxLayout>
#include <algorithm>

#include "dict/Article.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/statistics/SPrintRotationStock.h"

COptionPalmaresRotation::COptionPalmaresRotation(QWidget* parent)
    : COptionPeriodeMensuelle(IDD, ToQString(Chaine("Général")), parent, hasModel),
      m_column(new QVBoxLayout),
      m_grouping(this, m_column, "premiers articles") {
  GetLayout()->insertLayout(1, m_column);
  connect(m_grouping.count, &QSpinBox::valueChanged, this, [this](int value) { NombrePremiers = value; });
}

std::vector<palmares::Level> COptionPalmaresRotation::Choices(int axisCount) {
  // The order rankings' levels without the supplier, the second axis only
  // when the company uses it.
  std::vector<palmares::Level> levels = palmares::GroupingChoices(axisCount);
  levels.pop_back();
  if (axisCount < 2) levels.resize(std::min<size_t>(levels.size(), 2));
  return levels;
}

void COptionPalmaresRotation::OnInitDialog() {
  if (IsInitialised()) return;
  COptionPeriodeMensuelle::OnInitDialog();
  m_grouping.Init(Choices(AxesInUse(0)), NombrePremiers);
}

CPrintPalmaresRotationStock::CPrintPalmaresRotationStock(SPrintRotationStock* provider, QWidget* parent)
    : CPrintDlg(dict::Article::kTableId, provider, 0, parent), m_provider(provider) {
  provider->m_options = RotationStockOptions{};
  m_general = new COptionPalmaresRotation;
  m_general->NombrePremiers = provider->m_firstN;
  AddOptionPage(m_general);
  m_articles = new COptionArticle;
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
  SetReportName(FromQString(LoadText(SPrintRotationStock::kStringTitle)));
  setWindowTitle(ToQString(GetReportName()));
}

bool CPrintPalmaresRotationStock::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  m_general->SetPeriode(&m_start, &m_end, GetReportName());
  return true;
}

bool CPrintPalmaresRotationStock::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  if (!CheckSavedCriteria(*this)) return false;
  SPrintRotationStock& p = *m_provider;
  p.SetPeriod(m_start, m_end);
  m_general->Grouping().Read(p.m_levels, p.m_grouping);
  ReadArticleSelection(m_articles, m_generic, p.m_selection);
  p.SetCondition(m_articles->IsShown() ? m_articles->GetCondition() : nullptr);
  p.m_selection.statut = -1;
  p.m_collectionFilter = m_collections && m_collections->IsShown();
  p.m_collectionFrom = p.m_collectionTo = Chaine();
  if (p.m_collectionFilter) {
    p.m_collectionFrom = m_collections->GetBound(COptionCollection::rangeCode, false);
    p.m_collectionTo = m_collections->GetBound(COptionCollection::rangeCode, true);
  }
  p.m_supplierFilter = m_suppliers->IsShown();
  p.m_supplierFrom = p.m_supplierTo = Chaine();
  if (p.m_supplierFilter) {
    const SupplierFilter filter = m_suppliers->GetFilter();
    p.m_supplierFrom = Chaine(filter.codeDe, sizeof filter.codeDe, true);
    p.m_supplierTo = Chaine(filter.codeA, sizeof filter.codeA, true);
  }
  p.m_firstN = m_general->NombrePremiers;
  return true;
}
