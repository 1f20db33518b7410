#include "base/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/Chaine.h"

namespace {

TEST(NumberText, RoundingToDigitsAndSteps) {
  struct Case {
    double value;
    int digits;
    double expected;
  } const cases[] = {
      {2.5, 0, 3},       {-2.5, 0, -3},      {1.005, 2, 1.01},   {-0.05, 1, -0.1},
      {2.675, 2, 2.68},  {2.674, 2, 2.67},   {0.125, 2, 0.13},   {-1234.5678, 2, -1234.57},
      {1.5, -1, 1.5},    {123.456, -3, 123.456},  // a negative count leaves the value
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(RoundToDigits(c.value, c.digits), c.expected) << c.value << " to " << c.digits;

  EXPECT_EQ(RoundToMultiple(7.3, 0, false), 7.3);
  EXPECT_DOUBLE_EQ(RoundToMultiple(-2.75, 0.5, true), -2.5);
  EXPECT_DOUBLE_EQ(RoundToMultiple(-2.75, 0.5, false), -3);
  EXPECT_DOUBLE_EQ(RoundToMultiple(17, 5, false), 15);
  EXPECT_EQ(RoundToMultiple(1e300, 1e-10, false), 1e300);  // step below the resolution
  EXPECT_DOUBLE_EQ(TruncateToDigits(1.999, 2), 1.99);
  EXPECT_DOUBLE_EQ(TruncateToDigits(-1.999, 2), -1.99);
  EXPECT_EQ(TruncateToDigits(1.999, -2), 1.999);
  EXPECT_EQ(RoundToInt(2.5), 3);
  EXPECT_EQ(RoundToInt(-2.5), -3);
  EXPECT_EQ(RoundToInt(1e20), 2147483647);
  EXPECT_DOUBLE_EQ(NegativePowerOfTen(0), 1);
  EXPECT_DOUBLE_EQ(NegativePowerOfTen(3), 0.001);
  EXPECT_DOUBLE_EQ(NegativePowerOfTen(11), 1e-11);
  EXPECT_EQ(NegativePowerOfTen(static_cast<unsigned>(-2)), 0);
}

TEST(NumberText, FormattingWithWidthsAndSeparators) {
  struct Case {
    double value;
    int decimals;
    int width;
    const char* separator;
    bool blank;
    const char* expected;
  } const cases[] = {
      {1234.5678, 2, 32, ",", false, "1234,57"},
      {2.5, 0, 32, ",", false, "3"},
      {1234.5, -1, 32, ",", false, "1234,5"},
      {0.000012, -1, 32, ",", false, "0,000012"},
      {-0.05, 1, 32, ",", false, "-0,1"},
      {2.675, 2, 32, ".", false, "2.68"},
      {0, -1, 32, ".", false, "0"},
      {0, 2, 32, ".", false, "0.00"},
      {1e-8, 2, 32, ".", false, "0.00"},
      {0.000000012345678, -1, 32, ",", false, "1,234568E-8"},  // nothing within 6 decimals
      {-3e-7, -1, 32, ".", false, "-3.000000E-7"},
      {0.0000006, -1, 32, ".", false, "0.000001"},
      {999.996, 2, 32, ".", false, "1000.00"},
      {5, -3, 32, ".", false, "5.000"},  // a negative count other than -1: its magnitude
      // Width: the fraction is cut, never rounded again.
      {3.14159, 4, 5, ".", false, "3.141"},
      {12.34, 2, 3, ",", false, "12"},
      {12.34, 2, 4, ",", false, "12,3"},
      // Too long: mantissa and exponent, then "+++".
      {123456789012.0, 2, 10, ",", false, "1,23456E11"},
      {123456789012.0, 2, 3, ",", false, "+++"},
      {-123456789012.0, 2, 10, ",", false, "-1,2345E11"},
      {-123456789012.0, 2, 4, ",", false, "+++"},
      {123456789012.0, 2, 2, ",", false, "+++"},
      // Exponent text keeps its exponent when the width is short.
      {0.000000012345678, -1, 6, ",", false, "1,2E-8"},
      {0.000000012345678, -1, 4, ",", false, "1E-8"},
      {0.000000012345678, -1, 3, ",", false, "+++"},
      // Blank when zero.
      {0.004, 2, 32, ",", true, ""},
      {0.005, 2, 32, ",", true, "0,01"},
      {0, 0, 32, ",", true, ""},
      {-0.001, 2, 32, ",", true, ""},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(FormatDouble(c.value, c.decimals, c.width, c.separator, c.blank), c.expected)
        << c.value << " decimals " << c.decimals << " width " << c.width;

  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_STREQ(FormatDouble(inf, 2, 3, ",", true), "inf");
  EXPECT_STREQ(FormatDouble(-inf, 0, 32, ",", false), "-inf");
  EXPECT_STREQ(FormatInteger(-2147483647 - 1), "-2147483648");
  EXPECT_STREQ(FormatInteger(0), "0");
  EXPECT_STREQ(FormatDouble(1.5, -2147483647 - 1, 4, ".", false), "1.50");  // no overflow of the count
}

TEST(NumberText, ParsingAndWhereItStops) {
  struct Case {
    const char* text;
    const char* decimalSet;
    char thousands;
    double expected;
    int end;
  } const cases[] = {
      {"  1 234,50xyz", ".,", '\xA0', 1234.5, 10},
      {"-3e2", ".,", ' ', -300, 4},
      {"12 abc", ".,", ' ', 12, 2},
      {"1.5e+3", ".,", ' ', 1.5, 4},
      {"2.5E-2;", ".,", ' ', 0.025, 6},
      {"", ".,", ' ', 0, 0},
      {"abc", ".,", ' ', 0, 0},
      {"  -abc", ".,", ' ', 0, 3},
      {"+7", ".,", ' ', 7, 2},
      {"1.234,5", ".,", '.', 1.234, 5},       // the decimal set wins over the separator
      {"1.234,5", ",", '.', 1234.5, 7},        // the separator is skipped before a digit
      {"1\xA0" "000\xA0" "000", ",", '\xA0', 1000000, 9},
      {"1.2.3", ".", ' ', 1.2, 3},             // a second mark ends reading
      {"1,5 0", ",", ' ', 1.5, 3},             // no blank after the mark
      {"12 ", ".,", ' ', 12, 2},
      {".5", ".,", ' ', 0.5, 2},
  };
  for (const Case& c : cases) {
    int end = -1;
    EXPECT_DOUBLE_EQ(ParseDouble(c.text, c.decimalSet, &end, c.thousands), c.expected) << c.text;
    EXPECT_EQ(end, c.end) << c.text;
  }
  int end = -1;
  EXPECT_DOUBLE_EQ(ParseDouble("4,25", &end), 4.25);
  EXPECT_EQ(end, 4);
  EXPECT_DOUBLE_EQ(ParseDouble(nullptr, nullptr), 0);
}

TEST(NumberText, FractionsAndRomanNumerals) {
  struct Fraction {
    double value;
    double tolerance;
    const char* expected;
  } const fractions[] = {
      {0.5, 0.01, "1/2"},    {0.333333, 0.001, "1/3"}, {2.96, 0.01, "3"},
      {-1.25, 0.001, "-5/4"}, {2, 0, "2"},
      {0, 0.01, "0"},         {3.14159265, 0.001, "355/113"}, {3.14159265, 0.01, "22/7"},
  };
  for (const Fraction& f : fractions) {
    Chaine text;
    text.SetFraction(f.value, f.tolerance);
    EXPECT_STREQ(text, f.expected) << f.value;
  }

  struct Roman {
    int n;
    const char* expected;
  } const romans[] = {
      {0, ""},    {1, "I"},        {4, "IV"},     {9, "IX"},          {14, "XIV"},       {40, "XL"},
      {90, "XC"}, {400, "CD"},     {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}, {4000, ""}, {-5, ""},
  };
  for (const Roman& r : romans) {
    Chaine text("x");
    text.SetRoman(r.n);
    EXPECT_STREQ(text, r.expected) << r.n;
  }
}

}  // namespace
