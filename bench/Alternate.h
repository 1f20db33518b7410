#pragma once
// Two sides of the same work timed in alternating blocks within one
// process, so that a machine loaded by other work weighs on both alike:
// each round times one block of each side, the side that goes first
// changing every round, after one untimed round to warm both.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <vector>

struct Alternated {
  double framework = 0, plain = 0;  // median seconds per operation
  double ratio = 0, low = 0, high = 0;  // median of the rounds' ratios, lowest, highest
};

// `framework` and `plain` each run one block of `perBlock` operations and
// give the seconds of it that count (a block that times only part of its
// work); `between`, untimed, runs after every block.
inline Alternated AlternateTimed(int rounds, int perBlock, const std::function<double()>& framework,
                                 const std::function<double()>& plain, const std::function<void()>& between = {}) {
  auto timed = [&](const std::function<double()>& block) {
    const double seconds = block();
    if (between) between();
    return seconds / perBlock;
  };
  timed(framework);
  timed(plain);
  std::vector<double> a, b, r;
  for (int i = 0; i < rounds; ++i) {
    double x, y;
    if (i % 2 == 0) {
      x = timed(framework);
      y = timed(plain);
    } else {
      y = timed(plain);
      x = timed(framework);
    }
    a.push_back(x);
    b.push_back(y);
    r.push_back(y > 0 ? x / y : 0);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  };
  Alternated out;
  out.framework = median(a);
  out.plain = median(b);
  out.ratio = median(r);
  if (!r.empty()) {
    out.low = *std::min_element(r.begin(), r.end());
    out.high = *std::max_element(r.begin(), r.end());
  }
  return out;
}

// `framework` and `plain` each run one block of `perBlock` operations;
// `between`, untimed, runs after every block (a rollback, a reset).
inline Alternated Alternate(int rounds, int perBlock, const std::function<void()>& framework,
                            const std::function<void()>& plain, const std::function<void()>& between = {}) {
  auto whole = [](const std::function<void()>& block) {
    return [&block] {
      const auto start = std::chrono::steady_clock::now();
      block();
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
  };
  return AlternateTimed(rounds, perBlock, whole(framework), whole(plain), between);
}

// Saves alternated with a plain writer that writes the same rows: each
// save is followed, out of the timing, by `collect`, which gives what it
// wrote (for a later plain block, handed to `write`) and prepares the next
// save; one save runs ahead, so that a plain block always has rows to write.
template <class Written, class Save, class Collect, class Write>
Alternated AlternateSavesOneAhead(int rounds, Save save, Collect collect, Write write) {
  std::deque<Written> pending;
  bool saved = false;
  auto after = [&] {
    if (!saved) return;
    saved = false;
    pending.push_back(collect());
  };
  auto timedSave = [&] {
    save();
    saved = true;
  };
  auto plain = [&] {
    write(pending.front());
    pending.pop_front();
  };
  timedSave();
  after();
  return Alternate(rounds, 1, timedSave, plain, after);
}

// One line: both medians per operation and the ratio with its spread;
// `plain` names the side the framework is measured against.
inline void PrintAlternated(const char* what, int rounds, const Alternated& a, const char* plain = "SQLite") {
  std::printf("%-32s framework %10.2f us  %s %10.2f us  ratio %5.2f (%.2f-%.2f, %d rounds)\n", what,
              a.framework * 1e6, plain, a.plain * 1e6, a.ratio, a.low, a.high, rounds);
  std::fflush(stdout);
}
