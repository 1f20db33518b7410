// The customer sales history of one year, customer by customer, its
// invoice and ticket lines by date, selection and printing into the
// engine's trace output, beside plain SQLite reading the same rows from
// the dossier's own database: the customers in code order and, for each,
// its lines of type 23 then 24 of the year on the lines'
// party-type-date key, writing the same trace and CSV bytes as the report
// (checked). Alternated blocks; prints each side's time and the
// ratio with its spread for each number of lines given (default 100,000
// and 200,000; "bench_histo_clients 3 500000 1000000" for the large
// sizes), a hundred lines a customer (10,000 customers at 1,000,000
// lines), ten lines a document, to show how the ratio grows with the
// data.
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/PageCacheSwitch.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "bench/SameFileBytes.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "reports/statistics/SPrintHistoTiers.h"

namespace {

namespace L = dict::Ligne;
namespace P = dict::Piece;
constexpr int kArticles = 1000;

const char kModel[] = R"(<model family="Clients!Historique" name="Banc" margin="10">
  <section number="0" height="6"><text x="0" y="0" w="40" h="5">{Client.Code}</text></section>
  <section number="1" height="6">
    <text x="0" y="0" w="40" h="5">{Ligne.NumPiece}</text>
    <text x="40" y="0" w="30" h="5">{Ligne.Quantite}</text>
  </section>
  <section number="3" height="6"><text x="0" y="0" w="40" h="5">{Ligne.Quantite}</text></section>
  <section number="5" height="6"><text x="0" y="0" w="40" h="5">Total</text></section>
</model>)";

std::string HistoBenchCode(const char* format, int n, int width) {
  std::string code(static_cast<size_t>(width), '\0');
  std::snprintf(code.data(), code.size(), format, n);
  return code;
}

// `lines` lines of 2024, ten a document, a hundred a customer: invoices,
// and one document in four a ticket.
bool Fill(int lines) {
  EDataTable articles(dict::Article::kTableId, nullptr), clients(dict::Client::kTableId, nullptr),
      pieces(P::kTableId, nullptr), lignes(L::kTableId, nullptr);
  if (!articles.StartTransaction()) return false;
  for (int a = 0; a < kArticles; ++a) {
    articles.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(articles.GetBuffer()), dict::Article::CodeArt.offset,
                  dict::Article::CodeArt.width, HistoBenchCode("A%05d", a, dict::Article::CodeArt.width).c_str());
    if (articles.Insert() < 0) return false;
  }
  const int customers = std::max(1, lines / 100);
  for (int c = 0; c < customers; ++c) {
    clients.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(clients.GetBuffer()), dict::Client::Code.offset, dict::Client::Code.width,
                  HistoBenchCode("C%06d", c, dict::Client::Code.width).c_str());
    if (clients.Insert() < 0) return false;
  }
  for (int d = 0; d < lines / 10; ++d) {
    pieces.InitBuffer();
    auto* p = static_cast<uint8_t*>(pieces.GetBuffer());
    p[P::TypePiece.offset] = d % 4 == 3 ? TypePiece::kTicketCaisse : TypePiece::kFacture;
    std::strcpy(reinterpret_cast<char*>(p + P::PrefixePiece.offset), "D");
    RecordPut<int32_t>(p, P::NumeroPiece.offset, d + 1);
    const EDate date = EDate(2024, 1, 1) + (d % 366);
    RecordPut<EDate>(p, P::DatePiece.offset, date);
    RecordPut<double>(p, P::TauxDevise.offset, 1.0);
    if (pieces.Insert() < 0) return false;
    const std::string client = HistoBenchCode("C%06d", (d * 7) % customers, L::CodeTiers.width);
    for (int i = 0; i < 10; ++i) {
      lignes.InitBuffer();
      auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
      std::memcpy(l, p, static_cast<size_t>(L::NumPiece.offset + L::NumPiece.width));
      RecordPut<int32_t>(l, L::Groupe.offset, 1);
      RecordPut<double>(l, L::Position.offset, i + 1);
      l[L::TypeLigne.offset] = 1;
      RecordPutText(l, L::CodeArticle.offset, L::CodeArticle.width,
                    HistoBenchCode("A%05d", (d * 7 + i * 131) % kArticles, L::CodeArticle.width).c_str());
      std::memcpy(l + L::CodeTiers.offset, client.data(), L::CodeTiers.width);
      RecordPut<double>(l, L::Quantite.offset, 1 + i);
      RecordPut<double>(l, L::PxUnitHT.offset, 2.5);
      RecordPut<EDate>(l, L::DatePiece.offset, date);
      if (lignes.Insert() < 0) return false;
    }
  }
  return articles.CloseTransaction();
}

// The stored form of key 2 (party, type, date): the code as its bytes,
// the type, then the year a signed 16-bit integer with its sign bit
// flipped, most significant byte first, the month and the day.
std::string HistoBenchCle(const std::string& client, uint8_t type, const EDate& d) {
  std::string k = client;
  k.resize(L::CodeTiers.width, '\0');
  k += static_cast<char>(type);
  k += static_cast<char>((d.GetYear() >> 8) ^ 0x80);
  k += static_cast<char>(d.GetYear() & 0xFF);
  k += static_cast<char>(d.GetMonth());
  k += static_cast<char>(d.GetDay());
  return k;
}

// A quantity as the model's text shows it: no decimals.
std::string HistoBenchNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

// The plain side: the customers in code order, each one's lines of the
// year on key 2, type by type, written into the same trace and CSV.
class PlainHistoClients {
 public:
  explicit PlainHistoClients(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    m_clients = PlainPrepare(m_db, "SELECT rec FROM Client ORDER BY k0, pos");
    m_lines = PlainPrepare(m_db, "SELECT rec FROM Ligne WHERE k2 >= ?1 AND k2 <= ?2 ORDER BY k2, pos");
  }
  ~PlainHistoClients() {
    for (sqlite3_stmt* s : {m_clients, m_lines}) sqlite3_finalize(s);
    sqlite3_close(m_db);
  }
  bool IsReady() const { return m_clients && m_lines; }
  // The customers' codes, line numbers and quantities written as the
  // report writes them: its trace (section, tab, each text) and its CSV
  // (the texts separated by ";"), each file written once at the end.
  long Run(const EDate& debut, const EDate& fin, const std::string& tracePath, const std::string& csvPath) {
    long rows = 0;
    std::string trace, csv;
    char text[64];
    while (sqlite3_step(m_clients) == SQLITE_ROW) {
      const auto* c = static_cast<const char*>(sqlite3_column_blob(m_clients, 0));
      const std::string code(c + dict::Client::Code.offset, strnlen(c + dict::Client::Code.offset, dict::Client::Code.width));
      double total = 0;
      bool header = false;
      for (uint8_t type : {TypePiece::kFacture, TypePiece::kTicketCaisse}) {
        const std::string bas = HistoBenchCle(code, type, debut), haut = HistoBenchCle(code, type, fin);
        sqlite3_bind_blob(m_lines, 1, bas.data(), static_cast<int>(bas.size()), SQLITE_STATIC);
        sqlite3_bind_blob(m_lines, 2, haut.data(), static_cast<int>(haut.size()), SQLITE_STATIC);
        while (sqlite3_step(m_lines) == SQLITE_ROW) {
          const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(m_lines, 0));
          if (!header) {
            trace += "0\t" + code + "\n";
            csv += code + "\n";
            header = true;
          }
          const double quantity = RecordGet<double>(r, L::Quantite.offset);
          total += quantity;
          const int n = std::snprintf(text, sizeof text, "%d\t%s", RecordGet<int32_t>(r, L::NumPiece.offset),
                                      HistoBenchNumber(quantity).c_str());
          trace += "1\t";
          trace.append(text, static_cast<size_t>(n));
          trace += '\n';
          text[std::strchr(text, '\t') - text] = ';';
          csv.append(text, static_cast<size_t>(n));
          csv += '\n';
          ++rows;
        }
        sqlite3_reset(m_lines);
      }
      if (header) {
        trace += "3\t" + HistoBenchNumber(total) + "\n";
        csv += HistoBenchNumber(total) + "\n";
      }
    }
    sqlite3_reset(m_clients);
    if (rows > 0) {
      trace += "5\tTotal\n";
      csv += "Total\n";
    }
    for (const auto& [path, bytes] : {std::pair{&tracePath, &trace}, std::pair{&csvPath, &csv}}) {
      FILE* file = std::fopen(path->c_str(), "wb");
      if (!file) return -1;
      std::fwrite(bytes->data(), 1, bytes->size(), file);
      std::fclose(file);
    }
    g_plainPosition = rows;
    return rows;
  }

 private:
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_clients = nullptr;
  sqlite3_stmt* m_lines = nullptr;
};

bool Measure(int lines, int rounds) {
  // TRALON_BENCH_PAGE_SIZE=N: the dossier's database made with pages of N
  // bytes instead of SQLite's default, to measure the headers longer than a
  // page (two runs, one with it and one without).
  bench::CompanyDossier dossier("/tmp/bench-histo-clients-XXXXXX", [](const std::string& folder) {
    const char* pageSize = std::getenv("TRALON_BENCH_PAGE_SIZE");
    if (!pageSize) return;
    sqlite3* db = nullptr;
    sqlite3_open((folder + "/" + ESchema::kDatabaseFile).c_str(), &db);
    PlainExec(db, ("PRAGMA page_size=" + std::to_string(std::atoi(pageSize))).c_str());
    PlainExec(db, "PRAGMA journal_mode=WAL");
    sqlite3_close(db);
  });
  if (!Fill(lines)) return false;
  QDir dir(QString::fromStdString(dossier.folder));
  const QString model = dir.filePath(QStringLiteral("hc.xml"));
  {
    QFile file(model);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(kModel);
  }
  const QString trace = dir.filePath(QStringLiteral("trace.txt"));
  const EDate debut(2024, 1, 1), fin(2024, 12, 31);
  // The preparation's share of the report's time.
  double preparation = 0;
  int runs = 0;
  auto report = [&] {
    auto* provider = new SPrintHistoClient;
    provider->m_debut = debut;
    provider->m_fin = fin;
    provider->m_printEuro = 1;
    provider->SetModelPath(FromQString(model));
    provider->SetTraceOutput(FromQString(trace));
    provider->SetOutputKind(SPrintBase::kOutputExport);
    provider->SetPrefOutputPathName(FromQString(dir.filePath(QStringLiteral("hc.csv"))));
    provider->m_outputCommand = ID_REPORT_EXPORT;
    const auto debutPreparation = std::chrono::steady_clock::now();
    const bool rempli = provider->Fill();
    preparation += std::chrono::duration<double>(std::chrono::steady_clock::now() - debutPreparation).count();
    ++runs;
    if (!rempli) {
      delete provider;
      return;
    }
    provider->RunReport(nullptr, &SPrintHistoClient::Callback, SPrintHistoClient::TitreOf(0));
  };
  PlainHistoClients plain(dossier.folder + "/" + ESchema::kDatabaseFile);
  if (!plain.IsReady()) {
    std::fprintf(stderr, "the plain statements do not prepare\n");
    return false;
  }
  long rows = 0;
  const std::string plainTrace = dossier.folder + "/plain-trace.txt", plainCsv = dossier.folder + "/plain.csv";
  const Alternated a = bench::AlternateOrPageCache(rounds, 1, report, [&] { rows = plain.Run(debut, fin, plainTrace, plainCsv); });
  // Both sides wrote the same bytes.
  for (const auto& [real, other] : {std::pair{trace, QString::fromStdString(plainTrace)},
                                    std::pair{dir.filePath(QStringLiteral("hc.csv")), QString::fromStdString(plainCsv)}})
    if (!bench::SameFileBytes(real, other)) return false;
  QFile file(trace);
  long traced = 0;
  if (file.open(QIODevice::ReadOnly))
    while (!file.atEnd()) traced += file.readLine().startsWith("1\t") ? 1 : 0;
  std::printf("%d lines, %d customers: %ld line sections traced, plain rows %ld\n", lines, std::max(1, lines / 100),
              traced, rows);
  std::printf("customer sales history %7.3f s | plain SQLite rows %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n",
              a.framework, a.plain, a.ratio, a.low, a.high, rounds);
  std::printf("  of which the preparation %7.3f s a run\n", runs ? preparation / runs : 0.0);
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
  if (sizes.empty()) sizes = {100000, 200000};
  for (int size : sizes)
    if (!Measure(size, rounds)) return 1;
  return 0;
}
