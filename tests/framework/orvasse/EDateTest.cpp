#include "framework/orvasse/EDate.h"

#include <gtest/gtest.h>

#include <string>

#include "base/ELoc.h"

namespace {

// Texts in the French formats.
class EDateText : public ::testing::Test {
 protected:
  void SetUp() override { ELoc::SetFormatLCID(0x040C); }
  void TearDown() override { ELoc::SetFormatLCID(m_saved); }

 private:
  uint32_t m_saved = ELoc::GetFormatLCID();
};

std::string Text(const EDate& date) {
  char text[16];
  snprintf(text, sizeof text, "%04d-%02d-%02d", date.GetYear(), date.GetMonth(), date.GetDay());
  return text;
}

}  // namespace

TEST(EDate, EmptyValidAndRecordLayout) {
  EDate empty(0, 0, 0);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_FALSE(empty.IsValid());
  EXPECT_TRUE(EDate(2024, 2, 29).IsValid());
  EXPECT_FALSE(EDate(2023, 2, 29).IsValid());
  EXPECT_FALSE(EDate(2024, 13, 1).IsValid());

  // Day, month, then the year as a little-endian 16-bit number.
  const EDate date(2024, 3, 15);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&date);
  EXPECT_EQ(bytes[0], 15);
  EXPECT_EQ(bytes[1], 3);
  EXPECT_EQ(bytes[2] | bytes[3] << 8, 2024);
  EXPECT_EQ(EDate(sDate(15, 3, 2024)), date);

  EXPECT_LT(EDate(2023, 12, 31), EDate(2024, 1, 1));
  EXPECT_LT(EDate(2024, 1, 31), EDate(2024, 2, 1));
  EXPECT_LT(empty, EDate(2024, 1, 1));
  EXPECT_GE(date, EDate(2024, 3, 15));

  EDate today;
  today.Today();
  sDate reference;
  reference.SetToday();
  EXPECT_EQ(today.GetSDate(), reference);
}

TEST_F(EDateText, DaysMonthsAndCalendar) {
  struct Case {
    EDate date;
    int days;
    int months;
    const char* plusDays;
    const char* plusMonths;
  } cases[] = {
      {EDate(2024, 2, 28), 1, 1, "2024-02-29", "2024-03-28"},
      {EDate(2023, 2, 28), 1, 12, "2023-03-01", "2024-02-28"},
      {EDate(2024, 1, 31), 30, 1, "2024-03-01", "2024-02-29"},  // month end cut to February
      {EDate(2023, 3, 31), -31, -1, "2023-02-28", "2023-02-28"},
      {EDate(2024, 12, 31), 1, 2, "2025-01-01", "2025-02-28"},
      {EDate(2024, 5, 31), 0, -5, "2024-05-31", "2023-12-31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.date));
    EXPECT_EQ(Text(c.date + c.days), c.plusDays);
    EDate moved = c.date;
    moved.SetNbMonths(c.months);
    EXPECT_EQ(Text(moved), c.plusMonths);
  }
  EDate empty;
  empty += 10;
  empty.SetNbMonths(2);
  EXPECT_TRUE(empty.IsEmpty());

  EXPECT_EQ(EDate(2024, 2, 10).GetLastDayOfMonth(), 29);
  EXPECT_EQ(EDate(2100, 2, 10).GetLastDayOfMonth(), 28);
  EXPECT_EQ(EDate(2000, 2, 10).GetLastDayOfMonth(), 29);
  EXPECT_EQ(EDate(2024, 4, 1).GetLastDayOfMonth(), 30);
  EXPECT_TRUE(EDate(2000, 1, 1).IsBissextile());
  EXPECT_FALSE(EDate(1900, 1, 1).IsBissextile());
  EXPECT_EQ(EDate(2024, 3, 17).GetDayOfWeek(), 0);  // a Sunday
  EXPECT_EQ(EDate(2024, 3, 16).GetDayOfWeek(), 6);
  EXPECT_EQ(EDate(2000, 1, 1).DateEnJulien(), 2451545);
  EXPECT_EQ(EDate(2024, 1, 1).GetWeek(), 1);
}

TEST_F(EDateText, DateToStringAndBack) {
  const EDate date(2024, 1, 5);
  const Chaine full = date.DateToString(EDate::formatFull);
  EXPECT_STREQ(full.GetString(), "05/01/2024");
  EXPECT_STREQ(date.DateToString(EDate::formatMonthYear).GetString(), "janvier 2024");
  EXPECT_STREQ(date.DateToString(EDate::formatMonthYearDigits).GetString(), "01/2024");
  // The forms of files, whatever the locale.
  EXPECT_STREQ(date.DateToString(EDate::formatYearMonthDay).GetString(), "240105");
  EXPECT_STREQ(date.DateToString(EDate::formatMonthDayYear).GetString(), "01052024");
  EXPECT_STREQ(date.DateToString(EDate::formatMonthYearFile).GetString(), "012024");
  EXPECT_STREQ(EDate(1931, 12, 31).DateToString(EDate::formatYearMonthDay).GetString(), "311231");
  // A month row of the statistics has no day.
  EXPECT_STREQ(EDate(2024, 3, 0).DateToString(EDate::formatMonthYearDigits).GetString(), "03/2024");
  EXPECT_TRUE(EDate().DateToString(EDate::formatFull).IsEmpty());
  EXPECT_TRUE(date.DateToString(7777).IsEmpty());

  EDate read;
  ASSERT_TRUE(read.StringToDate(full, EDate::formatFull));
  EXPECT_EQ(read, date);
  ASSERT_TRUE(read.StringToDate(date.DateToString(EDate::formatLong), EDate::formatLong));
  EXPECT_EQ(read, date);
  EXPECT_FALSE(read.StringToDate("31/02/2024", EDate::formatFull));
  EXPECT_TRUE(read.IsEmpty());
  EXPECT_FALSE(read.StringToDate("n'importe", EDate::formatFull));
  EXPECT_TRUE(read.StringToDate("", EDate::formatFull));
  EXPECT_TRUE(read.IsEmpty());
}

TEST(EDate, DueDates) {
  struct Case {
    EDate base;
    int days, kind, dayOfMonth;
    bool months30;
    const char* due;
  } cases[] = {
      // Net.
      {EDate(2023, 1, 15), 30, 0, 0, false, "2023-02-14"},
      {EDate(2023, 1, 15), 60, 0, 0, true, "2023-03-16"},  // the flag is for kinds 1 and 3
      {EDate(2023, 3, 10), 0, 0, 15, false, "2023-03-15"},
      {EDate(2023, 3, 10), 0, 0, 5, false, "2023-04-05"},
      {EDate(2023, 3, 15), 0, 0, 15, false, "2023-03-15"},  // already on the day: its own month
      {EDate(2023, 1, 31), 0, 0, 30, false, "2023-02-28"},  // day 30 of February: its last day
      // End of month.
      {EDate(2023, 1, 15), 30, 1, 0, false, "2023-02-28"},
      {EDate(2024, 1, 15), 30, 1, 0, false, "2024-02-29"},
      {EDate(2023, 1, 15), 60, 1, 0, true, "2023-03-31"},
      {EDate(2023, 1, 15), 45, 1, 0, true, "2023-02-28"},  // the remaining days are dropped
      {EDate(2023, 1, 20), 0, 1, 30, false, "2023-02-28"},
      {EDate(2024, 1, 20), 0, 1, 30, false, "2024-02-29"},
      {EDate(2023, 1, 20), 0, 1, 29, false, "2023-02-28"},
      {EDate(2023, 4, 10), 0, 1, 31, false, "2023-04-30"},
      // End of decade.
      {EDate(2023, 5, 5), 0, 2, 0, false, "2023-05-10"},
      {EDate(2023, 5, 10), 0, 2, 0, false, "2023-05-10"},
      {EDate(2023, 5, 15), 0, 2, 0, false, "2023-05-20"},
      {EDate(2023, 5, 20), 0, 2, 0, false, "2023-05-20"},
      {EDate(2023, 5, 21), 0, 2, 0, false, "2023-05-30"},
      {EDate(2023, 2, 25), 0, 2, 0, false, "2023-02-28"},
      {EDate(2023, 12, 28), 60, 2, 0, false, "2024-02-29"},  // the leap year of the due date
      {EDate(2023, 5, 31), 0, 2, 0, false, "2023-06-10"},
      {EDate(2023, 12, 31), 0, 2, 0, false, "2024-01-10"},
      {EDate(2023, 5, 1), 60, 2, 0, true, "2023-06-30"},
      // End of month plus days.
      {EDate(2023, 1, 15), 30, 3, 0, false, "2023-03-02"},
      {EDate(2024, 1, 15), 30, 3, 0, false, "2024-03-01"},
      {EDate(2023, 1, 15), 45, 3, 0, true, "2023-03-15"},  // one month to 28 February, then 15 days
      {EDate(2023, 1, 15), 10, 3, 5, false, "2023-03-05"},
      {EDate(2023, 1, 15), 10, 3, 15, false, "2023-02-15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.base) + " +" + std::to_string(c.days) + " kind " + std::to_string(c.kind) + " day " +
                 std::to_string(c.dayOfMonth) + (c.months30 ? " months" : ""));
    EXPECT_EQ(Text(c.base.Echeance(c.days, c.kind, c.dayOfMonth, c.months30)), c.due);
  }
  EXPECT_TRUE(EDate().Echeance(30, 1, 10, false).IsEmpty());
}
