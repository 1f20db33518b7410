#pragma once
// ETimeStamp: an instant, as a signed count of 100-nanosecond ticks since
// 0001-01-01 00:00:00 UTC (proleptic Gregorian). 0 is the null timestamp;
// the first instant itself is stored as 1 tick so that it is not null.
#include <compare>
#include <cstdint>

#include "base/Chaine.h"
#include "base/ETimeSpan.h"
#include "base/sDate.h"
#include "base/sTime.h"

class ETimeZone;

// The broken-down form of an instant (16 bytes).
struct sDateTimeParts {
  int16_t year = 0;
  int16_t month = 0;
  int16_t day = 0;
  int16_t hour = 0;
  int16_t minute = 0;
  int16_t second = 0;
  int32_t nanoseconds = 0;  // 0-999,999,999
};
static_assert(sizeof(sDateTimeParts) == 16, "the parts are 16 bytes");

class ETimeStamp {
 public:
  constexpr ETimeStamp() = default;
  constexpr explicit ETimeStamp(int64_t ticks) : m_value(ticks) {}
  // Wall-clock parts in UTC.
  ETimeStamp(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    SetParts(year, month, day, hour, minute, second, millisecond);
  }
  ETimeStamp(const sDate& date, const sTime& time) { Set(date, time); }

  int64_t GetValue() const { return m_value; }
  void SetNull() { m_value = 0; }
  bool IsNull() const { return m_value == 0; }

  // The parts taken as UTC; not validated: out-of-range fields add their
  // ticks. Returns true.
  bool SetFromParts(const sDateTimeParts& parts);
  bool SetParts(int year, int month, int day, int hour, int minute, int second, int millisecond);
  // Date and time of day in UTC (hundredths kept).
  bool Set(const sDate& date, const sTime& time);
  // 00:00 UTC of that day.
  void SetDate(int year, int month, int day);
  // Kind 0 null, 1 now; other kinds the date and time of sDate::SetCurrent
  // and sTime::SetCurrent of the same kind, on the local clock.
  void SetCurrent(int kind);
  bool SetFromUnixTime(int64_t seconds);
  // Days since 1899-12-30 00:00 UTC.
  void SetFromOleDate(double oleDate);

  // The UTC parts, date and time of day (hundredths truncated).
  sDateTimeParts GetParts() const;
  sDate GetDate() const;
  sTime GetTime() const;
  // 0 = Sunday ... 6 = Saturday, in UTC.
  int GetWeekday() const;
  // Seconds since 1970-01-01 00:00 UTC, truncated.
  int64_t GetUnixSeconds() const;

  // 16 upper-case hexadecimal digits of the 8 bytes in memory order (least
  // significant byte first), each byte high digit first.
  Chaine ToHex() const;

  ETimeStamp operator+(ETimeSpan s) const { return ETimeStamp(m_value + s.GetTicks()); }
  ETimeStamp operator-(ETimeSpan s) const { return ETimeStamp(m_value - s.GetTicks()); }
  ETimeStamp& operator+=(ETimeSpan s) { m_value += s.GetTicks(); return *this; }
  ETimeStamp& operator-=(ETimeSpan s) { m_value -= s.GetTicks(); return *this; }
  ETimeSpan operator-(ETimeStamp o) const { return ETimeSpan(m_value - o.m_value); }
  auto operator<=>(const ETimeStamp&) const = default;

  // Text through patterns, on the wall clock of a zone (base/DateText.cpp).
  // Format gives an empty text for the null timestamp; ToText writes
  // "yyyy-MM-dd'T'hh:mm:sszz". FromText (and assigning a text) reads the
  // locale's short date and time, else a recognised free-form text; an
  // unrecognised text gives the null timestamp, accepted only when empty.
  Chaine Format(const DateFmt& pattern, ETimeZone& zone) const;
  Chaine ToText(ETimeZone& zone) const;
  bool Parse(const Chaine& input, const DateFmt& pattern);
  bool FromText(const Chaine& text);
  ETimeStamp& operator=(const Chaine& text) {
    FromText(text);
    return *this;
  }
  void ToFields(FSortedMap<DateTimeField, int32_t>& fields, ETimeZone& zone) const;
  // The zone of the map (offset, else name, else local), then the date and
  // time read on its wall clock; false, and null, when that fails.
  bool FromFields(FSortedMap<DateTimeField, int32_t>& fields);

  // 1970-01-01 and 1899-12-30, 00:00 UTC.
  static ETimeStamp UnixEpoch();
  static ETimeStamp OleEpoch();

 private:
  int64_t m_value = 0;
};
