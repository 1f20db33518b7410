// The import of a CSV file of contacts through the import engine (the
// reader, the conversion of each cell by its field, the look-up of the
// existing record by its key and the insert, in one transaction) beside the
// plainest equivalent: the file's lines split at ';' and upserted by plain
// SQLite in one transaction into a table of the same columns and unique
// key. Both read the same file from the disk; both databases are in WAL
// mode with synchronous=FULL. Rows: 50,000 and 100,000 (BENCH_ROWS sets the
// larger), each size alternated in one process. Prints both times per row,
// the ratio with its spread, and how the ratio grows with the rows.
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/PlainSqlite.h"
#include "data/EAuxImport.h"
#include "data/GDataTable.h"
#include "data/ImportDestinationTable.h"
#include "data/ImportEngine.h"
#include "tests/data/RecordDossier.h"

namespace {

int CsvBenchSetting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

std::string CsvBenchFile(const std::string& folder, int rows) {
  const std::string path = folder + "/contacts-" + std::to_string(rows) + ".csv";
  std::ofstream out(path, std::ios::binary);
  out << "Code;Nom;Naissance;Montant\r\n";
  char line[128];
  for (int n = 0; n < rows; ++n) {
    std::snprintf(line, sizeof line, "C%08d;Contact import\xE9 %d;%02d/%02d/%04d;%d,%02d\r\n", n, n, 1 + n % 28,
                  1 + n % 12, 1950 + n % 60, n % 5000, n % 100);
    out << line;
  }
  return path;
}

double CsvBenchSeconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One import of the file into a new dossier; the seconds of the import.
double CsvBenchEngine(const std::string& path, int rows) {
  RecordDossier dossier(IMPORT_DICTIONARY);
  if (!dossier.IsOpen()) std::abort();
  GDataTable table(900);
  ImportEData destination(&table);
  EAuxImport aux;
  CsvFormat format;
  format.name = "Contacts";
  format.columns = {{0, "Code"}, {1, "Nom"}, {2, "Naissance"}, {3, "Montant"}};
  const auto start = std::chrono::steady_clock::now();
  ImportEngine engine;
  engine.SetDestination(&destination);
  engine.SetInfos(&aux);
  engine.SetFormat(format);
  engine.SetSource(Chaine("File#") + path.c_str());
  if (!engine.InitImport()) std::abort();
  while (!engine.IsFinished())
    if (!engine.DoImport(0, 500)) std::abort();
  if (!engine.EndImport()) std::abort();
  const double seconds = CsvBenchSeconds(start);
  if (aux.m_nCounters[0] != rows) std::abort();
  return seconds;
}

// The same file split at ';' and upserted by plain SQLite.
double CsvBenchPlain(const std::string& path, const std::string& folder, int rows) {
  const std::string db = folder + "/plain.db";
  std::filesystem::remove(db);
  std::filesystem::remove(db + "-wal");
  std::filesystem::remove(db + "-shm");
  sqlite3* sql = nullptr;
  sqlite3_open(db.c_str(), &sql);
  PlainExec(sql, "PRAGMA journal_mode=WAL");
  PlainExec(sql, "PRAGMA synchronous=FULL");
  PlainExec(sql, "CREATE TABLE contact(code TEXT PRIMARY KEY, nom TEXT, naissance TEXT, montant TEXT)");
  const auto start = std::chrono::steady_clock::now();
  sqlite3_stmt* insert = PlainPrepare(sql,
                                      "INSERT INTO contact VALUES(?1, ?2, ?3, ?4) ON CONFLICT(code) DO UPDATE SET "
                                      "nom = excluded.nom, naissance = excluded.naissance, montant = excluded.montant");
  PlainExec(sql, "BEGIN");
  std::ifstream in(path, std::ios::binary);
  std::string line;
  std::getline(in, line);  // the header
  int count = 0;
  std::vector<std::string> cells;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    cells.clear();
    std::stringstream split(line);
    std::string cell;
    while (std::getline(split, cell, ';')) cells.push_back(cell);
    for (int i = 0; i < 4; ++i)
      sqlite3_bind_text(insert, i + 1, cells[i].data(), static_cast<int>(cells[i].size()), SQLITE_TRANSIENT);
    if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
    sqlite3_reset(insert);
    ++count;
  }
  PlainExec(sql, "COMMIT");
  sqlite3_finalize(insert);
  const double seconds = CsvBenchSeconds(start);
  sqlite3_close(sql);
  if (count != rows) std::abort();
  return seconds;
}

}  // namespace

int main() {
  const int larger = CsvBenchSetting("BENCH_ROWS", 100000);
  const int rounds = CsvBenchSetting("BENCH_ROUNDS", 5);
  char name[] = "/tmp/bench-csv-XXXXXX";
  const std::string folder = mkdtemp(name);
  double ratios[2] = {0, 0};
  const int sizes[2] = {larger / 2, larger};
  for (int s = 0; s < 2; ++s) {
    const int rows = sizes[s];
    const std::string path = CsvBenchFile(folder, rows);
    const Alternated result = AlternateTimed(
        rounds, rows, [&] { return CsvBenchEngine(path, rows); }, [&] { return CsvBenchPlain(path, folder, rows); });
    ratios[s] = result.ratio;
    std::printf("%d rows: engine %.2f us/row, plain %.2f us/row, ratio %.2f (%.2f to %.2f over %d rounds)\n", rows,
                result.framework * 1e6, result.plain * 1e6, result.ratio, result.low, result.high, rounds);
  }
  std::printf("ratio at %d rows over ratio at %d rows: %.2f\n", sizes[1], sizes[0], ratios[1] / ratios[0]);
  std::filesystem::remove_all(folder);
  return 0;
}
