// The order rankings' fill (SPrintPalmaresCommandesArt::Fill) of one year
// of customer-order lines, 10 per article over 100,000 articles (1,000,000
// lines), beside plain SQLite making the same ranked rows from the
// dossier's own line and article rows: the lines read on their key 5, per
// article its quantity and amount sums and the position of its last line
// in the key's order, joined to the article's supplier, generic article
// and axis values read in code order, then sorted, in the same process.
// Alternated blocks over the first half of the articles (500,000 lines,
// the articles' code range as the dialog sets it) and over all of them;
// both sides' rows are compared; prints both sides' time per line, the
// ratio with its spread, and how each side grows. Fails when the fill is
// more than 3 times slower. Arguments: the rounds (3), the articles
// (100,000).
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bench/Alternate.h"
#include "bench/PageCacheSwitch.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/Article.h"
#include "dict/Ligne.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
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
  {
    EDataTable articles(dict::Article::kTableId, nullptr), lines(L::kTableId, nullptr);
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
        const double amount = quantity * 2.5;
        RecordPut<double>(r, L::MontantHTNet.offset, amount);
        const EDate date(2024, 1 + (i + n) % 12, 1 + (n % 28));
        RecordPut<sDate>(r, L::DatePiece.offset, date.GetSDate());
        if (lines.Insert() < 0) return 1;
      }
    }
    if (!articles.CloseTransaction()) return 1;
  }
  // The plain side reads the dossier's own line and article rows: the
  // order lines of the period on the lines' key 5 (type, kind, article,
  // date) up to the last article, summed article by article in that order
  // (the last line in it gives the position), each sum not zero joined to
  // its article read in code order, then ordered by quantity decreasing
  // and code.
  sqlite3* dossierDb = nullptr;
  sqlite3_open_v2((dossier.folder + "/" + ESchema::kDatabaseFile).c_str(), &dossierDb, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* lineRows =
      PlainPrepare(dossierDb, "SELECT pos, rec, k5 FROM Ligne WHERE k5 >= ?1 AND k5 <= ?2 ORDER BY k5, pos");
  sqlite3_stmt* articleRows = PlainPrepare(dossierDb, "SELECT rec FROM Article ORDER BY k0, pos");
  if (!lineRows || !articleRows) {
    std::fprintf(stderr, "the plain statements do not prepare\n");
    return 1;
  }
  // A date of key 5: the year with its sign bit flipped, most significant
  // byte first, the month and the day.
  auto keyDate = [](int year, int month, int day) {
    const int y = year ^ 0x8000;
    return std::string{static_cast<char>(y >> 8), static_cast<char>(y & 0xFF), static_cast<char>(month),
                       static_cast<char>(day)};
  };
  const std::string firstDay = keyDate(2024, 1, 1), lastDay = keyDate(2024, 12, 31);
  constexpr size_t kKeyDateAt = 2 + L::CodeArticle.width;
  auto recordText = [](const uint8_t* r, const DFieldLayout& f) {
    const auto* t = reinterpret_cast<const char*>(r + f.offset);
    return std::string(t, strnlen(t, f.width));
  };
  auto plainRanking = [&](const std::string& last, std::vector<PalmaresBenchRow>& out) {
    out.clear();
    std::string low{21, 1}, high{21, 1};
    high += last;
    high.resize(kKeyDateAt, '\0');
    high += lastDay;
    sqlite3_bind_blob(lineRows, 1, low.data(), static_cast<int>(low.size()), SQLITE_STATIC);
    sqlite3_bind_blob(lineRows, 2, high.data(), static_cast<int>(high.size()), SQLITE_STATIC);
    while (sqlite3_step(lineRows) == SQLITE_ROW) {
      const auto* key = static_cast<const char*>(sqlite3_column_blob(lineRows, 2));
      const int keySize = sqlite3_column_bytes(lineRows, 2);
      if (keySize < static_cast<int>(kKeyDateAt + 4)) continue;
      const std::string_view date(key + kKeyDateAt, 4);
      if (date < firstDay || date > lastDay) continue;
      const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(lineRows, 1));
      const std::string article = recordText(r, L::CodeArticle);
      if (out.empty() || out.back().article != article) out.push_back({article});
      PalmaresBenchRow& row = out.back();
      row.quantity += RecordGet<double>(r, L::Quantite.offset);
      row.amount += RecordGet<double>(r, L::MontantHTNet.offset);
      row.position = static_cast<double>(sqlite3_column_int64(lineRows, 0));
    }
    sqlite3_reset(lineRows);
    out.erase(std::remove_if(out.begin(), out.end(), [](const PalmaresBenchRow& row) { return row.quantity == 0; }),
              out.end());
    // The articles in code order, as the sums are.
    size_t at = 0;
    while (at < out.size() && sqlite3_step(articleRows) == SQLITE_ROW) {
      const auto* a = static_cast<const uint8_t*>(sqlite3_column_blob(articleRows, 0));
      if (recordText(a, dict::Article::CodeArt) != out[at].article) continue;
      PalmaresBenchRow& row = out[at++];
      row.supplier = recordText(a, dict::Article::CodeFourn);
      row.generic = recordText(a, dict::Article::CodeArtMaster);
      row.axis[0] = recordText(a, dict::Article::CodeGamme1);
      row.axis[1] = recordText(a, dict::Article::CodeGamme2);
      row.axis[2] = recordText(a, dict::Article::CodeGamme3);
    }
    sqlite3_reset(articleRows);
    std::sort(out.begin(), out.end(), [](const PalmaresBenchRow& x, const PalmaresBenchRow& y) {
      return x.quantity != y.quantity ? x.quantity > y.quantity : x.article < y.article;
    });
  };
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
        [&] { plainRanking(last, plainRows); });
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
  sqlite3_finalize(lineRows);
  sqlite3_finalize(articleRows);
  sqlite3_close(dossierDb);
  return measures[1].ratio <= 3 && measures[0].ratio <= 3 ? 0 : 1;
}
