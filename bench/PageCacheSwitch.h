#pragma once
// TRALON_BENCH_PAGE_CACHE_KIB=N turns a benchmark that reads through the
// current dossier's connection into a measure of SQLite's page cache: its
// framework side, with a page cache of N KiB, alternated with the same
// side under SQLite's default cache (2,000 KiB); the plain side runs once,
// for the benchmark's own checks. Unset, the benchmark is as it always was.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "bench/Alternate.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/ESqliteDatabase.h"

namespace bench {

inline int PageCacheSwitchKiB() {
  const char* value = std::getenv("TRALON_BENCH_PAGE_CACHE_KIB");
  return value ? std::atoi(value) : 0;
}

// The current dossier's connection's page cache: `kib` KiB.
inline void SetPageCacheKiB(int kib) {
  ESchema* schema = ESchema::GetCurrent();
  auto* db = schema ? dynamic_cast<ESqliteDatabase*>(schema->GetDatabase()) : nullptr;
  if (db) db->Exec("PRAGMA cache_size=-" + std::to_string(kib));
}

// Alternate(rounds, perBlock, framework, plain), or under the switch the
// framework with the larger cache against itself with the default one.
inline Alternated AlternateOrPageCache(int rounds, int perBlock, const std::function<void()>& framework,
                                       const std::function<void()>& plain) {
  const int kib = PageCacheSwitchKiB();
  if (kib <= 0) return Alternate(rounds, perBlock, framework, plain);
  plain();
  const Alternated a = Alternate(
      rounds, perBlock,
      [&] {
        SetPageCacheKiB(kib);
        framework();
      },
      [&] {
        SetPageCacheKiB(2000);
        framework();
      });
  std::printf("page cache %d KiB against the default 2000 KiB: the plain column below is the default cache\n", kib);
  return a;
}

}  // namespace bench
