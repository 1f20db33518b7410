#include "base/ECurrency.h"

#include <gtest/gtest.h>

#include "base/Chaine.h"
#include "base/EDecimal.h"

namespace {

TEST(ECurrency, ParsesAmounts) {
  struct Case {
    const char* text;
    int64_t count;
  } const cases[] = {
      {"1 234,5", 12345000},
      {"-12.34567", -123457},
      {"12.34564", 123456},
      {".5", 5000},  // a leading mark reads as with a sign before it
      {"-.5", -5000},
      {",25", 2500},
      {"12 EUR", 120000},
      {"12EUR", 120000},
      {"  +7", 70000},
      {"\t-0,0001", -1},
      {"9.99995", 100000},
      {"123456789012345", 1234567890123450000},  // fits the count
      {"EUR 12", 0},
      {"", 0},
      {nullptr, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ECurrency(c.text).GetCount(), c.count) << (c.text ? c.text : "null");
}

TEST(ECurrency, OverflowSaturatesInsteadOfBecomingZero) {
  EXPECT_EQ(ECurrency("9999999999999999").GetCount(), INT64_MAX);
  EXPECT_EQ(ECurrency("-9999999999999999").GetCount(), INT64_MIN);
  EXPECT_EQ(ECurrency(1e16).GetCount(), INT64_MAX);
  EXPECT_EQ(ECurrency(-1e16).GetCount(), INT64_MIN);

  ECurrency big("900000000000000");
  big *= ECurrency(2);
  EXPECT_EQ(big, ECurrency::Max());
  ECurrency negative("-900000000000000");
  negative *= ECurrency(3);
  EXPECT_EQ(negative, ECurrency::Min());
  ECurrency quotient("900000000000000");
  quotient /= ECurrency(".0001");
  EXPECT_EQ(quotient, ECurrency::Max());
  EXPECT_EQ(ECurrency::Max() + ECurrency(1), ECurrency::Max());
  EXPECT_EQ(ECurrency::Min() - ECurrency(1), ECurrency::Min());
  ECurrency times = ECurrency::Max();
  times.MultiplyBy(2);
  EXPECT_EQ(times, ECurrency::Max());
  EXPECT_EQ(ECurrency::Max().To7Decimals(), INT64_MAX);
}

TEST(ECurrency, ConvertsDoublesAndIntegers) {
  struct Case {
    double x;
    int64_t count;
  } const cases[] = {
      {0.00004, 0}, {0.00006, 1}, {-2.5, -25000}, {1234.5678, 12345678}, {1e14, 1000000000000000000},
  };
  for (const Case& c : cases) EXPECT_EQ(ECurrency(c.x).GetCount(), c.count) << c.x;
  EXPECT_DOUBLE_EQ(ECurrency("-1234.5678").ToDouble(), -1234.5678);
  EXPECT_EQ(ECurrency("-7.9").ToInt(), -7);
  EXPECT_EQ(ECurrency(-3).GetCount(), -30000);
  EXPECT_EQ(ECurrency("1.2345").To7Decimals(), 12345000);
  EXPECT_EQ(ECurrency(EDecimal64::FromCount(-12345678)).GetCount(), -12345);  // truncated
}

TEST(ECurrency, MultipliesAndDividesExactly) {
  ECurrency a("1.5");
  a.Multiply(ECurrency("1.5"), 1);
  EXPECT_EQ(a, ECurrency("2.3"));
  a = "1.5";
  a.Multiply(ECurrency("1.5"), 4);
  EXPECT_EQ(a, ECurrency("2.25"));
  a = "-1.5";
  a.Multiply(ECurrency("1.5"), 1);
  EXPECT_EQ(a, ECurrency("-2.3"));
  a = "0.0001";
  a *= ECurrency("0.5");  // 0.00005 rounds away from zero
  EXPECT_EQ(a.GetCount(), 1);
  // Beyond 64 bits in the middle of the computation.
  a = "400000000000";
  a *= ECurrency("0.0025");
  EXPECT_EQ(a, ECurrency("1000000000"));

  struct Case {
    const char* a;
    const char* b;
    const char* quotient;
  } const cases[] = {
      {"1", "3", "0.3333"}, {"2", "3", "0.6667"}, {"-2", "3", "-0.6667"}, {"1", "0", "0"},
      {"0", "5", "0"},      {"0.0001", "2", "0"},  // an exact half goes down
      {"900000000000", "0.5", "1800000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(ECurrency(c.a) / ECurrency(c.b), ECurrency(c.quotient)) << c.a << "/" << c.b;

  ECurrency price("19.99");
  price.MultiplyByDouble(1.077);
  EXPECT_EQ(price, ECurrency("21.5292"));  // 21.52923
  price = "100";
  price.DivideByDouble(3);
  EXPECT_EQ(price, ECurrency("33.3333"));
  price = "10";
  price.DivideBy(4);
  EXPECT_EQ(price, ECurrency("2.5"));
  price.DivideBy(0);
  EXPECT_EQ(price, ECurrency(0));
  price = "-2.5";
  price.MultiplyBy(3);
  EXPECT_EQ(price, ECurrency("-7.5"));
  EXPECT_EQ(ECurrency("1.25") + ECurrency("-3.5"), ECurrency("-2.25"));
  EXPECT_LT(ECurrency("-0.0001"), ECurrency(0));
}

TEST(ECurrency, Rounds) {
  struct Case {
    const char* value;
    int decimals;
    const char* rounded;
  } const cases[] = {
      {"-1.235", 2, "-1.24"}, {"1.235", 2, "1.24"}, {"1.2349", 2, "1.23"},
      {"2.5", 0, "3"},        {"-2.5", 0, "-3"},    {"1.23456", 4, "1.2346"},
      {"9.99", 1, "10"},      {"1.2345", 7, "1.2345"},
  };
  for (const Case& c : cases) {
    ECurrency v(c.value);
    v.Round(c.decimals);
    EXPECT_EQ(v, ECurrency(c.rounded)) << c.value << " to " << c.decimals;
  }
}

TEST(ECurrency, FormatsText) {
  struct Case {
    const char* value;
    int decimals;
    int width;
    char separator;
    const char* text;
  } const cases[] = {
      {"0", 2, 32, ',', ""},
      {"1234.5678", 2, 32, ',', "1234,57"},
      {"1.5", -1, 32, ',', "1,5"},
      {"1", -1, 32, ',', "1"},
      {"1234.5678", 6, 32, ',', "1234,567800"},
      {"1234.5678", 4, 32, '.', "1234.5678"},
      {"1.9999", 0, 32, ',', "2"},
      {"0.995", 2, 32, ',', "1,00"},
      {"-0.5", 2, 32, ',', "-0,50"},
      {"-1234.5678", 1, 32, '.', "-1234.6"},
      {"1234.5678", 2, 6, ',', "1234,5"},  // the fraction is cut to the width
      {"1234.5678", 2, 5, ',', "1234"},    // no separator without digits
      {"123456789", 2, 6, ',', "1,23E8"},  // an integer part too long for the width
  };
  for (const Case& c : cases)
    EXPECT_EQ(ECurrency(c.value).Format(c.decimals, c.width, c.separator), Chaine(c.text))
        << c.value << " " << c.decimals << " " << c.width;
  EXPECT_EQ(ECurrency("-12.5").ToText(), Chaine("-12.5000"));
}

TEST(ECurrency, WritesCanonicalText) {
  struct Case {
    const char* value;
    const char* text;
  } const cases[] = {
      {"0", ".0000"}, {"0.5", ".5000"}, {"-0.5", "-0.5000"}, {"1234.5678", "1234.5678"}, {"-12", "-12.0000"},
  };
  for (const Case& c : cases) {
    char buffer[32];
    const ECurrency v(c.value);
    EXPECT_EQ(v.ToCString(nullptr, 0), static_cast<int>(strlen(c.text)));
    EXPECT_EQ(v.ToCString(buffer, sizeof buffer), static_cast<int>(strlen(c.text)));
    EXPECT_STREQ(buffer, c.text);
  }
  char small[5];
  EXPECT_EQ(ECurrency("1234.5678").ToCString(small, sizeof small), 4);
  EXPECT_STREQ(small, "1234");
  EXPECT_EQ(ECurrency::Min().ToCString(nullptr, 0), 21);
}

}  // namespace
