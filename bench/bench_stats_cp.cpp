// The turnover by postal code of one year of register tickets into the
// engine's trace output, beside plain SQLite reading the same ticket rows
// (type 24 and the year, on the documents' type-and-date key) from the
// dossier's own database and grouping them by postal code in a map: count
// and sum of the totals per code. Alternated blocks; prints each side's
// time and the ratio with its spread for each number of tickets given
// (default 50,000 and 100,000; "bench_stats_cp 3 500000 1000000" for the
// large sizes, about 11 KB of disk a ticket), to show how the ratio grows
// with the data. The number of distinct codes stays 2,000 whatever the
// tickets, as a country's codes do.
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "reports/statistics/SPrintChiffreAffairePostal.h"

namespace {

namespace P = dict::Piece;
constexpr int kCodes = 2000;

const char kModel[] = R"(<model family="ImpressionStatsCP" name="Banc" margin="10">
  <section number="0" height="6">
    <text x="0" y="0" w="40" h="5">{ImpressionStatsCP.Libelle}</text>
    <text x="40" y="0" w="30" h="5">{ImpressionStatsCP.NbTickets}</text>
    <text x="70" y="0" w="30" h="5">{ImpressionStatsCP.Total}</text>
  </section>
  <section number="1" height="6"><text x="0" y="0" w="40" h="5">Fin</text></section>
</model>)";

// The tickets of 2024 over its days, with a postal code in `kCodes` (one in
// fifty without), two registers' prefixes, and an invoice every hundred
// tickets that the report leaves out.
bool Fill(int tickets) {
  EDataTable pieces(P::kTableId, nullptr);
  pieces.StartTransaction();
  for (int n = 0; n < tickets; ++n) {
    pieces.InitBuffer();
    auto* p = static_cast<uint8_t*>(pieces.GetBuffer());
    p[P::TypePiece.offset] = n % 100 == 99 ? TypePiece::kFacture : TypePiece::kTicketCaisse;
    std::strcpy(reinterpret_cast<char*>(p + P::PrefixePiece.offset), n % 2 ? "C1" : "C2");
    RecordPut<int32_t>(p, P::NumeroPiece.offset, n + 1);
    RecordPut<EDate>(p, P::DatePiece.offset, EDate(2024, 1, 1) + (n % 366));
    if (n % 50)
      std::snprintf(reinterpret_cast<char*>(p + P::CP.offset), P::CP.width, "%05d", 1000 + (n * 7919) % kCodes);
    std::strcpy(reinterpret_cast<char*>(p + P::Ville.offset), "Ville");
    RecordPut<double>(p, P::TotalTTCBrut.offset, 10 + n % 90);
    if (pieces.Insert() < 0) return false;
  }
  return pieces.CloseTransaction();
}

// The stored form of key 1 (type, date): the year a signed 16-bit integer
// with its sign bit flipped, most significant byte first, then the month
// and the day.
std::string CleTypeDate(uint8_t type, const EDate& d) {
  std::string k(1, static_cast<char>(type));
  k += static_cast<char>((d.GetYear() >> 8) ^ 0x80);
  k += static_cast<char>(d.GetYear() & 0xFF);
  k += static_cast<char>(d.GetMonth());
  k += static_cast<char>(d.GetDay());
  return k;
}

// The plain side: the same rows read on the same key and grouped.
class PlainGrouping {
 public:
  explicit PlainGrouping(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    m_tickets = PlainPrepare(m_db, "SELECT pos, rec FROM Piece WHERE k1 >= ?1 AND k1 <= ?2 ORDER BY k1, pos");
  }
  ~PlainGrouping() {
    sqlite3_finalize(m_tickets);
    sqlite3_close(m_db);
  }
  bool IsReady() const { return m_tickets != nullptr; }
  // Groups made.
  long Run(const EDate& debut, const EDate& fin) {
    const std::string bas = CleTypeDate(TypePiece::kTicketCaisse, debut), haut = CleTypeDate(TypePiece::kTicketCaisse, fin);
    sqlite3_bind_blob(m_tickets, 1, bas.data(), static_cast<int>(bas.size()), SQLITE_STATIC);
    sqlite3_bind_blob(m_tickets, 2, haut.data(), static_cast<int>(haut.size()), SQLITE_STATIC);
    std::map<std::string, std::pair<int, double>> groups;
    while (sqlite3_step(m_tickets) == SQLITE_ROW) {
      const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(m_tickets, 1));
      const char* cp = reinterpret_cast<const char*>(r + P::CP.offset);
      auto& g = groups[std::string(cp, strnlen(cp, P::CP.width))];
      ++g.first;
      g.second += RecordGet<double>(r, P::TotalTTCBrut.offset);
    }
    sqlite3_reset(m_tickets);
    g_plainPosition = static_cast<int64_t>(groups.size());
    return static_cast<long>(groups.size());
  }

 private:
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_tickets = nullptr;
};

bool Measure(int tickets, int rounds) {
  bench::CompanyDossier dossier("/tmp/bench-stats-cp-XXXXXX");
  if (!Fill(tickets)) return false;
  QDir dir(QString::fromStdString(dossier.folder));
  const QString model = dir.filePath(QStringLiteral("cp.xml"));
  {
    QFile file(model);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(kModel);
  }
  const QString trace = dir.filePath(QStringLiteral("trace.txt"));
  const EDate debut(2024, 1, 1), fin(2024, 12, 31);
  auto report = [&] {
    auto* provider = new SPrintChiffreAffairePostal;
    provider->m_debut = debut;
    provider->m_fin = fin;
    provider->SetModelPath(FromQString(model));
    provider->SetTraceOutput(FromQString(trace));
    provider->SetOutputKind(SPrintBase::kOutputExport);
    provider->SetPrefOutputPathName(FromQString(dir.filePath(QStringLiteral("cp.csv"))));
    provider->m_outputCommand = ID_REPORT_EXPORT;
    provider->RunReport(nullptr, &SPrintChiffreAffairePostal::Callback, kTitreStatsCP);
  };
  PlainGrouping plain(dossier.folder + "/" + ESchema::kDatabaseFile);
  if (!plain.IsReady()) {
    std::fprintf(stderr, "the plain statement does not prepare\n");
    return false;
  }
  long groups = 0;
  const Alternated a = Alternate(rounds, 1, report, [&] { groups = plain.Run(debut, fin); });
  QFile file(trace);
  long lines = 0;
  if (file.open(QIODevice::ReadOnly))
    while (!file.atEnd()) lines += file.readLine().startsWith("0\t") ? 1 : 0;
  std::printf("%d documents: %ld postal-code sections traced, plain groups %ld\n", tickets, lines, groups);
  std::printf("turnover by postal code %7.3f s | plain SQLite grouping %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n",
              a.framework, a.plain, a.ratio, a.low, a.high, rounds);
  std::fflush(stdout);
  return lines > 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {50000, 100000};
  for (int size : sizes)
    if (!Measure(size, rounds)) return 1;
  return 0;
}
