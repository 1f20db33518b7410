#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CTQstat.h"
#include "dict/TQstat.h"
#include "reports/statistics/CrossedStats.h"
#include "tests/reports/ReportBench.h"

namespace crossed_stats_test {

namespace {

using crossed::Field;
using crossed::Line;
using crossed::Report;
using crossed::Row;

// A play written as one text line per section: the section, then the key
// values of the row shown, then its quantity and amount over quantity.
struct Trace {
  std::vector<std::string> lines;
  int pages = 0;
  int failAt = -1;  // the play (0-based) that fails
  crossed::PlaySink Sink() {
    return [this](int section, const Row& r) {
      lines.push_back(std::to_string(section) + " " + r.key.depot + "|" + std::to_string(r.key.year) + "|" +
                      std::to_string(r.key.month) + "|" + r.key.representative + "|" + r.key.party + "|" +
                      r.key.family + "|" + r.key.article + " q=" + std::to_string(static_cast<int>(r.figures.quantity)) +
                      " a=" + std::to_string(static_cast<int>(r.figures.amountOverQuantity)) +
                      " p=" + std::to_string(static_cast<int>(r.figures.amountOverPieces)));
      return static_cast<int>(lines.size()) - 1 != failAt;
    };
  }
  int Count(int section) const {
    int n = 0;
    for (const std::string& l : lines) n += l.rfind(std::to_string(section) + " ", 0) == 0;
    return n;
  }
};

Line MakeLine(int year, int month, const std::string& article, double qty, double amount) {
  Line l;
  l.kind = 23;
  l.year = year;
  l.month = month;
  l.representative = "R1";
  l.party = "C1";
  l.family = "F1";
  l.article = article;
  l.generic = "G1";
  l.quantity = qty;
  l.amount = amount;
  return l;
}

crossed::PlayOptions Options(Report report, std::vector<int> order, std::vector<bool> subtotals, bool byDepot = false) {
  crossed::PlayOptions o;
  o.report = report;
  o.order = std::move(order);
  o.subtotals = std::move(subtotals);
  o.byDepot = byDepot;
  return o;
}

}  // namespace

TEST(CrossedStatsTest, LevelOrderIsUsedOnlyWhenAPermutation) {
  std::string trace;
  EXPECT_EQ(crossed::ResolveOrder(Report::clients, {4, 5, 0, 1, 2, 3}, &trace), (std::vector<int>{4, 5, 0, 1, 2, 3}));
  EXPECT_TRUE(trace.empty());
  struct Case {
    Report report;
    std::vector<int> saved;
  } cases[] = {{Report::clients, {4, 4, 0, 1, 2, 3}},  // a level twice
               {Report::clients, {0, 1, 2, 3, 4}},      // one missing
               {Report::fournisseurs, {0, 1, 2, 3, 5}}, // out of range
               {Report::fournisseurs, {}}};
  for (const Case& c : cases) {
    trace.clear();
    const std::vector<int> order = crossed::ResolveOrder(c.report, c.saved, &trace);
    std::vector<int> expected(static_cast<size_t>(crossed::LevelCount(c.report)));
    for (size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int>(i);
    EXPECT_EQ(order, expected);
    EXPECT_NE(trace.find("ordre par défaut"), std::string::npos);
  }
}

TEST(CrossedStatsTest, KindBoundsFollowTheTickedBoxes) {
  using crossed::CustomerKinds;
  using crossed::SupplierKinds;
  // No box: nothing is counted whatever the kind.
  for (int kind = 10; kind <= 24; ++kind) {
    EXPECT_FALSE(crossed::IsCounted(CustomerKinds{}, kind));
    EXPECT_FALSE(crossed::IsCounted(SupplierKinds{}, kind));
  }
  CustomerKinds tickets;
  tickets.tickets = true;
  EXPECT_EQ(crossed::BoundsOf(tickets).low, 24);
  EXPECT_EQ(crossed::BoundsOf(tickets).high, 24);
  EXPECT_TRUE(crossed::IsCounted(tickets, 24));
  EXPECT_FALSE(crossed::IsCounted(tickets, 23));
  CustomerKinds gap;  // orders and invoices: delivery notes in the range but not counted
  gap.commandes = gap.ventes = true;
  EXPECT_EQ(crossed::BoundsOf(gap).low, 21);
  EXPECT_EQ(crossed::BoundsOf(gap).high, 23);
  EXPECT_FALSE(crossed::IsCounted(gap, 22));
  EXPECT_TRUE(crossed::IsCounted(gap, 21));
  SupplierKinds orders;
  orders.commandes = true;
  EXPECT_EQ(crossed::BoundsOf(orders).low, 10);
  EXPECT_EQ(crossed::BoundsOf(orders).high, 10);
  EXPECT_TRUE(crossed::IsCounted(orders, 10));
  EXPECT_FALSE(crossed::IsCounted(orders, 11));
  EXPECT_FALSE(crossed::IsCounted(orders, 12));
}

TEST(CrossedStatsTest, ComputationSumsPerKeyInTypedOrder) {
  // Ordered family, article, year, grouped by depot: the depot comes first.
  crossed::Accumulator acc(Report::clients, {4, 5, 0, 1, 2, 3}, true);
  Line dec = MakeLine(2023, 12, "A", 1, 10);
  Line jan = MakeLine(2024, 1, "A", 2, 20);
  Line other = MakeLine(2024, 1, "A", 3, 30);
  other.depot = "D0";
  dec.depot = jan.depot = "D1";
  acc.Add(jan);
  acc.Add(dec);
  acc.Add(other);
  acc.Add(jan);  // same key: summed
  const std::vector<Row> rows = acc.Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].key.depot, "D0");
  EXPECT_EQ(rows[1].key.year, 2023);  // December 2023 before January 2024
  EXPECT_EQ(rows[2].key.year, 2024);
  EXPECT_EQ(rows[2].figures.quantity, 4);
  EXPECT_EQ(rows[2].figures.amountOverQuantity, 40);
  EXPECT_EQ(rows[2].figures.averagePerUnit, 10);
  // Years far apart keep their order (no byte-compared year).
  crossed::Accumulator years(Report::fournisseurs, {0, 1, 2, 3, 4}, false);
  years.Add(MakeLine(2048, 1, "A", 1, 1));
  years.Add(MakeLine(2047, 1, "A", 1, 1));
  years.Add(MakeLine(1792, 1, "A", 1, 1));
  const std::vector<Row> y = years.Rows();
  ASSERT_EQ(y.size(), 3u);
  EXPECT_EQ(y[0].key.year, 1792);
  EXPECT_EQ(y[1].key.year, 2047);
  EXPECT_EQ(y[2].key.year, 2048);
}

TEST(CrossedStatsTest, QuantitiesAndAmountsOfSpecialLines) {
  crossed::Accumulator supplier(Report::fournisseurs, {0, 1, 2, 3, 4}, false);
  Line order = MakeLine(2024, 3, "A", 8, 80);
  order.kind = 10;
  order.received = 3;
  supplier.Add(order);
  Line pieces = MakeLine(2024, 3, "B", 0, 50);
  pieces.kind = 12;
  pieces.pieces = 2;
  supplier.Add(pieces);
  const std::vector<Row> rows = supplier.Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].figures.quantity, 5);             // still to receive
  EXPECT_EQ(rows[0].figures.amountOverQuantity, 80);  // the whole line amount
  EXPECT_EQ(rows[1].figures.quantity, 0);
  EXPECT_EQ(rows[1].figures.amountOverQuantity, 0);
  EXPECT_EQ(rows[1].figures.amountOverPieces, 50);
  EXPECT_EQ(rows[1].figures.averagePerPiece, 25);
  EXPECT_EQ(rows[1].figures.averagePerUnit, 0);
  // A customer order is not a supplier order: its quantity counts whole.
  crossed::Accumulator customer(Report::clients, {0, 1, 2, 3, 4, 5}, false);
  Line co = MakeLine(2024, 3, "A", 8, 80);
  co.kind = 10;
  co.received = 3;
  co.margin = 30;
  customer.Add(co);
  EXPECT_EQ(customer.Rows()[0].figures.quantity, 8);
  EXPECT_EQ(customer.Rows()[0].figures.marginOverQuantity, 30);
}

TEST(CrossedStatsTest, NothingToPlayPlaysNothing) {
  Trace t;
  EXPECT_EQ(crossed::Play(Options(Report::clients, {0, 1, 2, 3, 4, 5}, std::vector<bool>(6, true)), {}, t.Sink(),
                          [&] { ++t.pages; }),
            0);
  EXPECT_TRUE(t.lines.empty());
}

TEST(CrossedStatsTest, SameMonthOfTwoYearsGetsTwoSubtotalsWithYearOff) {
  crossed::Accumulator acc(Report::clients, {0, 1, 2, 3, 4, 5}, false);
  acc.Add(MakeLine(2023, 3, "A", 1, 10));
  acc.Add(MakeLine(2024, 3, "A", 2, 20));
  Trace t;
  // "Moi&s" ticked, "A&nnée" not.
  EXPECT_EQ(crossed::Play(Options(Report::clients, {0, 1, 2, 3, 4, 5}, {false, true, false, false, false, false}),
                          acc.Rows(), t.Sink(), [&] { ++t.pages; }),
            0);
  ASSERT_EQ(t.Count(10), 2) << testing::PrintToString(t.lines);
  EXPECT_EQ(t.Count(2), 2);  // the year header per year
  EXPECT_EQ(t.Count(3), 2);  // and the month's
  EXPECT_NE(t.lines.back().find("16 "), std::string::npos);
  EXPECT_NE(t.lines.back().find("q=3 a=30"), std::string::npos);
  int subtotal = 0;
  for (const std::string& l : t.lines)
    if (l.rfind("10 ", 0) == 0) {
      EXPECT_NE(l.find(subtotal++ ? "2024|3" : "2023|3"), std::string::npos) << l;
    }
}

TEST(CrossedStatsTest, HeadersReplayAfterAnOuterSubtotal) {
  // Family outermost with its subtotal, the representative inside it.
  crossed::Accumulator acc(Report::clients, {4, 2, 0, 1, 3, 5}, false);
  Line a = MakeLine(2024, 1, "A", 1, 10);
  Line b = MakeLine(2024, 1, "B", 1, 10);
  b.family = "F2";
  acc.Add(a);
  acc.Add(b);
  Trace t;
  crossed::Play(Options(Report::clients, {4, 2, 0, 1, 3, 5}, {false, false, false, false, true, false}), acc.Rows(),
                t.Sink(), nullptr);
  EXPECT_EQ(t.Count(13), 2);  // family subtotals
  EXPECT_EQ(t.Count(4), 2);   // the representative R1 headed again in F2
  // The subtotal comes before the next family's header.
  std::vector<std::string> order;
  for (const std::string& l : t.lines) order.push_back(l.substr(0, l.find(' ')));
  EXPECT_EQ(order, (std::vector<std::string>{"6", "4", "2", "3", "5", "7", "0", "13", "6", "4", "2", "3", "5", "7", "0",
                                             "13", "16"}));
}

TEST(CrossedStatsTest, OneDepotHasOneHeaderOneSubtotalAndNoPage) {
  crossed::Accumulator acc(Report::clients, {0, 1, 2, 3, 4, 5}, true);
  Line a = MakeLine(2024, 1, "A", 1, 10), b = MakeLine(2024, 2, "B", 1, 10);
  a.depot = b.depot = "D1";
  acc.Add(a);
  acc.Add(b);
  Trace t;
  crossed::Play(Options(Report::clients, {0, 1, 2, 3, 4, 5}, std::vector<bool>(6, false), true), acc.Rows(), t.Sink(),
                [&] { ++t.pages; });
  EXPECT_EQ(t.Count(1), 1);
  EXPECT_EQ(t.Count(8), 1);
  EXPECT_EQ(t.pages, 0);
  // Two depots: the second starts a page.
  Line c = MakeLine(2024, 1, "A", 1, 10);
  c.depot = "D2";
  acc.Add(c);
  Trace two;
  crossed::Play(Options(Report::clients, {0, 1, 2, 3, 4, 5}, std::vector<bool>(6, false), true), acc.Rows(),
                two.Sink(), [&] { ++two.pages; });
  EXPECT_EQ(two.Count(1), 2);
  EXPECT_EQ(two.Count(8), 2);
  EXPECT_EQ(two.pages, 1);
}

TEST(CrossedStatsTest, SubtotalWithoutAmountsAndFamilyQuantities) {
  for (Report report : {Report::fournisseurs, Report::clients}) {
    const int n = crossed::LevelCount(report);
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
    crossed::Accumulator acc(report, order, false);
    Line free = MakeLine(2024, 1, "A", 4, 0);  // quantities, no amount
    free.kind = 12;
    acc.Add(free);
    std::vector<bool> boxes(static_cast<size_t>(n), false);
    boxes[static_cast<size_t>(n - 1)] = true;  // "&Articles"
    Trace t;
    crossed::Play(Options(report, order, boxes), acc.Rows(), t.Sink(), nullptr);
    const crossed::Sections s = crossed::SectionsOf(report);
    EXPECT_EQ(t.Count(s.Subtotal(n - 1)), report == Report::clients ? 1 : 0);
  }
  // A family that does not total quantities shows its amounts only.
  crossed::Accumulator acc(Report::clients, {4, 0, 1, 2, 3, 5}, false);
  acc.Add(MakeLine(2024, 1, "A", 4, 40));
  Trace t;
  crossed::PlayOptions o = Options(Report::clients, {4, 0, 1, 2, 3, 5}, {false, false, false, false, true, false});
  o.familyTotalsQuantities = [](const std::string& family) { return family != "F1"; };
  crossed::Play(o, acc.Rows(), t.Sink(), nullptr);
  ASSERT_EQ(t.Count(13), 1);
  for (const std::string& l : t.lines)
    if (l.rfind("13 ", 0) == 0) {
      EXPECT_NE(l.find("q=0 a=40"), std::string::npos) << l;
    }
}

TEST(CrossedStatsTest, AFailedPlayStopsAfterTheRecordAndStillEnds) {
  crossed::Accumulator acc(Report::clients, {0, 1, 2, 3, 4, 5}, false);
  acc.Add(MakeLine(2024, 1, "A", 1, 10));
  acc.Add(MakeLine(2024, 2, "B", 1, 10));
  Trace t;
  t.failAt = 1;  // the month header of the first record
  EXPECT_EQ(crossed::Play(Options(Report::clients, {0, 1, 2, 3, 4, 5}, std::vector<bool>(6, true)), acc.Rows(),
                          t.Sink(), nullptr),
            1);
  // Year header, month header (failed), then the detail; no second record.
  ASSERT_GE(t.lines.size(), 3u);
  EXPECT_EQ(t.lines[2].substr(0, 2), "0 ");
  EXPECT_EQ(t.Count(0), 1);
  EXPECT_EQ(t.lines.back().substr(0, 3), "16 ");  // the grand total is still attempted
}

TEST(CrossedStatsTest, TheWorkTableIsKeyedDepotThenTheLevelsInOrder) {
  report_bench::Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  namespace Q = dict::TQstat;
  // Family, article, year first, grouped by depot.
  const std::vector<int> order = {4, 5, 0, 1, 2, 3};
  EXPECT_EQ(crossed::WorkKeyFields(Report::clients, order, true),
            (std::vector<uint32_t>{Q::CodeDepot.id, Q::CodeFamArt.id, Q::Code.id, Q::Annee.id, Q::Mois.id,
                                   Q::CodeVendeur.id, Q::CodeFourn.id}));
  EXPECT_EQ(crossed::WorkKeyFields(Report::fournisseurs, {0, 1, 2, 3, 4}, false),
            (std::vector<uint32_t>{Q::Annee.id, Q::Mois.id, Q::CodeFourn.id, Q::CodeFamArt.id, Q::Code.id}));
  crossed::Accumulator acc(Report::clients, order, true);
  Line dec = MakeLine(2023, 12, "A", 1, 10), jan = MakeLine(2024, 1, "A", 2, 20), other = MakeLine(2024, 1, "A", 3, 30);
  dec.depot = jan.depot = "D1";
  other.depot = "D0";
  for (const Line& l : {jan, dec, other}) acc.Add(l);
  // Written out of order: the table's key gives them back in order.
  std::vector<Row> rows = acc.Rows();
  std::reverse(rows.begin(), rows.end());
  CTQstat table;
  const int key = crossed::WriteWorkTable(table, Report::clients, order, true, rows);
  ASSERT_GE(key, 0);
  std::vector<std::string> read;
  for (long pos = table.GetFirst(key); pos >= 0; pos = table.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
    read.push_back(std::string(reinterpret_cast<const char*>(r + Q::CodeDepot.offset)) + " " +
                   std::to_string(RecordGet<uint16_t>(r, Q::Annee.offset)) + "-" +
                   std::to_string(RecordGet<int16_t>(r, Q::Mois.offset)) + " " +
                   std::to_string(static_cast<int>(RecordGet<double>(r, Q::Qte.offset))));
  }
  EXPECT_EQ(read, (std::vector<std::string>{"D0 2024-1 3", "D1 2023-12 1", "D1 2024-1 2"}));
  // A refused row leaves nothing written.
  std::vector<Row> twice = acc.Rows();
  twice.push_back(twice.front());
  CTQstat refused;
  EXPECT_LT(crossed::WriteWorkTable(refused, Report::clients, order, true, twice), 0);
  EXPECT_EQ(refused.GetNbTotalDatas(false), 0);
}

}  // namespace crossed_stats_test
