// The customer payment schedule of 200,000 due dates (20,000 customers with
// 10 each, every one still to pay) grouped by party, on the due dates' key
// of party kind and party code, through the report engine into its trace
// output (a line per due date, a subtotal per customer, the total), beside
// plain SQLite reading the same rows from the dossier's own database in the
// same order: the customer-side due dates by key 1 and each due date's
// customer by its code, the remaining amounts added up by customer.
// Alternated blocks; prints each side's time and the ratio with its
// spread, for 100,000 then 200,000 due dates. Arguments: the rounds (3),
// then "read" for a model of no section the schedule plays and no trace
// (the reads and the callback alone).
#include <sqlite3.h>
#include <stdlib.h>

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
#include "bench/BenchDueDates.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CHistDev.h"
#include "dict/Client.h"
#include "dict/GEcheance.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "framework/yelbrin/EIxIndex.h"
#include "reports/payments/PrintEcheancier.h"

namespace {

namespace C = dict::Client;
namespace E = dict::GEcheance;
constexpr int kDueDates = 10;  // per customer
const EDate kToday(2024, 6, 30);

const char kModel[] = R"(<model family="Echéancier" name="Banc" margin="10">
  <section number="0" height="5">
    <text x="0" y="0" w="20" h="5">{GEcheance.CodeTiers}</text>
    <text x="20" y="0" w="20" h="5">{GEcheance.NumeroPiece}</text>
    <text x="40" y="0" w="30" h="5">{GEcheance.Reste}</text>
  </section>
  <section number="1" height="5"><text x="0" y="0" w="30" h="5">{GEcheance.Reste}</text></section>
  <section number="2" height="5"><text x="0" y="0" w="30" h="5">{GEcheance.Reste}</text></section>
</model>)";
const char kModelReadOnly[] = R"(<model family="Echéancier" name="Banc" margin="10">
  <section number="99" height="5"><text x="0" y="0" w="20" h="5">-</text></section>
</model>)";

bool Fill(int customers) {
  return bench::FillDueDates(customers, kDueDates, [](uint8_t* e, int, int d) {
    RecordPut<EDate>(e, E::DatePiece.offset, kToday - 30);
    RecordPut<EDate>(e, E::DateEcheance.offset, kToday + d * 3);
  });
}

// The plain side: the same rows read from the dossier's database.
class PlainSchedule {
 public:
  explicit PlainSchedule(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    m_dues = PlainPrepare(m_db, "SELECT pos, rec FROM GEcheance WHERE k1 >= ?1 AND k1 < ?2 ORDER BY k1, pos");
    m_client = PlainPrepare(m_db, "SELECT pos, rec FROM Client WHERE k0 = ?1");
  }
  ~PlainSchedule() {
    sqlite3_finalize(m_dues);
    sqlite3_finalize(m_client);
    sqlite3_close(m_db);
  }
  bool IsReady() const { return m_dues && m_client; }
  // Rows read.
  long Run() {
    long rows = 0;
    std::vector<uint8_t> client(C::kSize), due(E::kSize);
    const uint8_t low[1] = {0}, high[1] = {1};
    sqlite3_bind_blob(m_dues, 1, low, sizeof low, SQLITE_STATIC);
    sqlite3_bind_blob(m_dues, 2, high, sizeof high, SQLITE_STATIC);
    std::string current;
    double group = 0, total = 0;
    while (sqlite3_step(m_dues) == SQLITE_ROW) {
      ++rows;
      std::memcpy(due.data(), sqlite3_column_blob(m_dues, 1), std::min<int>(due.size(), sqlite3_column_bytes(m_dues, 1)));
      const EDate date = RecordGet<EDate>(due.data(), E::DateEcheance.offset);
      if (date < kToday || date > kToday + 40) continue;
      const std::string code(reinterpret_cast<const char*>(due.data() + E::CodeTiers.offset));
      if (code != current) {
        uint8_t key[C::Code.width] = {};
        std::memcpy(key, code.data(), std::min<size_t>(code.size(), sizeof key - 1));
        sqlite3_bind_blob(m_client, 1, key, sizeof key, SQLITE_STATIC);
        if (sqlite3_step(m_client) == SQLITE_ROW) {
          ++rows;
          std::memcpy(client.data(), sqlite3_column_blob(m_client, 1),
                      std::min<int>(client.size(), sqlite3_column_bytes(m_client, 1)));
        }
        sqlite3_reset(m_client);
        total += group;
        group = 0;
        current = code;
      }
      group += RecordGet<double>(due.data(), E::Montant.offset) - RecordGet<double>(due.data(), E::MontantRegle.offset);
    }
    sqlite3_reset(m_dues);
    g_plainPosition = static_cast<int64_t>(total + group);
    return rows;
  }

 private:
  sqlite3* m_db = nullptr;
  sqlite3_stmt *m_dues = nullptr, *m_client = nullptr;
};

bool Measure(int customers, int rounds, bool readOnly) {
  bench::CompanyDossier dossier("/tmp/bench-echeancier-XXXXXX");
  if (!Fill(customers)) return false;
  QDir dir(QString::fromStdString(dossier.folder));
  const QString model = dir.filePath(QStringLiteral("echeancier.xml"));
  {
    QFile file(model);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(readOnly ? kModelReadOnly : kModel);
  }
  const QString trace = dir.filePath(QStringLiteral("trace.txt"));
  const EIxIndex byParty(0, {E::Origine.id, E::CodeTiers.id});
  auto schedule = [&] {
    auto* provider = new SPrintEcheancier(SPrintEcheancier::kClients);
    provider->Criteres().debut = kToday;
    provider->Criteres().fin = kToday + 40;
    provider->m_groupe = SPrintEcheancier::kGroupeTiers;
    provider->m_printEuro = 0;
    provider->SetModelName("Banc");
    provider->SetModelPath(FromQString(model));
    if (!readOnly) provider->SetTraceOutput(FromQString(trace));
    provider->SetOutputKind(SPrintBase::kOutputExport);
    provider->SetPrefOutputPathName(FromQString(dir.filePath(QStringLiteral("echeancier.csv"))));
    provider->m_outputCommand = ID_REPORT_EXPORT;
    provider->RunReport(&byParty, &PrintEcheancierClients, "Echéancier");
  };
  PlainSchedule plain(dossier.folder + "/" + ESchema::kDatabaseFile);
  if (!plain.IsReady()) {
    std::fprintf(stderr, "the plain statements do not prepare\n");
    return false;
  }
  long rows = 0;
  const Alternated a = Alternate(rounds, 1, schedule, [&] { rows = plain.Run(); });
  QFile file(trace);
  long lines = 0, groups = 0;
  if (file.open(QIODevice::ReadOnly))
    while (!file.atEnd()) {
      const QByteArray line = file.readLine();
      lines += line.startsWith("0\t") ? 1 : 0;
      groups += line.startsWith("1\t") ? 1 : 0;
    }
  std::printf("%d due dates: %ld lines and %ld subtotals traced, plain rows %ld\n", customers * kDueDates, lines, groups,
              rows);
  std::printf("payment schedule %7.3f s | plain SQLite read %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n", a.framework,
              a.plain, a.ratio, a.low, a.high, rounds);
  return rows == static_cast<long>(customers) * (kDueDates + 1) && (readOnly || lines == customers * kDueDates);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const bool readOnly = argc > 2 && std::strcmp(argv[2], "read") == 0;
  if (!Measure(10000, rounds, readOnly)) return 1;
  return Measure(20000, rounds, readOnly) ? 0 : 1;
}
