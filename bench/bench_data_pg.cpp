// The data framework on PostgreSQL beside the same work written directly
// on libpq, over the server's unix socket, on tables of 100,000 records
// (BENCH_RECORDS) of 40 bytes with the same unique 6-byte key and index:
// keyed reads, a sequential read of the whole table in key order (also on
// a table of 300-byte records, of at most 100,000 records:
// BENCH_WIDE_RECORDS), and inserts, updates and deletes (by position,
// and by key) in a transaction committed at the end of each block, the
// commit timed. Both sides prepare their statements and bind their values; they
// run in alternating blocks (BENCH_ROUNDS rounds) and each line gives the
// ratio of the framework's time to plain libpq's with its spread, and the
// framework's round trips per operation (plain libpq makes one), which the
// machine's load does not move. The server is the one libpq's environment names (PGHOST, PGDATABASE,
// PGUSER): tools/bench-pg.sh starts a throw-away one.
#include <libpq-fe.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/DataCodes.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EPgDatabase.h"
#include "framework/orvasse/ESchema.h"

namespace {

using bench::Code;
using bench::NewCode;
using bench::kFamily;
using bench::kRecordSize;
using bench::kWide;
using bench::kWideSize;
constexpr int kBlock = 2000;

const int kRecords = bench::Setting("BENCH_RECORDS", 100000);
const int kRounds = bench::Setting("BENCH_ROUNDS", 7);
const int kWideRecords = bench::Setting("BENCH_WIDE_RECORDS", std::min(kRecords, 100000));

void Check(PGresult* result, ExecStatusType want, const char* what) {
  if (PQresultStatus(result) != want) {
    std::fprintf(stderr, "%s: %s\n", what, PQresultErrorMessage(result));
    std::abort();
  }
  PQclear(result);
}

// Plain libpq: its own schema, the same tables and indexes (t the families,
// w the 300-byte records), binary values.
struct Plain {
  PGconn* conn = PQconnectdb("");
  std::string schema = "plain" + std::to_string(std::random_device()());

  Plain() {
    if (PQstatus(conn) != CONNECTION_OK) {
      std::fprintf(stderr, "%s", PQerrorMessage(conn));
      std::abort();
    }
    Exec("SET client_min_messages = warning");
    Exec("CREATE SCHEMA " + schema);
    Exec("SET search_path = " + schema);
    Exec("CREATE TABLE t(pos int8 PRIMARY KEY, rec bytea NOT NULL, k0 bytea)");
    Exec("CREATE UNIQUE INDEX t_k0 ON t(k0)");
    Exec("CREATE TABLE w(pos int8 PRIMARY KEY, rec bytea NOT NULL, k0 bytea)");
    Exec("CREATE UNIQUE INDEX w_k0 ON w(k0)");
    Prepare("read", "SELECT pos, rec FROM t WHERE k0 = $1", 1);
    Prepare("walk", "SELECT pos, rec FROM t ORDER BY k0", 0);
    Prepare("walk wide", "SELECT pos, rec FROM w ORDER BY k0", 0);
    Prepare("insert wide", "INSERT INTO w(pos, rec, k0) VALUES($1, $2, $3)", 3);
    Prepare("insert", "INSERT INTO t(pos, rec, k0) VALUES($1, $2, $3)", 3);
    Prepare("update", "UPDATE t SET rec = $1, k0 = $2 WHERE pos = $3", 3);
    Prepare("delete", "DELETE FROM t WHERE pos = $1", 1);
    Prepare("delete by key", "DELETE FROM t WHERE k0 = $1", 1);
  }
  ~Plain() {
    Exec("DROP SCHEMA " + schema + " CASCADE");
    PQfinish(conn);
  }
  void Exec(const std::string& sql) { Check(PQexec(conn, sql.c_str()), PGRES_COMMAND_OK, sql.c_str()); }
  void Prepare(const char* name, const char* sql, int n) {
    Check(PQprepare(conn, name, sql, n, nullptr), PGRES_COMMAND_OK, sql);
  }
  // Runs prepared `name` with binary values (8-byte integers big-endian).
  PGresult* Run(const char* name, std::initializer_list<std::pair<const void*, int>> values) {
    const char* v[4] = {};
    int l[4] = {}, f[4] = {}, n = 0;
    for (const auto& [data, size] : values) {
      v[n] = static_cast<const char*>(data);
      l[n] = size;
      f[n++] = 1;
    }
    return PQexecPrepared(conn, name, n, v, l, f, 1);
  }
  static void Int(char* out, int64_t value) {
    for (int i = 7; i >= 0; --i, value >>= 8) out[i] = static_cast<char>(value & 0xFF);
  }
};

struct Fixture {
  std::string folder;
  DDicoHandler dico;
  ESchema schema;
  std::unique_ptr<EDataTable> table, wide;
  Plain plain;

  Fixture() {
    char name[] = "/tmp/bench-pg-XXXXXX";
    folder = mkdtemp(name);
    const std::string server = "bench" + std::to_string(std::random_device()());
    std::ofstream(folder + "/" + ESchema::kConnectionFile) << "schema = " << server << "\n";
    if (!dico.Load(BENCH_DICTIONARY) || !schema.Open(&dico, folder.c_str(), true)) {
      std::fprintf(stderr, "dossier: %s\n", schema.GetError().GetString());
      std::abort();
    }
    table = Fill(kFamily, kRecordSize, kRecords);
    wide = Fill(kWide, kWideSize, kWideRecords);
    FillPlain("insert", kRecordSize, kRecords);
    FillPlain("insert wide", kWideSize, kWideRecords);
    // The server's statistics of every table, as its own analysis would
    // give them in time.
    plain.Exec("ANALYZE t");
    plain.Exec("ANALYZE w");
    for (EDataTable* t : {table.get(), wide.get()})
      plain.Exec("ANALYZE \"" + server + "\".\"" + t->GetRubric()->GetFileName().GetString() + "\"");
  }
  // The dossier's table `id` of records of `size` bytes, with `count` records.
  std::unique_ptr<EDataTable> Fill(int id, int size, int count) {
    auto filled = std::make_unique<EDataTable>(id, &schema);
    bench::Fill(*filled, size, count);
    return filled;
  }
  // The same records in a plain table, written by its insertion `insert`.
  void FillPlain(const char* insert, int size, int count) {
    plain.Exec("BEGIN");
    std::vector<char> record(static_cast<size_t>(size));
    char pos[8];
    for (int i = 0; i < count; ++i) {
      Code(record.data(), i);
      Plain::Int(pos, i + 1);
      Check(plain.Run(insert, {{pos, 8}, {record.data(), size}, {record.data(), 6}}), PGRES_COMMAND_OK, insert);
    }
    plain.Exec("COMMIT");
  }
  ~Fixture() {
    table.reset();
    wide.reset();
    schema.Close();
    std::filesystem::remove_all(folder);
  }
  // Takes away, committed, the records a block of insertions made on both
  // sides: the framework's at `positions` (emptied), plain libpq's past the
  // table's first records.
  void TakeAway(std::vector<long>& positions) {
    if (!positions.empty()) {
      table->StartTransaction();
      for (const long pos : positions)
        if (!table->DeleteOne(pos)) std::abort();
      if (!table->CloseTransaction()) std::abort();
      positions.clear();
    }
    plain.Exec("DELETE FROM t WHERE pos > " + std::to_string(kRecords));
  }
};

// Processor time of this thread, in seconds.
double ThreadSeconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Runs `compare` (one Alternate of `perBlock` operations a block) and
// prints it with the framework's round trips per operation.
template <typename Compare>
void Print(const char* what, int perBlock, EDbDatabase* database, Compare compare) {
  auto* server = dynamic_cast<EPgDatabase*>(database);
  const uint64_t before = server ? server->RoundTrips() : 0;
  const Alternated a = compare();
  PrintAlternated(what, kRounds, a, "libpq");
  // The blocks timed and the one that warms up.
  const double operations = static_cast<double>(kRounds + 1) * perBlock;
  if (server)
    std::printf("%-32s round trips per operation: framework %.3f\n", "",
                static_cast<double>(server->RoundTrips() - before) / operations);
}

}  // namespace

int main() {
  Fixture f;
  EDbDatabase* const db = f.schema.GetDatabase();
  std::printf("PostgreSQL, %d records, alternated with plain libpq (column \"libpq\")\n", kRecords);
  {
    std::mt19937 a(1), b(1);
    Print("keyed read", kBlock, db, [&] { return Alternate(kRounds, kBlock,
        [&] {
          char key[6];
          for (int i = 0; i < kBlock; ++i) {
            Code(key, static_cast<int>(a() % kRecords));
            if (f.table->GetEqual(0, key, 6) < 0) std::abort();
          }
        },
        [&] {
          char key[6], record[kRecordSize];
          for (int i = 0; i < kBlock; ++i) {
            Code(key, static_cast<int>(b() % kRecords));
            PGresult* r = f.plain.Run("read", {{key, 6}});
            if (PQntuples(r) != 1) std::abort();
            std::memcpy(record, PQgetvalue(r, 0, 1), kRecordSize);
            PQclear(r);
          }
        }); });
  }
  // The whole table in key order: the families, then the 300-byte records.
  auto walk = [&](const char* what, EDataTable& table, const char* plainWalk, int records, int size) {
    double cpu[2] = {};
    std::vector<char> record(static_cast<size_t>(size));
    Print(what, records, db, [&] { return Alternate(kRounds, records,
        [&] {
          const double start = ThreadSeconds();
          int count = 0;
          for (long pos = table.GetFirst(0); pos >= 0; pos = table.GetNext()) ++count;
          if (count < records) std::abort();
          cpu[0] += ThreadSeconds() - start;
        },
        [&] {
          const double start = ThreadSeconds();
          PGresult* r = f.plain.Run(plainWalk, {});
          for (int i = 0; i < PQntuples(r); ++i) std::memcpy(record.data(), PQgetvalue(r, i, 1), record.size());
          if (PQntuples(r) < records) std::abort();
          PQclear(r);
          cpu[1] += ThreadSeconds() - start;
        }); });
    const double rows = static_cast<double>(kRounds + 1) * records;
    std::printf("%-32s processor us per record, program: framework %.2f, plain libpq %.2f\n", "",
                cpu[0] / rows * 1e6, cpu[1] / rows * 1e6);
  };
  walk("sequential read, 40 bytes", *f.table, "walk", kRecords, kRecordSize);
  walk("sequential read, 300 bytes", *f.wide, "walk wide", kWideRecords, kWideSize);
  // The writes commit their block on both sides, the commit timed; what a
  // block inserted is taken away after it, untimed, and each block of
  // deletions takes rows that no block took before.
  std::vector<long> inserted;
  Print("insert, committed", kBlock, db, [&] { return Alternate(kRounds, kBlock,
      [&] {
        f.table->StartTransaction();
        for (int i = 0; i < kBlock; ++i) {
          std::memset(f.table->GetBuffer(), 0, kRecordSize);
          NewCode(static_cast<char*>(f.table->GetBuffer()), i);
          const long pos = f.table->Insert();
          if (pos < 0) std::abort();
          inserted.push_back(pos);
        }
        if (!f.table->CloseTransaction()) std::abort();
      },
      [&] {
        f.plain.Exec("BEGIN");
        char record[kRecordSize] = {}, pos[8];
        for (int i = 0; i < kBlock; ++i) {
          NewCode(record, i);
          Plain::Int(pos, kRecords + 1 + i);
          Check(f.plain.Run("insert", {{pos, 8}, {record, kRecordSize}, {record, 6}}), PGRES_COMMAND_OK, "insert");
        }
        f.plain.Exec("COMMIT");
      },
      [&] { f.TakeAway(inserted); }); });
  {
    std::mt19937 a(2), b(2);
    Print("update, committed", kBlock, db, [&] { return Alternate(kRounds, kBlock,
        [&] {
          f.table->StartTransaction();
          for (int i = 0; i < kBlock; ++i) {
            long pos = static_cast<long>(a() % kRecords) + 1;
            Code(static_cast<char*>(f.table->GetBuffer()), static_cast<int>(pos - 1));
            static_cast<char*>(f.table->GetBuffer())[10] = static_cast<char>(pos);
            if (f.table->Update(pos) < 0) std::abort();
          }
          if (!f.table->CloseTransaction()) std::abort();
        },
        [&] {
          f.plain.Exec("BEGIN");
          char record[kRecordSize] = {}, at[8];
          for (int i = 0; i < kBlock; ++i) {
            long pos = static_cast<long>(b() % kRecords) + 1;
            Code(record, static_cast<int>(pos - 1));
            record[10] = static_cast<char>(pos);
            Plain::Int(at, pos);
            Check(f.plain.Run("update", {{record, kRecordSize}, {record, 6}, {at, 8}}), PGRES_COMMAND_OK, "update");
          }
          f.plain.Exec("COMMIT");
        }); });
  }
  if (kRecords < 2 * (kRounds + 1) * kBlock) {
    std::printf("deletions left out: fewer than %d records\n", 2 * (kRounds + 1) * kBlock);
    return 0;
  }
  // The rows of block `n` of a side: positions from n * kBlock + 1.
  int deletedBlocks[2] = {};
  Print("delete by position, committed", kBlock, db, [&] { return Alternate(kRounds, kBlock,
      [&] {
        f.table->StartTransaction();
        const long first = static_cast<long>(deletedBlocks[0]++) * kBlock + 1;
        for (long pos = first; pos < first + kBlock; ++pos)
          if (!f.table->DeleteOne(pos)) std::abort();
        if (!f.table->CloseTransaction()) std::abort();
      },
      [&] {
        f.plain.Exec("BEGIN");
        const long first = static_cast<long>(deletedBlocks[1]++) * kBlock + 1;
        char at[8];
        for (long pos = first; pos < first + kBlock; ++pos) {
          Plain::Int(at, pos);
          Check(f.plain.Run("delete", {{at, 8}}), PGRES_COMMAND_OK, "delete");
        }
        f.plain.Exec("COMMIT");
      }); });
  // By key: both delete by the key at once, without reading the record.
  Print("delete by key, committed", kBlock, db, [&] { return Alternate(kRounds, kBlock,
      [&] {
        f.table->StartTransaction();
        const int first = deletedBlocks[0]++ * kBlock;
        char key[6];
        for (int n = first; n < first + kBlock; ++n) {
          Code(key, n);
          if (!f.table->DeleteEqual(0, key, 6)) std::abort();
        }
        if (!f.table->CloseTransaction()) std::abort();
      },
      [&] {
        f.plain.Exec("BEGIN");
        const int first = deletedBlocks[1]++ * kBlock;
        char key[6];
        for (int n = first; n < first + kBlock; ++n) {
          Code(key, n);
          PGresult* r = f.plain.Run("delete by key", {{key, 6}});
          if (PQresultStatus(r) != PGRES_COMMAND_OK || std::strcmp(PQcmdTuples(r), "1") != 0) std::abort();
          PQclear(r);
        }
        f.plain.Exec("COMMIT");
      }); });
  return 0;
}
