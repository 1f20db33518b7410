#include "data/Rounding.h"

#include <algorithm>
#include <charconv>

#include "data/TextHelpers.h"

namespace {

constexpr double kRoundingLimit = 1e14;
// A double has at most 1074 decimals: with more it is already exact.
constexpr int kMaxDecimals = 1100;
// The shortest fixed text of a value within the range: 15 digits before
// the point, or a subnormal's 324 decimals and a sign.
constexpr int kShortestTextSize = 400;

// From -1e14 to 1e14; not a number is out of range too.
bool InRange(double value) { return value >= -kRoundingLimit && value <= kRoundingLimit; }

// Adds one unit of the last digit to a decimal text, carrying to the left
// over the point: "-9.99" becomes "-10.00".
void IncrementLastDigit(Chaine& text) {
  int i = text.GetLength() - 1;
  for (; i >= 0; --i) {
    const char c = text[i];
    if (c == '.') continue;
    if (c < '0' || c > '9') break;
    if (c != '9') {
      text.SetAt(i, static_cast<char>(c + 1));
      return;
    }
    text.SetAt(i, '0');
  }
  text.InsertCharAt(i + 1, '1');
}

// The value as "%15.*f" writes it and the C library reads it back.
double CutToPrecision(double value, int precision) {
  return ReadFixed(FormatFixed(value, std::clamp(precision, 0, kMaxDecimals)));
}

}  // namespace

void RoundToDecimals(double& value, int n) {
  if (!InRange(value) || n < 0 || n > kMaxDecimals) return;
  // The shortest text that reads back as the value is the decimal it
  // stands for (2.675, held as 2.67499999..., is written "2.675"), at any
  // size, where a fixed allowance below a half stops covering the gap
  // between neighbouring doubles from about 1e6 on.
  char buffer[kShortestTextSize];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
  Chaine text(buffer, static_cast<int>(end - buffer));
  const int point = text.FindChar('.');
  if (point < 0 || text.GetLength() - point - 1 <= n) {
    value = value == 0 ? 0.0 : value;
    return;
  }
  const char deciding = text[point + 1 + n];
  text = text.Left(n == 0 ? point : point + 1 + n);
  if (deciding >= '5') IncrementLastDigit(text);
  // Read back from the rounded decimal text, so that the result is the
  // double nearest to it (t + 10^-n may land one unit off).
  const double rounded = ReadFixed(text);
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
