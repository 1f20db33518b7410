#include "data/PriceRounding.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Case {
  bool former;
  int code;
  double price;
  double expected;
};

// Two price decimals (the dossier's default).
const Case kCases[] = {
    // The step methods.
    {false, 1, 12.34, 12.00},  {false, 2, 12.34, 12.00},  {false, 3, 12.34, 12.30},  {false, 4, 12.34, 12.30},
    {false, 5, 12.34, 12.35},  {false, 6, 12.34, 12.40},  {false, 7, 12.34, 12.50},  {false, 8, 12.34, 13.00},
    {false, 9, 12.34, 12.35},  {false, 10, 12.34, 12.30}, {false, 11, 12.34, 12.50}, {false, 12, 12.34, 12.00},
    {false, 10, 12.26, 12.30}, {false, 10, 12.24, 12.20},
    // Halves go up, also where the binary quotient falls just below them.
    {false, 10, 0.15, 0.20},   {false, 12, 12.50, 13.00}, {false, 9, 0.025, 0.05},
    // A price on the step stays where it is.
    {false, 4, 12.35, 12.35},  {false, 3, 0.30, 0.30},    {false, 6, 0.30, 0.30},    {false, 5, 12.35, 12.35},
    // No method, or an unknown one: the price decimals only.
    {false, 0, 12.34, 12.34},  {false, 13, 12.34, 12.34}, {false, -1, 12.346, 12.35},
    // The former methods.
    {true, 9, 12.34, 12.35},   {true, 9, 12.32, 12.30},   {true, 9, 12.38, 12.40},   {true, 5, 12.20, 12.25},
    {true, 1, 12.34, 12.00},   {true, 2, 12.34, 12.00},   {true, 2, 12.74, 12.50},   {true, 3, 12.34, 12.30},
    {true, 4, 12.34, 12.30},   {true, 4, 12.37, 12.35},   {true, 5, 12.34, 12.35},   {true, 5, 12.37, 12.40},
    {true, 6, 12.34, 12.40},   {true, 7, 12.34, 12.50},   {true, 7, 12.74, 13.00},   {true, 8, 12.34, 13.00},
    {true, 10, 12.34, 12.30},  {true, 10, 12.35, 12.40},  {true, 11, 12.29, 12.00},  {true, 11, 12.30, 12.50},
    {true, 11, 12.79, 12.50},  {true, 11, 12.80, 13.00},  {true, 12, 12.49, 12.00},  {true, 12, 12.50, 13.00},
    // Tenths that the binary fraction misses by a hair stay tenths.
    {true, 3, 12.30, 12.30},   {true, 6, 12.30, 12.30},   {true, 4, 12.30, 12.30},   {true, 10, 12.30, 12.30},
    {true, 13, 12.34, 12.34},
};

TEST(PriceRounding, RoundsByMethod) {
  for (const Case& c : kCases) {
    double price = c.price;
    double difference = -99;
    ArrondirPrix(c.former, c.code, price, &difference);
    EXPECT_DOUBLE_EQ(price, c.expected) << (c.former ? "former " : "step ") << c.code << " " << c.price;
    EXPECT_NEAR(difference, c.expected - c.price, 0.005) << c.code << " " << c.price;
  }
}

TEST(PriceRounding, ReportsTheDifferenceRounded) {
  double price = 12.34;
  double difference = 0;
  ArrondirPrixPas(5, price, &difference);
  EXPECT_DOUBLE_EQ(difference, 0.01);

  price = 12.00;
  difference = -1;
  for (int code = 0; code <= 13; ++code) {
    ArrondirPrixAncien(code, price, &difference);
    EXPECT_DOUBLE_EQ(price, 12.00) << code;
    EXPECT_EQ(difference, 0) << code;
  }
  ArrondirPrix(false, 13, price, nullptr);
  EXPECT_DOUBLE_EQ(price, 12.00);
}

TEST(PriceRounding, EveryPriceOnItsStepStays) {
  const double steps[] = {1.0, 0.5, 0.1, 0.05, 0.05, 0.1, 0.5, 1.0, 0.05, 0.1, 0.5, 1.0};
  for (int code = 1; code <= 12; ++code) {
    const long cents = std::lround(steps[code - 1] * 100);
    int moved = 0;
    for (long c = cents; c <= 99999; c += cents) {
      double price = c / 100.0;
      ArrondirPrixPas(code, price, nullptr);
      if (std::lround(price * 100) != c && moved++ < 3) ADD_FAILURE() << "code " << code << ": " << c / 100.0 << " became " << price;
    }
    EXPECT_EQ(moved, 0) << code;
  }
}

TEST(PriceRounding, ArrondirAuPasLeavesBadStepsAndModesAlone) {
  EXPECT_DOUBLE_EQ(ArrondirAuPas(12.34, 0, kArrondiHaut), 12.34);
  EXPECT_DOUBLE_EQ(ArrondirAuPas(12.34, -0.5, kArrondiBas), 12.34);
  EXPECT_DOUBLE_EQ(ArrondirAuPas(12.34, 0.5, 3), 12.34);
  EXPECT_DOUBLE_EQ(ArrondirAuPas(12.34, 0.5, kArrondiBas), 12.0);
  EXPECT_DOUBLE_EQ(ArrondirAuPas(12.34, 0.5, kArrondiHaut), 12.5);
  EXPECT_DOUBLE_EQ(ArrondirAuPas(12.25, 0.5, kArrondiProche), 12.5);
  EXPECT_DOUBLE_EQ(ArrondirAuPas(-12.34, 1, kArrondiBas), -13.0);
}

}  // namespace
