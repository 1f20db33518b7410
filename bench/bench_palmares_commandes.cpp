// The order rankings' fill (SPrintPalmaresCommandesArt::Fill) of one year
// of customer-order lines, 10 per article over 100,000 articles (1,000,000
// lines), beside plain SQLite making the same ranked rows from tables of
// the same rows: per article its quantity and amount sums, the position of
// its last line in the index's order and the article's supplier, generic
// article and axis values, with GROUP BY and ORDER BY, in the same
// process. Alternated blocks over the first half of the articles (500,000
// lines, the articles' code range as the dialog sets it) and over all of
// them; both sides' rows are compared; prints both sides' time per line,
// the ratio with its spread, and how each side grows. Fails when the fill
// is more than 3 times slower. Arguments: the rounds (3), the articles
// (100,000).
#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/PageCacheSwitch.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/Article.h"
#include "dict/Ligne.h"
#include "framework/orvasse/EDataTable.h"
#include "reports/statistics/SPrintPalmaresCommandesArt.h"

namespace {

namespace L = dict::Ligne;
constexpr int kLinesPerArticle = 10;

std::string Code(int n) {
  char code[32];
  std::snprintf(code, sizeof code, "A%08d", n);
  return code;
}

// A ranked row as both sides give it.
struct PalmaresBenchRow {
  std::string article, supplier, generic, axis[3];
  double quantity = 0, amount = 0, position = 0;
  bool operator==(const PalmaresBenchRow& o) const {
    return article == o.article && supplier == o.supplier && generic == o.generic && axis[0] == o.axis[0] &&
           axis[1] == o.axis[1] && axis[2] == o.axis[2] && std::fabs(quantity - o.quantity) < 1e-6 &&
           std::fabs(amount - o.amount) < 1e-6 && position == o.position;
  }
};

std::string PalmaresBenchText(sqlite3_stmt* stmt, int column) {
  const auto* text = sqlite3_column_text(stmt, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const int kArticles = argc > 2 ? std::atoi(argv[2]) : 100000;
  bench::CompanyDossier dossier("/tmp/bench-palmares-XXXXXX");
  sqlite3* plainDb = nullptr;
  sqlite3_open((dossier.folder + "/plain.db").c_str(), &plainDb);
  PlainExec(plainDb,
            "CREATE TABLE articles(code TEXT PRIMARY KEY, supplier TEXT, generic TEXT, axis1 TEXT, axis2 TEXT, "
            "axis3 TEXT)");
  PlainExec(plainDb,
            "CREATE TABLE lines(pos INTEGER PRIMARY KEY, type INTEGER, kind INTEGER, article TEXT, date INTEGER, "
            "qty REAL, amount REAL)");
  PlainExec(plainDb, "CREATE INDEX lines_article ON lines(type, kind, article, date)");
  {
    EDataTable articles(dict::Article::kTableId, nullptr), lines(L::kTableId, nullptr);
    sqlite3_stmt* insert = PlainPrepare(plainDb, "INSERT INTO lines VALUES (?4, 21, 1, ?1, ?2, ?3, ?5)");
    sqlite3_stmt* insertArticle = PlainPrepare(plainDb, "INSERT INTO articles VALUES (?1, '', '', '', '', '')");
    PlainExec(plainDb, "BEGIN");
    if (!articles.StartTransaction()) return 1;
    int number = 0;
    for (int n = 0; n < kArticles; ++n) {
      const std::string code = Code(n);
      articles.InitBuffer();
      RecordPutText(static_cast<uint8_t*>(articles.GetBuffer()), 0, dict::Article::CodeArt.width, code.c_str());
      if (articles.Insert() < 0) return 1;
      sqlite3_bind_text(insertArticle, 1, code.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(insertArticle);
      sqlite3_reset(insertArticle);
      for (int i = 0; i < kLinesPerArticle; ++i) {
        lines.InitBuffer();
        auto* r = static_cast<uint8_t*>(lines.GetBuffer());
        r[L::TypePiece.offset] = 21;
        r[L::TypeLigne.offset] = 1;
        RecordPutText(r, L::Prefixe.offset, L::Prefixe.width, "CC");
        RecordPut<int32_t>(r, L::NumPiece.offset, ++number);
        RecordPut<double>(r, L::Position.offset, 1);
        RecordPutText(r, L::CodeArticle.offset, L::CodeArticle.width, code.c_str());
        const double quantity = (n * 7 + i) % 13 + 1;
        RecordPut<double>(r, L::Quantite.offset, quantity);
        const double amount = quantity * 2.5;
        RecordPut<double>(r, L::MontantHTNet.offset, amount);
        const EDate date(2024, 1 + (i + n) % 12, 1 + (n % 28));
        RecordPut<sDate>(r, L::DatePiece.offset, date.GetSDate());
        const long position = lines.Insert();
        if (position < 0) return 1;
        sqlite3_bind_text(insert, 1, code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, date.GetYear() * 10000 + date.GetMonth() * 100 + date.GetDay());
        sqlite3_bind_double(insert, 3, quantity);
        sqlite3_bind_int64(insert, 4, position);
        sqlite3_bind_double(insert, 5, amount);
        sqlite3_step(insert);
        sqlite3_reset(insert);
      }
    }
    if (!articles.CloseTransaction()) return 1;
    PlainExec(plainDb, "COMMIT");
    sqlite3_finalize(insert);
    sqlite3_finalize(insertArticle);
  }
  // The lines summed in the index's order, then each sum's article; the
  // last line of an article in that order: the latest date, then the
  // latest position.
  sqlite3_stmt* ranking = PlainPrepare(
      plainDb,
      "SELECT g.article, g.s, g.amount, g.pos, a.supplier, a.generic, a.axis1, a.axis2, a.axis3 FROM (SELECT "
      "article, SUM(qty) AS s, SUM(amount) AS amount, MAX(date * 16777216 + pos) % 16777216 AS pos FROM lines "
      "WHERE type = 21 AND kind = 1 AND article <= ?1 AND date BETWEEN 20240101 AND 20241231 GROUP BY article "
      "HAVING s <> 0) g JOIN articles a ON a.code = g.article ORDER BY g.s DESC, g.article");
  Alternated measures[2];
  const int counts[2] = {kArticles / 2, kArticles};
  std::vector<PalmaresBenchRow> rows, plainRows;
  for (int i = 0; i < 2; ++i) {
    const std::string last = Code(counts[i] - 1);
    const int lineCount = counts[i] * kLinesPerArticle;
    measures[i] = bench::AlternateOrPageCache(
        rounds, lineCount,
        [&] {
          SPrintPalmaresCommandesArt provider;
          provider.m_debut = EDate(2024, 1, 1);
          provider.m_fin = EDate(2024, 12, 31);
          provider.m_selection.codeA = last.c_str();
          provider.SetArticleKeyRange(0);
          provider.Fill();
          rows.clear();
          for (const auto& r : provider.GetRecords())
            rows.push_back({r.article.GetString(), r.supplier.GetString(), r.generic.GetString(),
                            {r.axis[0].GetString(), r.axis[1].GetString(), r.axis[2].GetString()},
                            r.sums.quantity, r.sums.amount, r.position});
        },
        [&] {
          plainRows.clear();
          sqlite3_bind_text(ranking, 1, last.c_str(), -1, SQLITE_STATIC);
          while (sqlite3_step(ranking) == SQLITE_ROW)
            plainRows.push_back({PalmaresBenchText(ranking, 0), PalmaresBenchText(ranking, 4),
                                 PalmaresBenchText(ranking, 5),
                                 {PalmaresBenchText(ranking, 6), PalmaresBenchText(ranking, 7),
                                  PalmaresBenchText(ranking, 8)},
                                 sqlite3_column_double(ranking, 1), sqlite3_column_double(ranking, 2),
                                 static_cast<double>(sqlite3_column_int64(ranking, 3))});
          sqlite3_reset(ranking);
        });
    std::printf("%8d lines over %6d articles: Fill %6.3f us/line | plain SQLite %6.3f us/line | ratio %.2f "
                "(%.2f-%.2f, %d rounds)\n",
                lineCount, counts[i], 1e6 * measures[i].framework, 1e6 * measures[i].plain, measures[i].ratio,
                measures[i].low, measures[i].high, rounds);
    if (rows != plainRows || rows.size() != static_cast<size_t>(counts[i])) {
      size_t at = 0;
      while (at < rows.size() && at < plainRows.size() && rows[at] == plainRows[at]) ++at;
      std::printf("rows differ from row %zu: %zu ranked, %zu by SQLite\n", at, rows.size(), plainRows.size());
      return 1;
    }
  }
  std::printf("growth from %d to %d lines: fill x%.2f, plain x%.2f (2.00: linear)\n", counts[0] * kLinesPerArticle,
              counts[1] * kLinesPerArticle, 2 * measures[1].framework / measures[0].framework,
              2 * measures[1].plain / measures[0].plain);
  sqlite3_finalize(ranking);
  sqlite3_close(plainDb);
  return measures[1].ratio <= 3 && measures[0].ratio <= 3 ? 0 : 1;
}
