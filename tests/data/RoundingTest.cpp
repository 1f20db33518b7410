// Rounding of amounts and quantities, and the amount texts and arithmetic
// built on it.
#include "data/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
  };
  for (const auto& c : cases) EXPECT_EQ(Rounded(c.value, c.n), c.expected) << c.value << " to " << c.n;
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
