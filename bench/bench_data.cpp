// The data framework beside the same work written directly on SQLite, on
// tables of 100,000 records (BENCH_RECORDS) of 40 bytes with the same
// unique 6-byte text key and index: keyed reads, a sequential read of the
// whole table in key order (also on tables of 300-byte records), and
// inserts, updates and deletes in a
// transaction committed at the end of each block, the commit timed (what
// the insertions added is taken away after each block, untimed; each block
// of deletions takes records no block took before). Both sides run in
// alternating blocks (BENCH_ROUNDS rounds) and each benchmark prints the
// ratio of the framework's time to SQLite's with its spread. Both databases are in WAL
// mode with synchronous=FULL.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/AlternateBenchmark.h"
#include "bench/DataCodes.h"
#include "bench/PlainSqlite.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"

namespace {

using bench::Code;
using bench::NewCode;
using bench::kFamily;
using bench::kRecordSize;
using bench::kWide;
using bench::kWideSize;
constexpr int kBlock = 5000;

const int kRecords = bench::Setting("BENCH_RECORDS", 100000);
const int kRounds = bench::Setting("BENCH_ROUNDS", 7);

// One folder, one dossier and one plain SQLite database for the whole run:
// the families in the dossier and in plain table t, the 300-byte records
// in the dossier and in plain table w.
struct Fixture {
  std::string folder;
  DDicoHandler dico;
  ESchema schema;
  std::unique_ptr<EDataTable> table, wide;
  sqlite3* db = nullptr;

  Fixture() {
    char name[] = "/tmp/bench-data-XXXXXX";
    folder = mkdtemp(name);
    if (!dico.Load(BENCH_DICTIONARY) || !schema.Open(&dico, folder.c_str(), true)) std::abort();
    table = Fill(kFamily, kRecordSize);
    wide = Fill(kWide, kWideSize);

    sqlite3_open((folder + "/plain.db").c_str(), &db);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    FillPlain("t", kRecordSize);
    FillPlain("w", kWideSize);
  }
  // The dossier's table `id` of records of `size` bytes, with its records.
  std::unique_ptr<EDataTable> Fill(int id, int size) {
    auto filled = std::make_unique<EDataTable>(id, &schema);
    bench::Fill(*filled, size, kRecords);
    return filled;
  }
  // Plain table `name`, as the dossier stores it, with the same records.
  void FillPlain(const std::string& name, int size) {
    Exec(("CREATE TABLE " + name + "(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL, k0 BLOB)").c_str());
    Exec(("CREATE UNIQUE INDEX " + name + "_k0 ON " + name + "(k0)").c_str());
    Exec("BEGIN");
    sqlite3_stmt* insert = Prepare(("INSERT INTO " + name + "(rec, k0) VALUES(?1, ?2)").c_str());
    std::vector<char> record(static_cast<size_t>(size));
    for (int i = 0; i < kRecords; ++i) {
      Code(record.data(), i);
      sqlite3_bind_blob(insert, 1, record.data(), size, SQLITE_STATIC);
      sqlite3_bind_blob(insert, 2, record.data(), 6, SQLITE_STATIC);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec("COMMIT");
  }
  ~Fixture() {
    table.reset();
    wide.reset();
    schema.Close();
    sqlite3_close(db);
    std::filesystem::remove_all(folder);
  }
  void Exec(const char* sql) { PlainExec(db, sql); }
  sqlite3_stmt* Prepare(const char* sql) { return PlainPrepare(db, sql); }
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

void KeyedRead(benchmark::State& state) {
  Fixture& f = Data();
  sqlite3_stmt* stmt = f.Prepare("SELECT pos, rec FROM t WHERE k0 = ?1");
  std::mt19937 randomFramework(1), randomPlain(1);
  Run(state, [&] {
    return Alternate(
        kRounds, kBlock,
        [&] {
          char key[6];
          for (int i = 0; i < kBlock; ++i) {
            Code(key, static_cast<int>(randomFramework() % kRecords));
            if (f.table->GetEqual(0, key, 6) < 0) state.SkipWithError("not found");
          }
        },
        [&] {
          char key[6];
          char record[kRecordSize];
          for (int i = 0; i < kBlock; ++i) {
            Code(key, static_cast<int>(randomPlain() % kRecords));
            sqlite3_bind_blob(stmt, 1, key, 6, SQLITE_STATIC);
            if (sqlite3_step(stmt) != SQLITE_ROW) state.SkipWithError("not found");
            std::memcpy(record, sqlite3_column_blob(stmt, 1), kRecordSize);
            benchmark::DoNotOptimize(sqlite3_column_int64(stmt, 0));
            sqlite3_reset(stmt);
          }
        });
  });
  sqlite3_finalize(stmt);
}

// The whole table in key order, its records of state.range(0) bytes.
void SequentialRead(benchmark::State& state) {
  Fixture& f = Data();
  const bool small = state.range(0) == kRecordSize;
  EDataTable& table = small ? *f.table : *f.wide;
  sqlite3_stmt* stmt = f.Prepare(small ? "SELECT pos, rec FROM t ORDER BY k0" : "SELECT pos, rec FROM w ORDER BY k0");
  std::vector<char> record(static_cast<size_t>(small ? kRecordSize : kWideSize));
  Run(state, [&] {
    return Alternate(
        kRounds, kRecords,
        [&] {
          int count = 0;
          for (long pos = table.GetFirst(0); pos >= 0; pos = table.GetNext()) ++count;
          if (count < kRecords) state.SkipWithError("records missing");
        },
        [&] {
          int count = 0;
          while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::memcpy(record.data(), sqlite3_column_blob(stmt, 1), record.size());
            benchmark::DoNotOptimize(sqlite3_column_int64(stmt, 0));
            ++count;
          }
          sqlite3_reset(stmt);
          if (count < kRecords) state.SkipWithError("records missing");
        });
  });
  sqlite3_finalize(stmt);
}

// Each write block runs in a transaction of its own side, committed within
// the timing; what the block inserted goes after it, out of the timing, so
// that every block starts from the same records.
void InsertInTransaction(benchmark::State& state) {
  Fixture& f = Data();
  sqlite3_stmt* stmt = f.Prepare("INSERT INTO t(rec, k0) VALUES(?1, ?2)");
  std::vector<long> inserted;
  Run(state, [&] {
    return Alternate(
        kRounds, kBlock,
        [&] {
          f.table->StartTransaction();
          for (int i = 0; i < kBlock; ++i) {
            std::memset(f.table->GetBuffer(), 0, kRecordSize);
            NewCode(static_cast<char*>(f.table->GetBuffer()), i);
            const long pos = f.table->Insert();
            if (pos < 0) state.SkipWithError("insert failed");
            inserted.push_back(pos);
          }
          if (!f.table->CloseTransaction()) state.SkipWithError("commit failed");
        },
        [&] {
          f.Exec("BEGIN IMMEDIATE");
          char record[kRecordSize] = {};
          for (int i = 0; i < kBlock; ++i) {
            NewCode(record, i);
            sqlite3_bind_blob(stmt, 1, record, kRecordSize, SQLITE_STATIC);
            sqlite3_bind_blob(stmt, 2, record, 6, SQLITE_STATIC);
            if (sqlite3_step(stmt) != SQLITE_DONE) state.SkipWithError("insert failed");
            sqlite3_reset(stmt);
          }
          f.Exec("COMMIT");
        },
        [&] {
          // What the block inserted goes, untimed, on both sides.
          if (!inserted.empty()) {
            f.table->StartTransaction();
            for (const long pos : inserted)
              if (!f.table->DeleteOne(pos)) state.SkipWithError("delete failed");
            if (!f.table->CloseTransaction()) state.SkipWithError("commit failed");
            inserted.clear();
          }
          f.Exec(("DELETE FROM t WHERE pos > " + std::to_string(kRecords)).c_str());
        });
  });
  sqlite3_finalize(stmt);
}

void UpdateInTransaction(benchmark::State& state) {
  Fixture& f = Data();
  sqlite3_stmt* stmt = f.Prepare("UPDATE t SET rec = ?1, k0 = ?2 WHERE pos = ?3");
  std::mt19937 randomFramework(2), randomPlain(2);
  Run(state, [&] {
    return Alternate(
        kRounds, kBlock,
        [&] {
          f.table->StartTransaction();
          for (int i = 0; i < kBlock; ++i) {
            long pos = static_cast<long>(randomFramework() % kRecords) + 1;
            Code(static_cast<char*>(f.table->GetBuffer()), static_cast<int>(pos - 1));
            static_cast<char*>(f.table->GetBuffer())[10] = static_cast<char>(pos);
            if (f.table->Update(pos) < 0) state.SkipWithError("update failed");
          }
          if (!f.table->CloseTransaction()) state.SkipWithError("commit failed");
        },
        [&] {
          char record[kRecordSize] = {};
          f.Exec("BEGIN IMMEDIATE");
          for (int i = 0; i < kBlock; ++i) {
            long pos = static_cast<long>(randomPlain() % kRecords) + 1;
            Code(record, static_cast<int>(pos - 1));
            record[10] = static_cast<char>(pos);
            sqlite3_bind_blob(stmt, 1, record, kRecordSize, SQLITE_STATIC);
            sqlite3_bind_blob(stmt, 2, record, 6, SQLITE_STATIC);
            sqlite3_bind_int64(stmt, 3, pos);
            if (sqlite3_step(stmt) != SQLITE_DONE) state.SkipWithError("update failed");
            sqlite3_reset(stmt);
          }
          f.Exec("COMMIT");
        });
  });
  sqlite3_finalize(stmt);
}

// Deletes a block of records in position order, committed: each block
// takes records that no block took before.
void DeleteInTransaction(benchmark::State& state) {
  Fixture& f = Data();
  sqlite3_stmt* stmt = f.Prepare("DELETE FROM t WHERE pos = ?1");
  const int block = std::min(kBlock, kRecords / (kRounds + 1));
  long nextFramework = 1, nextPlain = 1;
  Run(state, [&] {
    return Alternate(
        kRounds, block,
        [&] {
          f.table->StartTransaction();
          for (const long end = nextFramework + block; nextFramework < end; ++nextFramework)
            if (!f.table->DeleteOne(nextFramework)) state.SkipWithError("delete failed");
          if (!f.table->CloseTransaction()) state.SkipWithError("commit failed");
        },
        [&] {
          f.Exec("BEGIN IMMEDIATE");
          for (const long end = nextPlain + block; nextPlain < end; ++nextPlain) {
            sqlite3_bind_int64(stmt, 1, nextPlain);
            if (sqlite3_step(stmt) != SQLITE_DONE || sqlite3_changes(f.db) != 1) state.SkipWithError("delete failed");
            sqlite3_reset(stmt);
          }
          f.Exec("COMMIT");
        });
  });
  sqlite3_finalize(stmt);
}

}  // namespace

BENCHMARK(KeyedRead)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SequentialRead)->Arg(kRecordSize)->Arg(kWideSize)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(InsertInTransaction)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(UpdateInTransaction)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteInTransaction)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
