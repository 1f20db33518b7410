#pragma once
// The stock rotation ranking ("Palmarès de rotation"): for a period, each
// article's average daily exits, the days its stock at the end of the
// period lasts at that pace (stock cover) and the days its last received
// quantity lasts (receipt cover); the articles from the fastest to the
// slowest, optionally the first N only, optionally grouped by generic
// article and variant-axis values with a subtotal per group.
//
// Build fills the statistics work table (one row per article with exits
// in the period, with its group's total of exits when grouping) before
// the report starts; the call-back walks it in ranking order and plays
// section 0 for each printed article and section 1 for each group that
// closes, the group's caption and level in the options rubric
// "RotationStock". The work table is shown under its table's name
// ("TQstat"), the article's statistics under "StatArt".
// User-interface thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/catalogue/CArticle.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"
#include "reports/statistics/SPrintPalmaresCommandesArt.h"

class CTQstat;

namespace rotation {

// The figures of one article's row. The average is rounded to 2 decimals
// before the covers are computed from it, so that an average rounded to 0
// gives no cover.
struct Figures {
  double average = 0;       // exits / days, rounded to 2 decimals
  double stockCover = 0;    // stock at the end date / average
  double receiptCover = 0;  // last received quantity / average
  double contribution = 0;  // to its group's total: the exits (0 without days)
};
// The days of the period, the end date counting: 0 when the start is the
// day after the end (and below).
int PeriodDays(const EDate& start, const EDate& end);
Figures Compute(double exits, double stock, double lastReceived, int days);

}  // namespace rotation

// The options rubric the models print: the period, and the caption and
// level of the group closing in section 1.
struct RotationStockOptions {
  sDate debut;
  sDate fin;
  char libelleGroupe[128];
  int16_t niveauGroupe;
};

class SPrintRotationStock : public SPrintOption {
 public:
  enum { sectionArticle = 0, sectionGroup = 1 };
  enum { kStringTitle = 5573, kMsgNothingToPrint = 6104 };
  static constexpr const char* kReportName = "RotationStock";

  SPrintRotationStock();
  ~SPrintRotationStock() override;

  RotationStockOptions m_options{};
  EDate GetStart() const { return EDate(m_options.debut); }
  EDate GetEnd() const { return EDate(m_options.fin); }
  void SetPeriod(const EDate& start, const EDate& end);

  // The article criteria of the computation and the print.
  CArticle::Selection m_selection;
  // The supplier page: the articles whose main supplier lies in the range
  // (an empty bound leaves its end open).
  bool m_supplierFilter = false;
  Chaine m_supplierFrom, m_supplierTo;
  // The collection page: printed only, the articles whose collection
  // exists and lies in the range; the group totals count every article.
  bool m_collectionFilter = false;
  Chaine m_collectionFrom, m_collectionTo;
  // The depot whose statistics count (empty: the workstation's).
  Chaine m_depot;
  int m_firstN = 0;  // 0: every article (with grouping: N first-level groups)
  bool m_grouping = false;
  std::vector<palmares::Level> m_levels;  // the ticked ones, in list order
  bool IsGrouping() const { return m_grouping && !m_levels.empty(); }

  // The computation pass: the work table of the articles with exits in the
  // period. `progress` is told each article (code, designation) and
  // returns false to stop. False, no table kept, when stopped or when the
  // table or its keys cannot be made; true with an empty table when no
  // article has exits.
  using Progress = std::function<bool(const Chaine& code, const Chaine& designation)>;
  bool Build(const Progress& progress = {});
  CTQstat* GetWork() const { return m_work.get(); }
  int GetRankingKey() const { return m_rankingKey; }
  // Whether the work table holds a row.
  bool HasRows() const;

  static int Callback(SReport* handle);

 private:
  int Play(SReport* handle);
  bool PassesSupplier(const uint8_t* article) const;

  std::unique_ptr<CTQstat> m_work;
  int m_rankingKey = -1;
};
