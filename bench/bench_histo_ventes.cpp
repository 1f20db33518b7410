// The article sales history of one year, invoice and ticket lines over
// their articles, selection and printing into the engine's trace output,
// beside plain SQLite reading the same line rows (type 23 then 24 per
// article on the lines' type-kind-article-date key) from the dossier's own
// database and writing the same rows into a temporary table, read back in
// its key's order. Alternated blocks; prints each side's time and the
// ratio with its spread for each number of lines given (default 20,000 and
// 40,000; "bench_histo_ventes 3 500000 1000000" for the large sizes), ten
// lines an article, ten lines a document, to show how the ratio grows with
// the data.
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "dict/Article.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "reports/statistics/SPrintHistoArticle.h"

namespace {

namespace L = dict::Ligne;
namespace P = dict::Piece;

const char kModel[] = R"(<model family="Articles!Historique" name="Banc" margin="10">
  <section number="2" height="6">
    <text x="0" y="0" w="40" h="5">{Ligne.NumPiece}</text>
    <text x="40" y="0" w="30" h="5">{Ligne.Quantite}</text>
  </section>
  <section number="4" height="6"><text x="0" y="0" w="40" h="5">{Article.CodeArt}</text></section>
  <section number="9" height="6"><text x="0" y="0" w="40" h="5">Total</text></section>
</model>)";

std::string CodeArticle(int n) {
  char code[L::CodeArticle.width] = {};
  std::snprintf(code, sizeof code, "A%06d", n);
  return code;
}

// `lines` lines of 2024, ten a document and ten an article: invoices, and
// one document in four a ticket of which half were transferred into an
// invoice.
bool Fill(int lines) {
  EDataTable articles(dict::Article::kTableId, nullptr), pieces(P::kTableId, nullptr), lignes(L::kTableId, nullptr);
  if (!articles.StartTransaction()) return false;
  for (int a = 0; a < lines / 10; ++a) {
    articles.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(articles.GetBuffer()), dict::Article::CodeArt.offset,
                  dict::Article::CodeArt.width, CodeArticle(a).c_str());
    if (articles.Insert() < 0) return false;
  }
  for (int d = 0; d < lines / 10; ++d) {
    pieces.InitBuffer();
    auto* p = static_cast<uint8_t*>(pieces.GetBuffer());
    const bool ticket = d % 4 == 3;
    p[P::TypePiece.offset] = ticket ? TypePiece::kTicketCaisse : TypePiece::kFacture;
    if (ticket && d % 8 == 7) p[P::TypeTransfert.offset] = TypePiece::kFacture;
    std::strcpy(reinterpret_cast<char*>(p + P::PrefixePiece.offset), "D");
    RecordPut<int32_t>(p, P::NumeroPiece.offset, d + 1);
    const EDate date = EDate(2024, 1, 1) + (d % 366);
    RecordPut<EDate>(p, P::DatePiece.offset, date);
    RecordPut<double>(p, P::TauxDevise.offset, 1.0);
    if (pieces.Insert() < 0) return false;
    for (int i = 0; i < 10; ++i) {
      lignes.InitBuffer();
      auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
      std::memcpy(l, p, static_cast<size_t>(L::NumPiece.offset + L::NumPiece.width));
      RecordPut<int32_t>(l, L::Groupe.offset, 1);
      RecordPut<double>(l, L::Position.offset, i + 1);
      l[L::TypeLigne.offset] = 1;
      RecordPutText(l, L::CodeArticle.offset, L::CodeArticle.width, CodeArticle((d * 7 + i * 131) % (lines / 10)).c_str());
      RecordPut<double>(l, L::Quantite.offset, 1 + i);
      RecordPut<double>(l, L::PxUnitHT.offset, 2.5);
      RecordPut<EDate>(l, L::DatePiece.offset, date);
      if (lignes.Insert() < 0) return false;
    }
  }
  return articles.CloseTransaction();
}

// The stored form of key 5's prefix (type, kind, article) and of a date:
// the year a signed 16-bit integer with its sign bit flipped, most
// significant byte first, then the month and the day.
std::string CleLigne(uint8_t type, const std::string& article, const EDate& d) {
  std::string k(1, static_cast<char>(type));
  k += '\1';
  std::string code = article;
  code.resize(L::CodeArticle.width, '\0');
  k += code;
  k += static_cast<char>((d.GetYear() >> 8) ^ 0x80);
  k += static_cast<char>(d.GetYear() & 0xFF);
  k += static_cast<char>(d.GetMonth());
  k += static_cast<char>(d.GetDay());
  return k;
}

// The plain side: the same rows read on the same key, written into a
// temporary table keyed like the report's work table, read back in order.
class PlainHistory {
 public:
  explicit PlainHistory(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(m_db, "CREATE TEMP TABLE rows(k BLOB, rec BLOB)", nullptr, nullptr, nullptr);
    sqlite3_exec(m_db, "CREATE INDEX temp.rows_k ON rows(k)", nullptr, nullptr, nullptr);
    m_lines = PlainPrepare(m_db, "SELECT rec FROM Ligne WHERE k5 >= ?1 AND k5 <= ?2 ORDER BY k5, pos");
    m_insert = PlainPrepare(m_db, "INSERT INTO rows VALUES (?1, ?2)");
    m_read = PlainPrepare(m_db, "SELECT rec FROM rows ORDER BY k, rowid");
  }
  ~PlainHistory() {
    for (sqlite3_stmt* s : {m_lines, m_insert, m_read}) sqlite3_finalize(s);
    sqlite3_close(m_db);
  }
  bool IsReady() const { return m_lines && m_insert && m_read; }
  long Run(int articles, const EDate& debut, const EDate& fin) {
    sqlite3_exec(m_db, "BEGIN; DELETE FROM rows", nullptr, nullptr, nullptr);
    for (int a = 0; a < articles; ++a)
      for (uint8_t type : {TypePiece::kFacture, TypePiece::kTicketCaisse}) {
        const std::string bas = CleLigne(type, CodeArticle(a), debut), haut = CleLigne(type, CodeArticle(a), fin);
        sqlite3_bind_blob(m_lines, 1, bas.data(), static_cast<int>(bas.size()), SQLITE_STATIC);
        sqlite3_bind_blob(m_lines, 2, haut.data(), static_cast<int>(haut.size()), SQLITE_STATIC);
        while (sqlite3_step(m_lines) == SQLITE_ROW) {
          const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(m_lines, 0));
          std::string k(reinterpret_cast<const char*>(r + L::CodeArticle.offset), L::CodeArticle.width);
          k.append(reinterpret_cast<const char*>(r + L::DatePiece.offset), L::DatePiece.width);
          k.append(reinterpret_cast<const char*>(r), static_cast<size_t>(L::Position.offset + L::Position.width));
          sqlite3_bind_blob(m_insert, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
          sqlite3_bind_blob(m_insert, 2, r, sqlite3_column_bytes(m_lines, 0), SQLITE_TRANSIENT);
          sqlite3_step(m_insert);
          sqlite3_reset(m_insert);
        }
        sqlite3_reset(m_lines);
      }
    long rows = 0;
    while (sqlite3_step(m_read) == SQLITE_ROW) ++rows;
    sqlite3_reset(m_read);
    sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    g_plainPosition = rows;
    return rows;
  }

 private:
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_lines = nullptr;
  sqlite3_stmt* m_insert = nullptr;
  sqlite3_stmt* m_read = nullptr;
};

bool Measure(int lines, int rounds) {
  bench::CompanyDossier dossier("/tmp/bench-histo-ventes-XXXXXX");
  if (!Fill(lines)) return false;
  QDir dir(QString::fromStdString(dossier.folder));
  const QString model = dir.filePath(QStringLiteral("hv.xml"));
  {
    QFile file(model);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(kModel);
  }
  const QString trace = dir.filePath(QStringLiteral("trace.txt"));
  const EDate debut(2024, 1, 1), fin(2024, 12, 31);
  auto report = [&] {
    auto* provider = new SPrintHistoArticle;
    provider->m_debut = debut;
    provider->m_fin = fin;
    provider->m_printEuro = 1;
    provider->SetModelPath(FromQString(model));
    provider->SetTraceOutput(FromQString(trace));
    provider->SetOutputKind(SPrintBase::kOutputExport);
    provider->SetPrefOutputPathName(FromQString(dir.filePath(QStringLiteral("hv.csv"))));
    provider->m_outputCommand = ID_REPORT_EXPORT;
    if (!provider->Fill()) {
      delete provider;
      return;
    }
    provider->RunReport(nullptr, &SPrintHistoArticle::Callback, SPrintHistoArticle::TitreOf(false));
  };
  PlainHistory plain(dossier.folder + "/" + ESchema::kDatabaseFile);
  if (!plain.IsReady()) {
    std::fprintf(stderr, "the plain statements do not prepare\n");
    return false;
  }
  long rows = 0;
  const Alternated a = Alternate(rounds, 1, report, [&] { rows = plain.Run(lines / 10, debut, fin); });
  QFile file(trace);
  long traced = 0;
  if (file.open(QIODevice::ReadOnly))
    while (!file.atEnd()) traced += file.readLine().startsWith("2\t") ? 1 : 0;
  std::printf("%d lines: %ld line sections traced, plain rows %ld\n", lines, traced, rows);
  std::printf("article sales history %7.3f s | plain SQLite rows %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n",
              a.framework, a.plain, a.ratio, a.low, a.high, rounds);
  std::fflush(stdout);
  return traced > 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {20000, 40000};
  for (int size : sizes)
    if (!Measure(size, rounds)) return 1;
  return 0;
}
