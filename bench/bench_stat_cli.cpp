// The customer statistics of a 24-month period with their twelve-month
// series (CStatCli::CalcStats) for each of 50,000 customers of 3 years of
// records, beside plain SQLite reading the same records of the same table
// and summing the same month columns (before the period, in it, and the
// twelve months of the series) in the same process. Alternated blocks over
// 25,000 and 50,000 customers; prints both sides' time per customer, the
// ratio with its spread and how each grows. Fails when the framework is
// more than 3 times slower. Arguments: the rounds (3), the customers
// (50,000).
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "business/parties/CStatCli.h"
#include "dict/Client.h"
#include "dict/StatCli.h"

namespace {

namespace S = dict::StatCli;

void Code(uint8_t* r, int n) { std::snprintf(reinterpret_cast<char*>(r), S::CodeClient.width, "C%08d", n); }

struct Plain {
  sqlite3* db = nullptr;
  sqlite3_stmt* range = nullptr;
  double total = 0;
  void Ouvrir(const std::string& folder) {
    sqlite3_open_v2((folder + "/tralon.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    range = PlainPrepare(db, "SELECT rec FROM StatCli WHERE k0 >= ?1 AND k0 < ?2 ORDER BY k0");
  }
  // The same sums: before the period (January 2024), in it (to December
  // 2025), and the twelve months of 2025.
  void Client(int n) {
    uint8_t bas[S::CodeClient.width] = {}, haut[S::CodeClient.width] = {};
    Code(bas, n);
    std::memcpy(haut, bas, sizeof bas);
    ++haut[sizeof haut - 1];
    sqlite3_bind_blob(range, 1, bas, sizeof bas, SQLITE_STATIC);
    sqlite3_bind_blob(range, 2, haut, sizeof haut, SQLITE_STATIC);
    double avant = 0, periode = 0, serie[12] = {};
    while (sqlite3_step(range) == SQLITE_ROW) {
      const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(range, 0));
      const int annee = RecordGet<int16_t>(r, S::Annee.offset);
      if (annee > 2025) continue;
      for (int m = 0; m < 12; ++m) {
        const double ca = RecordGet<double>(r, S::TaxeHTCAMois.At(m)), marge = RecordGet<double>(r, S::MargeMois.At(m));
        const int32_t nb = RecordGet<int32_t>(r, S::NumeroPiecesMois.At(m));
        (annee < 2024 ? avant : periode) += ca + marge + nb;
        if (annee == 2025) serie[m] = ca + marge + nb;
      }
    }
    sqlite3_reset(range);
    total += avant + periode + serie[11];
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const int kClients = argc > 2 ? std::atoi(argv[2]) : 50000;
  bench::CompanyDossier dossier("/tmp/bench-stat-cli-XXXXXX");
  std::vector<std::vector<uint8_t>> clients;
  {
    GDataTable stats(S::kTableId);
    auto* r = static_cast<uint8_t*>(stats.GetBuffer());
    if (!stats.StartTransaction()) return 1;
    for (int n = 0; n < kClients; ++n) {
      for (int annee = 2023; annee <= 2025; ++annee) {
        stats.InitBuffer();
        Code(r, n);
        RecordPut<int16_t>(r, S::Annee.offset, static_cast<int16_t>(annee));
        for (int m = 0; m < 12; ++m) {
          RecordPut<double>(r, S::TaxeHTCAMois.At(m), 10.0 * (m + 1));
          RecordPut<double>(r, S::MargeMois.At(m), 2.0);
          RecordPut<int32_t>(r, S::NumeroPiecesMois.At(m), 1);
        }
        if (stats.Insert() < 0) return 1;
      }
      std::vector<uint8_t> client(static_cast<size_t>(dict::Client::kSize), 0);
      Code(client.data(), n);
      clients.push_back(std::move(client));
    }
    if (!stats.CloseTransaction()) return 1;
  }
  Plain plain;
  plain.Ouvrir(dossier.folder);
  CStatCli stats;
  const EDate debut(2024, 1, 1), fin(2025, 12, 31);
  double total = 0;
  int sansFigures = 0;
  Alternated mesures[2];
  const int nombres[2] = {kClients / 2, kClients};
  for (int i = 0; i < 2; ++i) {
    const int n = nombres[i];
    mesures[i] = Alternate(
        rounds, n,
        [&] {
          for (int c = 0; c < n; ++c) {
            if (!stats.CalcStats(clients[static_cast<size_t>(c)].data(), debut, fin)) ++sansFigures;
            const auto* r = static_cast<const uint8_t*>(stats.GetBuffer());
            total += RecordGet<double>(r, CStatCli::kPeriodeCA) + RecordGet<double>(r, CStatCli::kSerieCA + 8 * 11);
          }
        },
        [&] {
          for (int c = 0; c < n; ++c) plain.Client(c);
        });
    std::printf("%6d customers x 3 years, 24 months and the series: CStatCli::CalcStats %6.1f us | plain SQLite %6.1f us "
                "| ratio %.2f (%.2f-%.2f, %d rounds)\n",
                n, 1e6 * mesures[i].framework, 1e6 * mesures[i].plain, mesures[i].ratio, mesures[i].low,
                mesures[i].high, rounds);
  }
  std::printf("growth from %d to %d customers: framework x%.2f, plain x%.2f (2.00: linear)\n", nombres[0], nombres[1],
              2 * mesures[1].framework / mesures[0].framework, 2 * mesures[1].plain / mesures[0].plain);
  sqlite3_finalize(plain.range);
  sqlite3_close(plain.db);
  if (sansFigures > 0 || total <= 0 || plain.total <= 0) {
    std::printf("figures missing: %d customers\n", sansFigures);
    return 1;
  }
  return mesures[1].ratio <= 3 && mesures[0].ratio <= 3 ? 0 : 1;
}
