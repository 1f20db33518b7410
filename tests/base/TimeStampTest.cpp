#include <gtest/gtest.h>

#include <chrono>

#include "TestArrays.h"
#include "base/ETimeSpan.h"
#include "base/ETimeStamp.h"

namespace {

ETimeSpan Span(int64_t days, int64_t hours, int64_t minutes, int64_t seconds, int64_t ticks) {
  ETimeSpan s;
  s.SetUnits(TimeUnitDay, static_cast<int32_t>(days));
  s.AddUnits(TimeUnitHour, static_cast<int32_t>(hours));
  s.AddUnits(TimeUnitMinute, static_cast<int32_t>(minutes));
  s.AddUnits(TimeUnitSecond, static_cast<int32_t>(seconds));
  return s + ETimeSpan(ticks);
}

TEST(ETimeSpan, UnitConversions) {
  struct Case { int64_t value; int from, to; int64_t expected; };
  const Case cases[] = {
      {999, TimeUnitMillisecond, TimeUnitNanosecond, 999000000},
      {999000000, TimeUnitNanosecond, TimeUnitHundredth, 99},
      {12345, TimeUnitNanosecond, TimeUnitTick, 123},
      {7, TimeUnitTick, TimeUnitNanosecond, 700},
      {90061, TimeUnitSecond, TimeUnitDay, 1},
      {-90061, TimeUnitSecond, TimeUnitHour, -25},
      {3, TimeUnitSecond, TimeUnitMillisecond, 3000},  // towards a smaller unit
      {2, TimeUnitCentury, TimeUnitDay, 73048},
      {5, TimeUnitNanosecond, TimeUnitNanosecond, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ConvertTimeUnits(c.value, c.from, c.to), c.expected) << c.value << " " << c.from << "->" << c.to;

  ETimeSpan s;
  s.SetUnits(TimeUnitNanosecond, 250);
  EXPECT_EQ(s.GetTicks(), 2);
  s.SetUnitsFromDouble(TimeUnitDay, 1.5);
  EXPECT_EQ(s.GetTicks(), 36 * GetTimeUnitTicks(TimeUnitHour));
  EXPECT_DOUBLE_EQ(s.GetUnitsAsDouble(TimeUnitHour), 36.0);
  EXPECT_DOUBLE_EQ(ETimeSpan(3).GetUnitsAsDouble(TimeUnitNanosecond), 300.0);
}

TEST(ETimeSpan, RoundedUnits) {
  struct Case { ETimeSpan span; int unit; int64_t expected; };
  const Case cases[] = {
      {Span(0, 0, 1, 29, 0), TimeUnitMinute, 1},
      {Span(0, 0, 1, 30, 0), TimeUnitMinute, 2},    // halves away from zero
      {-Span(0, 0, 1, 30, 0), TimeUnitMinute, -2},
      {Span(0, 0, 0, 2, 4950000), TimeUnitSecond, 3},  // 2.495 is 2.50 to two decimals
      {Span(1, 12, 0, 0, 0), TimeUnitDay, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(c.span.GetUnitsRounded(c.unit), c.expected) << c.span.GetTicks();
}

TEST(ETimeSpan, Split) {
  struct Case { ETimeSpan span; int first, last; std::vector<int64_t> expected; };
  const Case cases[] = {
      {Span(1, 2, 3, 4, 5), TimeUnitDay, TimeUnitNanosecond, {1, 2, 3, 4, 500}},
      {Span(1, 2, 3, 4, 5), TimeUnitDay, TimeUnitMillisecond, {1, 2, 3, 4, 0}},
      {Span(1, 2, 3, 4, 5000), TimeUnitDay, TimeUnitMillisecond, {1, 2, 3, 4, 1}},
      {Span(1, 2, 3, 4, 5), TimeUnitDay, TimeUnitHour, {1, 2}},
      {Span(0, 26, 0, 0, 0), TimeUnitHour, TimeUnitMinute, {26, 0}},
      {-Span(1, 2, 3, 4, 0), TimeUnitDay, TimeUnitSecond, {-1, 2, 3, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(ToVector(c.span.Split(c.first, c.last)), c.expected);
}

TEST(ETimeStamp, PartsInUtc) {
  struct Case { int y, mo, d, h, mi, s, ms; int64_t ticks; };
  const Case cases[] = {
      {2000, 1, 1, 0, 0, 0, 0, 630822816000000000LL},
      {1970, 1, 1, 0, 0, 0, 0, 621355968000000000LL},
      {1, 1, 1, 0, 0, 0, 0, 1},  // the first instant is not null
      {1, 1, 1, 0, 0, 0, 1, 10000},
      {2024, 2, 29, 23, 59, 59, 999, 638448479999990000LL},
  };
  for (const Case& c : cases) {
    ETimeStamp t(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
    EXPECT_EQ(t.GetValue(), c.ticks) << c.y;
    EXPECT_FALSE(t.IsNull());
    const sDateTimeParts p = t.GetParts();
    if (c.ticks != 1) {
      EXPECT_EQ(p.year, c.y);
      EXPECT_EQ(p.month, c.mo);
      EXPECT_EQ(p.day, c.d);
      EXPECT_EQ(p.hour, c.h);
      EXPECT_EQ(p.minute, c.mi);
      EXPECT_EQ(p.second, c.s);
      EXPECT_EQ(p.nanoseconds, c.ms * 1000000);
    }
  }
  // Out-of-range fields simply add their ticks.
  EXPECT_EQ(ETimeStamp(2020, 1, 1, 25, 0, 0, 0), ETimeStamp(2020, 1, 2, 1, 0, 0, 0));
}

TEST(ETimeStamp, DateTimeAndWeekday) {
  const ETimeStamp t(sDate(14, 7, 2024), sTime(13, 45, 30, 25));
  EXPECT_EQ(t.GetDate(), sDate(14, 7, 2024));
  EXPECT_EQ(t.GetTime(), sTime(13, 45, 30, 25));
  EXPECT_EQ(t.GetWeekday(), 0);  // a Sunday
  ETimeStamp later = t + Span(0, 12, 0, 0, 0);
  EXPECT_EQ(later.GetDate(), sDate(15, 7, 2024));
  EXPECT_EQ((later - t).GetTicks(), 12 * GetTimeUnitTicks(TimeUnitHour));
  ETimeStamp n;
  n.SetCurrent(0);
  EXPECT_TRUE(n.IsNull());
}

TEST(ETimeStamp, UnixAndOleForms) {
  ETimeStamp t;
  EXPECT_TRUE(t.SetFromUnixTime(1700000000));
  EXPECT_EQ(t, ETimeStamp(2023, 11, 14, 22, 13, 20, 0));
  EXPECT_EQ(t.GetUnixSeconds(), 1700000000);
  t.SetFromOleDate(36526.75);
  EXPECT_EQ(t, ETimeStamp(2000, 1, 1, 18, 0, 0, 0));
  t.SetDate(1899, 12, 30);
  EXPECT_EQ(t, ETimeStamp::OleEpoch());

  ETimeStamp now;
  now.SetCurrent(1);
  const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_LE(std::abs(now.GetUnixSeconds() - seconds), 2);
}

TEST(ETimeStamp, LocalKindsAreWholeDaysApart) {
  ETimeStamp start, end;
  start.SetCurrent(2);
  end.SetCurrent(3);
  EXPECT_EQ((end - start).GetTicks(), 86400LL * 10000000 - 100000);  // 23:59:59.99 minus 00:00
}

TEST(ETimeStamp, Hex) {
  EXPECT_STREQ(ETimeStamp(1).ToHex(), "0100000000000000");
  EXPECT_STREQ(ETimeStamp(0x0123456789ABCDEFLL).ToHex(), "EFCDAB8967452301");
  EXPECT_STREQ(ETimeStamp(-1).ToHex(), "FFFFFFFFFFFFFFFF");
}

}  // namespace
