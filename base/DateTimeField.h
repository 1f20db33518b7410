#pragma once
// The fields through which date and time patterns and the value types pass
// values to one another, and the map that carries them.
#include <cstdint>

#include "base/ESortedMap.h"

enum class DateTimeField : int32_t {
  Literal = 0,        // no field: the literal text before the first field
  Day = 1,            // day of the month
  Month = 2,          // 1-12
  Year = 3,           // the week year when a week is written
  Week = 4,
  DayOfYear = 5,      // 1-based
  WeekdayName = 6,    // 1-7, written and read as a name
  WeekdayNumber = 7,  // 1-7 of the week date, as a number
  Hour = 8,           // 0-24
  Hour12 = 9,         // hour modulo 12
  Minute = 10,
  Second = 11,
  Fraction = 12,      // nanoseconds of the second
  AmPm = 13,          // 0 before noon, 1 from noon
  ZoneName = 14,      // number of a time zone
  ZoneOffset = 15,    // minutes from UTC to local time
  Locale = 16,        // locale identifier, set by reading
};

using DateTimeFieldMap = FSortedMap<DateTimeField, int32_t>;
