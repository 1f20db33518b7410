// The register import of the head office's data into an empty dossier: the
// archive of the register export of N customers, each with its main
// invoicing contact, and N articles, one in four made of two others
// (CSynchroCaisse::ImportHeadOfficeData: the archive unpacked and checked,
// the Base64 decoded, the document read, every record written through the
// tables in one transaction, the decimals saved), beside the same records
// inserted with prepared statements directly on SQLite in one transaction.
// Both sides alternate in one process (BENCH_ROUNDS rounds, 3 unless told),
// the tables emptied, untimed, after each block, for N = 5,000 and 20,000
// (or "--n N"): the ratio must stay under 3.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "bench/RegisterDossier.h"
#include "data/GDataTable.h"
#include "exchange/bo2fo/CSynchroCaisse.h"
#include "framework/orvasse/ESchema.h"

namespace {

using namespace bench;

const char* const kTables[] = {"Client", "Contacts", "Article", "Composant"};

// One row of a table as SQLite holds it.
struct Row {
  std::vector<int> types;
  std::vector<std::string> bytes;
  std::vector<sqlite3_int64> numbers;
};

// The plain side's database: the same tables, their rows read from the
// dossier, and one insert statement per table.
struct Plain {
  sqlite3* db = nullptr;
  std::vector<std::vector<Row>> rows;
  std::vector<sqlite3_stmt*> inserts;

  Plain(const std::string& dossier, const std::string& path) {
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
    PlainExec(db, "PRAGMA journal_mode=WAL");
    PlainExec(db, ("ATTACH '" + dossier + "' AS src").c_str());
    for (const char* table : kTables) {
      PlainExec(db, (std::string("CREATE TABLE main.") + table + " AS SELECT * FROM src." + table + " WHERE 0").c_str());
      sqlite3_stmt* read = PlainPrepare(db, (std::string("SELECT * FROM src.") + table).c_str());
      const int columns = sqlite3_column_count(read);
      std::string values;
      for (int c = 0; c < columns; ++c) {
        const std::string name = sqlite3_column_name(read, c);
        values += c ? ",?" : "?";
        if (name.size() > 1 && name[0] == 'k')
          PlainExec(db, ("CREATE INDEX main." + std::string(table) + "_" + name + " ON " + table + "(" + name + ", pos)")
                            .c_str());
      }
      std::vector<Row> read_rows;
      while (sqlite3_step(read) == SQLITE_ROW) {
        Row row;
        for (int c = 0; c < columns; ++c) {
          const int type = sqlite3_column_type(read, c);
          row.types.push_back(type);
          row.numbers.push_back(type == SQLITE_INTEGER ? sqlite3_column_int64(read, c) : 0);
          const void* blob = type == SQLITE_BLOB || type == SQLITE_TEXT ? sqlite3_column_blob(read, c) : nullptr;
          row.bytes.emplace_back(blob ? static_cast<const char*>(blob) : "",
                                 blob ? static_cast<size_t>(sqlite3_column_bytes(read, c)) : 0);
        }
        read_rows.push_back(std::move(row));
      }
      sqlite3_finalize(read);
      rows.push_back(std::move(read_rows));
      inserts.push_back(PlainPrepare(db, (std::string("INSERT INTO main.") + table + " VALUES(" + values + ")").c_str()));
    }
    PlainExec(db, "DETACH src");
  }
  ~Plain() {
    for (sqlite3_stmt* s : inserts) sqlite3_finalize(s);
    sqlite3_close(db);
  }
  void Run() {
    PlainExec(db, "BEGIN");
    for (size_t t = 0; t < inserts.size(); ++t)
      for (const Row& row : rows[t]) {
        sqlite3_stmt* insert = inserts[t];
        for (size_t c = 0; c < row.types.size(); ++c) {
          const int at = static_cast<int>(c) + 1;
          if (row.types[c] == SQLITE_INTEGER)
            sqlite3_bind_int64(insert, at, row.numbers[c]);
          else if (row.types[c] == SQLITE_BLOB)
            sqlite3_bind_blob(insert, at, row.bytes[c].data(), static_cast<int>(row.bytes[c].size()), SQLITE_STATIC);
          else if (row.types[c] == SQLITE_TEXT)
            sqlite3_bind_text(insert, at, row.bytes[c].data(), static_cast<int>(row.bytes[c].size()), SQLITE_STATIC);
          else
            sqlite3_bind_null(insert, at);
        }
        if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
        sqlite3_reset(insert);
      }
    PlainExec(db, "COMMIT");
  }
  void Empty() {
    for (const char* table : kTables) PlainExec(db, (std::string("DELETE FROM main.") + table).c_str());
  }
};

// Every record of the four tables deleted from the dossier.
void EmptyDossier() {
  GDataTable transaction(dict::Client::kTableId);
  if (!transaction.StartTransaction()) std::abort();
  for (uint32_t id : {dict::Client::kTableId, dict::Contacts::kTableId, dict::Article::kTableId, dict::Composant::kTableId}) {
    GDataTable table(static_cast<int>(id));
    for (long pos = table.GetFirst(0); pos >= 0; pos = table.GetFirst(0))
      if (!table.DeleteOne(pos)) std::abort();
  }
  if (!transaction.CloseTransaction()) std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes{5000, 20000};
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--n") sizes = {std::atoi(argv[i + 1])};
  int status = 0;
  for (int n : sizes) {
    // The import saves the dictionary's decimals: the dossier's own copy.
    bench::CompanyDossier dossier("/tmp/bench-register-import-XXXXXX", {}, true);
    Fill(n);
    SExportBO2FOChoix choix;
    choix.caisse = "001";
    choix.clients = choix.articles = choix.forcer = true;
    const std::string archive = dossier.folder + "/caisse.b2f";
    choix.fichier = archive.c_str();
    if (CSynchroCaisse().ExportToRegisters(choix, nullptr, nullptr) != CSynchroCaisse::exportFait) std::abort();
    Plain plain(dossier.folder + "/" + ESchema::kDatabaseFile, dossier.folder + "/plain.db");
    EmptyDossier();
    const Alternated result = Alternate(
        Rounds(), n,
        [&] {
          if (!CSynchroCaisse().ImportHeadOfficeData(archive.c_str(), nullptr)) std::abort();
        },
        [&] { plain.Run(); },
        [&] {
          EmptyDossier();
          plain.Empty();
        });
    std::printf("N=%d: import %.2f us per customer and article, plain %.2f us, ratio %.2f (%.2f to %.2f)\n", n,
                result.framework * 1e6, result.plain * 1e6, result.ratio, result.low, result.high);
    if (result.ratio > 3) status = 1;
  }
  return status;
}
