#pragma once
// The order rankings: the articles ordered over a period, in customer
// orders (type 21) or supplier orders (type 10), in decreasing order of
// ordered quantity or value, optionally the first N only, per depot, per
// document currency, and grouped by generic article, variant axis values or
// supplier with a cumulated value per group.
//
// The run has two phases. Fill sums the order lines of the period per
// article (and per depot in depot mode, per document currency when the
// report is not in the local currency) in memory, then keeps one work
// record per article whose sum is not zero, in printing order. The
// call-back walks those records and plays the sections:
//   0 depot heading (depot mode), 1 article row, 2 group total (grouping),
//   3 depot footer (depot mode), 4 currency total (at each change of
//   currency in currency mode; always once at the end).
// The work record is shown under the statistics work table's name
// ("TQstat"); section 2's group label and level are also given to the
// model in the work record's designation (its first 112 characters) and
// period number.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "business/catalogue/CArticle.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"

class CCondition;
class CCumulLabels;
class CTQstat;

namespace palmares {

// The sums of one work record, or of a group or a currency: what the
// totals add up, nothing more.
struct Totals {
  double quantity = 0;
  double amount = 0;
  void Add(const Totals& other) {
    quantity += other.quantity;
    amount += other.amount;
  }
};

// One work record: an article (per depot and currency) with its sums.
struct Record {
  Chaine article, depot, currency, supplier, generic;
  Chaine axis[3];
  Totals sums;
  double value = 0;  // the ranking value: summed quantity or amount
  double group = 0;  // the group's cumulated value (grouping only)
  double position = 0;  // of the last order line summed, in the line table
  Chaine Field(uint32_t field) const;
};

// A grouping level: the work field grouped by, the table its values are
// read from (for their label) and whether the user checked it.
struct Level {
  uint32_t field = 0;
  int tableId = 0;
  bool checked = true;
};

// The grouping fields offered, in the list's order: generic article,
// variant axes 1 to 3 (the third only with three axes), supplier.
std::vector<Level> GroupingChoices(int axisCount);

// Sets each record's group value: the sum of the values of the records of
// its depot and currency that share its value of `firstField`; its own
// value when it has none (it is a group of its own).
void SetGroupValues(std::vector<Record>& records, uint32_t firstField);
// The first level (index in `levels`) that closes between `previous` and
// `next` (null: the end of the walk, every level closes): the first whose
// value differs; the first level when the depot or the currency changes,
// or when `previous` has no value for it. levels.size() when none closes.
size_t FirstChangedLevel(const Record& previous, const Record* next, const std::vector<Level>& levels);
// The label of the total of level `l` of the group whose records `acc`
// sums: the article's code first when the first level's value is empty,
// then the work field's header, " : " and the value's label ("Aucun" when
// empty), at most 127 characters. `labels`, when given, keeps the values'
// labels for the next calls.
Chaine GroupLabel(const Record& acc, const std::vector<Level>& levels, size_t l, CCumulLabels* labels = nullptr);

// Builds the ranking key of a statistics work table: the `leading`
// fields ascending, then the group total (with `grouping`) or the ranking
// value decreasing, with grouping the levels' fields ascending, and the
// code last so that equal values come in code order. Its number, or -1.
int CreateRankingKey(CTQstat& table, const std::vector<Level>& levels, bool grouping,
                     const std::vector<uint32_t>& leading = {});

// Whether `value` lies between `from` and `to` (byte order, bounds
// included); an empty bound leaves its end open.
bool InBounds(const Chaine& value, const Chaine& from, const Chaine& to);

// The articles a ranking prints: they exist, pass the selection and the
// saved filter and, with the collection bounds on, have a collection of
// the collection table within them.
class PrintedArticles {
 public:
  PrintedArticles(const CArticle::Selection* selection, CCondition* condition, bool collectionFilter,
                  const Chaine& collectionFrom, const Chaine& collectionTo);
  // Reads the article `code` into `buffer` (cleared when there is none);
  // whether it prints.
  bool Read(const Chaine& code, std::vector<uint8_t>& buffer);

 private:
  CArticle m_articles;
  EDataTable m_collections;
  std::vector<uint8_t> m_collection;
  bool m_collectionFilter;
  Chaine m_collectionFrom, m_collectionTo;
};

}  // namespace palmares

class SPrintPalmaresCommandesArt : public SPrintOption {
 public:
  enum { sectionDepot = 0, sectionRow = 1, sectionGroup = 2, sectionDepotEnd = 3, sectionCurrency = 4 };
  enum { kTypeCommandeClient = 21, kTypeCommandeFournisseur = 10, kLineKindArticle = 1 };
  enum { kStringTitle = 5812, kMsgNothingToPrint = 6104 };

  SPrintPalmaresCommandesArt();

  // The model family of the chosen side: "PalmaresCommandesArt!Client" or
  // "PalmaresCommandesArt!Fournisseur".
  Chaine ModelFamily() const;

  EDate m_debut, m_fin;
  bool m_clients = true;
  bool m_surQuantite = true;
  int m_premiers = 0;  // 0: every article
  // The article criteria (tested again when printing) and the suppliers
  // page's code bounds: the supplier of a line is the article's main
  // supplier for customer orders, the line's own for supplier orders.
  CArticle::Selection m_selection;
  Chaine m_fournDe, m_fournA;
  Chaine m_deviseDe, m_deviseA;  // currency names
  Chaine m_depotDe, m_depotA;
  // The collections page: printed only, the articles whose collection
  // exists and lies in the code bounds.
  bool m_collectionFilter = false;
  Chaine m_collectionDe, m_collectionA;
  // The currency of the local-currency mode (the company's).
  Chaine m_deviseSociete;
  bool m_grouping = false;
  std::vector<palmares::Level> m_levels;

  bool IsDepotMode() const { return !m_depotDe.IsEmpty() || !m_depotA.IsEmpty(); }
  bool IsCurrencyMode() const { return !m_printEuro; }
  bool IsGrouping() const;
  // The article key range of the sort's key `key` (0 code, 1 designation,
  // 2 family): from the selection's bounds of that field when its "to" is
  // given (m_bounded 1), else the whole key; the fill then reads only the
  // articles that can pass them.
  void SetArticleKeyRange(int key);

  // Whether an order line (of an article whose main supplier is
  // `articleSupplier`) counts: side, kind, period, currency, depot,
  // supplier.
  bool IsLineInFilter(const uint8_t* line, const Chaine& articleSupplier) const;
  // Whether the article criteria bound nothing but the code (and no saved
  // filter is set): the selected articles are then all those of their
  // code span.
  bool SelectsByCodeOnly() const;
  // From that many articles of a code span, the fill reads the span's
  // lines in one walk rather than a range per article.
  int m_oneWalkFrom = 1000;
  // Sums the order lines into the work records, with the article page's
  // saved filter beside the criteria. In the local currency, a line in
  // another currency is recomputed from its document into the company's
  // (a line whose document is gone counts as stored); the others hold
  // their amounts already. False when the user
  // cancelled (no record kept then). `cancel` is told each article (code
  // and designation) once read, and answers whether to stop.
  using CancelCheck = std::function<bool(const Chaine& article, const Chaine& designation)>;
  bool Fill(const CancelCheck& cancel = {});
  const std::vector<palmares::Record>& GetRecords() const { return m_records; }

  // Section 2's label and level (0 for the first level).
  const Chaine& GetGroupLabel() const { return m_groupLabel; }
  int GetGroupLevel() const { return m_groupLevel; }

  static int Callback(SReport* handle);

 private:
  int Play(SReport* handle);
  std::vector<palmares::Record> m_records;
  // The names of the currencies met by the line filter (none: unknown).
  mutable std::map<std::string, std::optional<Chaine>> m_currencyNames;
  Chaine m_groupLabel;
  int m_groupLevel = 0;
};
