#include "base/sTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "base/AsciiChars.h"
#include "base/sDate.h"

void sTime::Set(int h, int m, int s, int hs) {
  hours = static_cast<uint8_t>(h);
  minutes = static_cast<uint8_t>(m);
  seconds = static_cast<uint8_t>(s);
  hundredths = static_cast<uint8_t>(hs);
}

void sTime::SetCurrent(int kind) {
  if (kind > 9) return;
  if (kind == 1) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    Set(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms / 10));
  } else if (kind == 3 || kind == 5 || kind == 7 || kind == 9) {
    Set(23, 59, 59, 99);
  } else {
    Set(0, 0, 0, 0);
  }
}

bool sTime::IsValid() const {
  if (hours == 24) return minutes == 0 && seconds == 0 && hundredths == 0;
  return hours < 24 && minutes < 60 && seconds < 60 && hundredths < 100;
}

bool sTime::SetFromMilliseconds(uint32_t ms) {
  Set(static_cast<int>(ms / 3600000), ms / 60000 % 60, ms / 1000 % 60, ms / 10 % 100);
  return IsValid();
}

bool sTime::SetFromOleTime(double oleDate) {
  const double fraction = std::fabs(oleDate - std::trunc(oleDate));
  return SetFromMilliseconds(static_cast<uint32_t>(std::llround(fraction * 86400000.0)));
}

bool sTime::SetFromText(const char* text) {
  int fields[4] = {0, 0, 0, 0};
  const char* p = text;
  bool ok = true;
  for (int i = 0; i < 4 && *p; ++i) {
    if (IsAsciiDigit(p[0]) && (p[1] == ':' || p[1] == 0)) {
      fields[i] = p[0] - '0';
      p += p[1] ? 2 : 1;
    } else if (IsAsciiDigit(p[0]) && IsAsciiDigit(p[1])) {
      fields[i] = (p[0] - '0') * 10 + (p[1] - '0');
      p += 2;
      if (*p) ++p;
    } else {
      ok = false;
      break;
    }
  }
  if (!ok) {
    Set(0, 0, 0, 0);
    return false;
  }
  Set(fields[0], fields[1], fields[2], fields[3]);
  return true;
}

int64_t sTime::GetUnixTimeToday() const {
  sDate today;
  today.SetToday();
  int64_t days = today.GetDayOfYear() - 1;
  for (int y = 1970; y < today.year; ++y) days += (y % 4 == 0) ? 366 : 365;
  return ((days * 24 + hours) * 60 + minutes) * 60 + seconds;
}
