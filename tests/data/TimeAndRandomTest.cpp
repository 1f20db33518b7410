// Local dates of instants, the unit scale, and the random data of the
// calculation tests.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "data/RandomData.h"
#include "data/TimeHelpers.h"

namespace {

TEST(TimeHelpers, RecordDateAndTimeOnTheLocalClock) {
  const sDate date(14, 7, 2026);
  const ETimeStamp stamp = MakeTimeStamp(date, sTime(23, 30, 15, 42));
  EXPECT_EQ(TimeStampToDate(stamp), date);
  // The hundredths become tens of milliseconds.
  EXPECT_EQ((stamp - MakeTimeStamp(date, sTime(23, 30, 15, 0))).GetTicks(), 42 * 100000);
  EXPECT_EQ(TimeStampToDate(MakeTimeStamp(sDate(1, 1, 2027), sTime(0, 0, 0))), sDate(1, 1, 2027));
}

TEST(TimeHelpers, UnitRatioOnTheScaleOfFourUnits) {
  EXPECT_EQ(UnitRatio(1, 0), 1000);
  EXPECT_EQ(UnitRatio(0, 1), 0.001);
  EXPECT_EQ(UnitRatio(2, 3), 1e9);
  EXPECT_EQ(UnitRatio(3, 0), 0.001);
  EXPECT_EQ(UnitRatio(2, 2), 1);
  EXPECT_EQ(UnitRatio(4, 0), 0);
  EXPECT_EQ(UnitRatio(0, -1), 0);
}

TEST(RandomData, ValuesStayInTheirRanges) {
  SeedRandom();
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = RandomInRange(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
    seen.insert(v);
    const int s = RandomInSmallRange(10, 12);
    ASSERT_GE(s, 10);
    ASSERT_LE(s, 12);
    const double d = RandomDouble(5, 2);
    ASSERT_GE(d, 0);
    ASSERT_LE(d, 5);
    ASSERT_DOUBLE_EQ(d * 100, static_cast<double>(static_cast<long long>(d * 100 + 0.5)));
    const float f = RandomFloat(2.0f, 0);
    ASSERT_GE(f, 0);
    ASSERT_LE(f, 2);
  }
  EXPECT_EQ(seen.size(), 7u);  // every value comes
  bool high = false;
  for (int i = 0; i < 200 && !high; ++i) high = Random32() >= 0x80000000u;
  EXPECT_TRUE(high);  // the top bits are drawn too
}

TEST(RandomData, ElementsAndTexts) {
  PTableau<uint32_t> values;
  EXPECT_THROW(RandomElement(values), std::invalid_argument);
  values.Add(7);
  values.Add(9);
  for (int i = 0; i < 50; ++i) {
    const uint32_t v = RandomElement(values);
    ASSERT_TRUE(v == 7 || v == 9);
  }
  for (int i = 0; i < 200; ++i) {
    char buffer[21];
    RandomText(buffer, 20, 5, false);
    const Chaine text(buffer);
    ASSERT_GE(text.GetLength(), 5);
    ASSERT_LE(text.GetLength(), 20);
    ASSERT_TRUE(text[0] >= 'A' && text[0] <= 'Z') << buffer;
    for (int k = 1; k < text.GetLength(); ++k) {
      const char c = text[k], before = text[k - 1];
      if (before == ' ') ASSERT_TRUE(c >= 'A' && c <= 'Z') << buffer;  // a word begins with a capital
      else ASSERT_TRUE(c == ' ' || (c >= 'a' && c <= 'z')) << buffer;
    }
    Chaine capitals;
    RandomText(capitals, 8, 8, true);
    ASSERT_EQ(capitals.GetLength(), 8);
    ASSERT_TRUE(capitals.ContainsOnly("ABCDEFGHIJKLMNOPQRSTUVWXYZ ")) << capitals.GetString();
  }
}

}  // namespace
