#pragma once
// Statistics whose figures the test gives, telling which computations ran:
// the depot of each ("*" for all depots together) and, once the test names
// where the records keep their code, the code of the record computed;
// and the text of a cell of a statistics grid.
#include <QString>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "management/statpages/IStatistiquesFiche.h"
#include "ui/grid/CGridCtrl.h"

inline QString Cell(CGridCtrl* grid, int row, int column) {
  return grid->model()->data(grid->model()->index(row, column), Qt::DisplayRole).toString();
}

class FixtureStatistiques : public IStatistiquesFiche {
 public:
  void InitBuffer() override {
    ++m_initialisations;
    m_record = SStatFiche{};
  }
  bool CalcStats(const uint8_t* record, const Chaine& depot, const EDate& /*start*/, const EDate& /*end*/) override {
    Note(record, depot.GetString());
    const auto found = m_byDepot.find(std::string(depot.GetString()));
    if (found == m_byDepot.end()) return m_ok && (m_record = m_figures, true);
    m_record = found->second;
    return true;
  }
  bool CalcStatsAllDepots(const uint8_t* record, const EDate& /*start*/, const EDate& /*end*/) override {
    Note(record, "*");
    m_record = m_figures;
    return m_ok;
  }
  void CalcPMP() override {
    const double stock = m_record.inventaire.qte + m_record.total.entrees.qte - m_record.total.sorties.qte;
    const double value = m_record.inventaire.val + m_record.total.entrees.val - m_record.total.sorties.val;
    m_record.pmp = m_pmp ? m_pmp : (stock > 0 && value > 0 ? value / stock : 0);
  }
  const SStatFiche& GetRecord() const override { return m_record; }

  SStatFiche m_figures;
  std::map<std::string, SStatFiche> m_byDepot;
  std::vector<std::string> m_calls;
  // The offset of the records' code (-1: not noted) and the codes noted.
  int m_codeAt = -1;
  std::vector<std::string> m_codes;
  int m_initialisations = 0;
  double m_pmp = 0;
  bool m_ok = true;

 private:
  void Note(const uint8_t* record, const char* depot) {
    m_calls.emplace_back(depot);
    if (m_codeAt >= 0 && record) m_codes.emplace_back(reinterpret_cast<const char*>(record + m_codeAt));
  }
  SStatFiche m_record;
};
