#pragma once
// Calendar arithmetic on plain year, month and day numbers, for code that has
// no sDate at hand (time-zone rules, weekdays of timestamps). Proleptic
// Gregorian, like sDate.
#include <cstdint>

struct sDate;

// Divisible by 4 and not by 100, or divisible by 400.
bool IsLeapYear(uint16_t year);

// Days since 0001-01-01 (day 0). Year 0 gives 0; month 0 or 1 adds no days
// before the month, month 13 a whole year; day 0 is the day before the 1st.
int32_t GetDayNumber(uint16_t year, int month, int day);

// 0 = Sunday ... 6 = Saturday.
int GetWeekday(int32_t dayNumber);
int GetWeekdayOfDate(uint16_t year, int month, int day);

// The inverse of GetDayNumber for day numbers from 0 on.
void DateFromDayNumber(int32_t dayNumber, uint16_t* year, int* month, int* day);

// The day number of the `occurrence`-th `weekday` (0 = Sunday) of the month;
// an occurrence of 5 or more is the last one, 0 the one of the week before
// the first.
int32_t GetNthWeekdayDayNumber(uint16_t year, int month, int weekday, int occurrence);
// The same day as a date.
sDate GetNthWeekdayDate(uint16_t year, int month, int weekday, int occurrence);
