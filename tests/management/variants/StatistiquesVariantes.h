#pragma once
// Article statistics whose figures the test gives by article code and
// depot ("*": all depots together); an article or a depot not given has
// none (the computation fails).
#include <map>
#include <string>
#include <utility>

#include "business/catalogue/CArticle.h"
#include "management/statpages/IStatistiquesFiche.h"

class StatistiquesVariantes : public IStatistiquesFiche {
 public:
  void InitBuffer() override { m_record = SStatFiche{}; }
  bool CalcStats(const uint8_t* article, const Chaine& depot, const EDate&, const EDate&) override {
    return Lire(article, depot.GetString());
  }
  bool CalcStatsAllDepots(const uint8_t* article, const EDate&, const EDate&) override { return Lire(article, "*"); }
  void CalcPMP() override {}
  const SStatFiche& GetRecord() const override { return m_record; }

  std::map<std::pair<std::string, std::string>, SStatFiche> m_figures;
  // The computations asked.
  int m_calculs = 0;

 private:
  bool Lire(const uint8_t* article, const std::string& depot) {
    ++m_calculs;
    const auto found = m_figures.find({reinterpret_cast<const char*>(article + CArticle::kCodeArt), depot});
    if (found == m_figures.end()) return false;
    m_record = found->second;
    return true;
  }
  SStatFiche m_record;
};
