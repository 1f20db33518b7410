#pragma once
// The monthly supplier statistics: for each supplier that passes the
// criteria and has purchases in the period, a line of its figures and a
// chart of the twelve months that end with the period, then the total of
// the suppliers printed. The suppliers are read in the order chosen; the
// report has no ranking.
//
// Sections: 0 one supplier, 1 total. Charts: "Graphique Fournisseur"
// (titled with the supplier's name), "Graphique Total".
#include <cstdint>

#include "base/Chaine.h"
#include "business/parties/CFourn.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"

namespace plandor {
struct ChartData;
}

#pragma pack(push, 1)
// The options of the report, as the structure "StatistiquesFourn" lays
// them out.
struct StatFournOptions {
  sDate debut;
  sDate fin;
  uint8_t sur12Mois;
  SupplierFilter fournisseur;
};
#pragma pack(pop)

namespace statfourn {

inline constexpr char kReportName[] = "StatistiquesFourn";
inline constexpr char kChart[] = "Graphique Fournisseur";
// The model family of the period: "!sur 12 Mois" or "!Périodique".
Chaine ModelKey(const EDate& start, const EDate& end, uint8_t* over12 = nullptr);
// The twelve monthly purchases of a statistics record of CStatFrn, "Chiffre
// d'affaires"; a figure below 0 shows 0.
void FillChart(plandor::ChartData& chart, const Chaine& title, const uint8_t* stat, bool pie);

}  // namespace statfourn

class SPrintStatFourn : public SPrintOption {
 public:
  enum { sectionSupplier = 0, sectionTotal = 1 };
  enum { kStringTitle = 4841, kStringTurnover = 4723 };

  SPrintStatFourn();
  ~SPrintStatFourn() override;

  StatFournOptions m_options{};
  // The supplier page was shown: its criteria filter the suppliers.
  bool m_supplierPage = false;

  EDate GetStart() const { return EDate(m_options.debut); }
  EDate GetEnd() const { return EDate(m_options.fin); }

  static int Callback(SReport* handle);

 private:
  int Play(SReport* handle);
};
