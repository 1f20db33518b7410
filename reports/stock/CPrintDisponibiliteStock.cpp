#include "reports/stock/CPrintDisponibiliteStock.h"

#include <algorithm>
#include <cstring>

#include "dict/Article.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/COptionPrintDepots.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/stock/ArticleSort.h"
#include "reports/stock/SPrintDispoStock.h"

namespace {

template <size_t N>
void CopyDispo(char (&to)[N], const Chaine& text) {
  std::memset(to, 0, N);
  std::memcpy(to, text.GetString(), std::min<size_t>(static_cast<size_t>(text.GetLength()), N - 1));
}

}  // namespace

CPrintDisponibiliteStock::CPrintDisponibiliteStock(SPrintDispoStock* provider, QWidget* parent)
    : CPrintDlg(dict::Article::kTableId, provider, 0, parent), m_provider(provider) {
  provider->m_options = DispoStockOptions{};
  provider->m_options.article.nature = -1;
  m_general = new COptionStockDispo;
  m_articles = new COptionArticle;
  AddOptionPage(m_general);
  AddOptionPage(m_articles);
  if (AxesInUse(0) > 0) {
    m_generic = new COptionArticleGenerique;
    AddOptionPage(m_generic);
  }
  // Not for two depots: the report then covers them together.
  if (COptionPrintDepots::DepotCount() > 2) {
    m_depots = new COptionPrintDepots;
    AddOptionPage(m_depots);
  }
  SetReportName(FromQString(LoadText(kStringReportName) + LoadText(kStringTitle)));
  setWindowTitle(ToQString(GetReportName()));
  m_date = Today();
}

bool CPrintDisponibiliteStock::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  m_general->SetDateLivraison(&m_date, GetReportName());
  if (m_depots) m_depots->SetDepotKey(GetReportName());
  return true;
}

bool CPrintDisponibiliteStock::ApplyOptions() {
  CPrintDlg::ApplyOptions();
  if (!CheckSavedCriteria(*this)) return false;
  SPrintDispoStock& p = *m_provider;
  DispoStockOptions& o = p.m_options;
  o.dateLivraison = m_date.GetSDate();
  SCritereArticle& a = o.article;
  p.m_articleCondition.reset();
  if (m_articles->IsShown()) {
    CopyDispo(a.codeDe, m_articles->GetBound(COptionArticle::rangeCode, false));
    CopyDispo(a.codeA, m_articles->GetBound(COptionArticle::rangeCode, true));
    CopyDispo(a.designationDe, m_articles->GetBound(COptionArticle::rangeDesignation, false));
    CopyDispo(a.designationA, m_articles->GetBound(COptionArticle::rangeDesignation, true));
    CopyDispo(a.familleDe, m_articles->GetBound(COptionArticle::rangeFamily, false));
    CopyDispo(a.familleA, m_articles->GetBound(COptionArticle::rangeFamily, true));
    a.nature = m_articles->GetEtat();
    p.m_articleCondition = m_articles->GetCondition();
  }
  if (m_generic && m_generic->IsShown()) {
    CopyDispo(a.genericDe, m_generic->GetBound(COptionArticleGenerique::rangeCode, false));
    CopyDispo(a.genericA, m_generic->GetBound(COptionArticleGenerique::rangeCode, true));
    CopyDispo(a.gamme1De, m_generic->GetBound(COptionArticleGenerique::rangeAxis1, false));
    CopyDispo(a.gamme1A, m_generic->GetBound(COptionArticleGenerique::rangeAxis1, true));
    if (AxesInUse(0) >= 2) {
      CopyDispo(a.gamme2De, m_generic->GetBound(COptionArticleGenerique::rangeAxis2, false));
      CopyDispo(a.gamme2A, m_generic->GetBound(COptionArticleGenerique::rangeAxis2, true));
    }
    if (AxesInUse(0) >= 3) {
      CopyDispo(a.gamme3De, m_generic->GetBound(COptionArticleGenerique::rangeAxis3, false));
      CopyDispo(a.gamme3A, m_generic->GetBound(COptionArticleGenerique::rangeAxis3, true));
    }
  }
  Chaine depotDe, depotA;
  if (m_depots) m_depots->GetBounds(depotDe, depotA);
  CopyDispo(o.depotDe, depotDe);
  CopyDispo(o.depotA, depotA);

  sKeyRange& range = p.KeyRange();
  range.key = std::max(GetSortKeyNumber(), 0);
  ArticleSortCriteria criteria = ArticleSortCriteria::Of(a);
  p.m_sortFieldId = static_cast<int>(ArticleSortRange(GetSortIndex(), criteria, range, p.m_bounded));
  return true;
}
