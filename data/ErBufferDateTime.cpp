#include "data/ErBufferDateTime.h"

#include "base/DateFmt.h"
#include "base/ETimeZone.h"
#include "data/ErLocalTime.h"
#include "framework/ketrine/DicoLimits.h"

namespace {

// The dictionary writes its limits as yyyymmdd and hhmmsscc.
sDate DateOfLimit(int32_t value) { return sDate(value % 100, value / 100 % 100, value / 10000); }
sTime TimeOfLimit(int32_t value) {
  return sTime(value / 1000000, value / 10000 % 100, value / 100 % 100, value % 100);
}

// The first n characters of a mask; 0 gives it whole, a negative n nothing.
Chaine MaskText(const char* mask, int length) {
  const Chaine text(mask);
  if (length < 0) return Chaine();
  return length == 0 || length >= text.GetLength() ? text : text.Left(length);
}

DateFmt LongDatePattern() {
  DateFmt pattern;
  pattern.SetTimeStampPattern(1);
  return pattern;
}

DateFmt ShortDateTimePattern() {
  DateFmt pattern;
  pattern.SetTimeStampPattern(2);
  return pattern;
}

constexpr int kDateInWords = 4;

// Unix seconds of 0001-01-01 00:00:00 and of 9999-12-31 23:59:59.
constexpr int64_t kFirstUnixSecond = -62135596800LL;
constexpr int64_t kLastUnixSecond = 253402300799LL;

}  // namespace

// ErBufferDate

void ErBufferDate::CopyFrom(const ErBuffer& other) {
  if (other.GetType() == 4) StoreValue(static_cast<const ErBufferDate&>(other).Value());
}

void ErBufferDate::SetText(const Chaine& text) {
  sDate date;
  date.FromText(text, -1);
  StoreValue(date);
}

void ErBufferDate::SetInt64(int64_t value) {
  sDate date;
  date.SetJulianDay(static_cast<int32_t>(value));
  StoreValue(date);
}

void ErBufferDate::SetMax() { StoreValue(DateOfLimit(DICO_MAX_DATE)); }
void ErBufferDate::SetMin() { StoreValue(DateOfLimit(DICO_MIN_DATE)); }

void ErBufferDate::GetSampleText(Chaine& out, int length, int, int options) const {
  if (options & kDateInWords) {
    out = sDate(99, 9, 9999).Format(LongDatePattern());
    CutText(out, length);
  } else {
    out = MaskText("99/99/9999", length);
  }
}

void ErBufferDate::Format(Chaine& out, int length, int, int options) const {
  out = options & kDateInWords ? Value().FormatSimple(LongDatePattern()) : GetText();
  CutText(out, length);
}

Chaine ErBufferDate::GetText() const {
  const sDate date = Value();
  return date.IsEmpty() ? Chaine() : date.ToText(3);
}

void ErBufferDate::Add(const ErBuffer& other) {
  sDate date = Value();
  date.AddDays(static_cast<int32_t>(other.GetInt64()));
  StoreValue(date);
}

void ErBufferDate::Subtract(const ErBuffer& other) {
  sDate date = Value();
  date.AddDays(-static_cast<int32_t>(other.GetInt64()));
  StoreValue(date);
}

int16_t ErBufferDate::GetResultType(int16_t op, const ErBuffer& other, int& width) const {
  width = -1;
  const bool date = other.GetType() == 4;
  if (op == '+') return date ? -2 : 4;
  if (op == '-') return date ? 1 : 4;
  return -2;
}

// ErBufferTime

void ErBufferTime::CopyFrom(const ErBuffer& other) {
  if (other.GetType() == 5) StoreValue(static_cast<const ErBufferTime&>(other).Value());
}

void ErBufferTime::SetText(const Chaine& text) {
  sTime time;
  if (!time.FromText(text)) time = sTime();
  StoreValue(time);
}

void ErBufferTime::SetInt64(int64_t value) {
  const uint32_t s = static_cast<uint32_t>(value);
  sTime time;
  time.hours = static_cast<uint8_t>(s / 3600 % 24);
  time.minutes = static_cast<uint8_t>(s / 60 % 60);
  time.seconds = static_cast<uint8_t>(s % 60);
  StoreValue(time);
}

void ErBufferTime::SetMax() { StoreValue(TimeOfLimit(DICO_MAX_TIME)); }
void ErBufferTime::SetMin() { StoreValue(TimeOfLimit(DICO_MIN_TIME)); }

void ErBufferTime::GetSampleText(Chaine& out, int length, int, int) const { out = MaskText("99:99", length); }

void ErBufferTime::Format(Chaine& out, int length, int, int) const {
  out = GetText();
  CutText(out, length);
}

Chaine ErBufferTime::GetText() const { return Value().ToText(3); }

int64_t ErBufferTime::GetInt64() const {
  const sTime time = Value();
  return (time.hours * 60 + time.minutes) * 60 + time.seconds;
}

bool ErBufferTime::IsEqual(const ErBuffer& other) const {
  const sTime a = Value(), b = other.GetTime();
  return a.hours == b.hours && a.minutes == b.minutes && a.seconds == b.seconds;
}

void ErBufferTime::Add(const ErBuffer& other) {
  const uint32_t n = static_cast<uint32_t>(other.GetInt64());
  const sTime time = Value();
  int seconds = time.seconds + static_cast<int>(n % 60);
  int minutes = time.minutes + static_cast<int>(n / 60 % 60);
  int hours = time.hours + static_cast<int>(n / 3600 % 24);
  if (seconds >= 60) {
    seconds -= 60;
    ++minutes;
  }
  if (minutes >= 60) {
    minutes -= 60;
    ++hours;
  }
  hours %= 24;
  StoreValue(sTime(hours, minutes, seconds, time.hundredths));
}

void ErBufferTime::Subtract(const ErBuffer& other) {
  const uint32_t n = static_cast<uint32_t>(other.GetInt64());
  const sTime time = Value();
  int seconds = time.seconds - static_cast<int>(n % 60);
  int minutes = time.minutes - static_cast<int>(n / 60 % 60);
  int hours = time.hours - static_cast<int>(n / 3600 % 24);
  if (seconds < 0) {
    seconds += 60;
    --minutes;
  }
  if (minutes < 0) {
    minutes += 60;
    --hours;
  }
  if (hours < 0) hours += 24;
  StoreValue(sTime(hours, minutes, seconds, time.hundredths));
}

int16_t ErBufferTime::GetResultType(int16_t op, const ErBuffer&, int& width) const {
  width = -1;
  return op == '+' || op == '-' ? 5 : -2;
}

// ErBufferTimeStamp

void ErBufferTimeStamp::CopyFrom(const ErBuffer& other) {
  if (other.GetType() == 28) SetTimeStamp(static_cast<const ErBufferTimeStamp&>(other).Value());
}

void ErBufferTimeStamp::Assign(const ErBuffer& other) {
  switch (other.GetType()) {
    case 4: SetTimeStamp(MakeLocalTimeStamp(other.GetDate(), sTime())); break;
    case 5: SetTimeStamp(MakeLocalTimeOfDay(other.GetTime())); break;
    default: SetTimeStamp(other.GetTimeStamp()); break;
  }
}

void ErBufferTimeStamp::SetDate(const sDate& date) { SetTimeStamp(MakeLocalTimeStamp(date, sTime())); }

void ErBufferTimeStamp::SetText(const Chaine& text) {
  ETimeStamp stamp;
  if (!stamp.FromText(text)) stamp.SetNull();
  SetTimeStamp(stamp);
}

void ErBufferTimeStamp::SetInt64(int64_t value) {
  if (value < kFirstUnixSecond) value = kFirstUnixSecond;
  if (value > kLastUnixSecond) value = kLastUnixSecond;
  ETimeStamp stamp;
  stamp.SetFromUnixTime(value);
  SetTimeStamp(stamp);
}

void ErBufferTimeStamp::SetMax() { SetTimeStamp(MakeLocalTimeStamp(DateOfLimit(DICO_MAX_DATE), sTime())); }

void ErBufferTimeStamp::GetSampleText(Chaine& out, int length, int, int) const {
  out = MaskText("99/99/9999 99:99", length);
}

void ErBufferTimeStamp::Format(Chaine& out, int length, int, int) const {
  out = GetText();
  CutText(out, length);
}

sDate ErBufferTimeStamp::GetDate() const { return GetLocalDate(Value()); }
sTime ErBufferTimeStamp::GetTime() const { return GetLocalTime(Value()); }

Chaine ErBufferTimeStamp::GetText() const {
  const ETimeStamp stamp = Value();
  if (stamp.IsNull()) return Chaine();
  const DateFmt pattern = ShortDateTimePattern();
  std::lock_guard<std::mutex> hold(GetLocalZoneLock());
  return stamp.Format(pattern, ETimeZone::GetLocal());
}

int64_t ErBufferTimeStamp::GetInt64() const {
  const ETimeStamp stamp = Value();
  return stamp.IsNull() ? 0 : stamp.GetUnixSeconds();
}

int16_t ErBufferTimeStamp::GetResultType(int16_t, const ErBuffer&, int& width) const {
  width = -1;
  return -2;
}
