#include "reports/statistics/SPrintStatArticle.h"

#include <cstring>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CStatArt.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/Article.h"
#include "dict/Depot.h"
#include "dict/Famille.h"
#include "dict/Fourn.h"
#include "dict/StatArt.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/plandor/Plandor.h"
#include "framework/plandor/PlandorPage.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportRecords.h"
#include "reports/framework/RunStructure.h"

namespace A = dict::Article;
namespace S = dict::StatArt;

namespace {

constexpr int kMonths = 12;

double D(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }
double Positive(double v) { return v > 0 ? v : 0.0; }

// The figures a month of the series shows.
double Turnover(const uint8_t* r, int i) { return D(r, S::SerieMontantVentesNet.At(i)); }
double Margin(const uint8_t* r, int i) { return D(r, S::SerieMarge.At(i)); }
double Quantity(const uint8_t* r, int i) { return D(r, S::VenduQteMois.At(2 * i)); }
double Count(const uint8_t* r, int i) { return D(r, S::SerieMontantVentes.At(i)); }

Chaine Label(const uint8_t* r, int i) {
  const char* text = reinterpret_cast<const char*>(r + S::SerieLibelleMois.At(i));
  return Chaine(std::string(text, strnlen(text, S::SerieLibelleMois.width)).c_str());
}

Chaine String(unsigned id) { return FromQString(LoadText(id)); }

}  // namespace

namespace statarticle {

bool HasActivity(const uint8_t* r) {
  for (int offset : {S::MontantVentesNet4.offset, S::Marge4.offset, S::QteVentes3.offset, S::MontantVentes4.offset})
    if (D(r, offset) != 0) return true;
  for (int i = 0; i < kMonths; ++i)
    if (Turnover(r, i) != 0 || Margin(r, i) != 0 || Quantity(r, i) != 0 || Count(r, i) != 0) return true;
  return false;
}

void FillChart(CChartList& list, const Chaine& title, const uint8_t* r, bool total) {
  list.KillData();
  list.SetHeader(0, String(SPrintStatArticle::kStringTurnover));
  list.SetGraphTitle(title);
  for (int i = 0; i < kMonths; ++i) {
    list.SetValue(i, 0, Positive(Turnover(r, i)));
    if (total) list.SetAnnotation(i, Label(r, i));
    else list.SetText(i, Label(r, i));
  }
  const QString margin = LoadText(SPrintStatArticle::kStringMargin);
  const QString quantity = LoadText(SPrintStatArticle::kStringQuantity);
  const QString count = LoadText(SPrintStatArticle::kStringCount);
  for (int g = 0; g < list.Size(); ++g) {
    plandor::ChartData& graph = list[g];
    if (graph.type == QStringLiteral("pie")) continue;
    graph.SetSeriesName(1, margin);
    if (!total) {
      graph.SetSeriesName(2, quantity);
      graph.SetSeriesName(3, count);
    }
    for (int i = 0; i < kMonths; ++i) {
      graph.SetValue(i, 1, Positive(Margin(r, i)));
      if (total) continue;
      graph.SetValue(i, 2, Positive(Quantity(r, i)));
      graph.SetValue(i, 3, Count(r, i));
    }
  }
}

}  // namespace statarticle

SPrintStatArticle::SPrintStatArticle() {
  m_tableId = A::kTableId;
  m_options.article.nature = -1;
  m_supplierCriteria.etat = 2;
  SetPeriod(EDate(), EDate());
}

void SPrintStatArticle::SetPeriod(const EDate& start, const EDate& end) {
  m_options.debut = start.GetSDate();
  m_options.fin = end.GetSDate();
  SetModelFamily(MonthlyModelKey(kReportName, start, end, &m_options.sur12Mois));
}

int SPrintStatArticle::Callback(SReport* handle) {
  return static_cast<SPrintStatArticle*>(handle->pProvider)->Play(handle);
}

int SPrintStatArticle::Play(SReport* handle) {
  TReportTralon report(handle);
  CArticle articles;
  CFourn suppliers;
  suppliers.SetFiltre(&m_supplierCriteria);
  EDataTable families(dict::Famille::kTableId, nullptr), depots(dict::Depot::kTableId, nullptr);
  // The article's figures, and the sums of the family, the depot and
  // the whole report.
  CStatArt statistics, familyTotal, depotTotal, total;
  for (CStatArt* sum : {&familyTotal, &depotTotal, &total}) sum->InitBuffer();

  AddOptionsRubric(&m_options, sizeof m_options);
  ApplyRangeTo(articles);
  const CArticle::Selection selection = etatstock::SelectionOf(m_options.article);
  articles.SetSelection(&selection);
  AddInfosRubrics();
  std::vector<uint8_t> article(A::kSize, 0), family(dict::Famille::kSize, 0), depot(dict::Depot::kSize, 0);
  std::vector<uint8_t> shown(S::kSize, 0);
  AddRubricToReport("Article", article.data(), GetEngineParams());
  AddRubricToReport("Famille", family.data(), GetEngineParams());
  AddRubricToReport("StatArt", shown.data(), GetEngineParams());
  AddRubricToReport("Depot", depot.data(), GetEngineParams());
  CRunStructure options;
  if (options.Create(kReportName, sizeof(StatArticleOptions))) {
    etatstock::AddPeriodFields(options);
    AddRubricToReport(kReportName, &m_options, GetEngineParams());
  }

  // The depots walked: those of the range, or once for all together.
  const bool perDepot = !m_depotFrom.IsEmpty() || !m_depotTo.IsEmpty();
  std::vector<Chaine> depotCodes;
  if (perDepot) {
    for (long pos = depots.GetFirst(0); pos >= 0; pos = depots.GetNext()) {
      const Chaine code = RecordText(static_cast<const uint8_t*>(depots.GetBuffer()), dict::Depot::Code);
      if ((!m_depotFrom.IsEmpty() && code < m_depotFrom) || (!m_depotTo.IsEmpty() && code > m_depotTo)) continue;
      depotCodes.push_back(code);
    }
  } else {
    depotCodes.push_back(Chaine());
  }

  const bool byFamily = m_sortFieldId == static_cast<int>(A::CodeFam.id);
  const bool charts = report.EnsureStarted() && report.HasCharts();
  const EDate start = GetStart(), end = GetEnd();
  auto show = [&](const CStatArt& from) {
    std::memcpy(shown.data(), from.GetBuffer(), shown.size());
  };
  auto fillChart = [&](unsigned name, const Chaine& title, bool isTotal) {
    if (charts) statarticle::FillChart(report.Charts(String(name)), title, shown.data(), isTotal);
  };
  std::vector<uint8_t> supplier(dict::Fourn::kSize, 0);
  bool anyPrinted = false;
  int result = 1;
  for (const Chaine& depotCode : depotCodes) {
    if (perDepot) ReadByCode(depots, depotCode, dict::Depot::Code.width, depot);
    familyTotal.RazFigures();
    depotTotal.RazFigures();
    bool depotPrinted = false, familyPrinted = false, first = true;
    Chaine previousFamily;
    auto playFamily = [&]() {
      show(familyTotal);
      fillChart(kStringChartFamily, RecordText(family.data(), dict::Famille::Libelle), false);
      return report.StartAndPlay(sectionFamily);
    };
    for (long pos = articles.GetFirst(); result && pos >= 0; pos = articles.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(articles.GetBuffer());
      if (m_supplierFilter && !(ReadByCode(suppliers, RecordText(r, A::CodeFourn), dict::Fourn::Code.width, supplier) &&
                                suppliers.IsInFilter()))
        continue;
      if (byFamily) {
        const Chaine code = RecordText(r, A::CodeFam);
        if (!first && code != previousFamily && familyPrinted) {
          if (!(result = playFamily())) break;
          familyTotal.RazFigures();
          familyPrinted = false;
        }
        previousFamily = code;
      }
      first = false;
      const bool computed = perDepot ? statistics.CalcStats(r, depotCode, start, end)
                                     : statistics.CalcStatsAllDepots(r, start, end);
      if (!computed || !statarticle::HasActivity(static_cast<const uint8_t*>(statistics.GetBuffer()))) continue;
      std::memcpy(article.data(), r, article.size());
      ReadByCode(families, RecordText(r, A::CodeFam), dict::Famille::Code.width, family);
      if (perDepot && !depotPrinted) {
        if (anyPrinted) report.StartPage();
        if (!(result = report.StartAndPlay(sectionDepot))) break;
      }
      auto* figures = static_cast<uint8_t*>(statistics.GetBuffer());
      if (byFamily) familyTotal.AjouterStats(figures);
      depotTotal.AjouterStats(figures);
      total.AjouterStats(figures);
      show(statistics);
      fillChart(kStringChartArticle, RecordText(r, A::Designation), false);
      if (!(result = report.StartAndPlay(r[A::bOptionHorsStock.offset] ? sectionArticleHorsStock : sectionArticle)))
        break;
      anyPrinted = depotPrinted = familyPrinted = true;
    }
    if (!result) break;
    if (byFamily && familyPrinted && !(result = playFamily())) break;
    if (!perDepot || !depotPrinted) continue;
    show(depotTotal);
    fillChart(kStringChartTotal, String(kStringDepotTotal), true);
    if (!(result = report.StartAndPlay(sectionDepotTotal))) break;
  }
  if (anyPrinted && result) {
    show(total);
    fillChart(kStringChartTotal, String(kStringTotal), true);
    result = report.StartAndPlay(sectionTotal);
  }
  if (anyPrinted) return report.End() && result;
  return result;
}
