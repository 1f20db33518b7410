#pragma once
// sDate: the 4-byte calendar date of records (day, month, year; the Btrieve
// DATE layout). All bytes 0 is the empty date. Proleptic Gregorian calendar.
#include <cstdint>

#include "base/PTableau.h"

class Chaine;
class DateFmt;
enum class DateTimeField : int32_t;
template <class K, class V>
class FSortedMap;

struct sDate {
  uint8_t day = 0;    // 1-31
  uint8_t month = 0;  // 1-12
  int16_t year = 0;   // -9999..-1, 1..9999; never 0 in a real date

  sDate() = default;
  sDate(int d, int m, int y)
      : day(static_cast<uint8_t>(d)), month(static_cast<uint8_t>(m)), year(static_cast<int16_t>(y)) {}

  // The four bytes as one little-endian number: orders dates of positive
  // years, the empty date first.
  uint32_t Packed() const {
    return day | (month << 8) | (static_cast<uint32_t>(static_cast<uint16_t>(year)) << 16);
  }
  bool operator==(const sDate& o) const { return Packed() == o.Packed(); }
  bool operator!=(const sDate& o) const { return Packed() != o.Packed(); }
  bool operator<(const sDate& o) const { return Packed() < o.Packed(); }
  bool operator<=(const sDate& o) const { return Packed() <= o.Packed(); }
  bool operator>(const sDate& o) const { return Packed() > o.Packed(); }
  bool operator>=(const sDate& o) const { return Packed() >= o.Packed(); }
  bool IsBetween(const sDate& low, const sDate& high) const { return *this >= low && *this <= high; }

  void SetEmpty() { day = month = 0; year = 0; }
  bool IsEmpty() const { return Packed() == 0; }

  // The local date of the system clock.
  void SetToday();
  // Kinds: 0 empty, 1-3 today, 4/5 first/last of the month, 6/7 start/end of
  // the week, 8/9 January 1st/December 31st; above 9 today's month and year
  // with the day kept. SetCurrent counts from today, SetRelative from the
  // date itself (kinds 1-3 and above 9 leave it unchanged).
  void SetCurrent(int kind);
  bool SetRelative(int kind);
  // Year 0 means the current year.
  void SetFirstOfMonth(int month, int year);
  void SetLastOfMonth(int month, int year);
  // The `dayOfYear`-th day (1-based) of the year; returns IsValidOrEmpty.
  bool SetYearDay(int year, int dayOfYear);

  bool IsLeapYear() const;
  // 0 for a date without a month (or with a month beyond 12).
  int GetDaysInMonth() const;
  // The day itself for a date without a month.
  int GetDayOfYear() const;

  // Days since 0001-01-01 (day 0); the empty date gives 0.
  int32_t GetDayNumber() const;
  void SetDayNumber(int32_t n);
  void AddDays(int32_t n) { SetDayNumber(GetDayNumber() + n); }
  // 1 = Monday ... 7 = Sunday.
  int GetDayOfWeek() const;

  // Julian day number (2000-01-01 is 2,451,545); the empty date is 0 both ways.
  int32_t GetJulianDay() const;
  void SetJulianDay(int32_t jdn);
  int32_t DaysUntil(const sDate& other) const { return other.GetJulianDay() - GetJulianDay(); }
  bool SameWeekday(const sDate& other) const { return GetDayOfWeek() == other.GetDayOfWeek(); }
  bool SameMonth(const sDate& other) const { return month == other.month && year == other.year; }

  // Calendar addition: years, then months (the day cut to the new month's
  // length), then days.
  void Add(int days, int months, int years);
  void NextDay() { AddDays(1); }
  void PreviousDay() { AddDays(-1); }
  void NextMonth();
  void PreviousMonth();
  void NextYear();
  void PreviousYear();
  // One step of the finest field set: day, else month, else year.
  void Next();
  void Previous();
  // NextMonth steps until this date is on or after `other`; 0 when it is not later.
  int MonthsUntil(const sDate& other) const;

  bool IsValidOrEmpty() const;
  bool IsValid() const;

  // Week dates in the week settings of a locale (-1: the formatting locale).
  // Weekday 1 is the locale's first day of the week. Returns IsValidOrEmpty.
  bool SetWeekDate(int year, int week, int weekday, int32_t locale = -1);
  // The week number; the weekday (1 = first day of the week) and the year
  // whose weeks the date belongs to go to the out arguments.
  int GetWeek(int* weekday = nullptr, int* weekYear = nullptr, int32_t locale = -1) const;
  // The same with explicit settings: first day of the week 0 = Monday ...
  // 6 = Sunday; first week 0 holds January 1st, 1 is the first full week,
  // 2 the first with four days.
  bool SetWeekDate(int year, int week, int weekday, int firstDay, int firstWeek);
  int GetWeek(int* weekday, int* weekYear, int firstDay, int firstWeek) const;

  // Easter Sunday of the Gregorian calendar.
  void SetEaster(int year);
  // January 1st, Easter Monday, May 1st, May 8th, Ascension, Whit Monday
  // (not in 2005-2007), July 14th, August 15th, November 1st and 11th,
  // December 25th, in date order.
  static PTableau<sDate> GetPublicHolidays(int year);
  bool IsPublicHoliday() const;

  // OLE date numbers: days since 1899-12-30, the fraction being the time of
  // day. A number outside the OLE range gives the invalid date 255/255/-1.
  void SetFromOleDate(double oleDate);
  double GetOleDate() const;

  // Text through date patterns (base/DateText.cpp). Format gives an empty
  // text for the empty date. Parse requires the whole input to be read;
  // ParseSimple reads day, month and year only and ignores what remains.
  // FromText recognises a free-form text; an unrecognised text empties the
  // date and is accepted only when empty. Kinds are the predefined patterns.
  Chaine Format(const DateFmt& pattern) const;
  Chaine FormatSimple(const DateFmt& pattern) const;
  Chaine ToText(int kind) const;
  Chaine ToLongText(bool longForm) const;
  Chaine ToDisplayText(int kind) const;
  bool Parse(const Chaine& input, const DateFmt& pattern);
  bool ParseSimple(const Chaine& input, const DateFmt& pattern);
  bool FromText(const Chaine& text);
  // The formatting locale's short date format, else FromText (base/ELoc.cpp).
  bool FromTextLocale(const Chaine& text);
  bool FromText(const Chaine& text, int kind);
  void ToFields(FSortedMap<DateTimeField, int32_t>& fields) const;
  void ToFieldsSimple(FSortedMap<DateTimeField, int32_t>& fields) const;
  bool FromFields(FSortedMap<DateTimeField, int32_t>& fields);
  bool FromFieldsSimple(FSortedMap<DateTimeField, int32_t>& fields);
};
static_assert(sizeof(sDate) == 4, "a date is four bytes of a record");
