#include "base/ETimeStamp.h"

#include <chrono>
#include <ctime>

#include "base/CalendarDays.h"

bool ETimeStamp::SetFromParts(const sDateTimeParts& p) {
  const bool first = p.year == 1 && p.month == 1 && p.day == 1 && p.hour == 0 && p.minute == 0 &&
                     p.second == 0 && p.nanoseconds == 0;
  ETimeSpan t(first ? 1 : 0);
  t += ETimeSpan(sDate(p.day, p.month, p.year).GetDayNumber() * GetTimeUnitTicks(TimeUnitDay));
  t += ETimeSpan(p.hour * GetTimeUnitTicks(TimeUnitHour));
  t += ETimeSpan(p.minute * GetTimeUnitTicks(TimeUnitMinute));
  t += ETimeSpan(p.second * GetTimeUnitTicks(TimeUnitSecond));
  t += ETimeSpan(p.nanoseconds / 100);
  m_value = t.GetTicks();
  return true;
}

bool ETimeStamp::SetParts(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  sDateTimeParts p;
  p.year = static_cast<int16_t>(year);
  p.month = static_cast<int16_t>(month);
  p.day = static_cast<int16_t>(day);
  p.hour = static_cast<int16_t>(hour);
  p.minute = static_cast<int16_t>(minute);
  p.second = static_cast<int16_t>(second);
  p.nanoseconds = millisecond * 1000000;
  return SetFromParts(p);
}

bool ETimeStamp::Set(const sDate& date, const sTime& time) {
  sDateTimeParts p;
  p.year = date.year;
  p.month = date.month;
  p.day = date.day;
  p.hour = time.hours;
  p.minute = time.minutes;
  p.second = time.seconds;
  p.nanoseconds = time.hundredths * 10000000;
  return SetFromParts(p);
}

void ETimeStamp::SetDate(int year, int month, int day) { SetParts(year, month, day, 0, 0, 0, 0); }

void ETimeStamp::SetCurrent(int kind) {
  if (kind == 0) {
    SetNull();
    return;
  }
  if (kind == 1) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    *this = UnixEpoch() + ETimeSpan(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100);
    return;
  }
  sDate date;
  sTime time;
  date.SetCurrent(kind);
  time.SetCurrent(kind);
  std::tm local{};
  local.tm_year = date.year - 1900;
  local.tm_mon = date.month - 1;
  local.tm_mday = date.day;
  local.tm_hour = time.hours;
  local.tm_min = time.minutes;
  local.tm_sec = time.seconds;
  local.tm_isdst = -1;
  SetFromUnixTime(std::mktime(&local));
  *this += ETimeSpan(time.hundredths * GetTimeUnitTicks(TimeUnitHundredth));
}

bool ETimeStamp::SetFromUnixTime(int64_t seconds) {
  *this = UnixEpoch() + ETimeSpan(seconds * GetTimeUnitTicks(TimeUnitSecond));
  return true;
}

void ETimeStamp::SetFromOleDate(double oleDate) {
  ETimeSpan days;
  days.SetUnitsFromDouble(TimeUnitDay, oleDate);
  *this = OleEpoch() + days;
}

sDateTimeParts ETimeStamp::GetParts() const {
  const PTableau<int64_t> c = ETimeSpan(m_value).Split(TimeUnitDay, TimeUnitNanosecond);
  sDate date;
  date.SetDayNumber(static_cast<int32_t>(c[0]));
  sDateTimeParts p;
  p.year = date.year;
  p.month = date.month;
  p.day = date.day;
  p.hour = static_cast<int16_t>(c[1]);
  p.minute = static_cast<int16_t>(c[2]);
  p.second = static_cast<int16_t>(c[3]);
  p.nanoseconds = static_cast<int32_t>(c[4]);
  return p;
}

sDate ETimeStamp::GetDate() const {
  const PTableau<int64_t> c = ETimeSpan(m_value).Split(TimeUnitDay, TimeUnitHour);
  sDate date;
  date.SetDayNumber(static_cast<int32_t>(c[0]));
  return date;
}

sTime ETimeStamp::GetTime() const {
  const sDateTimeParts p = GetParts();
  return sTime(p.hour, p.minute, p.second, p.nanoseconds / 10000000);
}

int ETimeStamp::GetWeekday() const {
  const sDate d = GetDate();
  return GetWeekdayOfDate(static_cast<uint16_t>(d.year), d.month, d.day);
}

int64_t ETimeStamp::GetUnixSeconds() const {
  return (*this - UnixEpoch()).GetTicks() / GetTimeUnitTicks(TimeUnitSecond);
}

Chaine ETimeStamp::ToHex() const {
  static const char kDigits[] = "0123456789ABCDEF";
  char text[17];
  const uint64_t v = static_cast<uint64_t>(m_value);
  for (int i = 0; i < 8; ++i) {
    const unsigned byte = (v >> (8 * i)) & 0xFF;
    text[2 * i] = kDigits[byte >> 4];
    text[2 * i + 1] = kDigits[byte & 15];
  }
  text[16] = 0;
  return Chaine(text);
}

ETimeStamp ETimeStamp::UnixEpoch() {
  static const ETimeStamp epoch(1970, 1, 1, 0, 0, 0, 0);
  return epoch;
}

ETimeStamp ETimeStamp::OleEpoch() {
  static const ETimeStamp epoch(1899, 12, 30, 0, 0, 0, 0);
  return epoch;
}
