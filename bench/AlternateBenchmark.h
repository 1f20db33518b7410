#pragma once
// A comparison of Alternate.h run as a Google Benchmark: the time reported
// is that of the whole comparison, the medians and the ratio with its
// spread go into the benchmark's counters.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/Alternate.h"

inline void Report(benchmark::State& state, const Alternated& a) {
  state.counters["framework_us"] = a.framework * 1e6;
  state.counters["sqlite_us"] = a.plain * 1e6;
  state.counters["ratio"] = a.ratio;
  state.counters["ratio_low"] = a.low;
  state.counters["ratio_high"] = a.high;
}

// Runs `compare` once per iteration and reports it.
template <typename Compare>
void Run(benchmark::State& state, Compare compare) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const Alternated a = compare();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    Report(state, a);
  }
}
