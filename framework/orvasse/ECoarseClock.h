#pragma once
// ECoarseClock: a monotonic clock to a few milliseconds, read from memory
// the kernel maps in, without reading the processor's time stamp: cheap
// enough to ask at every record of a walk, precise enough for the delays
// of long operations and of rows read ahead.
#include <time.h>

#include <chrono>

struct ECoarseClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<ECoarseClock>;
  static constexpr bool is_steady = true;

  static time_point now() noexcept {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return time_point(std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
  }
};
