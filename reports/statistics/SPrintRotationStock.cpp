#include "reports/statistics/SPrintRotationStock.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CStatArt.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CTQstat.h"
#include "data/Rounding.h"
#include "dict/Article.h"
#include "dict/StatArt.h"
#include "dict/TQstat.h"
#include "framework/orvasse/EDataTable.h"
#include "reports/framework/ReportRecords.h"
#include "reports/framework/RunStructure.h"
#include "ui/controls/COptionsCumulListBox.h"

namespace RotA = dict::Article;
namespace RotS = dict::StatArt;
namespace RotQ = dict::TQstat;

namespace rotation {

int PeriodDays(const EDate& start, const EDate& end) {
  if (!start.IsValid() || !end.IsValid()) return 0;
  const int days = end.DateEnJulien() - start.DateEnJulien() + 1;
  return days > 0 ? days : 0;
}

Figures Compute(double exits, double stock, double lastReceived, int days) {
  Figures f;
  if (days == 0) return f;
  f.contribution = exits;
  f.average = RoundedToDecimals(exits / days, 2);
  if (f.average != 0) {
    f.stockCover = stock / f.average;
    f.receiptCover = lastReceived / f.average;
  }
  return f;
}

}  // namespace rotation

namespace {

// The most of the work table kept in memory, in KiB.
constexpr size_t kRotationCacheMaxKib = 512 * 1024;

// A work-table row: the grouping record (article, generic article, axes,
// ranking value, group total) and the figures.
struct RotationRow {
  palmares::Record rec;
  rotation::Figures figures;
  double exits = 0;
};

void RotationPut(uint8_t* w, const RotationRow& r) {
  std::memset(w, 0, RotQ::kSize);
  RecordPutText(w, RotQ::Code.offset, RotQ::Code.width, r.rec.article.GetString());
  RecordPut<double>(w, RotQ::MontantPeriode.offset, r.figures.average);
  RecordPut<double>(w, RotQ::MontantPeriode2.offset, r.figures.stockCover);
  RecordPut<double>(w, RotQ::MontantPeriode3.offset, r.figures.receiptCover);
  RecordPut<double>(w, RotQ::Ranking.offset, r.rec.value);
  RecordPut<double>(w, RotQ::Qte.offset, r.exits);
  RecordPutText(w, RotQ::CodeArtMaster.offset, RotQ::CodeArtMaster.width, r.rec.generic.GetString());
  RecordPutText(w, RotQ::GammeVariante.offset, RotQ::GammeVariante.width, r.rec.axis[0].GetString());
  RecordPutText(w, RotQ::GammeVariante2.offset, RotQ::GammeVariante2.width, r.rec.axis[1].GetString());
  RecordPutText(w, RotQ::GammeVariante3.offset, RotQ::GammeVariante3.width, r.rec.axis[2].GetString());
  RecordPut<double>(w, RotQ::CumulGroupe.offset, r.rec.group);
}

RotationRow RotationGet(const uint8_t* w) {
  RotationRow r;
  r.rec.article = RecordText(w, RotQ::Code);
  r.figures.average = RecordGet<double>(w, RotQ::MontantPeriode.offset);
  r.figures.stockCover = RecordGet<double>(w, RotQ::MontantPeriode2.offset);
  r.figures.receiptCover = RecordGet<double>(w, RotQ::MontantPeriode3.offset);
  r.rec.value = RecordGet<double>(w, RotQ::Ranking.offset);
  r.exits = RecordGet<double>(w, RotQ::Qte.offset);
  r.rec.generic = RecordText(w, RotQ::CodeArtMaster);
  r.rec.axis[0] = RecordText(w, RotQ::GammeVariante);
  r.rec.axis[1] = RecordText(w, RotQ::GammeVariante2);
  r.rec.axis[2] = RecordText(w, RotQ::GammeVariante3);
  r.rec.group = RecordGet<double>(w, RotQ::CumulGroupe.offset);
  return r;
}

}  // namespace

SPrintRotationStock::SPrintRotationStock() {
  m_tableId = RotA::kTableId;
  SetModelFamily(kReportName);
}

SPrintRotationStock::~SPrintRotationStock() = default;

void SPrintRotationStock::SetPeriod(const EDate& start, const EDate& end) {
  m_options.debut = start.GetSDate();
  m_options.fin = end.GetSDate();
}

bool SPrintRotationStock::PassesSupplier(const uint8_t* article) const {
  if (!m_supplierFilter) return true;
  const Chaine supplier = RecordText(article, RotA::CodeFourn);
  return !supplier.IsEmpty() && palmares::InBounds(supplier, m_supplierFrom, m_supplierTo);
}

bool SPrintRotationStock::HasRows() const {
  return m_work && m_work->GetFirst(0) >= 0;
}

bool SPrintRotationStock::Build(const Progress& progress) {
  m_work.reset();
  m_rankingKey = -1;
  CArticle articles;
  articles.SetSelection(&m_selection);
  // The article page's saved filter, beside its criteria.
  articles.SetCondition(GetCondition());
  // A row takes stored fields of the article only (code, groups, supplier,
  // last received quantity; the exits and stock need no price): the
  // computed block is left out unless a saved filter, which may test it,
  // or a status criterion, which it may change, asks for it.
  articles.bSansCalcExtensions = !GetCondition() && m_selection.statut == -1;
  CStatArt statistics;
  // The articles come in code order.
  statistics.SetReadAhead(true);
  const EDate start = GetStart(), end = GetEnd();
  const int days = rotation::PeriodDays(start, end);
  std::vector<RotationRow> rows;
  for (long pos = articles.GetFirst(0); pos >= 0; pos = articles.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(articles.GetBuffer());
    if (progress && !progress(RecordText(r, RotA::CodeArt), RecordText(r, RotA::Designation))) return false;
    if (!PassesSupplier(r)) continue;
    // The period's exits and the stock at its end, without the rest of
    // the statistics.
    CStatArt::SortiesStock figures;
    if (!statistics.CalcSortiesStock(r, m_depot, start, end, figures) || figures.sorties == 0) continue;
    RotationRow& row = rows.emplace_back();
    row.exits = figures.sorties;
    row.figures = rotation::Compute(figures.sorties, figures.stock, RecordGet<double>(r, RotA::DerniereQteAchat.offset),
                                    days);
    row.rec.article = RecordText(r, RotA::CodeArt);
    row.rec.generic = RecordText(r, RotA::CodeArtMaster);
    row.rec.axis[0] = RecordText(r, RotA::CodeGamme1);
    row.rec.axis[1] = RecordText(r, RotA::CodeGamme2);
    row.rec.axis[2] = RecordText(r, RotA::CodeGamme3);
    row.rec.value = row.figures.average;
  }
  const bool grouping = IsGrouping();
  if (grouping) {
    // The group totals sum the exits of every row computed, before any
    // filter of the print.
    std::vector<palmares::Record> records;
    records.reserve(rows.size());
    for (const RotationRow& row : rows) {
      records.push_back(row.rec);
      records.back().value = row.figures.contribution;
    }
    palmares::SetGroupValues(records, m_levels[0].field);
    for (size_t i = 0; i < rows.size(); ++i) rows[i].rec.group = records[i].group;
  }

  // The table's key 0 is the code; the ranking key: the group total
  // decreasing and the grouping values, or the average decreasing; the
  // code last.
  auto table = std::make_unique<CTQstat>();
  // The rows and their two keys stay in memory while written and read
  // back (under 2 KiB a row), none spilled to the table's file.
  table->SetPrivateCache(static_cast<int>(std::min(rows.size() * 2 + 1024, kRotationCacheMaxKib)));
  const int key = palmares::CreateRankingKey(*table, m_levels, grouping);
  if (key < 0 || !table->StartTransaction()) return false;
  for (const RotationRow& row : rows) {
    RotationPut(static_cast<uint8_t*>(table->GetBuffer()), row);
    if (table->Insert() < 0) {
      table->AbortTransaction();
      return false;
    }
  }
  if (!table->CloseTransaction()) return false;
  m_work = std::move(table);
  m_rankingKey = key;
  return true;
}

int SPrintRotationStock::Callback(SReport* handle) {
  auto* provider = handle ? dynamic_cast<SPrintRotationStock*>(handle->pProvider) : nullptr;
  return provider ? provider->Play(handle) : 0;
}

int SPrintRotationStock::Play(SReport* handle) {
  if (!m_work) return 0;
  TReportTralon report(handle);
  AddInfosRubrics();
  std::vector<uint8_t> article(RotA::kSize, 0), shown(RotS::kSize, 0), work(RotQ::kSize, 0);
  AddRubricToReport("Article", article.data(), GetEngineParams());
  AddRubricToReport("StatArt", shown.data(), GetEngineParams());
  AddRubricToReport(RotQ::kFile, work.data(), GetEngineParams());
  CRunStructure options;
  if (options.Create(kReportName, sizeof(RotationStockOptions))) {
    options.AddField("DateDebut", 4, offsetof(RotationStockOptions, debut), 4);
    options.AddField("DateFin", 4, offsetof(RotationStockOptions, fin), 4);
    options.AddField("LibelleGroupe", 7, offsetof(RotationStockOptions, libelleGroupe), 128);
    options.AddField("NiveauGroupe", 16, offsetof(RotationStockOptions, niveauGroupe), 2);
    AddRubricToReport(kReportName, &m_options, GetEngineParams());
  }

  // The article page's saved filter, beside its criteria.
  palmares::PrintedArticles articles(&m_selection, GetCondition(), m_collectionFilter, m_collectionFrom,
                                     m_collectionTo);
  CStatArt statistics;
  const EDate start = GetStart(), end = GetEnd();

  const bool grouping = IsGrouping();
  const std::vector<palmares::Level> levels = grouping ? m_levels : std::vector<palmares::Level>();
  // Each level's group: its last printed row with the averages and stock
  // covers summed, and the sum of its articles' figures.
  std::vector<RotationRow> groups(levels.size());
  std::vector<std::unique_ptr<CStatArt>> groupTotals;
  for (size_t l = 0; l < levels.size(); ++l) {
    groupTotals.push_back(std::make_unique<CStatArt>());
    groupTotals.back()->InitBuffer();
    groupTotals.back()->RazFigures();
  }
  RotationRow previous;
  CCumulLabels labels;
  // Closes the groups that `next` (null: the end of the walk, every
  // level) does not continue, the innermost first; `outer`: the first
  // level closed.
  auto closeGroups = [&](const palmares::Record* next, bool& outer) {
    outer = false;
    const size_t first = palmares::FirstChangedLevel(previous.rec, next, levels);
    if (first >= levels.size()) return 1;
    outer = first == 0;
    const std::vector<uint8_t> savedWork = work, savedShown = shown;
    int played = 1;
    for (size_t l = levels.size(); l-- > first;) {
      RotationPut(work.data(), groups[l]);
      const Chaine label = palmares::GroupLabel(groups[l].rec, levels, l, &labels);
      std::memset(m_options.libelleGroupe, 0, sizeof m_options.libelleGroupe);
      std::strncpy(m_options.libelleGroupe, label.GetString(), sizeof m_options.libelleGroupe - 1);
      m_options.niveauGroupe = static_cast<int16_t>(l);
      std::memcpy(shown.data(), groupTotals[l]->GetBuffer(), shown.size());
      played = report.StartAndPlay(sectionGroup);
      groups[l] = RotationRow();
      groupTotals[l]->RazFigures();
      if (!played) break;
    }
    work = savedWork;
    shown = savedShown;
    return played;
  };

  m_work->SetKeyRange(m_rankingKey, nullptr, 0, nullptr, 0);
  m_work->SetOrder(true);
  bool anyPrinted = false, limitReached = false;
  // Until the report starts with the first printed row, every row is read
  // whole; after it, the article only when the model prints its fields or
  // the collection range needs it, and the statistics only when the model
  // prints them: the rows' figures are those of the computation pass.
  bool readArticle = true, readStatistics = true;
  int counted = 0, result = 1;
  for (long pos = m_work->GetFirst(); pos >= 0; pos = m_work->GetNext()) {
    if (m_firstN > 0 && counted >= m_firstN) break;
    const RotationRow row = RotationGet(static_cast<const uint8_t*>(m_work->GetBuffer()));
    // The row prints when its article still exists and passes the
    // criteria, lies in the collection range and has its figures; only
    // printed rows close groups.
    if (readArticle && !articles.Read(row.rec.article, article)) continue;
    if (readStatistics && !statistics.CalcStats(article.data(), m_depot, start, end)) continue;
    if (grouping && anyPrinted) {
      bool outer = false;
      if (!(result = closeGroups(&row.rec, outer))) break;
      if (outer && m_firstN > 0 && ++counted >= m_firstN) {
        limitReached = true;
        break;
      }
    }
    std::memcpy(work.data(), m_work->GetBuffer(), work.size());
    auto* figures = static_cast<uint8_t*>(statistics.GetBuffer());
    if (readStatistics) std::memcpy(shown.data(), figures, shown.size());
    if (!(result = report.StartAndPlay(sectionArticle))) break;
    for (size_t l = 0; l < levels.size(); ++l) {
      const double average = groups[l].figures.average, cover = groups[l].figures.stockCover;
      const double exits = groups[l].exits;
      groups[l] = row;
      groups[l].figures.average += average;
      groups[l].figures.stockCover += cover;
      groups[l].exits += exits;
      if (readStatistics) groupTotals[l]->AjouterStats(figures);
    }
    if (!anyPrinted) {
      anyPrinted = true;
      readStatistics = report.IsUsingBytes(RotS::kFile, 0, RotS::kSize);
      // The statistics are computed from the article's record.
      readArticle = readStatistics || m_collectionFilter || report.IsUsingBytes(RotA::kFile, 0, RotA::kSize);
    }
    previous = row;
    if (!grouping) ++counted;
  }
  if (result && grouping && anyPrinted && !limitReached) {
    bool outer = false;
    result = closeGroups(nullptr, outer);
  }
  if (anyPrinted) return report.End() && result;
  return result;
}
