#include <gtest/gtest.h>

#include "BufferTesting.h"
#include "framework/ketrine/DicoLimits.h"

namespace {

class ErBufferDateTimeTest : public FrenchBuffers {};

TEST_F(ErBufferDateTimeTest, DisplayTextInTheFrenchLocale) {
  OwnedBuffer date(4), time(5), stamp(28);
  date->SetDate(sDate(29, 2, 2024));
  EXPECT_STREQ(TextOf(*date), "29/02/2024");
  EXPECT_STREQ(FormatOf(*date, 5, 0, 0), "29/02");
  const Chaine longDate = FormatOf(*date, 0, 0, 4);
  EXPECT_NE(longDate.Find("2024"), -1);
  EXPECT_NE(longDate.Find("vrier"), -1);
  time->SetTime(sTime(14, 30, 5));
  EXPECT_STREQ(TextOf(*time), "14:30:05");
  EXPECT_STREQ(FormatOf(*time, 5, 0, 0), "14:30");
  stamp->Assign(*date);
  EXPECT_EQ(TextOf(*stamp).Left(10), Chaine("29/02/2024"));
  date->Clear();
  EXPECT_STREQ(TextOf(*date), "");
  stamp->Clear();
  EXPECT_STREQ(TextOf(*stamp), "");

  EXPECT_STREQ(SampleOf(*date, 0), "99/99/9999");
  EXPECT_STREQ(SampleOf(*date, 5), "99/99");
  EXPECT_STREQ(SampleOf(*date, 12), "99/99/9999");
  EXPECT_STREQ(SampleOf(*time, 0), "99:99");
  EXPECT_STREQ(SampleOf(*time, 3), "99:");
  EXPECT_STREQ(SampleOf(*time, -1), "");
  EXPECT_STREQ(SampleOf(*stamp, 0), "99/99/9999 99:99");
  EXPECT_STREQ(SampleOf(*stamp, 20), "99/99/9999 99:99");
  EXPECT_GT(SampleOf(*date, 0, -1, 4).GetLength(), 10);
}

TEST_F(ErBufferDateTimeTest, TextIn) {
  OwnedBuffer date(4), time(5), stamp(28);
  date->SetText("14/07/2021");
  EXPECT_EQ(date->GetDate(), sDate(14, 7, 2021));
  date->SetText("n'importe quoi");
  EXPECT_TRUE(date->IsEmpty());
  time->SetText("14");
  EXPECT_EQ(time->GetTime(), sTime(14, 0, 0));
  time->SetText("9:05");
  EXPECT_EQ(time->GetTime(), sTime(9, 5, 0));
  time->SetText("n'importe quoi");
  EXPECT_TRUE(time->IsEmpty());
  stamp->SetText("15/06/2021 14:30");
  EXPECT_EQ(stamp->GetDate(), sDate(15, 6, 2021));
  EXPECT_EQ(stamp->GetTime(), sTime(14, 30, 0));
  stamp->SetText("n'importe quoi");
  EXPECT_TRUE(stamp->IsEmpty());
}

TEST_F(ErBufferDateTimeTest, DateArithmetic) {
  OwnedBuffer date(4), one(1), first(4);
  date->SetDate(sDate(29, 2, 2024));
  EXPECT_EQ(date->GetInt64(), 2460370);
  one->SetInt64(1);
  date->Add(*one);
  EXPECT_EQ(date->GetDate(), sDate(1, 3, 2024));
  date->Subtract(*one);
  first->SetDate(sDate(1, 1, 2024));
  OwnedBuffer days(date->Combine('-', *first));
  ASSERT_NE(days.get(), nullptr);
  EXPECT_EQ(days->GetType(), 1);
  EXPECT_EQ(days->GetInt64(), 59);
  OwnedBuffer later(date->Combine('+', *one));
  EXPECT_EQ(later->GetType(), 4);
  EXPECT_EQ(later->GetDate(), sDate(1, 3, 2024));
  EXPECT_EQ(date->Combine('+', *first), nullptr);

  OwnedBuffer empty(4);
  EXPECT_TRUE(empty->IsEmpty());
  EXPECT_TRUE(empty->IsLess(*first));
  empty->SetInt64(0);
  EXPECT_TRUE(empty->IsEmpty());
}

TEST_F(ErBufferDateTimeTest, Limits) {
  OwnedBuffer date(4), time(5), stamp(28);
  date->SetMin();
  EXPECT_EQ(date->GetDate(), sDate(DICO_MIN_DATE % 100, DICO_MIN_DATE / 100 % 100, DICO_MIN_DATE / 10000));
  date->SetMax();
  EXPECT_EQ(date->GetDate(), sDate(31, 12, 9999));
  // A cleared date is empty, not the lowest date.
  date->Clear();
  EXPECT_TRUE(date->IsEmpty());
  time->SetMax();
  EXPECT_EQ(time->GetTime(), sTime(23, 59, 59, 99));
  time->SetMin();
  EXPECT_TRUE(time->IsEmpty());
  stamp->SetMax();
  EXPECT_EQ(stamp->GetDate(), sDate(31, 12, 9999));
  EXPECT_EQ(stamp->GetTime(), sTime());
  stamp->SetMin();
  EXPECT_TRUE(stamp->IsEmpty());
}

TEST_F(ErBufferDateTimeTest, TimeArithmeticAndOrder) {
  const struct {
    sTime start;
    char op;
    int64_t seconds;
    sTime result;
  } cases[] = {
      {sTime(10, 59, 30), '+', 45, sTime(11, 0, 15)},
      {sTime(0, 0, 10), '-', 20, sTime(23, 59, 50)},
      {sTime(23, 0, 0), '+', 7200, sTime(1, 0, 0)},
      {sTime(12, 0, 0, 50), '+', 90061, sTime(13, 1, 1, 50)},
  };
  for (const auto& c : cases) {
    OwnedBuffer time(5), n(1);
    time->SetTime(c.start);
    n->SetInt64(c.seconds);
    OwnedBuffer result(time->Combine(c.op, *n));
    ASSERT_NE(result.get(), nullptr);
    EXPECT_EQ(result->GetTime(), c.result) << c.seconds;
  }
  OwnedBuffer time(5);
  time->SetInt64(90061);
  EXPECT_EQ(time->GetTime(), sTime(1, 1, 1));
  EXPECT_EQ(time->GetInt64(), 3661);

  OwnedBuffer a(5), b(5);
  a->SetTime(sTime(12, 0, 0, 10));
  b->SetTime(sTime(12, 0, 0, 90));
  EXPECT_TRUE(a->IsEqual(*b));
  EXPECT_TRUE(a->IsLess(*b));
  // time - time: the time of day of the difference.
  b->SetTime(sTime(13, 30, 0));
  OwnedBuffer back(a->Combine('-', *b));
  EXPECT_EQ(back->GetTime(), sTime(22, 30, 0, 10));
}

TEST_F(ErBufferDateTimeTest, TimeStamps) {
  OwnedBuffer a(28), b(28), date(4), time(5);
  a->SetText("01/01/2020 10:00");
  b->SetText("31/12/2019 23:00");
  EXPECT_TRUE(a->IsGreater(*b));
  EXPECT_TRUE(b->IsLessOrEqual(*a));
  int width = 0;
  EXPECT_EQ(a->GetResultType('+', *b, width), -2);
  EXPECT_EQ(a->Combine('+', *b), nullptr);

  date->SetDate(sDate(15, 6, 2021));
  a->Assign(*date);
  EXPECT_EQ(a->GetDate(), sDate(15, 6, 2021));
  EXPECT_EQ(a->GetTime(), sTime());
  EXPECT_TRUE(a->IsEqual(*date));
  time->SetTime(sTime(8, 15, 0));
  b->Assign(*time);
  EXPECT_EQ(b->GetTime(), sTime(8, 15, 0));

  // Instants after January 2038 keep their Unix seconds both ways.
  a->SetDate(sDate(1, 1, 2040));
  const int64_t seconds = a->GetInt64();
  EXPECT_GT(seconds, int64_t{INT32_MAX});
  b->SetInt64(seconds);
  EXPECT_TRUE(b->IsEqual(*a));
  b->SetInt64(0);
  EXPECT_EQ(b->GetTimeStamp(), ETimeStamp::UnixEpoch());
  b->Clear();
  EXPECT_EQ(b->GetInt64(), 0);
  // Into a date field: the local date of the instant.
  date->Assign(*a);
  EXPECT_EQ(date->GetDate(), sDate(1, 1, 2040));
}

}  // namespace
