// Text of dates, times and timestamps through date patterns.
#include <algorithm>
#include <cstdlib>

#include "base/Chaine.h"
#include "base/DateFmt.h"
#include "base/ETimeStamp.h"
#include "base/ETimeZone.h"
#include "base/sDate.h"
#include "base/sTime.h"

namespace {

bool Has(DateTimeFieldMap& fields, DateTimeField field) { return fields.Lookup(field) != nullptr; }

int32_t ValueOf(DateTimeFieldMap& fields, DateTimeField field, int32_t otherwise = 0) {
  const int32_t* v = fields.Lookup(field);
  return v ? *v : otherwise;
}

void SetIfPresent(DateTimeFieldMap& fields, DateTimeField field, int32_t value) {
  if (int32_t* v = fields.Lookup(field)) *v = value;
}

bool InRange(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

DateFmt DatePattern(int kind) {
  DateFmt pattern;
  pattern.SetDatePattern(kind);
  return pattern;
}

DateFmt TimePattern(int kind) {
  DateFmt pattern;
  pattern.SetTimePattern(kind);
  return pattern;
}

DateFmt TimeStampPattern(int kind) {
  DateFmt pattern;
  pattern.SetTimeStampPattern(kind);
  return pattern;
}


// Reads `input` by `pattern` into `value`: the whole text with the full
// checks, or (simple) what the pattern reads with the lighter ones.
template <typename T>
bool ParseInto(T& value, const Chaine& input, const DateFmt& pattern, bool simple) {
  Chaine rest = input;
  DateTimeFieldMap fields;
  pattern.ReadFields(rest, fields);
  return simple ? value.FromFieldsSimple(fields) : value.FromFields(fields) && rest.IsEmpty();
}

}  // namespace

// ---------------------------------------------------------------- sDate

void sDate::ToFields(DateTimeFieldMap& fields) const {
  SetIfPresent(fields, DateTimeField::Day, day);
  SetIfPresent(fields, DateTimeField::Month, month);
  SetIfPresent(fields, DateTimeField::Year, year);
  SetIfPresent(fields, DateTimeField::DayOfYear, GetDayOfYear());
  SetIfPresent(fields, DateTimeField::WeekdayName, GetDayOfWeek());
  if (Has(fields, DateTimeField::Week)) {
    int weekday = 0, weekYear = 0;
    const int week = GetWeek(&weekday, &weekYear);
    SetIfPresent(fields, DateTimeField::Week, week);
    fields.SetAt(DateTimeField::WeekdayNumber, weekday);
    fields.SetAt(DateTimeField::Year, weekYear);
  }
}

void sDate::ToFieldsSimple(DateTimeFieldMap& fields) const {
  if (IsEmpty()) return;
  SetIfPresent(fields, DateTimeField::Day, day);
  SetIfPresent(fields, DateTimeField::Month, month);
  SetIfPresent(fields, DateTimeField::Year, year);
  SetIfPresent(fields, DateTimeField::WeekdayName, GetDayOfWeek());
}

bool sDate::FromFields(DateTimeFieldMap& fields) {
  SetEmpty();
  const int32_t y = ValueOf(fields, DateTimeField::Year);
  if (!InRange(y, -9999, 9999)) return false;
  if (Has(fields, DateTimeField::Month)) {
    // A pattern without a day (month and year) means the first of the month.
    const int32_t m = ValueOf(fields, DateTimeField::Month), d = ValueOf(fields, DateTimeField::Day, 1);
    if (!InRange(m, 0, 255) || !InRange(d, 0, 255)) return false;
    *this = sDate(d, m, y);
    return IsValidOrEmpty();
  }
  if (Has(fields, DateTimeField::Week))
    return SetWeekDate(y, ValueOf(fields, DateTimeField::Week), ValueOf(fields, DateTimeField::WeekdayNumber, 1),
                       ValueOf(fields, DateTimeField::Locale, -1));
  if (Has(fields, DateTimeField::DayOfYear)) return SetYearDay(y, ValueOf(fields, DateTimeField::DayOfYear));
  return false;
}

bool sDate::FromFieldsSimple(DateTimeFieldMap& fields) {
  SetEmpty();
  if (!Has(fields, DateTimeField::Month)) return false;
  const int32_t y = ValueOf(fields, DateTimeField::Year), m = ValueOf(fields, DateTimeField::Month),
                d = ValueOf(fields, DateTimeField::Day, 1);
  if (!InRange(y, -9999, 9999) || !InRange(m, 0, 255) || !InRange(d, 0, 255)) return false;
  *this = sDate(d, m, y);
  return IsValid();
}

Chaine sDate::Format(const DateFmt& pattern) const {
  if (IsEmpty()) return Chaine();
  DateTimeFieldMap fields = pattern.GetFieldsMap();
  ToFields(fields);
  return pattern.WriteFields(fields);
}

Chaine sDate::FormatSimple(const DateFmt& pattern) const {
  if (IsEmpty()) return Chaine();
  DateTimeFieldMap fields = pattern.GetFieldsMap();
  ToFieldsSimple(fields);
  return pattern.WriteFields(fields);
}

Chaine sDate::ToText(int kind) const {
  // The form of the lists' cells, written at once.
  if (kind == 3) return IsEmpty() ? Chaine() : NumericDateText(day, month, year);
  return FormatSimple(DatePattern(kind));
}

Chaine sDate::ToLongText(bool longForm) const {
  return FormatSimple(longForm ? TimeStampPattern(1) : DatePattern(9));
}

Chaine sDate::ToDisplayText(int kind) const {
  switch (kind) {
    case 0: return ToText(1);
    case 1: return ToText(3);
    case 2: return ToText(7);
    case 3: {
      DateFmt pattern;
      pattern.BuildDate(4, 2, 0, true, -1);
      // Month first whatever the locale's order.
      const Chaine separator = pattern.GetItem(0).literal + pattern.GetItem(1).literal;
      DateFmt monthYear(Chaine("MM'") + separator + "'yyyy", -1);
      return FormatSimple(monthYear);
    }
    case 4: return FormatSimple(DateFmt(Chaine("MMMM yy"), -1));
    case 5: return FormatSimple(DateFmt(Chaine("MMMM yyyy"), -1));
    case 6: return ToText(2);
    case 7: return ToText(10);
    case 8: return ToText(5);
    default: return Chaine();
  }
}

bool sDate::Parse(const Chaine& input, const DateFmt& pattern) { return ParseInto(*this, input, pattern, false); }

bool sDate::ParseSimple(const Chaine& input, const DateFmt& pattern) {
  return ParseInto(*this, input, pattern, true);
}

bool sDate::FromText(const Chaine& text) {
  DateFmt pattern;
  if (pattern.Recognize(text)) return Parse(text, pattern);
  SetEmpty();
  return text.IsEmpty();
}

bool sDate::FromText(const Chaine& text, int kind) {
  if (kind == -1) {
    DateFmt pattern;
    if (pattern.Recognize(text)) return ParseSimple(text, pattern);
    SetEmpty();
    return text.IsEmpty();
  }
  if (kind == 0) return false;
  return ParseSimple(text, DatePattern(kind));
}

// ---------------------------------------------------------------- sTime

void sTime::ToFields(DateTimeFieldMap& fields) const {
  SetIfPresent(fields, DateTimeField::Hour, hours);
  // A twelve-hour clock shows 12, not 0, at noon and midnight.
  SetIfPresent(fields, DateTimeField::Hour12, hours % 12 == 0 ? 12 : hours % 12);
  SetIfPresent(fields, DateTimeField::Minute, minutes);
  SetIfPresent(fields, DateTimeField::Second, seconds);
  // A stored byte above 99 is no hundredth: it shows as the largest one
  // (in nanoseconds, 255 would not fit the field).
  SetIfPresent(fields, DateTimeField::Fraction, std::min<int32_t>(hundredths, 99) * 10000000);
  SetIfPresent(fields, DateTimeField::AmPm, hours > 11 ? 1 : 0);
}

namespace {

// The time of the map's fields; false, and midnight, when a field does not
// fit its byte.
bool TimeOfFields(DateTimeFieldMap& fields, sTime* time) {
  int32_t h = 0;
  if (const int32_t* hour = fields.Lookup(DateTimeField::Hour)) h = *hour;
  else if (const int32_t* hour12 = fields.Lookup(DateTimeField::Hour12))
    h = *hour12 % 12 + (ValueOf(fields, DateTimeField::AmPm) == 1 ? 12 : 0);
  const int32_t m = ValueOf(fields, DateTimeField::Minute), s = ValueOf(fields, DateTimeField::Second),
                hs = ValueOf(fields, DateTimeField::Fraction) / 10000000;
  *time = sTime();
  if (!InRange(h, 0, 255) || !InRange(m, 0, 255) || !InRange(s, 0, 255) || !InRange(hs, 0, 255)) return false;
  time->hours = static_cast<uint8_t>(h);
  time->minutes = static_cast<uint8_t>(m);
  time->seconds = static_cast<uint8_t>(s);
  time->hundredths = static_cast<uint8_t>(hs);
  return true;
}

// A text of digits only whose value is an hour of the day.
bool IsHourText(const Chaine& text, int* hour) {
  if (text.IsEmpty() || text.GetLength() > 9) return false;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  *hour = std::atoi(text.GetString());
  return *hour <= 23;
}

}  // namespace

bool sTime::FromFieldsSimple(DateTimeFieldMap& fields) {
  TimeOfFields(fields, this);
  return true;
}

bool sTime::FromFields(DateTimeFieldMap& fields) { return TimeOfFields(fields, this) && IsValid(); }

Chaine sTime::Format(const DateFmt& pattern) const {
  DateTimeFieldMap fields = pattern.GetFieldsMap();
  ToFields(fields);
  return pattern.WriteFields(fields);
}

Chaine sTime::ToText(int kind) const { return Format(TimePattern(kind)); }

bool sTime::Parse(const Chaine& input, const DateFmt& pattern) { return ParseInto(*this, input, pattern, false); }

bool sTime::ParseSimple(const Chaine& input, const DateFmt& pattern) {
  return ParseInto(*this, input, pattern, true);
}

bool sTime::FromText(const Chaine& text) {
  int hour = 0;
  if (IsHourText(text, &hour)) {
    *this = sTime(hour, 0, 0);
    return true;
  }
  DateFmt pattern;
  if (pattern.Recognize(text)) return Parse(text, pattern);
  *this = sTime();
  return text.IsEmpty();
}

bool sTime::FromText(const Chaine& text, int kind) {
  if (kind == -1) {
    int hour = 0;
    if (IsHourText(text, &hour)) {
      *this = sTime(hour, 0, 0);
      return true;
    }
    DateFmt pattern;
    if (pattern.Recognize(text)) return ParseSimple(text, pattern);
    *this = sTime();
    return text.IsEmpty();
  }
  return ParseSimple(text, TimePattern(kind));
}

// ---------------------------------------------------------------- ETimeStamp

void ETimeStamp::ToFields(DateTimeFieldMap& fields, ETimeZone& zone) const {
  const ETimeStamp wall = *this + zone.GetLocalOffset(*this);
  const sDateTimeParts parts = wall.GetParts();
  sDate(parts.day, parts.month, parts.year).ToFields(fields);
  sTime(parts.hour, parts.minute, parts.second).ToFields(fields);
  SetIfPresent(fields, DateTimeField::Fraction, parts.nanoseconds);
  zone.ToFields(fields, *this);
}

bool ETimeStamp::FromFields(DateTimeFieldMap& fields) {
  SetNull();
  if (fields.GetSize() == 0) return false;
  ETimeZone zone(static_cast<const TIME_ZONE_INFORMATION*>(nullptr));
  if (!zone.SetFromFields(fields)) return false;
  sDate date;
  sTime time;
  if (!date.FromFields(fields) || !time.FromFields(fields)) return false;
  sDateTimeParts parts;
  parts.year = date.year;
  parts.month = date.month;
  parts.day = date.day;
  parts.hour = time.hours;
  parts.minute = time.minutes;
  parts.second = time.seconds;
  parts.nanoseconds = ValueOf(fields, DateTimeField::Fraction);
  ETimeStamp wall;
  wall.SetFromParts(parts);
  *this = wall + zone.GetUtcBias(wall);
  return true;
}

Chaine ETimeStamp::Format(const DateFmt& pattern, ETimeZone& zone) const {
  if (IsNull()) return Chaine();
  DateTimeFieldMap fields = pattern.GetFieldsMap();
  ToFields(fields, zone);
  return pattern.WriteFields(fields);
}

Chaine ETimeStamp::ToText(ETimeZone& zone) const { return Format(TimeStampPattern(7), zone); }

bool ETimeStamp::Parse(const Chaine& input, const DateFmt& pattern) {
  Chaine rest = input;
  DateTimeFieldMap fields;
  pattern.ReadFields(rest, fields);
  return FromFields(fields) && rest.IsEmpty();
}

bool ETimeStamp::FromText(const Chaine& text) {
  if (Parse(text, TimeStampPattern(2))) return true;
  DateFmt pattern;
  if (pattern.Recognize(text)) return Parse(text, pattern);
  SetNull();
  return text.IsEmpty();
}
