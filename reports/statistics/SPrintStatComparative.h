#pragma once
// The comparative statistics of the customers' net sales (invoices, and
// tickets not carried into an invoice) or of the suppliers' net purchases
// (supplier invoices) over four periods: one row per party (per depot and
// party with a depot range), its four amounts, their total, its ranking
// number and the variation of each period on the one before; rows by
// decreasing total, equal totals in code order; depot totals and a grand
// total. The amounts are gathered in memory from the document lines, then
// written into the work table (CTQstat) at once, inside the callback.
//
// Sections: 0 depot header, 1 party, 2 depot total, 3 grand total. Charts:
// "Graphique Client" or "Graphique Fournisseur" (the party's four
// amounts), "Graphique Total".
#include <cstdint>
#include <memory>

#include "base/Chaine.h"
#include "business/documents/CTQstat.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"
#include "reports/stock/SPrintInventaire.h"

namespace statcomp {

enum class Party : uint8_t { clients, fournisseurs };
inline constexpr int kPeriods = 4;

struct Desc {
  Party party;
  const char* modelFamily;
  int title;
  int command;
  const char* chart;
};
const Desc& DescOf(Party party);

// The default periods: four quarters one after the other, the fourth from
// the first day of the month two months before `today`'s to the last day
// of `today`'s month.
void DefaultPeriods(const EDate& today, EDate (&starts)[kPeriods], EDate (&ends)[kPeriods]);

// The sums of the rows played: the four amounts, their total and the
// variations of each period on the one before.
struct Totals {
  double periods[kPeriods] = {};
  double total = 0;
  double variations[kPeriods - 1] = {};
  void Clear() { *this = Totals(); }
  // Adds a row of the work table (its amounts and total); the variations
  // follow.
  void Add(const uint8_t* row);
  // Writes the sums into a cleared row buffer of the work table.
  void WriteTo(uint8_t* row) const;
};

}  // namespace statcomp

#pragma pack(push, 1)
// The options of the report, as the structure named after the model
// family lays them out: the four periods, the total's bounds, the period
// labels ("Du ... Au ...").
struct StatCompOptions {
  struct {
    sDate debut, fin;
  } periodes[statcomp::kPeriods];
  double caDe, caA;
  char libelles[statcomp::kPeriods][48];
};
#pragma pack(pop)

class SPrintStatComparative : public SPrintOption {
 public:
  enum { sectionDepot = 0, sectionParty = 1, sectionDepotTotal = 2, sectionTotal = 3 };
  enum { kStringPeriod = 4887, kStringTotal = 4668, kStringDepotTotal = 6861, kStringTurnover = 4723 };

  explicit SPrintStatComparative(statcomp::Party party = statcomp::Party::clients);
  ~SPrintStatComparative() override;

  statcomp::Party GetParty() const { return m_party; }
  const statcomp::Desc& Desc() const { return statcomp::DescOf(m_party); }

  StatCompOptions m_options{};
  // The criteria of the party page and of the article pages, when shown.
  ClientFilter m_clientCriteria;
  SupplierFilter m_supplierCriteria;
  SCritereArticle m_articleCriteria{};
  bool m_partyCriteria = false;
  bool m_articleFilter = false;
  std::shared_ptr<CCondition> m_articleCondition;
  // The depots: both empty, no grouping; else the lines of the depots from
  // the one to the other, by depot.
  Chaine m_depotFrom, m_depotTo;

  void SetPeriod(int n, const EDate& start, const EDate& end);
  EDate GetStart(int n) const { return EDate(m_options.periodes[n].debut); }
  EDate GetEnd(int n) const { return EDate(m_options.periodes[n].fin); }
  bool ByDepot() const { return !m_depotFrom.IsEmpty() || !m_depotTo.IsEmpty(); }

  // The work table and its two keys (by depot when grouping); false, no
  // table, when a key cannot be made.
  bool CreateWorkTable();
  CTQstat* GetWorkTable() const { return m_work.get(); }
  // The first pass, which the callback runs: every party's amounts of the
  // four periods, written into the emptied work table. False when a row
  // cannot be written.
  bool Accumulate();

  static int Callback(SReport* handle);

 private:
  int Play(SReport* handle);

  statcomp::Party m_party;
  std::unique_ptr<CTQstat> m_work;
  int m_printKey = -1;
};

class SPrintStatComparativeFourn : public SPrintStatComparative {
 public:
  SPrintStatComparativeFourn() : SPrintStatComparative(statcomp::Party::fournisseurs) {}
};
