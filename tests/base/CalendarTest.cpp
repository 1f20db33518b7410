#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "TestArrays.h"
#include "base/CalendarDays.h"
#include "base/sDate.h"
#include "base/sTime.h"

namespace {

TEST(CalendarDays, DayNumbersAndTheirInverse) {
  struct Case { uint16_t y; int m, d; int32_t n; int weekday; };
  const Case cases[] = {
      {1, 1, 1, 0, 1},          // a Monday
      {2004, 12, 31, 731945, 5},
      {400, 12, 31, 146096, 0},  // last day of a 400-year cycle
      {2000, 2, 29, 730178, 2},
      {1900, 3, 1, 693654, 4},   // 1900 is no leap year
      {2000, 1, 1, 730119, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(GetDayNumber(c.y, c.m, c.d), c.n);
    EXPECT_EQ(GetWeekday(c.n), c.weekday);
    uint16_t y;
    int m, d;
    DateFromDayNumber(c.n, &y, &m, &d);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(d, c.d);
  }
  EXPECT_EQ(GetDayNumber(0, 5, 5), 0);
  EXPECT_EQ(GetDayNumber(2010, 3, 0), GetDayNumber(2010, 2, 28));
  EXPECT_EQ(GetDayNumber(2012, 13, 0), GetDayNumber(2012, 12, 31));
}

TEST(CalendarDays, LeapYears) {
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(2004));
  EXPECT_FALSE(IsLeapYear(2019));
}

TEST(CalendarDays, NthWeekdayOfAMonth) {
  struct Case { uint16_t y; int m, weekday, k; sDate expected; };
  const Case cases[] = {
      {2010, 10, 0, 5, sDate(31, 10, 2010)},  // last Sunday of October
      {2010, 3, 0, 2, sDate(14, 3, 2010)},    // second Sunday of March
      {2010, 2, 1, 1, sDate(1, 2, 2010)},     // first Monday of February
      {2012, 2, 3, 5, sDate(29, 2, 2012)},    // last Wednesday, leap February
      {2010, 12, 5, 5, sDate(31, 12, 2010)},  // last Friday of December
      {2010, 3, 0, 0, sDate(28, 2, 2010)},    // the Sunday of the week before
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetNthWeekdayDate(c.y, c.m, c.weekday, c.k), c.expected) << c.y << "-" << c.m << " k=" << c.k;
    EXPECT_EQ(GetNthWeekdayDayNumber(c.y, c.m, c.weekday, c.k), c.expected.GetDayNumber());
  }
}

TEST(sDate, LayoutAndOrder) {
  const unsigned char bytes[4] = {1, 1, 0xD1, 0x07};
  sDate d;
  std::memcpy(&d, bytes, 4);
  EXPECT_EQ(d, sDate(1, 1, 2001));
  EXPECT_TRUE(sDate() < sDate(1, 1, 1));
  EXPECT_TRUE(sDate(31, 12, 2000) < sDate(1, 1, 2001));
  EXPECT_TRUE(sDate(2, 1, 2001) > sDate(31, 12, 2000));
  EXPECT_TRUE(sDate(15, 6, 2020).IsBetween(sDate(1, 6, 2020), sDate(30, 6, 2020)));
}

TEST(sDate, DayNumberRoundTrips) {
  const sDate dates[] = {sDate(31, 12, 2000), sDate(29, 2, 2000), sDate(31, 12, 1999), sDate(1, 1, 1),
                         sDate(31, 12, 400),  sDate(31, 12, 2004), sDate(31, 12, 9999), sDate(1, 3, 1900),
                         sDate(31, 12, -1),   sDate(1, 1, -5)};
  for (const sDate& d : dates) {
    sDate back;
    back.SetDayNumber(d.GetDayNumber());
    EXPECT_EQ(back, d) << d.day << "/" << int(d.month) << "/" << d.year;
    EXPECT_TRUE(back.IsValid());
  }
  sDate first;
  first.SetDayNumber(0);
  EXPECT_EQ(first, sDate(1, 1, 1));
  EXPECT_EQ(first.GetDayOfWeek(), 1);
  EXPECT_EQ(sDate(31, 12, -1).GetDayNumber(), -1);
}

TEST(sDate, JulianDays) {
  EXPECT_EQ(sDate(1, 1, 2000).GetJulianDay(), 2451545);
  EXPECT_EQ(sDate(1, 1, 2000).GetDayOfWeek(), 6);
  EXPECT_EQ(sDate().GetJulianDay(), 0);
  sDate d;
  d.SetJulianDay(2451545);
  EXPECT_EQ(d, sDate(1, 1, 2000));
  d.SetJulianDay(0);
  EXPECT_TRUE(d.IsEmpty());
  for (const sDate& x : {sDate(29, 2, 2000), sDate(1, 3, 2100), sDate(31, 12, 1999), sDate(28, 2, 1900)}) {
    d.SetJulianDay(x.GetJulianDay());
    EXPECT_EQ(d, x);
  }
  EXPECT_EQ(sDate(1, 1, 2000).DaysUntil(sDate(1, 3, 2000)), 60);
}

TEST(sDate, Validity) {
  struct Case { sDate d; bool valid; bool validOrEmpty; };
  const Case cases[] = {
      {sDate(), false, true},          {sDate(29, 2, 2000), true, true},
      {sDate(29, 2, 1900), false, false}, {sDate(31, 4, 2020), false, false},
      {sDate(1, 13, 2020), false, false}, {sDate(1, 1, 0), false, false},
      {sDate(255, 255, -1), false, false}, {sDate(31, 12, -9999), true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.d.IsValid(), c.valid) << c.d.day << "/" << int(c.d.month) << "/" << c.d.year;
    EXPECT_EQ(c.d.IsValidOrEmpty(), c.validOrEmpty) << c.d.day << "/" << int(c.d.month) << "/" << c.d.year;
  }
}

TEST(sDate, CalendarAddition) {
  struct Case { sDate from; int days, months, years; sDate expected; };
  const Case cases[] = {
      {sDate(31, 1, 2017), 0, 1, 0, sDate(28, 2, 2017)},   // cut to the month's end
      {sDate(31, 1, 2016), 0, 1, 0, sDate(29, 2, 2016)},
      {sDate(29, 2, 2016), 0, 0, 1, sDate(28, 2, 2017)},
      {sDate(31, 3, 2020), 0, -1, 0, sDate(29, 2, 2020)},
      {sDate(15, 12, 2020), 0, 1, 0, sDate(15, 1, 2021)},
      {sDate(15, 1, 2021), 0, -13, 0, sDate(15, 12, 2019)},
      {sDate(28, 2, 2019), 1, 0, 0, sDate(1, 3, 2019)},
      {sDate(1, 3, 2020), -1, 0, 0, sDate(29, 2, 2020)},
      {sDate(31, 12, 2020), 400, 0, 0, sDate(4, 2, 2022)},
      {sDate(5, 1, 2021), -400, 0, 0, sDate(2, 12, 2019)},
      {sDate(31, 1, 2021), 1, 1, 0, sDate(1, 3, 2021)},     // months first, then days
  };
  for (const Case& c : cases) {
    sDate d = c.from;
    d.Add(c.days, c.months, c.years);
    EXPECT_EQ(d, c.expected) << c.from.day << "/" << int(c.from.month) << "/" << c.from.year
                             << " +" << c.days << "d " << c.months << "m " << c.years << "y";
    if (c.months == 0 && c.years == 0) {
      sDate e = c.from;
      e.AddDays(c.days);
      EXPECT_EQ(e, c.expected);
    }
  }
}

TEST(sDate, StepsAndMonthCounts) {
  sDate d(31, 1, 2021);
  d.NextMonth();
  EXPECT_EQ(d, sDate(28, 2, 2021));
  d.PreviousYear();
  EXPECT_EQ(d, sDate(28, 2, 2020));
  sDate monthOnly(0, 12, 2020);
  monthOnly.Next();
  EXPECT_EQ(monthOnly, sDate(0, 1, 2021));
  sDate yearOnly(0, 0, 2020);
  yearOnly.Previous();
  EXPECT_EQ(yearOnly, sDate(0, 0, 2019));
  EXPECT_EQ(yearOnly.GetDaysInMonth(), 0);
  EXPECT_EQ(yearOnly.GetDayOfYear(), 0);
  EXPECT_EQ(sDate(1, 13, 2020).GetDaysInMonth(), 0);  // never read outside the month table
  EXPECT_EQ(sDate(15, 1, 2020).MonthsUntil(sDate(15, 4, 2020)), 3);
  EXPECT_EQ(sDate(15, 1, 2020).MonthsUntil(sDate(16, 4, 2020)), 4);
  EXPECT_EQ(sDate(15, 4, 2020).MonthsUntil(sDate(15, 1, 2020)), 0);
}

TEST(sDate, MonthAndYearBounds) {
  sDate d;
  d.SetLastOfMonth(2, 2024);
  EXPECT_EQ(d, sDate(29, 2, 2024));
  d.SetLastOfMonth(2, 2100);
  EXPECT_EQ(d, sDate(28, 2, 2100));
  d.SetFirstOfMonth(7, 2024);
  EXPECT_EQ(d, sDate(1, 7, 2024));
  EXPECT_TRUE(d.SetYearDay(2024, 366));
  EXPECT_EQ(d, sDate(31, 12, 2024));
  EXPECT_TRUE(d.SetYearDay(2023, 60));
  EXPECT_EQ(d, sDate(1, 3, 2023));
  EXPECT_EQ(sDate(1, 3, 2024).GetDayOfYear(), 61);

  struct Case { int kind; sDate expected; };
  const Case relative[] = {
      {0, sDate()}, {2, sDate(14, 8, 2024)}, {4, sDate(1, 8, 2024)}, {5, sDate(31, 8, 2024)},
      {8, sDate(1, 1, 2024)}, {9, sDate(31, 12, 2024)}, {12, sDate(14, 8, 2024)},
  };
  for (const Case& c : relative) {
    sDate x(14, 8, 2024);
    EXPECT_TRUE(x.SetRelative(c.kind));
    EXPECT_EQ(x, c.expected) << "kind " << c.kind;
  }
}

TEST(sDate, CurrentDatesFollowTheLocalClock) {
  sDate today, first, last;
  today.SetToday();
  first.SetCurrent(4);
  last.SetCurrent(5);
  EXPECT_TRUE(today.IsValid());
  EXPECT_EQ(first, sDate(1, today.month, today.year));
  EXPECT_EQ(last.day, today.GetDaysInMonth());
  sDate kept(3, 1, 1990);
  kept.SetCurrent(10);
  EXPECT_EQ(kept, sDate(3, today.month, today.year));
}

// Monday first; rule 2 is the ISO week (the first week with four days).
TEST(sDate, WeekNumbersUnderTheFourDayRule) {
  struct Case { sDate d; int week, weekday, weekYear; };
  const Case cases[] = {
      {sDate(1, 1, 2019), 1, 2, 2019},
      {sDate(31, 12, 2018), 1, 1, 2019},   // the Monday of week 1 of 2019
      {sDate(30, 12, 2018), 52, 7, 2018},
      {sDate(1, 1, 2021), 53, 5, 2020},
      {sDate(31, 12, 2020), 53, 4, 2020},
      {sDate(4, 1, 2021), 1, 1, 2021},
      {sDate(29, 12, 2014), 1, 1, 2015},
      {sDate(1, 1, 2016), 53, 5, 2015},
      {sDate(31, 12, 2024), 1, 2, 2025},
      {sDate(28, 12, 2026), 53, 1, 2026},
  };
  for (const Case& c : cases) {
    int weekday = 0, weekYear = 0;
    const int week = c.d.GetWeek(&weekday, &weekYear, 0, 2);
    SCOPED_TRACE(testing::Message() << c.d.day << "/" << int(c.d.month) << "/" << c.d.year);
    EXPECT_EQ(week, c.week);
    EXPECT_EQ(weekday, c.weekday);
    EXPECT_EQ(weekYear, c.weekYear);
    sDate back;
    EXPECT_TRUE(back.SetWeekDate(weekYear, week, weekday, 0, 2));
    EXPECT_EQ(back, c.d);
  }
}

TEST(sDate, WeekNumbersUnderTheOtherRules) {
  int weekday = 0, weekYear = 0;
  // The week holding January 1st: 2012 began on a Sunday and had 54 weeks.
  EXPECT_EQ(sDate(1, 1, 2012).GetWeek(&weekday, &weekYear, 0, 0), 1);
  EXPECT_EQ(sDate(31, 12, 2012).GetWeek(&weekday, &weekYear, 0, 0), 54);
  EXPECT_EQ(weekYear, 2012);
  // The first full week: January 1st to 6th, 2019 belong to the last week of 2018.
  EXPECT_EQ(sDate(6, 1, 2019).GetWeek(&weekday, &weekYear, 0, 1), 53);
  EXPECT_EQ(weekYear, 2018);
  EXPECT_EQ(sDate(7, 1, 2019).GetWeek(&weekday, &weekYear, 0, 1), 1);
  // Sunday first: the week of Wednesday 2019-01-02 starts on Sunday 2018-12-30.
  EXPECT_EQ(sDate(2, 1, 2019).GetWeek(&weekday, &weekYear, 6, 0), 1);
  EXPECT_EQ(weekday, 4);
  sDate d;
  d.SetWeekDate(2019, 1, 1, 6, 0);
  EXPECT_EQ(d, sDate(30, 12, 2018));
}

TEST(sDate, EasterSundays) {
  struct Case { int year; sDate easter; };
  const Case cases[] = {
      {2017, sDate(16, 4, 2017)}, {2008, sDate(23, 3, 2008)}, {2011, sDate(24, 4, 2011)},
      {2019, sDate(21, 4, 2019)}, {2024, sDate(31, 3, 2024)}, {1818, sDate(22, 3, 1818)},
      {2038, sDate(25, 4, 2038)}, {1954, sDate(18, 4, 1954)}, {1981, sDate(19, 4, 1981)},
  };
  for (const Case& c : cases) {
    sDate d;
    d.SetEaster(c.year);
    EXPECT_EQ(d, c.easter) << c.year;
    EXPECT_EQ(d.GetDayOfWeek(), 7);
  }
}

TEST(sDate, PublicHolidays) {
  const std::vector<sDate> h2006 = ToVector(sDate::GetPublicHolidays(2006));
  const std::vector<sDate> expected2006 = {
      sDate(1, 1, 2006),  sDate(17, 4, 2006),  sDate(1, 5, 2006),  sDate(8, 5, 2006),
      sDate(25, 5, 2006), sDate(14, 7, 2006),  sDate(15, 8, 2006), sDate(1, 11, 2006),
      sDate(11, 11, 2006), sDate(25, 12, 2006),
  };
  EXPECT_EQ(h2006, expected2006);  // no Whit Monday from 2005 to 2007

  // 2008: Ascension on May 1st, Whit Monday May 12th; the day is listed once.
  const std::vector<sDate> h2008 = ToVector(sDate::GetPublicHolidays(2008));
  ASSERT_EQ(h2008.size(), 10u);
  EXPECT_EQ(h2008[1], sDate(24, 3, 2008));
  EXPECT_EQ(h2008[2], sDate(1, 5, 2008));
  EXPECT_EQ(h2008[3], sDate(8, 5, 2008));
  EXPECT_EQ(h2008[4], sDate(12, 5, 2008));
  // Years whose Ascension falls on May 1st or 8th: every date once, in order.
  for (int year : {1997, 2008, 2059}) {
    const std::vector<sDate> h = ToVector(sDate::GetPublicHolidays(year));
    EXPECT_EQ(std::adjacent_find(h.begin(), h.end()), h.end()) << year;
    EXPECT_TRUE(std::is_sorted(h.begin(), h.end())) << year;
  }
  // 2011: Ascension (June 2nd) after May 8th.
  const std::vector<sDate> h2011 = ToVector(sDate::GetPublicHolidays(2011));
  EXPECT_EQ(h2011[4], sDate(2, 6, 2011));
  EXPECT_TRUE(std::is_sorted(h2011.begin(), h2011.end()));

  EXPECT_TRUE(sDate(14, 7, 2024).IsPublicHoliday());
  EXPECT_TRUE(sDate(20, 5, 2024).IsPublicHoliday());  // Whit Monday
  EXPECT_FALSE(sDate(5, 6, 2006).IsPublicHoliday());  // Whit Monday of a year without it
  EXPECT_FALSE(sDate(2, 1, 2024).IsPublicHoliday());
}

TEST(sDate, OleDates) {
  sDate d;
  d.SetFromOleDate(0.0);
  EXPECT_EQ(d, sDate(30, 12, 1899));
  d.SetFromOleDate(36526.75);  // 2000-01-01 18:00
  EXPECT_EQ(d, sDate(1, 1, 2000));
  d.SetFromOleDate(-1.25);
  EXPECT_EQ(d, sDate(29, 12, 1899));
  EXPECT_DOUBLE_EQ(sDate(1, 1, 2000).GetOleDate(), 36526.0);
  d.SetFromOleDate(1e9);
  EXPECT_EQ(d, sDate(255, 255, -1));
  EXPECT_FALSE(d.IsValid());
}

TEST(sTime, ValidityAndOrder) {
  EXPECT_TRUE(sTime(24, 0, 0, 0).IsValid());
  EXPECT_FALSE(sTime(24, 0, 0, 1).IsValid());
  EXPECT_FALSE(sTime(23, 60, 0, 0).IsValid());
  EXPECT_TRUE(sTime(23, 59, 59, 99).IsValid());
  EXPECT_TRUE(sTime(9, 59, 59, 99) < sTime(10, 0, 0, 0));
  const unsigned char bytes[4] = {5, 4, 3, 2};
  sTime t;
  std::memcpy(&t, bytes, 4);
  EXPECT_EQ(t, sTime(2, 3, 4, 5));
}

TEST(sTime, FromMillisecondsAndOle) {
  sTime t;
  EXPECT_TRUE(t.SetFromMilliseconds(45296789));
  EXPECT_EQ(t, sTime(12, 34, 56, 78));
  EXPECT_TRUE(t.SetFromMilliseconds(86400000));
  EXPECT_EQ(t, sTime(24, 0, 0, 0));
  EXPECT_FALSE(t.SetFromMilliseconds(86400010));
  EXPECT_TRUE(t.SetFromOleTime(36526.75));
  EXPECT_EQ(t, sTime(18, 0, 0, 0));
  EXPECT_TRUE(t.SetFromOleTime(-1.25));
  EXPECT_EQ(t, sTime(6, 0, 0, 0));
}

TEST(sTime, FromText) {
  struct Case { const char* text; bool ok; sTime expected; };
  const Case cases[] = {
      {"12:34:56.78", true, sTime(12, 34, 56, 78)},
      {"9:05", true, sTime(9, 5, 0, 0)},
      {"09h30", true, sTime(9, 30, 0, 0)},
      {"7", true, sTime(7, 0, 0, 0)},
      {"", true, sTime()},
      {"1234", true, sTime(12, 4, 0, 0)},  // the third character is a separator
      {"x1:00", false, sTime()},
  };
  for (const Case& c : cases) {
    sTime t(1, 1, 1, 1);
    EXPECT_EQ(t.SetFromText(c.text), c.ok) << c.text;
    EXPECT_EQ(t, c.expected) << c.text;
  }
}

TEST(sTime, CurrentKinds) {
  struct Case { int kind; sTime expected; };
  const Case cases[] = {{0, sTime()}, {2, sTime()}, {3, sTime(23, 59, 59, 99)},
                        {6, sTime()}, {9, sTime(23, 59, 59, 99)}, {10, sTime(1, 2, 3, 4)}};
  for (const Case& c : cases) {
    sTime t(1, 2, 3, 4);
    t.SetCurrent(c.kind);
    EXPECT_EQ(t, c.expected) << c.kind;
  }
  sTime now;
  now.SetCurrent(1);
  EXPECT_TRUE(now.IsValid());
  EXPECT_EQ(sTime(0, 0, 1, 0).GetUnixTimeToday() - sTime().GetUnixTimeToday(), 1);
  EXPECT_EQ(sTime().GetUnixTimeToday() % 86400, 0);
}

}  // namespace
