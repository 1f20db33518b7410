// Rounding of amounts and quantities, and the amount texts and arithmetic
// built on it.
#include "data/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <random>
#include <string>

namespace {

double Rounded(double value, int n) {
  RoundToDecimals(value, n);
  return value;
}

TEST(RoundToDecimals, HalvesGoAwayFromZeroAsWritten) {
  const struct {
    double value;
    int n;
    double expected;
  } cases[] = {
      {1.005, 2, 1.01},   {-1.005, 2, -1.01}, {2.675, 2, 2.68},   {-2.675, 2, -2.68}, {0.004, 2, 0},
      {2.5, 0, 3},        {-2.5, 0, -3},      {0.5, 0, 1},        {1.4999, 0, 1},     {9.995, 2, 10},
      {-9.995, 2, -10},   {1234.5678, 3, 1234.568},                {0.125, 2, 0.13},   {1.23456789, 4, 1.2346},
      {1e14, 2, 1e14},    {-1e14, 0, -1e14},  {99999999999999.995, 2, 1e14},
      {0, 2, 0},          {-7, 2, -7},        {42, 0, 42},        {-0.0, 2, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Rounded(c.value, c.n), c.expected) << c.value << " to " << c.n;
  // A negative zero comes out as zero, whole or rounded to it.
  EXPECT_FALSE(std::signbit(Rounded(-0.0, 2)));
  EXPECT_FALSE(std::signbit(Rounded(-0.001, 2)));
}

// A value nearest to a decimal with the kept decimals stays as it is, and
// its neighbours one unit off round back to it: the neighbour's text has
// more decimals, the first of them far below a half.
TEST(RoundToDecimals, DecimalsAlreadyKeptAndTheirNeighbours) {
  std::mt19937_64 random(256);
  for (int n = 1; n <= 4; ++n) {
    const double scale = std::pow(10.0, n);
    for (int i = 0; i < 2000; ++i) {
      const double units = static_cast<double>(static_cast<int64_t>(random() % 2000000000) - 1000000000);
      const double value = units / scale;
      if (value == std::trunc(value)) continue;
      EXPECT_EQ(Rounded(value, n), value) << value << " to " << n;
      EXPECT_EQ(Rounded(value, n + 2), value) << value << " to " << n + 2;
      for (const double voisin : {std::nextafter(value, 1e300), std::nextafter(value, -1e300)})
        EXPECT_EQ(Rounded(voisin, n), value) << std::setprecision(17) << voisin << " to " << n;
    }
  }
}

// Between neighbouring doubles of large amounts lies more than any fixed
// allowance below the half.
TEST(RoundToDecimals, HalvesOfLargeAmountsGoAwayFromZero) {
  const struct {
    double value;
    int n;
    double expected;
  } cases[] = {
      {571498606.785, 2, 571498606.79},       {-571498606.785, 2, -571498606.79},
      {91790592.0025, 3, 91790592.003},       {1000000.0005, 3, 1000000.001},
      {9999999.995, 2, 10000000},             {12345678901.2345, 3, 12345678901.235},
      {99999999999.995, 2, 100000000000},     {1234567890123.45, 1, 1234567890123.5},
      {99999999999999.5, 0, 1e14},            {-99999999999999.5, 0, -1e14},
      {571498606.7849, 2, 571498606.78},      {91790592.0024999, 3, 91790592.002},
  };
  for (const auto& c : cases) EXPECT_EQ(Rounded(c.value, c.n), c.expected) << std::setprecision(17) << c.value;

  // Any amount written with n + 1 decimals ending in 5, of up to the 15
  // digits a double keeps, up to 1e14.
  const auto write = [](const char* sign, int64_t units, int n, const char* last) {
    int64_t scale = 1;
    for (int i = 0; i < n; ++i) scale *= 10;
    char text[48];
    if (n == 0) std::snprintf(text, sizeof text, "%s%lld%s%s", sign, static_cast<long long>(units), *last ? "." : "", last);
    else std::snprintf(text, sizeof text, "%s%lld.%0*lld%s", sign, static_cast<long long>(units / scale), n,
                       static_cast<long long>(units % scale), last);
    return std::string(text);
  };
  std::mt19937_64 random(20261217);
  for (int i = 0; i < 20000; ++i) {
    const int n = static_cast<int>(random() % 4);
    int64_t limit = 1;
    for (int d = 1 + static_cast<int>(random() % 14); d > 0; --d) limit *= 10;
    const int64_t kept = static_cast<int64_t>(random() % static_cast<uint64_t>(limit));
    const char* sign = random() % 2 ? "-" : "";
    const std::string half = write(sign, kept, n, "5");
    const std::string away = write(sign, kept + 1, n, "");
    EXPECT_EQ(Rounded(std::strtod(half.c_str(), nullptr), n), std::strtod(away.c_str(), nullptr))
        << half << " to " << n;
  }
}

TEST(RoundToDecimals, NegativeZeroBecomesPositive) {
  const double r = Rounded(-0.004, 2);
  EXPECT_EQ(r, 0);
  EXPECT_FALSE(std::signbit(r));
  EXPECT_FALSE(std::signbit(Rounded(-0.0, 3)));
}

TEST(RoundToDecimals, OutOfRangeValuesAndNegativeDecimalsStayAsTheyAre) {
  const double cases[] = {1e14 + 1, -1e14 - 1, 1e20, std::numeric_limits<double>::infinity()};
  for (double v : cases) EXPECT_EQ(Rounded(v, 2), v);
  EXPECT_EQ(Rounded(1.23456, -1), 1.23456);
  EXPECT_TRUE(std::isnan(Rounded(std::nan(""), 2)));
}

// Writing the value in a fixed 30-character field put the deciding digit
// at a fixed place; a longer text moved it inside the kept decimals.
TEST(RoundToDecimals, ManyDecimalsDecideAtTheFirstDroppedDigit) {
  const double tiny = std::ldexp(1.0, -30);  // 0.000000000931322574615478515625
  EXPECT_EQ(Rounded(tiny, 25), tiny);
  EXPECT_EQ(Rounded(tiny, 29), 0.00000000093132257461547852);
  EXPECT_EQ(Rounded(-tiny, 25), -tiny);
  // Far more decimals than a double holds leave it exact.
  EXPECT_EQ(Rounded(0.1, 400), 0.1);
  EXPECT_EQ(Rounded(0.1, 1 << 30), 0.1);
  EXPECT_EQ(Rounded(12345678.123456785, 8), 12345678.12345679);
}

TEST(FormatAmount, RoundsInPlaceThenWrites) {
  double value = 1234.5;
  EXPECT_EQ(FormatAmount(value, 2, true), "********1234.50");
  EXPECT_EQ(FormatAmount(value, 2, false), "1234.50");
  value = -1.005;
  EXPECT_EQ(FormatAmount(value, 2, false), "-1.01");
  EXPECT_EQ(value, -1.01);
  value = 2.5;
  EXPECT_EQ(FormatAmount(value, 0, true), "**************3");
  value = 1e14 + 2;
  EXPECT_EQ(FormatAmount(value, 2, false), "");
  EXPECT_EQ(value, 1e14 + 2);
}

TEST(RoundedArithmetic, ResultRoundedAndKeptWhenTheFactorIsZero) {
  double result = 7.456;
  MultiplyRounded(3, result, 0, 2);
  EXPECT_EQ(result, 7.46);
  MultiplyRounded(1.15, result, 3, 2);
  EXPECT_EQ(result, 3.45);
  DivideRounded(10, result, 3, 3);
  EXPECT_EQ(result, 3.333);
  DivideRounded(10, result, 0, 1);
  EXPECT_EQ(result, 3.3);
}

TEST(CalcRounded, OperandsAndResultCutToThePrecision) {
  double out = 0;
  EXPECT_EQ(CalcRounded(1.004, kCalcAdd, 2.004, &out, 2, true), 3.0);
  EXPECT_EQ(out, 3.0);
  EXPECT_DOUBLE_EQ(CalcRounded(1.004, kCalcAdd, 2.004, nullptr, 2, false), 3.008);
  EXPECT_EQ(CalcRounded(10, kCalcDivide, 3, nullptr, 2, true), 3.33);
  EXPECT_EQ(CalcRounded(2.5, kCalcMultiply, 1.5, nullptr, 1, true), 3.8);  // 3.75 cut to 3.8
  const double zero = CalcRounded(-0.001, kCalcMultiply, 1, nullptr, 2, true);
  EXPECT_EQ(zero, 0);
  EXPECT_FALSE(std::signbit(zero));
  // An unknown operation leaves the result variable as it was.
  out = 42;
  EXPECT_EQ(CalcRounded(1, 7, 2, &out, 2, true), 42);
  double value = 5.555;
  // 5.555 is stored below the half and written 5.55.
  EXPECT_EQ(CalcRoundedInPlace(&value, kCalcSubtract, 0.5, 2, true), 5.05);
  EXPECT_EQ(value, 5.05);
}

}  // namespace
