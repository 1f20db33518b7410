// The data framework beside the same work written directly on SQLite, on
// tables of 100,000 records of 40 bytes with a unique 6-byte text key:
// keyed reads, a sequential read of the whole table in key order, inserts,
// updates and deletes inside a transaction. Both databases
// are in WAL mode with synchronous=FULL.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench/PlainSqlite.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kRecordSize = 40;  // the test dictionary's "Family" table
constexpr int kFamily = 200;

void Code(char* out, int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%06d", n);
  std::memcpy(out, text, 6);
}

// One folder, one dossier and one plain SQLite database for the whole run.
struct Fixture {
  std::string folder;
  DDicoHandler dico;
  ESchema schema;
  std::unique_ptr<EDataTable> table;
  sqlite3* db = nullptr;
  int next = kRecords;       // codes of the records inserted by the benchmarks
  int nextPlain = kRecords;

  Fixture() {
    char name[] = "/tmp/bench-data-XXXXXX";
    folder = mkdtemp(name);
    if (!dico.Load(TEST_DICTIONARY) || !schema.Open(&dico, folder.c_str(), true)) std::abort();
    table = std::make_unique<EDataTable>(kFamily, &schema);
    table->StartTransaction();
    for (int i = 0; i < kRecords; ++i) {
      std::memset(table->GetBuffer(), 0, kRecordSize);
      Code(static_cast<char*>(table->GetBuffer()), i);
      if (table->Insert() < 0) std::abort();
    }
    table->CloseTransaction();

    sqlite3_open((folder + "/plain.db").c_str(), &db);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    Exec("CREATE TABLE t(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL, k0 BLOB)");
    Exec("CREATE UNIQUE INDEX t_k0 ON t(k0)");
    Exec("BEGIN");
    sqlite3_stmt* insert = Prepare("INSERT INTO t(rec, k0) VALUES(?1, ?2)");
    char record[kRecordSize] = {};
    for (int i = 0; i < kRecords; ++i) {
      Code(record, i);
      sqlite3_bind_blob(insert, 1, record, kRecordSize, SQLITE_STATIC);
      sqlite3_bind_blob(insert, 2, record, 6, SQLITE_STATIC);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec("COMMIT");
  }
  ~Fixture() {
    table.reset();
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

void Framework_KeyedRead(benchmark::State& state) {
  Fixture& f = Data();
  std::mt19937 random(1);
  char key[6];
  for (auto _ : state) {
    Code(key, static_cast<int>(random() % kRecords));
    if (f.table->GetEqual(0, key, 6) < 0) state.SkipWithError("not found");
  }
}

void Sqlite_KeyedRead(benchmark::State& state) {
  Fixture& f = Data();
  sqlite3_stmt* stmt = f.Prepare("SELECT pos, rec FROM t WHERE k0 = ?1");
  std::mt19937 random(1);
  char key[6];
  char record[kRecordSize];
  for (auto _ : state) {
    Code(key, static_cast<int>(random() % kRecords));
    sqlite3_bind_blob(stmt, 1, key, 6, SQLITE_STATIC);
    if (sqlite3_step(stmt) != SQLITE_ROW) state.SkipWithError("not found");
    std::memcpy(record, sqlite3_column_blob(stmt, 1), kRecordSize);
    benchmark::DoNotOptimize(sqlite3_column_int64(stmt, 0));
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
}

void Framework_SequentialRead(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) {
    int count = 0;
    for (long pos = f.table->GetFirst(0); pos >= 0; pos = f.table->GetNext()) ++count;
    if (count < kRecords) state.SkipWithError("records missing");
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void Sqlite_SequentialRead(benchmark::State& state) {
  Fixture& f = Data();
  sqlite3_stmt* stmt = f.Prepare("SELECT pos, rec FROM t ORDER BY k0");
  char record[kRecordSize];
  for (auto _ : state) {
    int count = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::memcpy(record, sqlite3_column_blob(stmt, 1), kRecordSize);
      benchmark::DoNotOptimize(sqlite3_column_int64(stmt, 0));
      ++count;
    }
    sqlite3_reset(stmt);
    if (count < kRecords) state.SkipWithError("records missing");
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  sqlite3_finalize(stmt);
}

void Framework_InsertInTransaction(benchmark::State& state) {
  Fixture& f = Data();
  f.table->StartTransaction();
  for (auto _ : state) {
    std::memset(f.table->GetBuffer(), 0, kRecordSize);
    Code(static_cast<char*>(f.table->GetBuffer()), f.next++);
    if (f.table->Insert() < 0) state.SkipWithError("insert failed");
  }
  // Rolled back, so that every run and repetition inserts into the same
  // 100,000 records with codes that fit the key.
  f.table->AbortTransaction();
  f.next = kRecords;
}

void Sqlite_InsertInTransaction(benchmark::State& state) {
  Fixture& f = Data();
  sqlite3_stmt* stmt = f.Prepare("INSERT INTO t(rec, k0) VALUES(?1, ?2)");
  f.Exec("BEGIN IMMEDIATE");
  char record[kRecordSize] = {};
  for (auto _ : state) {
    Code(record, f.nextPlain++);
    sqlite3_bind_blob(stmt, 1, record, kRecordSize, SQLITE_STATIC);
    sqlite3_bind_blob(stmt, 2, record, 6, SQLITE_STATIC);
    if (sqlite3_step(stmt) != SQLITE_DONE) state.SkipWithError("insert failed");
    sqlite3_reset(stmt);
  }
  f.Exec("ROLLBACK");
  f.nextPlain = kRecords;
  sqlite3_finalize(stmt);
}

void Framework_UpdateInTransaction(benchmark::State& state) {
  Fixture& f = Data();
  std::mt19937 random(2);
  f.table->StartTransaction();
  for (auto _ : state) {
    long pos = static_cast<long>(random() % kRecords) + 1;
    Code(static_cast<char*>(f.table->GetBuffer()), static_cast<int>(pos - 1));
    static_cast<char*>(f.table->GetBuffer())[10] = static_cast<char>(pos);
    if (f.table->Update(pos) < 0) state.SkipWithError("update failed");
  }
  f.table->CloseTransaction();
}

void Sqlite_UpdateInTransaction(benchmark::State& state) {
  Fixture& f = Data();
  sqlite3_stmt* stmt = f.Prepare("UPDATE t SET rec = ?1, k0 = ?2 WHERE pos = ?3");
  std::mt19937 random(2);
  char record[kRecordSize] = {};
  f.Exec("BEGIN IMMEDIATE");
  for (auto _ : state) {
    long pos = static_cast<long>(random() % kRecords) + 1;
    Code(record, static_cast<int>(pos - 1));
    record[10] = static_cast<char>(pos);
    sqlite3_bind_blob(stmt, 1, record, kRecordSize, SQLITE_STATIC);
    sqlite3_bind_blob(stmt, 2, record, 6, SQLITE_STATIC);
    sqlite3_bind_int64(stmt, 3, pos);
    if (sqlite3_step(stmt) != SQLITE_DONE) state.SkipWithError("update failed");
    sqlite3_reset(stmt);
  }
  f.Exec("ROLLBACK");
  f.nextPlain = kRecords;
  sqlite3_finalize(stmt);
}

// Deletes the records in position order inside a transaction, rolled back
// (out of the timing) whenever every record is gone and at the end.
void Framework_DeleteInTransaction(benchmark::State& state) {
  Fixture& f = Data();
  long pos = 1;
  f.table->StartTransaction();
  for (auto _ : state) {
    if (pos > kRecords) {
      state.PauseTiming();
      f.table->AbortTransaction();
      f.table->StartTransaction();
      pos = 1;
      state.ResumeTiming();
    }
    if (!f.table->DeleteOne(pos++)) state.SkipWithError("delete failed");
  }
  f.table->AbortTransaction();
}

void Sqlite_DeleteInTransaction(benchmark::State& state) {
  Fixture& f = Data();
  sqlite3_stmt* stmt = f.Prepare("DELETE FROM t WHERE pos = ?1");
  long pos = 1;
  f.Exec("BEGIN IMMEDIATE");
  for (auto _ : state) {
    if (pos > kRecords) {
      state.PauseTiming();
      f.Exec("ROLLBACK");
      f.Exec("BEGIN IMMEDIATE");
      pos = 1;
      state.ResumeTiming();
    }
    sqlite3_bind_int64(stmt, 1, pos++);
    if (sqlite3_step(stmt) != SQLITE_DONE || sqlite3_changes(f.db) != 1) state.SkipWithError("delete failed");
    sqlite3_reset(stmt);
  }
  f.Exec("ROLLBACK");
  sqlite3_finalize(stmt);
}

}  // namespace

BENCHMARK(Framework_KeyedRead);
BENCHMARK(Sqlite_KeyedRead);
BENCHMARK(Framework_SequentialRead)->Unit(benchmark::kMillisecond);
BENCHMARK(Sqlite_SequentialRead)->Unit(benchmark::kMillisecond);
BENCHMARK(Framework_InsertInTransaction);
BENCHMARK(Sqlite_InsertInTransaction);
BENCHMARK(Framework_UpdateInTransaction);
BENCHMARK(Sqlite_UpdateInTransaction);
BENCHMARK(Framework_DeleteInTransaction);
BENCHMARK(Sqlite_DeleteInTransaction);
