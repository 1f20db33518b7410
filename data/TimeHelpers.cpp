#include "data/TimeHelpers.h"

#include "base/ETimeZone.h"

ETimeStamp MakeTimeStamp(const sDate& date, const sTime& time) {
  const ETimeStamp wallClock(date, time);
  return wallClock + ETimeZone::GetLocal().GetUtcBias(wallClock);
}

sDate TimeStampToDate(const ETimeStamp& stamp) {
  return (stamp + ETimeZone::GetLocal().GetLocalOffset(stamp)).GetDate();
}

double UnitRatio(int a, int b) {
  static constexpr double kSizes[4] = {1000, 1000000, 1000000000, 1};
  if (a < 0 || a > 3 || b < 0 || b > 3) return 0;
  return kSizes[a] / kSizes[b];
}
