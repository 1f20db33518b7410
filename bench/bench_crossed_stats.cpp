// The crossed statistics of customers over one year of lines: the lines
// summed per combination of the six levels and the break play of the rows
// (every level's header and subtotal, into a trace of the sections),
// beside plain SQLite grouping the same lines, held in a table of their
// own, by the same six columns with GROUP BY and ORDER BY. The lines are
// in memory on both sides: the reading of the documents is not measured.
// Alternated blocks in one process; prints each side's time and the ratio
// with its spread for each count. Arguments: the rounds (3), then the line
// counts (500,000 and 1,000,000 by default).
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "reports/statistics/CrossedStats.h"

namespace {

std::vector<crossed::Line> CrossedBenchLines(int count) {
  std::vector<crossed::Line> lines(static_cast<size_t>(count));
  unsigned seed = 12345;
  const auto next = [&seed](unsigned modulo) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % modulo;
  };
  char text[32];
  for (crossed::Line& l : lines) {
    l.kind = 23;
    l.year = 2024;
    l.month = static_cast<int>(1 + next(12));
    std::snprintf(text, sizeof text, "R%02u", next(20));
    l.representative = text;
    std::snprintf(text, sizeof text, "C%05u", next(2000));
    l.party = text;
    const unsigned article = next(5000);
    std::snprintf(text, sizeof text, "F%03u", article % 50);
    l.family = text;
    std::snprintf(text, sizeof text, "A%06u", article);
    l.article = text;
    l.quantity = 1 + next(5);
    l.amount = 10.0 * l.quantity;
    l.margin = 3.0 * l.quantity;
  }
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  std::vector<int> counts;
  for (int i = 2; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {500000, 1000000};
  const std::vector<int> order = {0, 1, 2, 3, 4, 5};
  crossed::PlayOptions options;
  options.report = crossed::Report::clients;
  options.order = order;
  options.subtotals = std::vector<bool>(6, true);
  for (int count : counts) {
    const std::vector<crossed::Line> lines = CrossedBenchLines(count);
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db,
                 "CREATE TABLE l(annee INT, mois INT, vendeur TEXT, tiers TEXT, famille TEXT, article TEXT, "
                 "qte REAL, pieces REAL, montant REAL, marge REAL)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO l VALUES(?,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
    for (const crossed::Line& l : lines) {
      sqlite3_bind_int(insert, 1, l.year);
      sqlite3_bind_int(insert, 2, l.month);
      sqlite3_bind_text(insert, 3, l.representative.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 4, l.party.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 5, l.family.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 6, l.article.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_double(insert, 7, l.quantity);
      sqlite3_bind_double(insert, 8, l.pieces);
      sqlite3_bind_double(insert, 9, l.amount);
      sqlite3_bind_double(insert, 10, l.margin);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    size_t ours = 0, plain = 0;
    const Alternated a = Alternate(
        rounds, 1,
        [&] {
          crossed::Accumulator acc(crossed::Report::clients, order, false);
          for (const crossed::Line& l : lines) acc.Add(l);
          size_t played = 0;
          crossed::Play(options, acc.Rows(), [&](int, const crossed::Row&) { return ++played, true; }, nullptr);
          ours = acc.Size();
        },
        [&] {
          sqlite3_stmt* q = nullptr;
          sqlite3_prepare_v2(db,
                             "SELECT annee, mois, vendeur, tiers, famille, article, SUM(qte), SUM(pieces), "
                             "SUM(montant), SUM(marge) FROM l GROUP BY 1,2,3,4,5,6 ORDER BY 1,2,3,4,5,6",
                             -1, &q, nullptr);
          size_t rows = 0;
          while (sqlite3_step(q) == SQLITE_ROW) ++rows;
          sqlite3_finalize(q);
          plain = rows;
        });
    std::printf("%d lines, %zu rows (SQLite %zu): crossed %.3f s, plain %.3f s, ratio %.2f (%.2f to %.2f)\n", count,
                ours, plain, a.framework, a.plain, a.ratio, a.low, a.high);
    sqlite3_close(db);
  }
  return 0;
}
