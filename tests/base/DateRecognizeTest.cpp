#include <gtest/gtest.h>

#include "base/Chaine.h"
#include "base/DateFmt.h"
#include "base/ELoc.h"
#include "base/ETimeStamp.h"
#include "base/ETimeZone.h"
#include "base/sDate.h"
#include "base/sTime.h"

namespace {

// Runs a test in one formatting locale and restores the previous one.
class Recognition : public ::testing::Test {
 protected:
  void TearDown() override { ELoc::SetFormatLCID(m_saved); }
  uint32_t m_saved = ELoc::GetFormatLCID();
};

struct DateCase {
  const char* text;
  sDate date;
};

void ExpectDates(const DateCase* begin, const DateCase* end) {
  for (const DateCase* c = begin; c != end; ++c) {
    sDate d;
    EXPECT_TRUE(d.FromText(Chaine(c->text))) << c->text;
    EXPECT_EQ(d, c->date) << c->text << " gave " << int(d.day) << "/" << int(d.month) << "/" << d.year;
  }
}

TEST_F(Recognition, FrenchDates) {
  ASSERT_TRUE(ELoc::SetFormatLCID(0x040C));
  const DateCase cases[] = {
      {"03/01/2017", sDate(3, 1, 2017)},
      {"3/1/17", sDate(3, 1, 2017)},
      {"3.1.2017", sDate(3, 1, 2017)},
      {"2017/01/03", sDate(3, 1, 2017)},
      {"03012017", sDate(3, 1, 2017)},   // the last four digits are a year
      {"20170103", sDate(3, 1, 2017)},   // the last four are a month and a day
      {"030117", sDate(3, 1, 2017)},
      {"3 janvier 2017", sDate(3, 1, 2017)},
      {"mardi 3 janvier 2017", sDate(3, 1, 2017)},
      {"3 janv. 2017", sDate(3, 1, 2017)},
      {"2017-W01-2", sDate(3, 1, 2017)},  // ISO week date, Tuesday of week 1
      {"2017-003", sDate(3, 1, 2017)},    // day of the year
      {"3 January 2017", sDate(3, 1, 2017)},  // English names fall back to the neutral locale
      {"29/02/28", sDate(29, 2, 2028)},
      {"01/02/30", sDate(1, 2, 1930)},
  };
  ExpectDates(std::begin(cases), std::end(cases));

  DateFmt pattern;
  ASSERT_TRUE(pattern.Recognize(Chaine("3 janvier 2017")));
  EXPECT_EQ(pattern.GetLocale(), -1);
  ASSERT_EQ(pattern.GetItemCount(), 3);
  EXPECT_EQ(pattern.GetItem(0).field, DateTimeField::Day);
  EXPECT_EQ(pattern.GetItem(1).field, DateTimeField::Month);
  EXPECT_EQ(pattern.GetItem(1).style, 6);
  EXPECT_EQ(pattern.GetItem(2).field, DateTimeField::Year);
  ASSERT_TRUE(pattern.Recognize(Chaine("3 January 2017")));
  EXPECT_EQ(pattern.GetLocale(), 2047);

  const char* failures[] = {"12345", "14h", "31/31/2017", "abc", "3/1", "2017-W01-003"};
  for (const char* text : failures) {
    EXPECT_FALSE(pattern.Recognize(Chaine(text))) << text;
    EXPECT_EQ(pattern.GetItemCount(), 0);
    EXPECT_EQ(pattern.GetLocale(), 0);
  }
  sDate d(1, 1, 2000);
  EXPECT_FALSE(d.FromText(Chaine("abc")));
  EXPECT_TRUE(d.IsEmpty());
  EXPECT_TRUE(d.FromText(Chaine()));
}

TEST_F(Recognition, EnglishDates) {
  ASSERT_TRUE(ELoc::SetFormatLCID(0x0409));
  const DateCase cases[] = {
      {"03/01/2017", sDate(1, 3, 2017)},  // month first
      {"13/01/2017", sDate(13, 1, 2017)},  // 13 is no month: day first fits
      {"2017/01/03", sDate(3, 1, 2017)},
      {"January 3 2017", sDate(3, 1, 2017)},
      {"Tue, Jan 3, 2017", sDate(3, 1, 2017)},
  };
  ExpectDates(std::begin(cases), std::end(cases));
}

TEST_F(Recognition, TimesAndTimestamps) {
  ASSERT_TRUE(ELoc::SetFormatLCID(0x040C));
  struct TimeCase {
    const char* text;
    sTime time;
  } const times[] = {
      {"14h30", sTime(14, 30, 0)},      {"14 h 30", sTime(14, 30, 0)}, {"14:30", sTime(14, 30, 0)},
      {"14:30:15", sTime(14, 30, 15)},  {"14:30:15.25", sTime(14, 30, 15, 25)},
      {"2:30 PM", sTime(14, 30, 0)},    {"2:30 AM", sTime(2, 30, 0)},  {"12:15 PM", sTime(12, 15, 0)},
      {"12:15 AM", sTime(0, 15, 0)},    {"7", sTime(7, 0, 0)},
  };
  for (const TimeCase& c : times) {
    sTime t;
    EXPECT_TRUE(t.FromText(Chaine(c.text))) << c.text;
    EXPECT_EQ(t, c.time) << c.text;
  }
  sTime t(1, 2, 3);
  EXPECT_FALSE(t.FromText(Chaine("24")));  // no hour of the day: recognition, which fails
  EXPECT_EQ(t, sTime());
  EXPECT_FALSE(t.FromText(Chaine("14h")));

  DateFmt pattern;
  ASSERT_TRUE(pattern.Recognize(Chaine("2017-01-03T13:45:59+01:00")));
  ASSERT_EQ(pattern.GetItemCount(), 7);
  EXPECT_EQ(pattern.GetItem(3).field, DateTimeField::Hour);
  EXPECT_EQ(pattern.GetItem(5).field, DateTimeField::Second);
  EXPECT_EQ(pattern.GetItem(6).field, DateTimeField::ZoneOffset);
  EXPECT_EQ(pattern.GetItem(6).style, 4);

  struct StampCase {
    const char* text;
    ETimeStamp utc;
  } const stamps[] = {
      {"2017-01-03T13:45:59+01:00", ETimeStamp(2017, 1, 3, 12, 45, 59, 0)},
      {"2017-01-03T13:45:59Z", ETimeStamp(2017, 1, 3, 13, 45, 59, 0)},
      {"20170103T134559-0500", ETimeStamp(2017, 1, 3, 18, 45, 59, 0)},
      {"Tue, 03 Jan 2017 13:45:59 EST", ETimeStamp(2017, 1, 3, 18, 45, 59, 0)},
  };
  for (size_t i = 0; i < std::size(stamps); ++i) {
    ETimeStamp s;
    EXPECT_TRUE(s.FromText(Chaine(stamps[i].text))) << stamps[i].text;
    EXPECT_EQ(s, stamps[i].utc) << stamps[i].text;
  }
  // Without a zone the wall clock is the local zone's.
  ETimeStamp s;
  ASSERT_TRUE(s.FromText(Chaine("Tue Jan 3 13:45:59 2017")));
  const ETimeStamp wall(2017, 1, 3, 13, 45, 59, 0);
  EXPECT_EQ(s, wall + ETimeZone::GetLocal().GetUtcBias(wall));
  ASSERT_TRUE(s.FromText(Chaine("3 janvier 2017 14h30")));
  const ETimeStamp wall2(2017, 1, 3, 14, 30, 0, 0);
  EXPECT_EQ(s, wall2 + ETimeZone::GetLocal().GetUtcBias(wall2));
  EXPECT_FALSE(s.FromText(Chaine("not a date")));
  EXPECT_TRUE(s.IsNull());
}

}  // namespace
