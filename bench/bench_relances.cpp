// The dunning run's selection pass over 20,000 customers with 10 due dates
// each (200,000), every one of them read and weighed, none qualifying (the
// threshold above every total, so that no letter is started), beside plain
// SQLite reading the same rows from the dossier's own database: the
// customers in code order and, for each, its customer-side due dates by
// key 1, the overdue remaining amounts added up. Alternated blocks; prints
// each side's time and the ratio with its spread, for 20,000 customers
// and, with "scale", for a tenth of them first. The advanced reminders'
// selection (the window's and the batch listing's) is measured the same
// way beside the same plain read.
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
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
#include "business/parties/RelancesAvancees.h"
#include "reports/payments/PrintRelances.h"

namespace {

namespace C = dict::Client;
namespace E = dict::GEcheance;
constexpr int kDueDates = 10;  // per customer
const EDate kReference(2024, 6, 30);

bool Fill(int customers) {
  return bench::FillDueDates(customers, kDueDates, [](uint8_t* e, int, int d) {
    RecordPut<EDate>(e, E::DatePiece.offset, kReference - (90 + d));
    RecordPut<EDate>(e, E::DateEcheance.offset, kReference - (60 - d * 9));
  });
}

// The plain side: the same rows read from the dossier's database.
class PlainSelection {
 public:
  explicit PlainSelection(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    m_clients = PlainPrepare(m_db, "SELECT pos, rec FROM Client ORDER BY k0, pos");
    m_dues = PlainPrepare(m_db, "SELECT pos, rec FROM GEcheance WHERE k1 >= ?1 AND k1 < ?2 ORDER BY k1, pos");
  }
  ~PlainSelection() {
    sqlite3_finalize(m_clients);
    sqlite3_finalize(m_dues);
    sqlite3_close(m_db);
  }
  bool IsReady() const { return m_clients && m_dues; }
  // Rows read.
  long Run() {
    long rows = 0;
    std::vector<uint8_t> client(C::kSize), due(E::kSize);
    double total = 0;
    uint8_t low[1 + E::CodeTiers.width] = {}, high[1 + E::CodeTiers.width] = {};
    while (sqlite3_step(m_clients) == SQLITE_ROW) {
      ++rows;
      std::memcpy(client.data(), sqlite3_column_blob(m_clients, 1), std::min<int>(client.size(), sqlite3_column_bytes(m_clients, 1)));
      if (RecordGet<double>(client.data(), C::CAVentes.offset) - RecordGet<double>(client.data(), C::Solde.offset) == 0)
        continue;
      // Key 1: the party kind (0), then the 11 bytes of the code.
      std::memset(low, 0, sizeof low);
      std::memcpy(low + 1, client.data() + C::Code.offset, E::CodeTiers.width);
      std::memcpy(high, low, sizeof high);
      high[sizeof high - 1] = 1;
      sqlite3_bind_blob(m_dues, 1, low, sizeof low, SQLITE_STATIC);
      sqlite3_bind_blob(m_dues, 2, high, sizeof high, SQLITE_STATIC);
      double customer = 0;
      while (sqlite3_step(m_dues) == SQLITE_ROW) {
        ++rows;
        std::memcpy(due.data(), sqlite3_column_blob(m_dues, 1), std::min<int>(due.size(), sqlite3_column_bytes(m_dues, 1)));
        const double rest = RecordGet<double>(due.data(), E::Montant.offset) - RecordGet<double>(due.data(), E::MontantRegle.offset);
        if (rest == 0 || RecordGet<EDate>(due.data(), E::DateEcheance.offset) > kReference) continue;
        customer += rest;
      }
      sqlite3_reset(m_dues);
      total += customer;
    }
    sqlite3_reset(m_clients);
    g_plainPosition = static_cast<int64_t>(total);
    return rows;
  }

 private:
  sqlite3* m_db = nullptr;
  sqlite3_stmt *m_clients = nullptr, *m_dues = nullptr;
};

bool Measure(int customers, int rounds) {
  bench::CompanyDossier dossier("/tmp/bench-relances-XXXXXX");
  if (!Fill(customers)) return false;
  auto selection = [&] {
    SPreparePrintRelances provider;
    provider.m_options.dateReference = kReference;
    provider.m_options.seuilAuto = 0;
    provider.m_options.montantMini = 1e9;
    provider.m_outputCommand = ID_REPORT_PREVIEW;
    PrepareRelances(provider, nullptr);
  };
  // "selection" alone: the pass only, for a profiler.
  if (std::getenv("BENCH_SELECTION_ONLY")) {
    for (int i = 0; i < rounds; ++i) selection();
    return true;
  }
  PlainSelection plain(dossier.folder + "/" + ESchema::kDatabaseFile);
  if (!plain.IsReady()) {
    std::fprintf(stderr, "the plain statements do not prepare\n");
    return false;
  }
  long rows = 0;
  size_t retained = 1;
  auto advanced = [&] {
    CriteresRelance criteres;
    criteres.dateReference = kReference;
    criteres.seuilAuto = 0;
    criteres.seuilFixe = 1e9;
    std::memset(criteres.codeA, 0xFF, sizeof criteres.codeA - 1);
    std::memset(criteres.nomA, 0xFF, sizeof criteres.nomA - 1);
    std::memset(criteres.familleA, 0xFF, sizeof criteres.familleA - 1);
    std::memset(criteres.representantA, 0xFF, sizeof criteres.representantA - 1);
    retained = SelectionnerRelances(criteres).clients.size();
  };
  const Alternated b = Alternate(rounds, 1, advanced, [&] { rows = plain.Run(); });
  std::printf("advanced selection %7.3f s | plain SQLite read %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n", b.framework,
              b.plain, b.ratio, b.low, b.high, rounds);
  if (retained != 0) std::fprintf(stderr, "the advanced selection retained %zu customers\n", retained);
  const Alternated a = Alternate(rounds, 1, selection, [&] { rows = plain.Run(); });
  std::printf("%d customers, %d due dates: plain rows %ld\n", customers, customers * kDueDates, rows);
  std::printf("dunning selection %7.3f s | plain SQLite read %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n", a.framework,
              a.plain, a.ratio, a.low, a.high, rounds);
  return rows >= static_cast<long>(customers) * (kDueDates + 1);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  const bool scale = argc > 2 && std::strcmp(argv[2], "scale") == 0;
  if (scale && !Measure(2000, rounds)) return 1;
  return Measure(20000, rounds) ? 0 : 1;
}
