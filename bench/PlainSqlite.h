#pragma once
// Plain SQLite for the benchmarks that measure the framework beside it.
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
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

// Every table of a database, to compare two runs' results: per table, its
// rows by rowid, each row its columns' bytes (the types and values of every
// column, the rowid's included). Read through `db`, so that a connection
// inside its transaction shows what it wrote.
using PlainRowColumns = std::vector<std::vector<uint8_t>>;
using PlainContent = std::vector<std::pair<std::string, std::vector<std::pair<int64_t, PlainRowColumns>>>>;
inline PlainContent PlainReadContent(sqlite3* db) {
  PlainContent c;
  sqlite3_stmt* st =
      PlainPrepare(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
  while (sqlite3_step(st) == SQLITE_ROW) c.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), std::vector<std::pair<int64_t, PlainRowColumns>>());
  sqlite3_finalize(st);
  for (auto& [table, rows] : c) {
    st = PlainPrepare(db, ("SELECT rowid, * FROM \"" + table + "\" ORDER BY rowid").c_str());
    while (st && sqlite3_step(st) == SQLITE_ROW) {
      PlainRowColumns colonnes;
      for (int i = 1; i < sqlite3_column_count(st); ++i) {
        std::vector<uint8_t> v(1, static_cast<uint8_t>(sqlite3_column_type(st, i)));
        const auto* b = static_cast<const uint8_t*>(sqlite3_column_blob(st, i));
        v.insert(v.end(), b, b + sqlite3_column_bytes(st, i));
        colonnes.push_back(std::move(v));
      }
      rows.emplace_back(sqlite3_column_int64(st, 0), std::move(colonnes));
    }
    sqlite3_finalize(st);
  }
  return c;
}

// Each table's rows in the order of their columns' bytes, the position
// left out: the rows a run leaves, whatever the order it wrote them in.
inline PlainContent PlainSortedRows(const PlainContent& c) {
  PlainContent sorted = c;
  for (auto& [table, rows] : sorted) {
    for (auto& [pos, columns] : rows)
      if (!columns.empty()) columns.erase(columns.begin());
    std::sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) { return x.second < y.second; });
  }
  return sorted;
}

// The tables whose rows differ between two contents (PlainSortedRows), each
// with the count of rows that differ.
inline std::vector<std::pair<std::string, int>> PlainContentDiffers(const PlainContent& a, const PlainContent& b) {
  std::vector<std::pair<std::string, int>> d;
  for (size_t t = 0; t < a.size() || t < b.size(); ++t) {
    if (t >= a.size() || t >= b.size() || a[t].first != b[t].first) {
      d.emplace_back(t < a.size() ? a[t].first : b[t].first, -1);
      continue;
    }
    const auto &x = a[t].second, &y = b[t].second;
    int n = static_cast<int>(std::max(x.size(), y.size()) - std::min(x.size(), y.size()));
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) n += x[i].second != y[i].second;
    if (n) d.emplace_back(a[t].first, n);
  }
  return d;
}

// Prints, for each table whose rows differ, its counts of rows and the first
// two rows that differ: the columns and the bytes (offset in the column's
// value) where they do.
inline void PlainPrintDifferences(const PlainContent& a, const PlainContent& b) {
  for (size_t t = 0; t < a.size() && t < b.size(); ++t) {
    const auto &x = a[t].second, &y = b[t].second;
    if (x.size() != y.size()) std::printf("  %s: %zu rows beside %zu\n", a[t].first.c_str(), x.size(), y.size());
    int shown = 0;
    for (size_t i = 0; i < x.size() && i < y.size() && shown < 2; ++i) {
      if (x[i].second == y[i].second) continue;
      ++shown;
      std::printf("  %s row %lld/%lld:", a[t].first.c_str(), static_cast<long long>(x[i].first),
                  static_cast<long long>(y[i].first));
      for (size_t c = 0; c < x[i].second.size() && c < y[i].second.size(); ++c) {
        const auto &u = x[i].second[c], &v = y[i].second[c];
        if (u == v) continue;
        std::printf(" column %zu (%zu/%zu bytes):", c, u.size(), v.size());
        int k = 0;
        for (size_t o = 1; o < u.size() && o < v.size() && k < 12; ++o)
          if (u[o] != v[o]) std::printf(" @%zu %02x/%02x", o - 1, u[o], v[o]), ++k;
      }
      std::printf("\n");
    }
  }
}
