// The order rankings' fill (SPrintPalmaresCommandesArt::Fill) of one year
// of customer-order lines, 10 per article over 100,000 articles (1,000,000
// lines), beside plain SQLite summing the same lines per article with
// GROUP BY and ORDER BY on a table of the same rows, in the same process.
// Alternated blocks over the first half of the articles (500,000 lines)
// and over all of them; prints both sides' time per line, the ratio with
// its spread, and how each side grows. Fails when the fill is more than 3
// times slower. Arguments: the rounds (3), the articles (100,000).
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/Alternate.h"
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

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const int kArticles = argc > 2 ? std::atoi(argv[2]) : 100000;
  bench::CompanyDossier dossier("/tmp/bench-palmares-XXXXXX");
  sqlite3* plainDb = nullptr;
  sqlite3_open((dossier.folder + "/plain.db").c_str(), &plainDb);
  PlainExec(plainDb, "CREATE TABLE lines(type INTEGER, kind INTEGER, article TEXT, date INTEGER, qty REAL)");
  PlainExec(plainDb, "CREATE INDEX lines_article ON lines(type, kind, article, date)");
  {
    EDataTable articles(dict::Article::kTableId, nullptr), lines(L::kTableId, nullptr);
    sqlite3_stmt* insert = PlainPrepare(plainDb, "INSERT INTO lines VALUES (21, 1, ?1, ?2, ?3)");
    PlainExec(plainDb, "BEGIN");
    if (!articles.StartTransaction()) return 1;
    int number = 0;
    for (int n = 0; n < kArticles; ++n) {
      const std::string code = Code(n);
      articles.InitBuffer();
      RecordPutText(static_cast<uint8_t*>(articles.GetBuffer()), 0, dict::Article::CodeArt.width, code.c_str());
      if (articles.Insert() < 0) return 1;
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
        const EDate date(2024, 1 + (i + n) % 12, 1 + (n % 28));
        RecordPut<sDate>(r, L::DatePiece.offset, date.GetSDate());
        if (lines.Insert() < 0) return 1;
        sqlite3_bind_text(insert, 1, code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, date.GetYear() * 10000 + date.GetMonth() * 100 + date.GetDay());
        sqlite3_bind_double(insert, 3, quantity);
        sqlite3_step(insert);
        sqlite3_reset(insert);
      }
    }
    if (!articles.CloseTransaction()) return 1;
    PlainExec(plainDb, "COMMIT");
    sqlite3_finalize(insert);
  }
  sqlite3_stmt* ranking = PlainPrepare(
      plainDb,
      "SELECT article, SUM(qty) AS s FROM lines WHERE type = 21 AND kind = 1 AND article <= ?1 AND date BETWEEN "
      "20240101 AND 20241231 GROUP BY article HAVING s <> 0 ORDER BY s DESC, article");
  Alternated measures[2];
  const int counts[2] = {kArticles / 2, kArticles};
  size_t rows = 0, plainRows = 0;
  for (int i = 0; i < 2; ++i) {
    const std::string last = Code(counts[i] - 1);
    const int lineCount = counts[i] * kLinesPerArticle;
    measures[i] = Alternate(
        rounds, lineCount,
        [&] {
          SPrintPalmaresCommandesArt provider;
          provider.m_debut = EDate(2024, 1, 1);
          provider.m_fin = EDate(2024, 12, 31);
          provider.m_selection.codeA = last.c_str();
          provider.Fill();
          rows = provider.GetRecords().size();
        },
        [&] {
          plainRows = 0;
          sqlite3_bind_text(ranking, 1, last.c_str(), -1, SQLITE_STATIC);
          while (sqlite3_step(ranking) == SQLITE_ROW) ++plainRows;
          sqlite3_reset(ranking);
        });
    std::printf("%8d lines over %6d articles: Fill %6.3f us/line | plain SQLite %6.3f us/line | ratio %.2f "
                "(%.2f-%.2f, %d rounds)\n",
                lineCount, counts[i], 1e6 * measures[i].framework, 1e6 * measures[i].plain, measures[i].ratio,
                measures[i].low, measures[i].high, rounds);
    if (rows != plainRows || rows != static_cast<size_t>(counts[i])) {
      std::printf("rows differ: %zu ranked, %zu by SQLite\n", rows, plainRows);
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
