#pragma once
// The crossed statistics of customers and suppliers: the lines of the
// period totalled per combination of up to six levels (year, month,
// representative, party, article family, article) in the user's order,
// optionally inside depots, then played as a break report: a header when a
// level's value changes, a subtotal per level whose total box is ticked,
// the depot's header, subtotal and page, and a grand total.
//
// Here the computation and the play are independent of the tables: the
// command feeds the qualifying lines, the callback hands the sink the
// sections to play. The combination key is typed (year and month as
// numbers, codes as text), so 2023 sorts before 2024 whatever the years.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/orvasse/EDate.h"

class CTQstat;
class EDataTable;

namespace crossed {

enum class Report : uint8_t { fournisseurs, clients };
// What a level groups by; the report's level codes map onto these.
enum class Field : uint8_t { year, month, representative, party, family, article };

int LevelCount(Report report);
Field FieldOfCode(Report report, int code);
// The level order saved in the settings, used only when it is a permutation
// of the report's level codes; otherwise the default order, and `trace`
// (when given) receives a line saying so.
std::vector<int> ResolveOrder(Report report, const std::vector<int>& saved, std::string* trace);

// The document kinds read: from `low` to `high`, each one counted only
// when its box is ticked. No box ticked: nothing is counted.
struct KindBounds {
  int low = 0;
  int high = 0;
};
struct CustomerKinds {
  bool ventes = false, livraisons = false, commandes = false, tickets = false;
};
struct SupplierKinds {
  bool achats = false, receptions = false, commandes = false;
};
KindBounds BoundsOf(const CustomerKinds& kinds);
KindBounds BoundsOf(const SupplierKinds& kinds);
bool IsCounted(const CustomerKinds& kinds, int kind);
bool IsCounted(const SupplierKinds& kinds, int kind);

struct Key {
  std::string depot;  // empty without depot grouping
  int year = 0;
  int month = 0;
  std::string representative, party, family, article;
};

struct Figures {
  double quantity = 0, pieces = 0;
  double amountOverQuantity = 0, amountOverPieces = 0;
  double marginOverQuantity = 0, marginOverPieces = 0;
  double averagePerUnit = 0, averagePerPiece = 0;
  void Add(const Figures& other, bool withQuantities);
  void SetAverages();
  bool IsEmpty(Report report) const;
};

struct Row {
  Key key;
  std::string generic;  // the article's generic-article code
  Figures figures;
};

// One qualifying document line.
struct Line {
  int kind = 0;  // the document's kind (10 a supplier order)
  int year = 0, month = 0;
  std::string depot, representative, party, family, article, generic;
  double quantity = 0;
  double received = 0;  // supplier order: the quantity already received
  double pieces = 0;
  double amount = 0;  // the line amount (customers: after the footer discounts)
  double margin = 0;  // customers
};

// Sums the lines per key in memory; Rows() gives them in the key's order:
// the depot first with grouping, then the levels in `order`.
class Accumulator {
 public:
  Accumulator(Report report, std::vector<int> order, bool byDepot);
  void Add(const Line& line);
  std::vector<Row> Rows() const;
  size_t Size() const { return m_rows.size(); }

 private:
  struct Less {
    const Accumulator* owner;
    bool operator()(const Key& a, const Key& b) const;
  };
  Report m_report;
  std::vector<int> m_order;
  bool m_byDepot;
  std::map<Key, Row, Less> m_rows;
};

// The section numbers of a report.
struct Sections {
  int detail = 0, depotHeader = 1, depotSubtotal = 0, total = 0;
  int Header(int code) const { return 2 + code; }
  int Subtotal(int code) const { return firstSubtotal + code; }
  int genericSubtotal = 0;
  int firstSubtotal = 0;
};
Sections SectionsOf(Report report);

struct PlayOptions {
  Report report = Report::clients;
  std::vector<int> order;      // level codes, outermost first
  std::vector<bool> subtotals; // by level code: its "Totalisation" box
  bool byDepot = false;
  // Whether an article family totals quantities (unknown families do).
  std::function<bool(const std::string& family)> familyTotalsQuantities;
};

// What the play hands the report: the section and the row shown (a detail
// row, or an accumulator for a subtotal or the total); false stops.
using PlaySink = std::function<bool(int section, const Row& shown)>;

// Plays the rows (in key order). `startPage` is asked before each depot but
// the first. 0 when the last play succeeded (or nothing was played), 1
// when a play failed.
int Play(const PlayOptions& options, const std::vector<Row>& rows, const PlaySink& sink,
         const std::function<void()>& startPage);

// The row's key, codes and figures into a work record (the rest left).
void PutWorkRow(uint8_t* record, const Row& row);

// What the computation pass reads: the period (both days included), the
// kinds ticked, the depot range with grouping, and the criteria of the
// pages shown, which `prepare` installs on the pass's tables (a filter and
// a condition each). A line's party that is not found passes; a line
// without representative is tested as an empty representative record, a
// representative code that is not found passes.
struct ReadOptions {
  Report report = Report::clients;
  EDate start, end;
  CustomerKinds customerKinds;
  SupplierKinds supplierKinds;
  bool byDepot = false;
  std::string depotFrom, depotTo;
  bool articleCriteria = false, partyCriteria = false, representativeCriteria = false;
  std::function<void(EDataTable& articles, EDataTable& parties, EDataTable& representatives)> prepare;
};
// Told the document's date and caption as the pass goes; false stops it.
using ReadProgress = std::function<bool(const std::string& date, const std::string& caption)>;
// Reads the qualifying lines of the period into `totals`: the supplier
// report's lines by date, the customer report's documents by kind and
// date, then their lines; a line of a document in another currency is
// recomputed into the company's first. False when the user stopped it
// (what was read stays in `totals`).
bool ReadLines(const ReadOptions& options, Accumulator& totals, const ReadProgress& progress);

// The work table's key for the run: the depot first with grouping, then one
// segment per level code in `order`, each ordered as its type (year and
// month as numbers, codes as text). The dictionary ids of its fields.
std::vector<uint32_t> WorkKeyFields(Report report, const std::vector<int>& order, bool byDepot);

// Writes `rows` into `table` under a new key made of WorkKeyFields, in one
// transaction: each row's depot, level codes, generic-article code and
// quantity. The key's number, or -1 with nothing written when the key
// cannot be made or a row cannot be written.
int WriteWorkTable(CTQstat& table, Report report, const std::vector<int>& order, bool byDepot,
                   const std::vector<Row>& rows);

}  // namespace crossed
