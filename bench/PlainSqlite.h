#pragma once
// Plain SQLite for the benchmarks that measure the framework beside it.
#include <sqlite3.h>

inline void PlainExec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

inline sqlite3_stmt* PlainPrepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  return stmt;
}
