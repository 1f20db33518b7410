#pragma once
// CStatistiquesArticle: the article statistics (CStatArt) as the article
// record view's statistics and stock-state pages read them, and as the
// stock state report reads them: the figures of a period computed from
// the articles' year records, by depot or over every depot. The stock
// state report's count the days of a period cut inside months
// (CStatArtEtatStock).
// User-interface thread.
#include <cstdint>
#include <memory>

#include "business/catalogue/CStatArt.h"
#include "management/statpages/IStatistiquesFiche.h"
#include "reports/stock/SPrintInventaire.h"

class CStatistiquesArticle : public IStatistiquesFiche, public IStockStateStatistics {
 public:
  // With `joursDesBornes`, the figures of a period whose bounds fall
  // inside months count the days of those months.
  explicit CStatistiquesArticle(bool joursDesBornes = false);
  ~CStatistiquesArticle() override;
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
  // Whether the figures are those of the period's days or of whole months.
  bool CutsMonths() const override { return m_joursDesBornes; }

  CStatArt& GetTable() { return *m_stats; }

 private:
  // The computed figures of the table's buffer into the pages' record.
  void Lire();
  void Lire(StockFigures& figures) const;

  std::unique_ptr<CStatArt> m_stats;
  bool m_joursDesBornes;
  SStatFiche m_record;
};
