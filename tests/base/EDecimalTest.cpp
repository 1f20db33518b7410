#include "base/EDecimal.h"

#include <gtest/gtest.h>

#include <string>

#include "base/Chaine.h"

namespace {

EDecimal32 D32(double x) {
  EDecimal32 d;
  d.SetDouble(x);
  return d;
}

EDecimal64 D64(double x) {
  EDecimal64 d;
  d.SetDouble(x);
  return d;
}

TEST(EDecimal, SetsFromDoubles) {
  EXPECT_EQ(D32(1999999.9994).GetCount(), 1999999999);
  EXPECT_EQ(D32(12.3456).GetCount(), 12346);
  EXPECT_EQ(D32(-0.0005).GetCount(), -1);  // the C library prints -0.001 (binary value above the half)
  EXPECT_EQ(D64(-1.23456789).GetCount(), -12345679);
  // Beyond the range the value saturates: never a plausible zero.
  EXPECT_EQ(D32(2000000.0005).GetCount(), 2000000000);
  EXPECT_EQ(D32(-5e9).GetCount(), -2000000000);
  EXPECT_EQ(D64(1e12).GetCount(), INT64_MAX);
  EXPECT_EQ(D64(-1e12).GetCount(), INT64_MIN);
}

TEST(EDecimal, Arithmetic) {
  EXPECT_EQ(D32(1.25) + D32(2.5), D32(3.75));
  EXPECT_EQ(D32(1.25) - D32(2.5), D32(-1.25));
  EXPECT_EQ(D32(1.5) * D32(2.5), D32(3.75));
  EXPECT_EQ(D32(1.5) * D32(0), D32(0));
  EXPECT_EQ(D32(1) / D32(3), D32(0.333));
  EXPECT_EQ(D32(1) / D32(0), D32(0));
  EXPECT_EQ(D64(2) / D64(3), D64(0.6666667));
  EXPECT_EQ(EDecimal32::FromCount(INT32_MAX) + EDecimal32::FromCount(1), EDecimal32::FromCount(INT32_MAX));
  EXPECT_EQ(EDecimal64::FromCount(INT64_MIN) - EDecimal64::FromCount(1), EDecimal64::FromCount(INT64_MIN));
  EXPECT_EQ(EDecimal32(-7).GetCount(), -7000);
  EXPECT_EQ(D32(-7.9).GetInt(), -7);
  EXPECT_DOUBLE_EQ(D32(-7.25).GetFraction(), -0.25);
  EXPECT_EQ(D32(-7.25).Abs(), D32(7.25));
  EXPECT_EQ(-D64(3.5), D64(-3.5));

  // Conversions truncate toward zero.
  EXPECT_EQ(EDecimal64(ECurrency("-1.2345")).GetCount(), -12345000);
  EXPECT_EQ(EDecimal32(ECurrency("-1.2345")).GetCount(), -1234);
  EXPECT_EQ(EDecimal32(EDecimal64::FromCount(12345678)).GetCount(), 1234);
}

TEST(EDecimal, Rounds) {
  struct Case {
    double value;
    int decimals;
    double rounded;
  } const cases[] = {
      {-1.25, 1, -1.3}, {1.25, 1, 1.3}, {1.249, 1, 1.2}, {2.5, 0, 3}, {-2.5, 0, -3}, {1.234, 3, 1.234}, {1.234, -1, 1.234},
  };
  for (const Case& c : cases) {
    EDecimal32 d = D32(c.value);
    d.Round(c.decimals);
    EXPECT_EQ(d, D32(c.rounded)) << c.value << " to " << c.decimals;
  }
  EDecimal64 d = D64(1.2345675);
  d.Round(6);
  EXPECT_EQ(d, D64(1.234568));
  d.Round(7);
  EXPECT_EQ(d, D64(1.234568));
}

TEST(EDecimal, ParsesText) {
  struct Case {
    const char* text;
    int n;
    int32_t count32;
    int64_t count64;
  } const cases[] = {
      {"  -12,5", 0, -12500, -125000000},
      {"1 234.5678", 0, 1234567, 12345678000},
      {"12a4", 0, 12000, 120000000},
      {"3,14x", 0, 3140, 31400000},
      {"12345678", 5, 12345000, 123450000000},
      {"5-", 0, -5000, -50000000},  // the last sign wins wherever it stands
      {"1,2,5", 0, 1500, 15000000},  // a second mark starts the fraction again
      {"123456789012345678901234567890123456789012345678901", 0, 0, 0},  // 51 characters
      {"99999999999999999999", 0, INT32_MAX, INT64_MAX},
  };
  for (const Case& c : cases) {
    EDecimal32 a;
    a.Parse(c.text, c.n);
    EXPECT_EQ(a.GetCount(), c.count32) << c.text;
    EDecimal64 b;
    b.Parse(c.text, c.n);
    EXPECT_EQ(b.GetCount(), c.count64) << c.text;
  }
}

TEST(EDecimal, FormatsText) {
  struct Case {
    double value;
    int width;
    int decimals;
    const char* text;
  } const cases[] = {
      {12.456, 0, 2, "12,45"}, {12.456, 0, 3, "12,456"}, {12.456, 0, 4, "12,4560"}, {12.456, 0, -1, "12,456"},
      {12.45, 0, -1, "12,45"}, {-0.25, 0, 1, "-0,2"},    {0.5, 0, 0, ""},           {7, 8, 2, "    7,00"},
      {0, 0, 2, "0,00"},       {0, 6, 2, "  0,00"},      {-3, 0, 0, "-3"},          {123.456, 4, 2, "123,"},
  };
  for (const Case& c : cases) {
    char buffer[128];
    const int n = D32(c.value).Format(buffer, c.width, c.decimals);
    EXPECT_STREQ(buffer, c.text) << c.value << " " << c.decimals;
    EXPECT_EQ(n, static_cast<int>(strlen(c.text)));
  }
  EXPECT_EQ(D64(-1234.5678901).ToChaine(-1), Chaine("-1234,5678901"));
  EXPECT_EQ(D64(0.05).ToChaine(9), Chaine("0,050000000"));
}

}  // namespace
