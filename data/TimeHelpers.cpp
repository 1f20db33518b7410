#include "data/TimeHelpers.h"

#include <cstdint>
#include <cstring>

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

void StampNow(void* record, int dateOffset, int timeOffset) {
  sDate today;
  today.SetToday();
  sTime now;
  now.SetCurrent(1);
  std::memcpy(static_cast<uint8_t*>(record) + dateOffset, &today, sizeof today);
  std::memcpy(static_cast<uint8_t*>(record) + timeOffset, &now, sizeof now);
}
