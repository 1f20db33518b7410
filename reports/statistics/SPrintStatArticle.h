#pragma once
// The monthly article statistics: for a period and a selection of
// articles, each article's turnover, margin, quantity and number of sales
// month by month, with a chart per article; optional family subtotals
// (with the sort by family), a block per depot with its total (a depot
// range) or every depot together, and a grand total.
//
// In the listing mode the articles print in the chosen sort. In the
// ranking mode (by period quantity, turnover or margin) the articles that
// pass the criteria are first computed into the statistics work table
// (CTQstat), then printed in decreasing order of their figure (equal
// figures in code order), optionally the first N only, optionally grouped
// by generic article, variant axis values or supplier, the groups then
// ordered by the sum of their articles' figures.
//
// Sections: 0 depot heading, 1 article, 2 article kept out of stock with
// its out-of-stock option (whose quantities the statistics give as times), 3
// family total, 4 group total (its label and level in the work record's
// "Designation" and "NumeroPeriode"), 5 depot total, 6 grand total. Charts: "Graphique
// Article", "Graphique Famille", "Graphique Total".
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/catalogue/CStatArt.h"
#include "business/parties/CFourn.h"
#include "framework/orvasse/EDate.h"
#include "business/documents/CTQstat.h"
#include "reports/framework/SPrintOption.h"
#include "reports/statistics/SPrintPalmaresCommandesArt.h"
#include "reports/stock/SPrintInventaire.h"

class CChartList;
struct StatArticleBuffers;

#pragma pack(push, 1)
// The options of the report, as the structure "StatistiquesArticles" lays
// them out.
struct StatArticleOptions {
  sDate debut;
  sDate fin;
  uint8_t sur12Mois;
  SCritereArticle article;
};
#pragma pack(pop)
// The options begin as those of the stock state, whose fields they share.
static_assert(offsetof(StatArticleOptions, fin) == offsetof(EtatStockOptions, fin) &&
              offsetof(StatArticleOptions, sur12Mois) == offsetof(EtatStockOptions, sur12Mois) &&
              offsetof(StatArticleOptions, article) == offsetof(EtatStockOptions, article));

namespace statarticle {

// Whether a computed statistics record (CStatArt's layout) shows any
// turnover, margin, quantity or sale in its period.
bool HasActivity(const uint8_t* record);
// Fills every graph of `list` with the twelve months of `record`:
// the turnover (0 when negative) as the base series named "Chiffre
// d'affaires", titled `title`. An article or family chart (`total` false)
// labels each point with its month and gives its graphs that are not pies
// "Marge" and "Quantité" (0 when negative) and "Nombre" (as it is); a total
// chart sets the month as each point's annotation and gives "Marge" only.
void FillChart(CChartList& list, const Chaine& title, const uint8_t* record, bool total);

}  // namespace statarticle

class SPrintStatArticle : public SPrintOption {
 public:
  enum { sectionDepot = 0, sectionArticle = 1, sectionArticleHorsStock = 2, sectionFamily = 3, sectionGroup = 4,
         sectionDepotTotal = 5, sectionTotal = 6 };
  enum { kStringTotal = 4668, kStringTurnover = 4723, kStringChartArticle = 4730, kStringChartTotal = 4796,
         kStringChartFamily = 4840, kStringQuantity = 5959, kStringMargin = 5961, kStringCount = 5968,
         kStringTitle = 6162, kStringDepotTotal = 6861, kStringPreview = 5551 };
  static constexpr const char* kReportName = "StatistiquesArticles";

  SPrintStatArticle();

  // The depots: both empty, every depot together; else a block per depot
  // from `m_depotFrom` to `m_depotTo` (an empty bound leaves that end open).
  Chaine m_depotFrom, m_depotTo;
  StatArticleOptions m_options{};
  bool m_supplierFilter = false;
  SupplierFilter m_supplierCriteria;

  EDate GetStart() const { return EDate(m_options.debut); }
  EDate GetEnd() const { return EDate(m_options.fin); }
  // Sets the period, the twelve-month flag and the model family it selects.
  void SetPeriod(const EDate& start, const EDate& end);

  // The ranking: by period quantity, turnover or margin (at most one), the
  // first m_firstN only (0 all; with grouping, the first N groups of the
  // first level).
  bool m_byQuantity = false, m_byTurnover = false, m_byMargin = false;
  int m_firstN = 0;
  bool m_grouping = false;
  std::vector<palmares::Level> m_levels;  // in the user's order
  bool IsRanking() const { return m_byQuantity || m_byTurnover || m_byMargin; }
  bool IsGrouping() const { return m_grouping && !m_levels.empty(); }

  // Writes the ranking work table: one record per article (and depot of
  // the range) that passes the criteria and has activity in the period,
  // computed in memory and written in one go. `progress` is told each
  // article (code, designation) and returns false to stop. False, no table
  // kept, when the walk was stopped or the table or its keys cannot be made.
  bool BuildRanking(const std::function<bool(const Chaine& code, const Chaine& designation)>& progress = {});
  CTQstat* GetRanking() const { return m_ranking.get(); }

  // The listing, or the ranking once built.
  static int Callback(SReport* handle);

 private:
  int Play(SReport* handle);
  int PlayRanking(SReport* handle);
  // The depots walked: those of the range, or one empty code for every
  // depot together.
  std::vector<Chaine> DepotCodes() const;
  bool PerDepot() const { return !m_depotFrom.IsEmpty() || !m_depotTo.IsEmpty(); }
  double RankingValue(const CStatArt::VentesPeriode& sales) const;
  // With the supplier filter, whether the article's main supplier exists
  // and passes it (read into `buffer`).
  bool PassesSupplier(CFourn& suppliers, const uint8_t* article, std::vector<uint8_t>& buffer) const;
  void AddStatRubrics(StatArticleBuffers& buffers);

  std::unique_ptr<CTQstat> m_ranking;
  int m_rankingKey = -1;
};
