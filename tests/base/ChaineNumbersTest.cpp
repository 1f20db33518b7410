#include <gtest/gtest.h>

#include <cstdint>

#include "base/Chaine.h"

namespace {

TEST(ChaineNumbers, IsNumber) {
  struct Case {
    const char* text;
    bool expected;
  } const cases[] = {
      {"1 234 567,89", true}, {"-12.5E-3", true}, {"  ,5  ", true}, {"", true},
      {"   ", true},          {"+7", true},       {"12 ", true},     {"3e5", true},
      {"1.5e+3", true},       {"1 234.5", true},  {"0,", true},      {"1234567", true},
      {"1 23 456", false},    {"1,2,3", false},   {"12a", false},    {"1  234", false},
      {"1 23,5", false},      {"-", false},       {"e5", false},     {"1e", false},
      {"1.2.3", false},       {"--1", false},     {"x", false},      {".,5", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Chaine(c.text).IsNumber(), c.expected) << "'" << c.text << "'";
}

TEST(ChaineNumbers, IntegerTexts) {
  struct Case {
    const char* text;
    bool int32;
    bool uint32;
    bool int64;
  } const cases[] = {
      {"-123456789", true, false, true},      // 10 characters with the sign
      {"12345678901", false, false, true},    // 11 digits
      {"1234567890", true, true, true},
      {"  42  ", true, true, true},
      {"+5", true, false, true},
      {"", false, false, false},
      {"   ", false, false, false},
      {"-", false, false, false},
      {"4 2", false, false, false},
      {"12345678901234567890", false, false, true},
      {"-12345678901234567890", false, false, false},
  };
  for (const Case& c : cases) {
    const Chaine text(c.text);
    EXPECT_EQ(text.IsInt32(), c.int32) << c.text;
    EXPECT_EQ(text.IsUInt32(), c.uint32) << c.text;
    EXPECT_EQ(text.IsInt64(), c.int64) << c.text;
  }
}

TEST(ChaineNumbers, ReadingAndWritingValues) {
  EXPECT_EQ(Chaine("1 234").ToInt(), 1234);
  EXPECT_EQ(Chaine("abc").ToInt(), 0);
  EXPECT_EQ(Chaine(" - 12x").ToInt(), -12);
  EXPECT_EQ(Chaine("99999999999").ToInt(), 2147483647);
  EXPECT_EQ(Chaine("-99999999999").ToInt(), -2147483647 - 1);
  EXPECT_EQ(Chaine("9 007 199 254 740 993").ToInt64(), 9007199254740993LL);
  EXPECT_EQ(Chaine("4294967295").ToUInt(), 4294967295u);
  EXPECT_EQ(Chaine("4294967296").ToUInt(), 4294967295u);
  EXPECT_EQ(Chaine("-1").ToUInt(), 4294967295u);
  EXPECT_EQ(Chaine("18446744073709551615").ToUInt64(), UINT64_MAX);
  EXPECT_DOUBLE_EQ(Chaine("1 234,5").ToDouble(), 1234.5);
  EXPECT_DOUBLE_EQ(Chaine("-0.25").ToDouble(), -0.25);

  Chaine text;
  text.SetInt(-2147483647 - 1);
  EXPECT_STREQ(text, "-2147483648");
  text.SetInt64(INT64_MIN);
  EXPECT_STREQ(text, "-9223372036854775808");
  text.SetUInt(4294967295u);
  EXPECT_STREQ(text, "4294967295");
  text.SetUInt64(UINT64_MAX);
  EXPECT_STREQ(text, "18446744073709551615");
  text.SetDouble(2.675, 2);
  EXPECT_STREQ(text, "2.68");
  text.SetDouble(1234.5, -1);
  EXPECT_STREQ(text, "1234.5");
}

}  // namespace
