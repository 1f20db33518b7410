#include "base/CalendarDays.h"

#include "base/sDate.h"

namespace {

// Days before each month of a common year; entry 12 makes day 0 of month 13
// the last day of December.
const int kDaysBefore[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

int Mod7(int32_t n) { return static_cast<int>(((n % 7) + 7) % 7); }

}  // namespace

bool IsLeapYear(uint16_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t GetDayNumber(uint16_t year, int month, int day) {
  if (year == 0) return 0;
  const int32_t b = year - 1;
  int32_t n = 365 * b + b / 4 - b / 100 + b / 400;
  if (month > 1) n += kDaysBefore[month - 1];
  if (month > 2 && IsLeapYear(year)) ++n;
  return n + day - 1;
}

int GetWeekday(int32_t dayNumber) { return Mod7(dayNumber + 1); }

int GetWeekdayOfDate(uint16_t year, int month, int day) {
  return GetWeekday(GetDayNumber(year, month, day));
}

void DateFromDayNumber(int32_t dayNumber, uint16_t* year, int* month, int* day) {
  sDate date;
  date.SetDayNumber(dayNumber);
  *year = static_cast<uint16_t>(date.year);
  *month = date.month;
  *day = date.day;
}

int32_t GetNthWeekdayDayNumber(uint16_t year, int month, int weekday, int occurrence) {
  if (occurrence >= 5) {
    const int32_t last = GetDayNumber(year, month + 1, 0);
    return last - Mod7(GetWeekday(last) - weekday);
  }
  const int32_t first = GetDayNumber(year, month, 1);
  return first + Mod7(weekday - GetWeekday(first)) + 7 * (occurrence - 1);
}

sDate GetNthWeekdayDate(uint16_t year, int month, int weekday, int occurrence) {
  sDate date;
  date.SetDayNumber(GetNthWeekdayDayNumber(year, month, weekday, occurrence));
  return date;
}
