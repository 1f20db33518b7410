#pragma once
// Plain SQLite for the benchmarks that measure the framework beside it.
#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

inline void PlainExec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

inline sqlite3_stmt* PlainPrepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  return stmt;
}

// Opens the plain database `path` with its table t: the record and `keys`
// key columns k0, k1..., each indexed with the position, as the framework
// stores a table.
inline sqlite3* PlainOpenTable(const std::string& path, int keys) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  PlainExec(db, "PRAGMA journal_mode=WAL");
  std::string create = "CREATE TABLE t(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL";
  for (int k = 0; k < keys; ++k) create += ", k" + std::to_string(k) + " BLOB";
  PlainExec(db, (create + ")").c_str());
  for (int k = 0; k < keys; ++k) {
    const std::string n = std::to_string(k);
    PlainExec(db, ("CREATE INDEX t_k" + n + " ON t(k" + n + ", pos)").c_str());
  }
  return db;
}

// Where the plain side puts what it reads, so that nothing is optimised away.
inline volatile int64_t g_plainPosition = 0;

// Steps `stmt` to its end, copying each record (column 1) as a grid would;
// the rows read. The statement is reset for its next run.
inline int PlainReadRows(sqlite3_stmt* stmt, std::vector<uint8_t>& record) {
  int rows = 0;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    std::memcpy(record.data(), sqlite3_column_blob(stmt, 1), record.size());
    g_plainPosition = sqlite3_column_int64(stmt, 0);
    ++rows;
  }
  sqlite3_reset(stmt);
  return rows;
}
