#pragma once
// ETimeSpan: a signed duration in ticks of 100 nanoseconds, and the table of
// time units through which timestamps and spans count.
#include <compare>
#include <cstdint>

#include "base/PTableau.h"

enum ETimeUnit : int {
  TimeUnitNanosecond = 0,
  TimeUnitTick = 1,
  TimeUnitMillisecond = 2,
  TimeUnitHundredth = 3,
  TimeUnitSecond = 4,
  TimeUnitMinute = 5,
  TimeUnitHour = 6,
  TimeUnitDay = 7,
  TimeUnitYear = 8,     // 365 days
  TimeUnitCentury = 9,  // 36,524 days
};

// Ticks in one unit; -n for a unit of 1/n tick (the nanosecond is -100).
int64_t GetTimeUnitTicks(int unit);

// `value` units `from` expressed in units `to`, truncated toward zero.
int64_t ConvertTimeUnits(int64_t value, int from, int to);

class ETimeSpan {
 public:
  constexpr ETimeSpan() = default;
  constexpr explicit ETimeSpan(int64_t ticks) : m_ticks(ticks) {}

  int64_t GetTicks() const { return m_ticks; }
  void SetTicks(int64_t ticks) { m_ticks = ticks; }

  // n units of `unit` (nanoseconds truncate to whole ticks).
  void SetUnits(int unit, int32_t n);
  void AddUnits(int unit, int32_t n);
  // x units, truncated to ticks.
  void SetUnitsFromDouble(int unit, double x);
  double GetUnitsAsDouble(int unit) const;
  // The value in units, rounded to two decimals, then to a whole number.
  int64_t GetUnitsRounded(int unit) const;
  // The counts of each unit from `first` (the largest) down to `last`; below
  // seconds only `last` is counted, rounded to the nearest. The first count
  // carries the sign.
  PTableau<int64_t> Split(int first, int last) const;

  ETimeSpan operator-() const { return ETimeSpan(-m_ticks); }
  ETimeSpan operator+(ETimeSpan o) const { return ETimeSpan(m_ticks + o.m_ticks); }
  ETimeSpan operator-(ETimeSpan o) const { return ETimeSpan(m_ticks - o.m_ticks); }
  ETimeSpan& operator+=(ETimeSpan o) { m_ticks += o.m_ticks; return *this; }
  ETimeSpan& operator-=(ETimeSpan o) { m_ticks -= o.m_ticks; return *this; }
  auto operator<=>(const ETimeSpan&) const = default;

 private:
  int64_t m_ticks = 0;
};
