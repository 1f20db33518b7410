#pragma once
// Plain SQLite for the benchmarks that measure the framework beside it.
#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <vector>

inline void PlainExec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

inline sqlite3_stmt* PlainPrepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  return stmt;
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
