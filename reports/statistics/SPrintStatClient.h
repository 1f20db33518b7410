#pragma once
// The monthly customer statistics: for each customer that passes the
// criteria and has activity in the period, a line of its figures and a
// chart of the twelve months that end with the period, then the total of
// the customers printed. Ranked by period turnover or period margin
// (optionally the first N only), the customers are first written into a
// statistics work table (CTQstat) and read back by decreasing value, equal
// values in code order.
//
// Sections: 0 one customer, 1 total. Charts: "Graphique Client" (titled
// with the customer's name), "Graphique Total".
#include <cstdint>
#include <functional>
#include <memory>

#include "base/Chaine.h"
#include "business/documents/CTQstat.h"
#include "business/parties/CClient.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"

class EIxIndex;
namespace plandor {
struct ChartData;
}

#pragma pack(push, 1)
// The options of the report, as the structure "StatistiquesClient" lays
// them out.
struct StatClientOptions {
  sDate debut;
  sDate fin;
  uint8_t sur12Mois;
  ClientFilter client;
};
#pragma pack(pop)

namespace statclient {

// The report's name and the model family of the period.
inline constexpr char kReportName[] = "StatistiquesClient";
Chaine ModelKey(const EDate& start, const EDate& end, uint8_t* over12 = nullptr);
// Sets `range` (its key kept) and `bounded` for the order `index` over the
// customer table: a first segment on the classification reads
// `classification` only; the next segment (code, name, family, post code,
// sales representative, or currency code by `currencyFrom` and
// `currencyTo`) is bounded by the criteria when their upper bound is
// given.
void SortRange(const EIxIndex* index, const ClientFilter& criteria, int16_t classification, sKeyRange& range,
               uint8_t& bounded, const Chaine& currencyFrom = Chaine(), const Chaine& currencyTo = Chaine());
// The twelve months of a statistics record of CStatCli: "Chiffre
// d'affaires" and, unless the model draws `pie`, "Marge"; a figure below 0
// shows 0.
void FillChart(plandor::ChartData& chart, const Chaine& title, const uint8_t* stat, bool pie);

}  // namespace statclient

class SPrintStatClient : public SPrintOption {
 public:
  enum { sectionClient = 0, sectionTotal = 1 };
  enum { kStringTitle = 6163, kStringTurnover = 4723, kStringMargin = 5961, kStringTotal = 4668 };

  SPrintStatClient();

  StatClientOptions m_options{};
  // The ranking: by period turnover or by period margin, the first
  // m_firstN only (0 all).
  bool m_byTurnover = false;
  bool m_byMargin = false;
  int m_firstN = 0;
  // The customer page was shown: its criteria filter the customers.
  bool m_customerPage = false;
  int16_t m_classification = 0;

  EDate GetStart() const { return EDate(m_options.debut); }
  EDate GetEnd() const { return EDate(m_options.fin); }
  bool IsRanking() const { return m_byTurnover || m_byMargin; }

  // Writes the ranking work table: one record per customer with activity
  // in the period, its value the period turnover or margin. `progress` is
  // told each customer (code, name) and returns false to stop. False, the
  // table dropped, when its keys cannot be made or the walk was stopped.
  bool BuildRanking(const std::function<bool(const Chaine& code, const Chaine& name)>& progress);
  CTQstat* GetRanking() const { return m_ranking.get(); }

  // The listing, or the ranking once built.
  static int Callback(SReport* handle);

 private:
  int Play(SReport* handle);
  // Sets the range and the criteria of the walk on `clients`.
  void PrepareCustomers(CClient& clients) const;

  std::unique_ptr<CTQstat> m_ranking;
  int m_rankingKey = -1;
};
