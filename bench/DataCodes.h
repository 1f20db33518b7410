#pragma once
// What the data benchmarks share: their settings from the environment and
// the keys of the tables they fill.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/orvasse/EDataTable.h"

namespace bench {

constexpr int kRecordSize = 40;  // the "Family" table
constexpr int kFamily = 200;
constexpr int kWideSize = 300;  // the "Wide" table, keyed like the families
constexpr int kWide = 900;

inline int Setting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

// The code of the n-th record of the table.
inline void Code(char* out, int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%06d", n % 1000000);
  std::memcpy(out, text, 6);
}

// Fills `table`, of records of `size` bytes, with its first `count`
// records, committed.
inline void Fill(EDataTable& table, int size, int count) {
  table.StartTransaction();
  for (int i = 0; i < count; ++i) {
    std::memset(table.GetBuffer(), 0, size);
    Code(static_cast<char*>(table.GetBuffer()), i);
    if (table.Insert() < 0) std::abort();
  }
  if (!table.CloseTransaction()) std::abort();
}

// The code of the n-th record inserted by a benchmark: none of the table's.
inline void NewCode(char* out, int n) {
  char text[8];
  std::snprintf(text, sizeof text, "X%05d", n % 100000);
  std::memcpy(out, text, 6);
}

}  // namespace bench
