// Workstations saving invoices at once on one dossier on PostgreSQL: 1, 2, 4
// and 8 processes, each with a data folder of its own, each saving invoices
// of 50 lines (BENCH_LINES) and two payments through the working copy's
// save for a fixed time (BENCH_SECONDS, 10 by default), each line's article
// (drawn among 2,000, BENCH_ARTICLES) read first as the document window
// reads it.
// Prints the throughput, the time of one invoice, the part of it spent in
// the save, and the ratio of the throughput to one process's (median of
// the rounds, with the spread of the ratio), after checking every round's dossier: every invoice whole,
// numbers distinct and without a gap, each article's stock moved by exactly
// its lines saved. The server is the one libpq's environment names:
// tools/bench-pg.sh starts a throw-away one; whether it syncs its commits
// (fsync, synchronous_commit) is printed. A save takes its number first
// and holds the counter to its commit, so that no number is lost: two
// saves never overlap, and the ratio stays within one station's time per
// invoice over its time in the save, printed as the bound of the ratio
// (passed only by the part of the save before the dossier's lock is
// granted, which overlaps another's: its round trip, well under a
// millisecond).
//
// With BENCH_STEPS=1, the time of each step of a save is printed too, by
// station count (the sum over the rounds, per invoice).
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

// The server's setting `name`.
std::string Setting(const char* name) {
  PGconn* conn = PQconnectdb("");
  PGresult* result = PQexec(conn, (std::string("SHOW ") + name).c_str());
  std::string value = PQresultStatus(result) == PGRES_TUPLES_OK ? PQgetvalue(result, 0, 0) : "?";
  PQclear(result);
  PQfinish(conn);
  return value;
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
  const char* seconds = std::getenv("BENCH_SECONDS");
  const char* articles = std::getenv("BENCH_ARTICLES");
  const char* lines = std::getenv("BENCH_LINES");
  s.seconds = seconds ? std::max(1.0, std::atof(seconds)) : 10;
  s.lines = lines ? std::max(1, std::atoi(lines)) : 50;
  s.articles = articles ? std::max(1, std::atoi(articles)) : 2000;
  s.spread = true;
  s.readArticles = true;
  s.dictionary = TRALON_DIC;
  const char* steps = std::getenv("BENCH_STEPS");
  s.steps = steps && std::atoi(steps) != 0;
  std::map<int, etapes_enregistrement::Releve> stepsByCount;
  std::printf("server: fsync %s, synchronous_commit %s\n", Setting("fsync").c_str(),
              Setting("synchronous_commit").c_str());
  std::map<int, std::vector<double>> throughput;  // invoices per second, by station count, by round
  std::map<int, std::vector<double>> latency;     // ms per invoice at each station
  std::map<int, std::vector<double>> inSave;      // ... of which in the save
  for (int round = 0; round < rounds; ++round) {
    for (const int stations : kStations) {
      s.stations = stations;
      std::string schemaName;
      const std::string folder = MakeDossier(s, schemaName);
      int saved = 0;
      double saveSeconds = 0;
      etapes_enregistrement::Releve roundSteps;
      const double seconds = essai::SaveAtOnce(folder, s, &saved, &saveSeconds, &roundSteps);
      for (int e = 0; e < etapes_enregistrement::kNbEtapes; ++e) {
        stepsByCount[stations].secondes[e] += roundSteps.secondes[e];
        stepsByCount[stations].processeur[e] += roundSteps.processeur[e];
      }
      stepsByCount[stations].enregistrements += roundSteps.enregistrements;
      std::string wrong = seconds < 0 ? "a station failed; " : "";
      {
        essai::StationApp check(folder, s.dictionary);
        wrong += check.IsOpen() ? essai::CheckStationSaves(s, saved) : "dossier unreadable; ";
      }
      DropSchema(schemaName);
      std::filesystem::remove_all(folder);
      if (!wrong.empty()) {
        std::fprintf(stderr, "round %d, %d stations: %s\n", round + 1, stations, wrong.c_str());
        return 1;
      }
      throughput[stations].push_back(saved / seconds);
      latency[stations].push_back(1000.0 * seconds * stations / saved);
      inSave[stations].push_back(1000.0 * saveSeconds / saved);
      std::printf("round %d: %d station(s), %d invoices in %.2f s, %.1f invoices/s, %.1f ms each (%.1f in the save), "
                  "checked\n",
                  round + 1, stations, saved, seconds, throughput[stations].back(), latency[stations].back(),
                  inSave[stations].back());
      std::fflush(stdout);
    }
  }
  std::printf("\ninvoices of %d lines over %d articles for %.0f s by each station, %d round(s); median, ratio to one "
              "station (spread over the rounds)\n",
              s.lines, s.articles, s.seconds, rounds);
  for (const int stations : kStations) {
    std::vector<double> ratios;
    for (int r = 0; r < rounds; ++r) ratios.push_back(throughput[stations][r] / throughput[1][r]);
    std::printf("%d station(s): %7.1f invoices/s  %6.1f ms each (%6.1f in the save)  ratio %.2f (%.2f-%.2f)\n",
                stations, Median(throughput[stations]), Median(latency[stations]), Median(inSave[stations]),
                Median(ratios),
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
  }
  if (s.steps) {
    std::printf("\nms per invoice in each step of the save (wall / the station's processor), by station count:\n%-24s",
                "");
    for (const int stations : kStations) std::printf(" %15d", stations);
    std::printf("\n");
    for (int e = 0; e < etapes_enregistrement::kNbEtapes; ++e) {
      std::printf("%-24s", etapes_enregistrement::kNoms[e]);
      for (const int stations : kStations) {
        const auto& r = stepsByCount[stations];
        const double n = r.enregistrements ? 1000.0 / r.enregistrements : 0.0;
        std::printf(" %7.3f/%7.3f", n * r.secondes[e], n * r.processeur[e]);
      }
      std::printf("\n");
    }
  }
  std::vector<double> bounds;
  for (int r = 0; r < rounds; ++r) bounds.push_back(latency[1][r] / inSave[1][r]);
  std::printf("bound of the ratio while each save holds its counter to its commit: %.2f (%.2f-%.2f)\n",
              Median(bounds), *std::min_element(bounds.begin(), bounds.end()),
              *std::max_element(bounds.begin(), bounds.end()));
  return 0;
}
