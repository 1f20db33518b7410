// Workstations saving invoices at once on one dossier on PostgreSQL: 1, 2, 4
// and 8 processes, each with a data folder of its own, each saving 200
// invoices of 20 lines (and two payments) through the working copy's save.
// Prints the throughput and its ratio to one process (median of the rounds,
// with the spread of the ratio), after checking every round's dossier:
// every invoice whole, numbers distinct and without a gap, the stock moved by
// exactly the lines saved. The server is the one libpq's environment names:
// tools/bench-pg.sh starts a throw-away one.
//
//   bench_stations_pg [ROUNDS]   (3 by default)
#include <libpq-fe.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/fixtures/StationSaves.h"

namespace {

constexpr int kStations[] = {1, 2, 4, 8};

// A new dossier on the server with the customer and articles; its folder.
std::string MakeDossier(const essai::StationSaves& s, std::string& schemaName) {
  char name[] = "/tmp/bench-stations-pg-XXXXXX";
  const std::string folder = mkdtemp(name);
  schemaName = "stations" + std::to_string(std::random_device()());
  std::ofstream(folder + "/" + ESchema::kConnectionFile) << "schema = " << schemaName << "\n";
  DDicoHandler dico;
  ESchema schema;
  TestAppServices app;
  if (!dico.Load(s.dictionary) || !schema.Open(&dico, folder.c_str(), true)) {
    std::fprintf(stderr, "dossier: %s\n", schema.GetError().GetString());
    std::exit(1);
  }
  ESchema::SetCurrent(&schema);
  app.SetDossierOpen(true);
  EAppServices::Register(&app);
  const bool ok = essai::PrepareStationDossier(s);
  EAppServices::Register(nullptr);
  ESchema::SetCurrent(nullptr);
  schema.Close();
  if (!ok) {
    std::fprintf(stderr, "dossier not prepared\n");
    std::exit(1);
  }
  return folder;
}

void DropSchema(const std::string& schemaName) {
  PGconn* conn = PQconnectdb("");
  PQclear(PQexec(conn, "SET client_min_messages = warning"));
  PQclear(PQexec(conn, ("DROP SCHEMA \"" + schemaName + "\" CASCADE").c_str()));
  PQfinish(conn);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  essai::StationSaves s;
  s.invoices = 200;
  s.lines = 20;
  s.articles = 10;
  s.dictionary = TRALON_DIC;
  std::map<int, std::vector<double>> throughput;  // invoices per second, by station count, by round
  for (int round = 0; round < rounds; ++round) {
    for (const int stations : kStations) {
      s.stations = stations;
      std::string schemaName;
      const std::string folder = MakeDossier(s, schemaName);
      const double seconds = essai::SaveAtOnce(folder, s);
      std::string wrong = seconds < 0 ? "a station failed; " : "";
      {
        essai::StationApp check(folder, s.dictionary);
        wrong += check.IsOpen() ? essai::CheckStationSaves(s, stations * s.invoices) : "dossier unreadable; ";
      }
      DropSchema(schemaName);
      std::filesystem::remove_all(folder);
      if (!wrong.empty()) {
        std::fprintf(stderr, "round %d, %d stations: %s\n", round + 1, stations, wrong.c_str());
        return 1;
      }
      throughput[stations].push_back(stations * s.invoices / seconds);
      std::printf("round %d: %d station(s), %d invoices in %.2f s, %.1f invoices/s, checked\n", round + 1, stations,
                  stations * s.invoices, seconds, throughput[stations].back());
      std::fflush(stdout);
    }
  }
  std::printf("\n%d invoices of %d lines by each station, %d round(s); median, ratio to one station (spread over "
              "the rounds)\n",
              s.invoices, s.lines, rounds);
  for (const int stations : kStations) {
    std::vector<double> ratios;
    for (int r = 0; r < rounds; ++r) ratios.push_back(throughput[stations][r] / throughput[1][r]);
    std::printf("%d station(s): %7.1f invoices/s  ratio %.2f (%.2f-%.2f)\n", stations, Median(throughput[stations]),
                Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
  }
  return 0;
}
