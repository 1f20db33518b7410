#pragma once
// What the data benchmarks share: their settings from the environment and
// the keys of the tables they fill.
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// The code of the n-th record inserted by a benchmark: none of the table's.
inline void NewCode(char* out, int n) {
  char text[8];
  std::snprintf(text, sizeof text, "X%05d", n % 100000);
  std::memcpy(out, text, 6);
}

}  // namespace bench
