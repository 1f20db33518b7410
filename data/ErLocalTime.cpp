#include "data/ErLocalTime.h"

#include "base/ETimeZone.h"

// The local zone caches its yearly transitions and has no lock of its own.
std::mutex& GetLocalZoneLock() {
  static std::mutex lock;
  return lock;
}

namespace {

ETimeStamp WallClockToUtc(const ETimeStamp& wallClock) {
  std::lock_guard<std::mutex> hold(GetLocalZoneLock());
  return wallClock + ETimeZone::GetLocal().GetUtcBias(wallClock);
}

ETimeStamp UtcToWallClock(const ETimeStamp& stamp) {
  std::lock_guard<std::mutex> hold(GetLocalZoneLock());
  return stamp + ETimeZone::GetLocal().GetLocalOffset(stamp);
}

}  // namespace

sDate GetLocalDate(const ETimeStamp& stamp) {
  return stamp.IsNull() ? sDate() : UtcToWallClock(stamp).GetDate();
}

sTime GetLocalTime(const ETimeStamp& stamp) {
  return stamp.IsNull() ? sTime() : UtcToWallClock(stamp).GetTime();
}

ETimeStamp MakeLocalTimeStamp(const sDate& date, const sTime& time) {
  return date.IsEmpty() ? ETimeStamp() : WallClockToUtc(ETimeStamp(date, time));
}

ETimeStamp MakeLocalTimeOfDay(const sTime& time) { return WallClockToUtc(ETimeStamp(sDate(), time)); }
