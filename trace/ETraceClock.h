#pragma once
// Where the trace library takes its times: the local time of day written in
// the records, and a monotonic count of milliseconds for elapsed times, so
// that a change of the wall clock or midnight never skews a duration.
// Tests put a clock of their own in place of the system's.
#include <cstdint>

#include "base/ETimeZone.h"

class ETraceClock {
 public:
  virtual ~ETraceClock() = default;

  virtual SYSTEMTIME LocalTime() const;
  // Milliseconds from an unspecified start; never goes back.
  virtual int64_t Milliseconds() const;

  // The clock in use; the system's until Set is given another.
  static const ETraceClock& Get();
  // Uses `clock` (null: the system's) from now on, on every thread. The
  // caller keeps `clock` alive while it is in use.
  static void Set(const ETraceClock* clock);
};
