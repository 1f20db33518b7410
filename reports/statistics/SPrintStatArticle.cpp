#include "reports/statistics/SPrintStatArticle.h"

#include <cstring>
#include <memory>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CStatArt.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/Article.h"
#include "dict/Depot.h"
#include "dict/Famille.h"
#include "dict/Fourn.h"
#include "dict/StatArt.h"
#include "dict/TQstat.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"
#include "framework/plandor/Plandor.h"
#include "framework/plandor/PlandorPage.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportRecords.h"
#include "reports/framework/RunStructure.h"

namespace A = dict::Article;
namespace S = dict::StatArt;

namespace {

// The dossier's database, for the passes' views of it.
EDbDatabase* StatArticleDatabase() {
  ESchema* schema = ESchema::GetCurrent();
  return schema ? schema->GetDatabase() : nullptr;
}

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

namespace StatArtQ = dict::TQstat;

// A ranking row as the work table holds it, and back.
void StatArtWorkPut(uint8_t* w, const palmares::Record& r) {
  std::memset(w, 0, StatArtQ::kSize);
  RecordPutText(w, StatArtQ::Code.offset, StatArtQ::Code.width, r.article.GetString());
  RecordPut<double>(w, StatArtQ::Ranking.offset, r.value);
  RecordPutText(w, StatArtQ::CodeFourn.offset, StatArtQ::CodeFourn.width, r.supplier.GetString());
  RecordPutText(w, StatArtQ::CodeArtMaster.offset, StatArtQ::CodeArtMaster.width, r.generic.GetString());
  RecordPutText(w, StatArtQ::GammeVariante.offset, StatArtQ::GammeVariante.width, r.axis[0].GetString());
  RecordPutText(w, StatArtQ::GammeVariante2.offset, StatArtQ::GammeVariante2.width, r.axis[1].GetString());
  RecordPutText(w, StatArtQ::GammeVariante3.offset, StatArtQ::GammeVariante3.width, r.axis[2].GetString());
  RecordPut<double>(w, StatArtQ::CumulGroupe.offset, r.group);
  RecordPutText(w, StatArtQ::CodeDepot.offset, StatArtQ::CodeDepot.width, r.depot.GetString());
}

palmares::Record StatArtWorkGet(const uint8_t* w) {
  palmares::Record r;
  r.article = RecordText(w, StatArtQ::Code);
  r.value = D(w, StatArtQ::Ranking.offset);
  r.supplier = RecordText(w, StatArtQ::CodeFourn);
  r.generic = RecordText(w, StatArtQ::CodeArtMaster);
  r.axis[0] = RecordText(w, StatArtQ::GammeVariante);
  r.axis[1] = RecordText(w, StatArtQ::GammeVariante2);
  r.axis[2] = RecordText(w, StatArtQ::GammeVariante3);
  r.group = D(w, StatArtQ::CumulGroupe.offset);
  r.depot = RecordText(w, StatArtQ::CodeDepot);
  return r;
}

}  // namespace

// The buffers the sections show, under their tables' names.
struct StatArticleBuffers {
  std::vector<uint8_t> article = std::vector<uint8_t>(A::kSize, 0);
  std::vector<uint8_t> family = std::vector<uint8_t>(dict::Famille::kSize, 0);
  std::vector<uint8_t> shown = std::vector<uint8_t>(S::kSize, 0);
  std::vector<uint8_t> depot = std::vector<uint8_t>(dict::Depot::kSize, 0);
  std::vector<uint8_t> work = std::vector<uint8_t>(StatArtQ::kSize, 0);
  CRunStructure options;
};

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
  auto* provider = static_cast<SPrintStatArticle*>(handle->pProvider);
  return provider->IsRanking() ? provider->PlayRanking(handle) : provider->Play(handle);
}

std::vector<Chaine> SPrintStatArticle::DepotCodes() const {
  std::vector<Chaine> codes;
  if (!PerDepot()) return {Chaine()};
  EDataTable depots(dict::Depot::kTableId, nullptr);
  for (long pos = depots.GetFirst(0); pos >= 0; pos = depots.GetNext()) {
    const Chaine code = RecordText(static_cast<const uint8_t*>(depots.GetBuffer()), dict::Depot::Code);
    if (palmares::InBounds(code, m_depotFrom, m_depotTo)) codes.push_back(code);
  }
  return codes;
}

bool SPrintStatArticle::PassesSupplier(CFourn& suppliers, const uint8_t* article, std::vector<uint8_t>& buffer) const {
  return !m_supplierFilter ||
         (ReadByCode(suppliers, RecordText(article, A::CodeFourn), dict::Fourn::Code.width, buffer) &&
          suppliers.IsInFilter());
}

double SPrintStatArticle::RankingValue(const CStatArt::VentesPeriode& sales) const {
  using V = CStatArt::VentesPeriode;
  return sales.total[m_byQuantity ? V::quantite : m_byMargin ? V::marge : V::montantNet];
}

void SPrintStatArticle::AddStatRubrics(StatArticleBuffers& b) {
  AddInfosRubrics();
  AddRubricToReport("Article", b.article.data(), GetEngineParams());
  AddRubricToReport("Famille", b.family.data(), GetEngineParams());
  AddRubricToReport("StatArt", b.shown.data(), GetEngineParams());
  AddRubricToReport(StatArtQ::kFile, b.work.data(), GetEngineParams());
  AddRubricToReport("Depot", b.depot.data(), GetEngineParams());
  if (b.options.Create(kReportName, sizeof(StatArticleOptions))) {
    etatstock::AddPeriodFields(b.options);
    AddRubricToReport(kReportName, &m_options, GetEngineParams());
  }
}

bool SPrintStatArticle::BuildRanking(const std::function<bool(const Chaine&, const Chaine&)>& progress) {
  m_ranking.reset();
  m_rankingKey = -1;
  CArticle articles;
  ApplyRangeTo(articles);
  const CArticle::Selection selection = etatstock::SelectionOf(m_options.article);
  articles.SetSelection(&selection);
  CFourn suppliers;
  suppliers.SetFiltre(&m_supplierCriteria);
  std::vector<uint8_t> supplier(dict::Fourn::kSize, 0);
  CStatArt statistics;
  const EDate start = GetStart(), end = GetEnd();
  const bool perDepot = PerDepot();
  // Every value is computed first; the table is written in one go. The
  // period's sales are enough to rank (and to leave out an article without
  // activity); the printing computes the whole figures.
  std::vector<palmares::Record> rows;
  CStatArt::VentesPeriode sales;
  {
    // The pass writes nothing of the dossier: its reads take one view of it.
    const EDbReadSnapshot view(StatArticleDatabase());
    for (const Chaine& depot : DepotCodes()) {
      for (long pos = articles.GetFirst(); pos >= 0; pos = articles.GetNext()) {
        const auto* r = static_cast<const uint8_t*>(articles.GetBuffer());
        if (progress && !progress(RecordText(r, A::CodeArt), RecordText(r, A::Designation))) return false;
        if (!PassesSupplier(suppliers, r, supplier)) continue;
        const bool computed = perDepot ? statistics.CalcVentesPeriode(r, depot, start, end, sales)
                                       : statistics.CalcVentesPeriodeAllDepots(r, start, end, sales);
        if (!computed || !sales.Activite()) continue;
        palmares::Record& row = rows.emplace_back();
        row.article = RecordText(r, A::CodeArt);
        row.depot = depot;
        row.supplier = RecordText(r, A::CodeFourn);
        row.generic = RecordText(r, A::CodeArtMaster);
        row.axis[0] = RecordText(r, A::CodeGamme1);
        row.axis[1] = RecordText(r, A::CodeGamme2);
        row.axis[2] = RecordText(r, A::CodeGamme3);
        row.value = RankingValue(sales);
      }
    }
  }
  const bool grouping = IsGrouping();
  if (grouping) palmares::SetGroupValues(rows, m_levels[0].field);

  // The keys: the depot (per depot) and the code; then the printing order,
  // by decreasing value (the group's, then the levels' values, with
  // grouping), the code last so that equal values come in code order.
  auto table = std::make_unique<CTQstat>();
  std::vector<uint32_t> leading;
  if (perDepot) leading.push_back(StatArtQ::CodeDepot.id);
  std::vector<uint32_t> fields = leading, flags(leading.size(), 0x03);
  fields.push_back(StatArtQ::Code.id);
  flags.push_back(0x02);
  if (table->CreerIndex(fields, flags) < 0) return false;
  const int key = palmares::CreateRankingKey(*table, m_levels, grouping, leading);
  if (key < 0 || !table->StartTransaction()) return false;
  for (const palmares::Record& row : rows) {
    StatArtWorkPut(static_cast<uint8_t*>(table->GetBuffer()), row);
    if (table->Insert() < 0) {
      table->AbortTransaction();
      return false;
    }
  }
  if (!table->CloseTransaction()) return false;
  m_ranking = std::move(table);
  m_rankingKey = key;
  return true;
}

int SPrintStatArticle::PlayRanking(SReport* handle) {
  if (!m_ranking) return 0;
  // The printing writes nothing of the dossier: its reads take one view of it.
  const EDbReadSnapshot view(StatArticleDatabase());
  TReportTralon report(handle);
  CArticle articles;
  EDataTable families(dict::Famille::kTableId, nullptr), depots(dict::Depot::kTableId, nullptr);
  CStatArt statistics, depotTotal, total;
  for (CStatArt* sum : {&depotTotal, &total}) {
    sum->InitBuffer();
    sum->RazFigures();
  }
  AddOptionsRubric(&m_options, sizeof m_options);
  StatArticleBuffers b;
  AddStatRubrics(b);

  const bool grouping = IsGrouping(), perDepot = PerDepot();
  const std::vector<palmares::Level> levels = grouping ? m_levels : std::vector<palmares::Level>();
  // Each level's group: its last record (the value summed) and the sum of
  // its figures.
  std::vector<palmares::Record> groups(levels.size());
  std::vector<std::unique_ptr<CStatArt>> groupTotals;
  for (size_t l = 0; l < levels.size(); ++l) {
    groupTotals.push_back(std::make_unique<CStatArt>());
    groupTotals.back()->InitBuffer();
    groupTotals.back()->RazFigures();
  }
  const bool charts = report.EnsureStarted() && report.HasCharts();
  auto show = [&](const CStatArt& from) { std::memcpy(b.shown.data(), from.GetBuffer(), b.shown.size()); };
  auto fillChart = [&](unsigned name, const Chaine& title, bool isTotal) {
    if (charts) statarticle::FillChart(report.Charts(String(name)), title, b.shown.data(), isTotal);
  };
  palmares::Record previous;
  // Closes the groups that `next` (null: the end) does not continue, the
  // innermost first; `outer`: the first level closed.
  auto closeGroups = [&](const palmares::Record* next, bool& outer) {
    outer = false;
    const size_t first = palmares::FirstChangedLevel(previous, next, levels);
    if (first >= levels.size()) return 1;
    outer = first == 0;
    const std::vector<uint8_t> work = b.work, shown = b.shown;
    int played = 1;
    for (size_t l = levels.size(); l-- > first;) {
      StatArtWorkPut(b.work.data(), groups[l]);
      const Chaine label = palmares::GroupLabel(groups[l], levels, l);
      RecordPutText(b.work.data(), StatArtQ::Designation.offset, StatArtQ::Designation.width, label.GetString());
      RecordPut<int32_t>(b.work.data(), StatArtQ::NumeroPeriode.offset, static_cast<int32_t>(l));
      show(*groupTotals[l]);
      played = report.StartAndPlay(sectionGroup);
      groups[l] = palmares::Record();
      groupTotals[l]->RazFigures();
      if (!played) break;
    }
    b.work = work;
    b.shown = shown;
    return played;
  };
  auto playDepotTotal = [&]() {
    ReadByCode(depots, previous.depot, dict::Depot::Code.width, b.depot);
    show(depotTotal);
    fillChart(kStringChartTotal, String(kStringDepotTotal), true);
    const int played = report.StartAndPlay(sectionDepotTotal);
    depotTotal.RazFigures();
    return played;
  };

  CTQstat& work = *m_ranking;
  work.SetKeyRange(m_rankingKey, nullptr, 0, nullptr, 0);
  work.SetOrder(true);
  const EDate start = GetStart(), end = GetEnd();
  bool anyPrinted = false, limitReached = false;
  int counted = 0, result = 1;
  for (long pos = work.GetFirst(); pos >= 0; pos = work.GetNext()) {
    if (m_firstN > 0 && counted >= m_firstN) break;
    const palmares::Record row = StatArtWorkGet(static_cast<const uint8_t*>(work.GetBuffer()));
    // The article may have gone since the table was written.
    if (!ReadByCode(articles, row.article, A::CodeArt.width, b.article)) continue;
    const uint8_t* r = b.article.data();
    const bool computed = perDepot ? statistics.CalcStats(r, row.depot, start, end)
                                   : statistics.CalcStatsAllDepots(r, start, end);
    if (!computed) continue;
    if (grouping && anyPrinted) {
      bool outer = false;
      if (!(result = closeGroups(&row, outer))) break;
      if (outer && m_firstN > 0 && ++counted >= m_firstN) {
        limitReached = true;
        break;
      }
    }
    if (perDepot && (!anyPrinted || row.depot.CompareBytes(previous.depot) != 0)) {
      if (anyPrinted) {
        if (!(result = playDepotTotal())) break;
        report.StartPage();
      }
      ReadByCode(depots, row.depot, dict::Depot::Code.width, b.depot);
      if (!(result = report.StartAndPlay(sectionDepot))) break;
    }
    std::memcpy(b.work.data(), work.GetBuffer(), b.work.size());
    ReadByCode(families, RecordText(r, A::CodeFam), dict::Famille::Code.width, b.family);
    auto* figures = static_cast<uint8_t*>(statistics.GetBuffer());
    show(statistics);
    fillChart(kStringChartArticle, RecordText(r, A::Designation), false);
    if (!(result = report.StartAndPlay(r[A::bOptionHorsStock.offset] ? sectionArticleHorsStock : sectionArticle)))
      break;
    anyPrinted = true;
    total.AjouterStats(figures);
    depotTotal.AjouterStats(figures);
    for (size_t l = 0; l < levels.size(); ++l) {
      const double value = groups[l].value;
      groups[l] = row;
      groups[l].value += value;
      groupTotals[l]->AjouterStats(figures);
    }
    previous = row;
    if (!grouping) ++counted;
  }
  if (result && grouping && anyPrinted && !limitReached) {
    bool outer = false;
    result = closeGroups(nullptr, outer);
  }
  if (result && perDepot && anyPrinted) result = playDepotTotal();
  if (result && anyPrinted) {
    show(total);
    fillChart(kStringChartTotal, String(kStringTotal), true);
    result = report.StartAndPlay(sectionTotal);
  }
  if (anyPrinted) return report.End() && result;
  return result;
}

int SPrintStatArticle::Play(SReport* handle) {
  // The printing writes nothing of the dossier: its reads take one view of it.
  const EDbReadSnapshot view(StatArticleDatabase());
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
  StatArticleBuffers b;
  AddStatRubrics(b);
  std::vector<uint8_t>& article = b.article;
  std::vector<uint8_t>& family = b.family;
  std::vector<uint8_t>& depot = b.depot;
  std::vector<uint8_t>& shown = b.shown;

  // The depots walked: those of the range, or once for all together.
  const bool perDepot = PerDepot();
  const std::vector<Chaine> depotCodes = DepotCodes();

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
      if (!PassesSupplier(suppliers, r, supplier)) continue;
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
