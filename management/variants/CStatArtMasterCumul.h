#pragma once
// CStatArtMasterCumul: the statistics of a generic article as the sums of
// those of its variant articles, those under the node selected in the
// variant tree. Each variant's figures come from the article statistics
// (not owned); a variant whose figures cannot be computed adds nothing,
// and without variants every figure is 0. The weighted average cost is
// that of the sums: stock value over stock quantity when both are
// positive, else 0. The record given to the computations (the generic
// article's) is not read. User-interface thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "management/statpages/IStatistiquesFiche.h"

class CStatArtMasterCumul : public IStatistiquesFiche {
 public:
  // The article records of the variants to add up, read at each
  // computation.
  using Variantes = std::function<std::vector<std::vector<uint8_t>>()>;

  CStatArtMasterCumul(IStatistiquesFiche* articles, Variantes variantes)
      : m_articles(articles), m_variantes(std::move(variantes)) {}

  void InitBuffer() override { m_record = SStatFiche{}; }
  bool CalcStats(const uint8_t* record, const Chaine& depot, const EDate& start, const EDate& end) override;
  bool CalcStatsAllDepots(const uint8_t* record, const EDate& start, const EDate& end) override;
  void CalcPMP() override;
  const SStatFiche& GetRecord() const override { return m_record; }

 private:
  bool Sommer(const std::function<bool(const uint8_t*)>& calculer);

  IStatistiquesFiche* m_articles;
  Variantes m_variantes;
  SStatFiche m_record;
};
