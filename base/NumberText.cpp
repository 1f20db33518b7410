#include "base/NumberText.h"

#include <atomic>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/AsciiChars.h"
#include "base/Chaine.h"

namespace {

// The French thousands separator: a no-break space.
std::atomic<char> g_thousandsSeparator{'\xA0'};

// The first 17 significant digits of `value` > 0, and the position of the
// decimal point relative to them. 17 digits tell every double apart, so the
// rounding below decides on the digits as written, not on the binary value.
void SeventeenDigits(double value, std::string* digits, int* point) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::scientific, 16);
  *result.ptr = 0;  // to_chars does not terminate; atoi must stop at the exponent's end
  const char* e = static_cast<const char*>(std::memchr(text, 'e', result.ptr - text));
  digits->assign(1, text[0]);
  digits->append(text + 2, e - (text + 2));
  *point = std::atoi(e + 1) + 1;
}

// Keeps the first `keep` digits, rounding half up on the next one; a carry
// out of the first digit adds one digit in front and moves the point.
void RoundDigitsAt(std::string* digits, int* point, int keep) {
  if (keep < 0) {
    digits->clear();
    return;
  }
  if (keep >= static_cast<int>(digits->size())) {
    digits->append(keep - digits->size(), '0');
    return;
  }
  const bool up = (*digits)[keep] >= '5';
  digits->resize(keep);
  if (!up) return;
  int i = keep - 1;
  while (i >= 0 && (*digits)[i] == '9') (*digits)[i--] = '0';
  if (i >= 0) {
    ++(*digits)[i];
  } else {
    digits->insert(digits->begin(), '1');
    ++*point;
  }
}

// The digits of |value| rounded at `decimals` decimals, without the decimal
// point, and its position (as the C runtime's fcvt gives them): zero gives
// `decimals` zeros at position 0; a value that rounds to nothing gives no
// digit at position -decimals.
void FixedDigits(double value, int decimals, std::string* digits, int* point) {
  value = std::fabs(value);
  if (value == 0) {
    digits->assign(decimals, '0');
    *point = 0;
    return;
  }
  SeventeenDigits(value, digits, point);
  RoundDigitsAt(digits, point, *point + decimals);
  if (digits->empty()) *point = -decimals;
}

// `count` significant digits of |value| (the C runtime's ecvt).
void SignificantDigits(double value, int count, std::string* digits, int* point) {
  value = std::fabs(value);
  if (value == 0) {
    digits->assign(count, '0');
    *point = 0;
    return;
  }
  SeventeenDigits(value, digits, point);
  RoundDigitsAt(digits, point, count);
  digits->resize(count);
}

void DropTrailingZeros(std::string* text) {
  while (!text->empty() && text->back() == '0') text->pop_back();
}

double PowerOfTen(int n) { return std::pow(10.0, n); }

}  // namespace

double NegativePowerOfTen(unsigned n) {
  static constexpr double kSmall[8] = {1, 0.1, 0.01, 0.001, 0.0001, 0.00001, 1e-6, 1e-7};
  double result = kSmall[n % 8];
  // A huge count (a negative one taken as unsigned) underflows to 0 early.
  for (unsigned i = n / 8; i > 0 && result != 0; --i) result *= 1e-8;
  return result;
}

double RoundToMultiple(double value, double step, bool truncate) {
  if (step == 0) return value;
  const double a = std::nextafter(value, value * 2);
  if (std::fabs(a - value) > step) return value;
  const double r = std::fmod(a, step);
  if (truncate) return a - r;
  if (r > 0) return 2 * r >= step ? a - r + step : a - r;
  return -2 * r >= step ? a - r - step : a - r;
}

double RoundToDigits(double value, int n) {
  return RoundToMultiple(value, NegativePowerOfTen(static_cast<unsigned>(n)), false);
}

double TruncateToDigits(double value, int n) {
  return RoundToMultiple(value, NegativePowerOfTen(static_cast<unsigned>(n)), true);
}

int RoundToInt(double value) {
  const double rounded = RoundToMultiple(value, 1, false);
  if (!(rounded > INT_MIN)) return std::isnan(rounded) ? 0 : INT_MIN;
  if (rounded > INT_MAX) return INT_MAX;
  return static_cast<int>(rounded);
}

Chaine FormatDouble(double value, int decimals, int width, const Chaine& separator, bool blankWhenZero) {
  if (!std::isfinite(value)) {
    char text[16];
    std::snprintf(text, sizeof text, "%f", value);
    return Chaine(text);
  }
  const bool freeMode = decimals == -1;
  int count = 6;
  if (!freeMode) {
    value = RoundToDigits(value, decimals);
    // A double has no digit beyond 340 decimals worth writing.
    count = decimals < -340 || decimals > 340 ? 340 : decimals < 0 ? -decimals : decimals;
  }
  std::string digits;
  int p;
  FixedDigits(value, count, &digits, &p);

  std::string whole = "0", fraction, exponent;
  if (p > 0) {
    whole = digits.substr(0, p);
    fraction = digits.substr(p);
  } else if (p == 0) {
    fraction = digits;
  } else if (-p < count) {
    fraction = std::string(-p, '0') + digits;
  } else if (freeMode) {
    std::string significant;
    int q;
    SignificantDigits(value, 7, &significant, &q);
    whole = significant.substr(0, 1);
    fraction = significant.substr(1);
    exponent = "E" + std::to_string(q - 1);
  } else {
    fraction = std::string(count, '0');
  }
  if (freeMode && exponent.empty()) DropTrailingZeros(&fraction);

  const std::string sign = value < 0 ? "-" : "";
  const std::string sep(separator.GetString(), separator.GetLength());
  std::string text = sign + whole;
  if (static_cast<int>(text.size()) > width) {
    const std::string power = "E" + std::to_string(p - 1);
    const int room = width - static_cast<int>(power.size());
    // The mantissa must keep at least its sign and first digit.
    if (room < static_cast<int>(sign.size()) + 1 || digits.empty()) return Chaine("+++");
    std::string rest = digits.substr(1);
    DropTrailingZeros(&rest);
    const std::string mantissa = sign + digits.substr(0, 1) + sep + rest;
    text = mantissa.substr(0, room) + power;
  } else if (!exponent.empty()) {
    // Cut the mantissa, never the exponent.
    const int cut = width - static_cast<int>(text.size() + exponent.size()) - static_cast<int>(sep.size());
    if (cut > 0) text += sep + fraction.substr(0, cut) + exponent;
    else if (static_cast<int>(text.size() + exponent.size()) <= width) text += exponent;
    else return Chaine("+++");
  } else {
    const int cut = width - static_cast<int>(text.size()) - 1;
    if (cut > 0 && !fraction.empty()) text += sep + fraction.substr(0, cut);
  }
  if (blankWhenZero && text.find_first_of("123456789") == std::string::npos) return Chaine();
  return Chaine(text.data(), static_cast<int>(text.size()));
}

Chaine FormatInteger(int value) { return FormatDouble(value, 0, 32, Chaine(), false); }

char GetNumberThousandsSeparator() { return g_thousandsSeparator.load(std::memory_order_relaxed); }

void SetNumberThousandsSeparator(char separator) {
  g_thousandsSeparator.store(separator, std::memory_order_relaxed);
}

double ParseDouble(const char* text, const char* decimalSet, int* end, char thousandsSeparator) {
  const char* s = text ? text : "";
  int i = 0;
  while (IsSpaceOrTab(s[i])) ++i;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  const auto isDecimal = [decimalSet](char c) { return c && decimalSet && std::strchr(decimalSet, c); };

  double value = 0;
  int decimals = 0;
  bool inFraction = false, scaled = false;
  for (;;) {
    const char c = s[i];
    if (IsAsciiDigit(c)) {
      value = value * 10 + (c - '0');
      if (inFraction) ++decimals;
      ++i;
    } else if (!inFraction && isDecimal(c)) {
      inFraction = true;
      ++i;
    } else if (!inFraction && (IsSpaceOrTab(c) || (c && c == thousandsSeparator)) && IsAsciiDigit(s[i + 1])) {
      ++i;
    } else if (c == 'e' || c == 'E') {
      ++i;
      bool negativeExponent = false;
      if (s[i] == '-') {
        negativeExponent = true;
        ++i;
      }
      int exponent = 0;
      for (; IsAsciiDigit(s[i]); ++i)
        if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
      if (negativeExponent) exponent = -exponent;
      const int power = exponent - decimals;
      value = power >= 0 ? value * PowerOfTen(power) : value / PowerOfTen(-power);
      scaled = true;
      break;
    } else {
      break;
    }
  }
  if (!scaled && decimals > 0) value /= PowerOfTen(decimals);
  if (end) *end = i;
  return negative ? -value : value;
}

double ParseDouble(const char* text, const char* decimalSet, int* end) {
  return ParseDouble(text, decimalSet, end, GetNumberThousandsSeparator());
}

double ParseDouble(const char* text, int* end) { return ParseDouble(text, ".,", end); }

void ApproximateFraction(double value, double tolerance, double* numerator, double* denominator) {
  const double m = std::fabs(value);
  const double whole = std::floor(m);
  const double f = m - whole;
  const double t = whole == 0 ? tolerance : whole * tolerance * 1.5;
  double p, q;
  // A whole number ends the expansion even with a tolerance of 0.
  if (f > 0 && f >= t) {
    double subNumerator, subDenominator;
    ApproximateFraction(1 / f, t, &subNumerator, &subDenominator);
    p = subNumerator * whole + subDenominator;
    q = subNumerator;
  } else {
    p = std::floor(m + 0.05);
    q = 1;
  }
  *numerator = value < 0 ? -p : p;
  *denominator = q;
}

void Chaine::SetFraction(double value, double tolerance) {
  double numerator, denominator;
  ApproximateFraction(value, tolerance, &numerator, &denominator);
  *this = FormatDouble(numerator, 0, 32, ".", false);
  if (denominator != 1) *this += "/" + FormatDouble(denominator, 0, 32, ".", false);
}

void Chaine::SetRoman(int n) {
  Empty();
  if (n <= 0 || n >= 4000) return;
  static constexpr char kLetters[] = "IVXLCDM";
  std::string text;
  for (int position = 0; n > 0; n /= 10, position += 2) {
    const int digit = n % 10;
    const char unit = kLetters[position];
    const char five = position + 1 < 7 ? kLetters[position + 1] : 0;
    const char next = position + 2 < 7 ? kLetters[position + 2] : 0;
    std::string group;
    if (digit >= 1 && digit <= 3) group.assign(digit, unit);
    else if (digit == 4) group = {unit, five};
    else if (digit >= 5 && digit <= 8) group = five + std::string(digit - 5, unit);
    else if (digit == 9) group = {unit, next};
    text = group + text;
  }
  AssignBytes(text.data(), static_cast<int>(text.size()));
}
