#include "base/ETimeSpan.h"

#include "base/NumberText.h"

namespace {

constexpr int64_t kUnitTicks[10] = {
    -100, 1, 10000, 100000, 10000000, 600000000, 36000000000LL, 864000000000LL,
    315360000000000LL, 31556736000000000LL,
};

}  // namespace

int64_t GetTimeUnitTicks(int unit) { return kUnitTicks[unit]; }

int64_t ConvertTimeUnits(int64_t value, int from, int to) {
  const int64_t f = kUnitTicks[from], t = kUnitTicks[to];
  if (f > 0 && t > 0) return t >= f ? value / (t / f) : value * (f / t);
  if (f > 0) return value * f * -t;
  if (t > 0) return value / (-f * t);
  return value / (f / t);
}

void ETimeSpan::SetUnits(int unit, int32_t n) {
  const int64_t e = kUnitTicks[unit];
  m_ticks = e > 0 ? n * e : n / -e;
}

void ETimeSpan::AddUnits(int unit, int32_t n) {
  ETimeSpan add;
  add.SetUnits(unit, n);
  m_ticks += add.m_ticks;
}

void ETimeSpan::SetUnitsFromDouble(int unit, double x) {
  const int64_t e = kUnitTicks[unit];
  m_ticks = static_cast<int64_t>(e > 0 ? x * static_cast<double>(e) : x / static_cast<double>(-e));
}

double ETimeSpan::GetUnitsAsDouble(int unit) const {
  const int64_t e = kUnitTicks[unit];
  return e > 0 ? static_cast<double>(m_ticks) / static_cast<double>(e)
               : static_cast<double>(m_ticks) * static_cast<double>(-e);
}

int64_t ETimeSpan::GetUnitsRounded(int unit) const {
  return static_cast<int64_t>(RoundToDigits(RoundToDigits(GetUnitsAsDouble(unit), 2), 0));
}

PTableau<int64_t> ETimeSpan::Split(int first, int last) const {
  PTableau<int64_t> counts;
  const bool negative = m_ticks < 0;
  int64_t rest = negative ? -m_ticks : m_ticks;
  const int lowest = last > TimeUnitSecond ? last : TimeUnitSecond;
  for (int u = first; u >= lowest; --u) {
    counts.Add(rest / kUnitTicks[u]);
    rest %= kUnitTicks[u];
  }
  if (last < TimeUnitSecond) {
    const int64_t e = kUnitTicks[last];
    counts.Add(e > 0 ? (rest + e / 2) / e : rest * -e);
  }
  if (negative && counts.GetSize()) counts.ElementAt(0) = -counts[0];
  return counts;
}
