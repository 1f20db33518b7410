#include "trace/ETraceClock.h"

#include <atomic>
#include <ctime>

namespace {

const ETraceClock kSystemClock;
std::atomic<const ETraceClock*> g_clock{&kSystemClock};

}  // namespace

SYSTEMTIME ETraceClock::LocalTime() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm parts{};
  localtime_r(&now.tv_sec, &parts);
  SYSTEMTIME t;
  t.wYear = static_cast<uint16_t>(parts.tm_year + 1900);
  t.wMonth = static_cast<uint16_t>(parts.tm_mon + 1);
  t.wDayOfWeek = static_cast<uint16_t>(parts.tm_wday);
  t.wDay = static_cast<uint16_t>(parts.tm_mday);
  t.wHour = static_cast<uint16_t>(parts.tm_hour);
  t.wMinute = static_cast<uint16_t>(parts.tm_min);
  t.wSecond = static_cast<uint16_t>(parts.tm_sec);
  t.wMilliseconds = static_cast<uint16_t>(now.tv_nsec / 1000000);
  return t;
}

int64_t ETraceClock::Milliseconds() const {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

const ETraceClock& ETraceClock::Get() { return *g_clock.load(std::memory_order_acquire); }

void ETraceClock::Set(const ETraceClock* clock) {
  g_clock.store(clock ? clock : &kSystemClock, std::memory_order_release);
}
