#include "base/sDate.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "base/CalendarDays.h"
#include "base/ELocale.h"

namespace {

const int kMonthLength[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};
const int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

bool LeapYear(int year) { return IsLeapYear(static_cast<uint16_t>(year)); }
// 0 for a month outside 1 to 12 (a date of a year or a month alone, or an
// invalid one).
int MonthLength(int month, int year) {
  return month >= 1 && month <= 12 ? kMonthLength[LeapYear(year)][month - 1] : 0;
}

int PositiveMod7(int32_t n) { return static_cast<int>(((n % 7) + 7) % 7); }

// Days of the years 1 to b.
int32_t DaysOfYears(int32_t b) {
  return 146097 * (b / 400) + 36524 * ((b % 400) / 100) + 1461 * ((b % 100) / 4) + 365 * (b % 4);
}

sDate Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return sDate(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

// The day number on which the week of `dayNumber` starts.
int32_t StartOfWeek(int32_t dayNumber, int firstDay) {
  return dayNumber - PositiveMod7(PositiveMod7(dayNumber) - firstDay);
}

int32_t StartOfWeekOne(int year, int firstDay, int firstWeek) {
  static const int kAnchor[3] = {1, 7, 4};
  const sDate anchor(kAnchor[firstWeek >= 0 && firstWeek <= 2 ? firstWeek : 0], 1, year);
  return StartOfWeek(anchor.GetDayNumber(), firstDay);
}

int PreviousYearOf(int year) { return year == 1 ? -1 : year - 1; }
int NextYearOf(int year) { return year == -1 ? 1 : year + 1; }

// Day number of 1899-12-30, day 0 of OLE dates.
constexpr int32_t kOleEpoch = 693593;

}  // namespace

void sDate::SetToday() { *this = Today(); }

void sDate::SetCurrent(int kind) {
  if (kind == 0) {
    SetEmpty();
    return;
  }
  const sDate today = Today();
  if (kind > 9) {
    month = today.month;
    year = today.year;
    return;
  }
  *this = today;
  SetRelative(kind);
}

bool sDate::SetRelative(int kind) {
  switch (kind) {
    case 0: SetEmpty(); break;
    case 4: day = 1; break;
    case 5: day = static_cast<uint8_t>(GetDaysInMonth()); break;
    case 6:
    case 7: {
      const int32_t start = StartOfWeek(GetDayNumber(), ELocale(-1).GetFirstDayOfWeek());
      SetDayNumber(kind == 6 ? start : start + 6);
      break;
    }
    case 8: day = 1; month = 1; break;
    case 9: day = 31; month = 12; break;
    default: break;
  }
  return true;
}

void sDate::SetFirstOfMonth(int m, int y) {
  if (y == 0) y = Today().year;
  *this = sDate(1, m, y);
}

void sDate::SetLastOfMonth(int m, int y) {
  if (y == 0) y = Today().year;
  *this = sDate(MonthLength(m, y), m, y);
}

bool sDate::SetYearDay(int y, int dayOfYear) {
  int m = 1;
  while (m < 12 && dayOfYear > MonthLength(m, y)) dayOfYear -= MonthLength(m++, y);
  *this = sDate(dayOfYear, m, y);
  return IsValidOrEmpty();
}

bool sDate::IsLeapYear() const { return LeapYear(year); }
int sDate::GetDaysInMonth() const { return MonthLength(month, year); }

int sDate::GetDayOfYear() const {
  if (month < 1 || month > 12) return day;
  return kDaysBeforeMonth[month - 1] + (month > 2 && IsLeapYear() ? 1 : 0) + day;
}

int32_t sDate::GetDayNumber() const {
  if (year == 0) return 0;
  if (year > 0) return DaysOfYears(year - 1) + GetDayOfYear() - 1;
  return -DaysOfYears(-year) + GetDayOfYear() - 1;
}

void sDate::SetDayNumber(int32_t n) {
  if (n < 0) {
    // Years before 1 count backwards from year -1, the mirror of GetDayNumber.
    sDate mirror;
    mirror.SetDayNumber(-n - 1);
    const int b = mirror.year;
    SetYearDay(-b, n + DaysOfYears(b) + 1);
    return;
  }
  int32_t cycles400 = n / 146097, rest = n % 146097;
  int32_t centuries = std::min<int32_t>(rest / 36524, 3);  // day 146,096 closes a leap century
  rest -= centuries * 36524;
  int32_t cycles4 = rest / 1461;
  rest %= 1461;
  int32_t years = std::min<int32_t>(rest / 365, 3);  // day 1,460 is December 31st of a leap year
  rest -= years * 365;
  SetYearDay(400 * cycles400 + 100 * centuries + 4 * cycles4 + years + 1, rest + 1);
}

int sDate::GetDayOfWeek() const { return PositiveMod7(GetDayNumber()) + 1; }

int32_t sDate::GetJulianDay() const {
  if (IsEmpty()) return 0;
  const int32_t c = month < 3 ? year - 1 : year;
  return (c / 100) * 146097 / 4 + day + ((month < 3 ? 1836 : 0) + 153 * month - 457) / 5 +
         (c % 100) * 1461 / 4 + 1721119;
}

void sDate::SetJulianDay(int32_t jdn) {
  if (jdn == 0) {
    SetEmpty();
    return;
  }
  const int64_t a = static_cast<int64_t>(jdn) + 32044;
  const int64_t b = (4 * a + 3) / 146097;
  const int64_t c = a - 146097 * b / 4;
  const int64_t d = (4 * c + 3) / 1461;
  const int64_t e = c - 1461 * d / 4;
  const int64_t m = (5 * e + 2) / 153;
  *this = sDate(static_cast<int>(e - (153 * m + 2) / 5 + 1), static_cast<int>(m + 3 - 12 * (m / 10)),
                static_cast<int>(100 * b + d - 4800 + m / 10));
}

void sDate::Add(int days, int months, int years) {
  year = static_cast<int16_t>(year + years);
  for (; months > 0; --months) {
    if (++month > 12) { month = 1; ++year; }
  }
  for (; months < 0; ++months) {
    if (--month < 1) { month = 12; --year; }
  }
  day = static_cast<uint8_t>(std::min(static_cast<int>(day), GetDaysInMonth()));
  if (days == 0) return;
  int d = day + days;
  while (d <= 0) {
    if (--month < 1) { month = 12; --year; }
    d += GetDaysInMonth();
  }
  while (d > GetDaysInMonth()) {
    d -= GetDaysInMonth();
    if (++month > 12) { month = 1; ++year; }
  }
  day = static_cast<uint8_t>(d);
}

void sDate::NextMonth() { Add(0, 1, 0); }
void sDate::PreviousMonth() { Add(0, -1, 0); }
void sDate::NextYear() { Add(0, 0, 1); }
void sDate::PreviousYear() { Add(0, 0, -1); }

void sDate::Next() {
  if (day) NextDay();
  else if (month) NextMonth();
  else NextYear();
}

void sDate::Previous() {
  if (day) PreviousDay();
  else if (month) PreviousMonth();
  else PreviousYear();
}

int sDate::MonthsUntil(const sDate& other) const {
  if (!(other > *this)) return 0;
  sDate d = *this;
  int count = 0;
  while (d < other) {
    d.NextMonth();
    ++count;
  }
  return count;
}

bool sDate::IsValidOrEmpty() const {
  if (IsEmpty()) return true;
  return year != 0 && year >= -9999 && year <= 9999 && IsValid();
}

bool sDate::IsValid() const {
  return month >= 1 && month <= 12 && day >= 1 && year != 0 && day <= GetDaysInMonth();
}

bool sDate::SetWeekDate(int y, int week, int weekday, int32_t locale) {
  const ELocale loc(locale);
  return SetWeekDate(y, week, weekday, loc.GetFirstDayOfWeek(), loc.GetFirstWeekOfYear());
}

int sDate::GetWeek(int* weekday, int* weekYear, int32_t locale) const {
  const ELocale loc(locale);
  return GetWeek(weekday, weekYear, loc.GetFirstDayOfWeek(), loc.GetFirstWeekOfYear());
}

bool sDate::SetWeekDate(int y, int week, int weekday, int firstDay, int firstWeek) {
  SetDayNumber(StartOfWeekOne(y, firstDay, firstWeek) + 7 * (week - 1) + (weekday - 1));
  return IsValidOrEmpty();
}

int sDate::GetWeek(int* weekday, int* weekYear, int firstDay, int firstWeek) const {
  const int32_t n = GetDayNumber();
  int wy = year;
  int32_t start = StartOfWeekOne(wy, firstDay, firstWeek);
  if (n < start) {
    wy = PreviousYearOf(year);
    start = StartOfWeekOne(wy, firstDay, firstWeek);
  } else if (firstWeek == 2) {
    // Under the four-day rule the last days of December belong to week 1 of
    // the next year when that week starts before the year does.
    const int32_t next = StartOfWeekOne(NextYearOf(year), firstDay, firstWeek);
    if (n >= next) {
      wy = NextYearOf(year);
      start = next;
    }
  }
  const int32_t d = n - start;
  if (weekday) *weekday = static_cast<int>(d % 7) + 1;
  if (weekYear) *weekYear = wy;
  return static_cast<int>(d / 7) + 1;
}

void sDate::SetEaster(int y) {
  const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
  const int f = (b + 8) / 25, g = (b - f + 1) / 3;
  const int h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4, k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const int monthOfEaster = (h + l - 7 * m + 114) / 31;
  *this = sDate((h + l - 7 * m + 114) % 31 + 1, monthOfEaster, y);
}

PTableau<sDate> sDate::GetPublicHolidays(int y) {
  sDate easter;
  easter.SetEaster(y);
  auto fromEaster = [&](int days) {
    sDate d = easter;
    d.AddDays(days);
    return d;
  };
  PTableau<sDate> days;
  days.Add(sDate(1, 1, y));
  days.Add(fromEaster(1));
  sDate spring[3] = {sDate(1, 5, y), sDate(8, 5, y), fromEaster(39)};
  std::stable_sort(std::begin(spring), std::end(spring));
  // Ascension may fall on May 1st or 8th: the day is listed once.
  for (int i = 0; i < 3; ++i)
    if (i == 0 || spring[i] != spring[i - 1]) days.Add(spring[i]);
  if (y < 2005 || y > 2007) days.Add(fromEaster(50));
  for (const sDate& d : {sDate(14, 7, y), sDate(15, 8, y), sDate(1, 11, y), sDate(11, 11, y), sDate(25, 12, y)})
    days.Add(d);
  return days;
}

bool sDate::IsPublicHoliday() const {
  const PTableau<sDate> days = GetPublicHolidays(year);
  for (int i = 0; i < days.GetSize(); ++i) {
    if (days[i] == *this) return true;
    if (days[i] > *this) break;
  }
  return false;
}

void sDate::SetFromOleDate(double oleDate) {
  // The OLE range: 0100-01-01 to 9999-12-31.
  if (!(oleDate >= -657434.0 && oleDate < 2958466.0)) {
    *this = sDate(255, 255, -1);
    return;
  }
  SetDayNumber(kOleEpoch + static_cast<int32_t>(std::trunc(oleDate)));
}

double sDate::GetOleDate() const { return GetDayNumber() - kOleEpoch; }
