// The article list over its articles, each with one supplier price line,
// its supplier test on (the supplier page shown), printed into the
// engine's trace output, beside plain SQLite reading the same article rows
// in key order and, for each, its supplier price rows and their supplier,
// writing the same trace and CSV bytes as the report (checked after the
// rounds).
// Alternated blocks; prints each side's time and the ratio with its spread
// for each number of articles given (default 20,000 and 50,000;
// "bench_liste_articles 3 200000" for the large size), to show how the
// ratio grows with the data.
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
#include "bench/SameFileBytes.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/ArtFourn.h"
#include "dict/Article.h"
#include "dict/Fourn.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "reports/lists/PrintArticles.h"

namespace {

namespace AF = dict::ArtFourn;

const char kBenchArticlesModel[] = R"(<model family="Articles!Liste" name="Banc" margin="10">
  <section number="0" height="6"><text x="0" y="0" w="40" h="5">{Article.CodeArt}</text></section>
  <section number="4" height="6"><text x="0" y="0" w="40" h="5">{ArtFourn.CodeFournisseur}</text></section>
</model>)";

std::string BenchArticleCode(int n) {
  char code[dict::Article::CodeArt.width] = {};
  std::snprintf(code, sizeof code, "A%07d", n);
  return code;
}

// `count` articles with one supplier price each, over ten suppliers.
bool BenchArticlesFill(int count) {
  EDataTable articles(dict::Article::kTableId, nullptr), prices(AF::kTableId, nullptr), fourns(dict::Fourn::kTableId, nullptr);
  if (!articles.StartTransaction()) return false;
  for (int f = 0; f < 10; ++f) {
    fourns.InitBuffer();
    char code[12];
    std::snprintf(code, sizeof code, "F%d", f);
    RecordPutText(static_cast<uint8_t*>(fourns.GetBuffer()), dict::Fourn::Code.offset, dict::Fourn::Code.width, code);
    if (fourns.Insert() < 0) return false;
  }
  for (int a = 0; a < count; ++a) {
    articles.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(articles.GetBuffer()), dict::Article::CodeArt.offset,
                  dict::Article::CodeArt.width, BenchArticleCode(a).c_str());
    if (articles.Insert() < 0) return false;
    prices.InitBuffer();
    auto* p = static_cast<uint8_t*>(prices.GetBuffer());
    RecordPutText(p, AF::CodeArticle.offset, AF::CodeArticle.width, BenchArticleCode(a).c_str());
    char supplier[12];
    std::snprintf(supplier, sizeof supplier, "F%d", a % 10);
    RecordPutText(p, AF::CodeFournisseur.offset, AF::CodeFournisseur.width, supplier);
    if (prices.Insert() < 0) return false;
  }
  return articles.CloseTransaction();
}

// The plain side: the articles in key order, each one's price rows by the
// prefix of their key 0, and each row's supplier.
class BenchArticlesPlain {
 public:
  explicit BenchArticlesPlain(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    m_articles = PlainPrepare(m_db, "SELECT rec FROM Article ORDER BY k0, pos");
    m_prices = PlainPrepare(m_db, "SELECT rec FROM ArtFourn WHERE k0 >= ?1 AND k0 <= ?2 ORDER BY k0, pos");
    m_supplier = PlainPrepare(m_db, "SELECT rec FROM Fourn WHERE k0 = ?1");
  }
  ~BenchArticlesPlain() {
    for (sqlite3_stmt* s : {m_articles, m_prices, m_supplier}) sqlite3_finalize(s);
    sqlite3_close(m_db);
  }
  bool IsReady() const { return m_articles && m_prices && m_supplier; }
  // The article codes and their price lines' supplier codes written as the
  // report writes them: its trace (section, tab, each text; "3\t-" for the
  // heading of the price lines the model leaves out) and its CSV (the texts
  // of the model's sections), each file written once at the end.
  long Run(const std::string& tracePath, const std::string& csvPath) {
    long rows = 0;
    m_trace.clear();
    m_csv.clear();
    sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
    while (sqlite3_step(m_articles) == SQLITE_ROW) {
      const auto* a = static_cast<const uint8_t*>(sqlite3_column_blob(m_articles, 0));
      const char* code = reinterpret_cast<const char*>(a + dict::Article::CodeArt.offset);
      const size_t codeSize = strnlen(code, dict::Article::CodeArt.width);
      m_trace += "0\t";
      m_trace.append(code, codeSize);
      m_trace += '\n';
      m_csv.append(code, codeSize);
      m_csv += '\n';
      std::string low(reinterpret_cast<const char*>(a + dict::Article::CodeArt.offset), AF::CodeArticle.width);
      std::string high = low + std::string(64, '\xFF');
      sqlite3_bind_blob(m_prices, 1, low.data(), static_cast<int>(low.size()), SQLITE_STATIC);
      sqlite3_bind_blob(m_prices, 2, high.data(), static_cast<int>(high.size()), SQLITE_STATIC);
      bool first = true;
      while (sqlite3_step(m_prices) == SQLITE_ROW) {
        const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(m_prices, 0));
        sqlite3_bind_blob(m_supplier, 1, p + AF::CodeFournisseur.offset, AF::CodeFournisseur.width, SQLITE_STATIC);
        if (sqlite3_step(m_supplier) == SQLITE_ROW) ++rows;
        sqlite3_reset(m_supplier);
        const char* supplier = reinterpret_cast<const char*>(p + AF::CodeFournisseur.offset);
        const size_t supplierSize = strnlen(supplier, AF::CodeFournisseur.width);
        if (first) m_trace += "3\t-\n";
        first = false;
        m_trace += "4\t";
        m_trace.append(supplier, supplierSize);
        m_trace += '\n';
        m_csv.append(supplier, supplierSize);
        m_csv += '\n';
      }
      sqlite3_reset(m_prices);
      ++rows;
    }
    sqlite3_reset(m_articles);
    sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    for (const auto& [path, bytes] : {std::pair{&tracePath, &m_trace}, std::pair{&csvPath, &m_csv}}) {
      FILE* file = std::fopen(path->c_str(), "wb");
      if (!file) return -1;
      std::fwrite(bytes->data(), 1, bytes->size(), file);
      std::fclose(file);
    }
    return rows;
  }

 private:
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_articles = nullptr;
  sqlite3_stmt* m_prices = nullptr;
  sqlite3_stmt* m_supplier = nullptr;
  std::string m_trace, m_csv;
};

bool BenchArticlesMeasure(int count, int rounds) {
  bench::CompanyDossier dossier("/tmp/bench-liste-articles-XXXXXX");
  if (!BenchArticlesFill(count)) return false;
  QDir dir(QString::fromStdString(dossier.folder));
  const QString model = dir.filePath(QStringLiteral("la.xml"));
  {
    QFile file(model);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(kBenchArticlesModel);
  }
  const QString trace = dir.filePath(QStringLiteral("trace.txt"));
  auto report = [&] {
    SPrintArticles* provider = NewArticlesProvider(nullptr, false);
    provider->AttachSupplierCriteria(SupplierFilter(), nullptr);
    provider->SetModelPath(FromQString(model));
    provider->SetTraceOutput(FromQString(trace));
    provider->SetOutputKind(SPrintBase::kOutputExport);
    provider->SetPrefOutputPathName(FromQString(dir.filePath(QStringLiteral("la.csv"))));
    provider->m_outputCommand = ID_REPORT_EXPORT;
    provider->RunReport(nullptr, PrintArticlesCallback, Chaine("Banc"));
  };
  BenchArticlesPlain plain(dossier.folder + "/" + ESchema::kDatabaseFile);
  if (!plain.IsReady()) {
    std::fprintf(stderr, "the plain statements do not prepare\n");
    return false;
  }
  long rows = 0;
  const std::string plainTrace = dossier.folder + "/plain-trace.txt", plainCsv = dossier.folder + "/plain.csv";
  const Alternated a = Alternate(rounds, 1, report, [&] { rows = plain.Run(plainTrace, plainCsv); });
  for (const auto& [real, other] : {std::pair{trace, QString::fromStdString(plainTrace)},
                                    std::pair{dir.filePath(QStringLiteral("la.csv")), QString::fromStdString(plainCsv)}})
    if (!bench::SameFileBytes(real, other)) return false;
  QFile file(trace);
  long traced = 0;
  if (file.open(QIODevice::ReadOnly))
    while (!file.atEnd()) traced += file.readLine().startsWith("0\t") ? 1 : 0;
  std::printf("%d articles: %ld article sections traced, plain rows %ld\n", count, traced, rows);
  std::printf("article list %7.3f s | plain SQLite rows and files %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n", a.framework,
              a.plain, a.ratio, a.low, a.high, rounds);
  std::fflush(stdout);
  return traced == count;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {20000, 50000};
  for (int size : sizes)
    if (!BenchArticlesMeasure(size, rounds)) return 1;
  return 0;
}
