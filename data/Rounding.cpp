#include "data/Rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "data/TextHelpers.h"

namespace {

constexpr double kRoundingLimit = 1e14;
// A double has at most 1074 decimals: with more it is already exact.
constexpr int kMaxDecimals = 1100;
// The shortest fixed text of a value within the range: 15 digits before
// the point, or a subnormal's 324 decimals and a sign.
constexpr int kShortestTextSize = 400;

// The powers of ten a double holds exactly, and the whole numbers below
// which a double holds every one.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr double kExactUnits = 9007199254740992.0;  // 2^53

// From -1e14 to 1e14; not a number is out of range too.
bool InRange(double value) { return value >= -kRoundingLimit && value <= kRoundingLimit; }

// The value as "%15.*f" writes it and the C library reads it back.
double CutToPrecision(double value, int precision) {
  return ReadFixed(FormatFixed(value, std::clamp(precision, 0, kMaxDecimals)));
}

}  // namespace

void RoundToDecimals(double& value, int n) {
  if (!InRange(value) || n < 0 || n > kMaxDecimals) return;
  // A whole number has no decimals to round (most amounts of a record are
  // 0): its text has no point.
  if (value == static_cast<double>(static_cast<int64_t>(value))) {
    value = value == 0 ? 0.0 : value;
    return;
  }
  // A value that is the double nearest to a whole number of units of its
  // last kept decimal already has no more decimals in its shortest text
  // (that decimal reads back as it): nothing to round, without the text.
  if (n < static_cast<int>(sizeof kPowersOfTen / sizeof *kPowersOfTen)) {
    const double scale = kPowersOfTen[n];
    const double units = value * scale;
    if (units > -kExactUnits && units < kExactUnits && units == std::trunc(units) && units / scale == value) return;
  }
  // The shortest text that reads back as the value is the decimal it
  // stands for (2.675, held as 2.67499999..., is written "2.675"), at any
  // size, where a fixed allowance below a half stops covering the gap
  // between neighbouring doubles from about 1e6 on. Worked on in place:
  // this runs for every amount.
  char buffer[kShortestTextSize + 1];  // and a digit carried to the left
  char* end = std::to_chars(buffer, buffer + kShortestTextSize, value, std::chars_format::fixed).ptr;
  char* const point = std::find(buffer, end, '.');
  if (point == end || end - point - 1 <= n) {
    value = value == 0 ? 0.0 : value;
    return;
  }
  const char deciding = point[1 + n];
  end = n == 0 ? point : point + 1 + n;
  if (deciding >= '5') {
    // One unit of the last digit kept, carried to the left over the
    // point: "-9.99" becomes "-10.00".
    char* i = end;
    bool carried = true;
    while (carried && i != buffer) {
      const char c = *--i;
      if (c == '.') continue;
      if (c < '0' || c > '9') {
        ++i;
        break;
      }
      carried = c == '9';
      *i = carried ? '0' : static_cast<char>(c + 1);
    }
    if (carried) {
      std::memmove(i + 1, i, static_cast<size_t>(end - i));
      *i = '1';
      ++end;
    }
  }
  // Read back from the rounded decimal text, so that the result is the
  // double nearest to it (t + 10^-n may land one unit off).
  double rounded = 0;
  std::from_chars(buffer, end, rounded);
  value = rounded == 0 ? 0.0 : rounded;
}

Chaine FormatAmount(double& value, int n, bool protect) {
  if (!InRange(value)) return Chaine();
  RoundToDecimals(value, n);
  const int decimals = std::clamp(n, 0, kMaxDecimals);
  if (!protect) return FormatFixed(value, decimals);
  Chaine text = FormatFixed(value, decimals, 15);
  FillWithAsterisks(text.LockBuffer(), text.GetLength());
  text.ReleaseBuffer();
  return text;
}

void FormatAmountInto(double& value, int n, char* to, int size) {
  if (!to || size <= 0) return;
  const int decimals = std::clamp(n, 0, kMaxDecimals);
  constexpr int kUsualDecimals = 64;
  if (!InRange(value) || decimals > kUsualDecimals) {
    FormatAmount(value, n, false).CopyToBuffer(to, size);
    return;
  }
  RoundToDecimals(value, n);
  // Within the range: 15 digits, a sign, the point and the decimals.
  char text[24 + kUsualDecimals];
  int length = 0;
  // The rounded value is the double nearest to a whole number of units of
  // its last decimal: below 2^51 units, a double's spacing is under half a
  // unit, so that number, written in whole digits, is the value's text.
  constexpr double kWrittenUnits = kExactUnits / 4;
  const double units = decimals < static_cast<int>(sizeof kPowersOfTen / sizeof *kPowersOfTen)
                           ? std::nearbyint(value * kPowersOfTen[decimals])
                           : kWrittenUnits;
  // (-0, left by a negative count of decimals, keeps its sign.)
  if (units > -kWrittenUnits && units < kWrittenUnits && units / kPowersOfTen[decimals] == value &&
      !(value == 0 && std::signbit(value))) {
    const int64_t whole = static_cast<int64_t>(units);
    uint64_t magnitude = whole < 0 ? 0 - static_cast<uint64_t>(whole) : static_cast<uint64_t>(whole);
    char digits[24];
    int count = static_cast<int>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    if (whole < 0) text[length++] = '-';
    // At least one digit before the point.
    const int before = count > decimals ? count - decimals : 0;
    if (before == 0) text[length++] = '0';
    std::memcpy(text + length, digits, static_cast<size_t>(before));
    length += before;
    if (decimals > 0) {
      text[length++] = '.';
      const int zeros = decimals - (count - before);
      std::memset(text + length, '0', static_cast<size_t>(zeros));
      length += zeros;
      std::memcpy(text + length, digits + before, static_cast<size_t>(count - before));
      length += count - before;
    }
  } else {
    length = static_cast<int>(std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr - text);
  }
  // As Chaine::CopyToBuffer: cut to size - 1, the rest zeros.
  const int copied = length < size ? length : size - 1;
  std::memcpy(to, text, static_cast<size_t>(copied));
  std::memset(to + copied, 0, static_cast<size_t>(size - copied));
}

void MultiplyRounded(double a, double& result, double b, int n) {
  if (b != 0) result = a * b;
  RoundToDecimals(result, n);
}

void DivideRounded(double a, double& result, double b, int n) {
  if (b != 0) result = a / b;
  RoundToDecimals(result, n);
}

double CalcRounded(double a, int operation, double b, double* result, int precision, bool round) {
  double r = result ? *result : 0;
  if (round) {
    a = CutToPrecision(a, precision);
    b = CutToPrecision(b, precision);
  }
  bool computed = true;
  switch (operation) {
    case kCalcAdd: r = a + b; break;
    case kCalcSubtract: r = a - b; break;
    case kCalcMultiply: r = a * b; break;
    case kCalcDivide: r = a / b; break;
    default: computed = false; break;
  }
  if (computed && round) {
    r = CutToPrecision(r, precision);
    if (r == 0) r = 0.0;
  }
  if (result) *result = r;
  return r;
}

double CalcRoundedInPlace(double* value, int operation, double b, int precision, bool round) {
  return CalcRounded(*value, operation, b, value, precision, round);
}
