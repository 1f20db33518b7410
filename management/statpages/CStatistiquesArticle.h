#pragma once
// CStatistiquesArticle: the article statistics (CStatArt) as the article
// record view's statistics and stock-state pages read them, and as the
// stock state report reads them: the figures of a period computed from
// the articles' year records, by depot or over every depot.
// User-interface thread.
#include <cstdint>

#include "business/catalogue/CStatArt.h"
#include "management/statpages/IStatistiquesFiche.h"
#include "reports/stock/SPrintInventaire.h"

class CStatistiquesArticle : public IStatistiquesFiche, public IStockStateStatistics {
 public:
  // The pages' record.
  void InitBuffer() override;
  bool CalcStats(const uint8_t* article, const Chaine& depot, const EDate& start, const EDate& end) override;
  bool CalcStatsAllDepots(const uint8_t* article, const EDate& start, const EDate& end) override;
  void CalcPMP() override;
  const SStatFiche& GetRecord() const override { return m_record; }

  // The report's figures: the months of the period (at most twelve), each
  // with the stock at its end.
  bool CalcStats(const uint8_t* article, const Chaine& depot, const EDate& start, const EDate& end,
                 StockFigures& figures) override;
  bool CalcStatsAllDepots(const uint8_t* article, const EDate& start, const EDate& end,
                          StockFigures& figures) override;
  // The figures are those of whole months.
  bool CutsMonths() const override { return false; }

  CStatArt& GetTable() { return m_stats; }

 private:
  // The computed figures of the table's buffer into the pages' record.
  void Lire();
  void Lire(StockFigures& figures) const;

  CStatArt m_stats;
  SStatFiche m_record;
};
