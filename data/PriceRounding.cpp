#include "data/PriceRounding.h"

#include <cmath>

#include "data/EAppServices.h"
#include "data/Rounding.h"

namespace {

// Binary quotients of decimal prices miss whole numbers by a few units in
// the last place (12.35 / 0.05 = 246.99999999999997): they count as the
// whole number.
constexpr double kWholeTolerance = 1e-9;

double SnapToWhole(double x) {
  const double whole = std::round(x);
  return std::fabs(x - whole) < kWholeTolerance ? whole : x;
}

double Rounded(double value, int decimals) {
  RoundToDecimals(value, decimals);
  return value;
}

struct Pas {
  int mode;
  double step;
};

constexpr Pas kPas[12] = {
    {kArrondiBas, 1.0},    {kArrondiBas, 0.5},    {kArrondiBas, 0.1},    {kArrondiBas, 0.05},
    {kArrondiHaut, 0.05},  {kArrondiHaut, 0.1},   {kArrondiHaut, 0.5},   {kArrondiHaut, 1.0},
    {kArrondiProche, 0.05}, {kArrondiProche, 0.1}, {kArrondiProche, 0.5}, {kArrondiProche, 1.0},
};

}  // namespace

double ArrondirAuPas(double value, double step, int mode) {
  if (!(step > 0)) return value;
  const double q = value / step;
  switch (mode) {
    case kArrondiBas: return step * std::floor(SnapToWhole(q));
    case kArrondiHaut: return step * std::ceil(SnapToWhole(q));
    case kArrondiProche: return step * std::floor(SnapToWhole(q + 0.5));
    default: return value;
  }
}

void ArrondirPrix(bool formerMethods, int code, double& price, double* difference) {
  if (formerMethods)
    ArrondirPrixAncien(code, price, difference);
  else
    ArrondirPrixPas(code, price, difference);
}

void ArrondirPrixPas(int code, double& price, double* difference) {
  const int decimals = EAppServices::CurrentDecimals().unitPrices;
  double rounded = price;
  if (code >= 1 && code <= 12) rounded = ArrondirAuPas(price, kPas[code - 1].step, kPas[code - 1].mode);
  RoundToDecimals(rounded, decimals);
  if (difference) *difference = Rounded(rounded - price, decimals);
  price = rounded;
}

void ArrondirPrixAncien(int code, double& price, double* difference) {
  const int decimals = EAppServices::CurrentDecimals().unitPrices;
  double whole = 0;
  const double f = Rounded(std::modf(price, &whole), decimals);
  if (f == 0) {
    if (difference) *difference = 0;
    return;
  }
  double tenths = 0;
  const double h = Rounded(std::modf(SnapToWhole(f * 10), &tenths) / 10, decimals);
  double c = 0;
  switch (code) {
    case 1: c = -f; break;
    case 2: c = f <= 0.5 ? -f : 0.5 - f; break;
    case 3: c = Rounded(std::floor(SnapToWhole(10 * f)) / 10, decimals) - f; break;
    case 4: c = h <= 0.05 ? -h : 0.05 - h; break;
    case 5: c = h <= 0.05 ? 0.05 - h : 0.1 - h; break;
    case 6: c = Rounded(std::ceil(SnapToWhole(10 * f)) / 10, decimals) - f; break;
    case 7: c = f <= 0.5 ? 0.5 - f : 1 - f; break;
    case 8: c = 1 - f; break;
    case 9:
      if (h <= 0.02)
        c = -h;
      else if (h >= 0.03 && h <= 0.07)
        c = 0.05 - h;
      else
        c = 0.1 - h;
      break;
    case 10: c = h <= 0.04 ? -h : 0.1 - h; break;
    case 11:
      if (f <= 0.29)
        c = -f;
      else if (f >= 0.30 && f <= 0.79)
        c = 0.5 - f;
      else
        c = 1 - f;
      break;
    case 12: c = f <= 0.49 ? -f : 1 - f; break;
    default: break;
  }
  RoundToDecimals(c, decimals);
  if (difference) *difference = c;
  if (c != 0) price = Rounded(price + c, decimals);
}
