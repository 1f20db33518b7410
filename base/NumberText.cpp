#include "base/NumberText.h"

#include <algorithm>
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

// Digits of a number being written, on the stack: a double's 17
// significant digits padded with zeros up to 340 decimals past its 309
// whole digits, and a digit carried in front.
struct NumberDigits {
  static constexpr int kRoom = 17 + 309 + 340 + 8;
  char d[kRoom];
  int n = 0;
  void Fill(char c, int count) {
    std::memset(d + n, c, static_cast<size_t>(count));
    n += count;
  }
};

// The first 17 significant digits of `value` > 0, and the position of the
// decimal point relative to them. 17 digits tell every double apart, so the
// rounding below decides on the digits as written, not on the binary value.
void SeventeenDigits(double value, NumberDigits* digits, int* point) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::scientific, 16);
  *result.ptr = 0;  // to_chars does not terminate; atoi must stop at the exponent's end
  const char* e = static_cast<const char*>(std::memchr(text, 'e', result.ptr - text));
  digits->d[0] = text[0];
  const int rest = static_cast<int>(e - (text + 2));
  std::memcpy(digits->d + 1, text + 2, static_cast<size_t>(rest));
  digits->n = 1 + rest;
  *point = std::atoi(e + 1) + 1;
}

// Keeps the first `keep` digits, rounding half up on the next one; a carry
// out of the first digit adds one digit in front and moves the point.
void RoundDigitsAt(NumberDigits* digits, int* point, int keep) {
  if (keep < 0) {
    digits->n = 0;
    return;
  }
  if (keep >= digits->n) {
    digits->Fill('0', keep - digits->n);
    return;
  }
  const bool up = digits->d[keep] >= '5';
  digits->n = keep;
  if (!up) return;
  int i = keep - 1;
  while (i >= 0 && digits->d[i] == '9') digits->d[i--] = '0';
  if (i >= 0) {
    ++digits->d[i];
  } else {
    std::memmove(digits->d + 1, digits->d, static_cast<size_t>(digits->n));
    digits->d[0] = '1';
    ++digits->n;
    ++*point;
  }
}

// The digits of |value| rounded at `decimals` decimals, without the decimal
// point, and its position (as the C runtime's fcvt gives them): zero gives
// `decimals` zeros at position 0; a value that rounds to nothing gives no
// digit at position -decimals.
void FixedDigits(double value, int decimals, NumberDigits* digits, int* point) {
  value = std::fabs(value);
  digits->n = 0;
  if (value == 0) {
    digits->Fill('0', decimals);
    *point = 0;
    return;
  }
  SeventeenDigits(value, digits, point);
  RoundDigitsAt(digits, point, *point + decimals);
  if (digits->n == 0) *point = -decimals;
}

// `count` significant digits of |value| (the C runtime's ecvt).
void SignificantDigits(double value, int count, NumberDigits* digits, int* point) {
  value = std::fabs(value);
  digits->n = 0;
  if (value == 0) {
    digits->Fill('0', count);
    *point = 0;
    return;
  }
  SeventeenDigits(value, digits, point);
  RoundDigitsAt(digits, point, count);
  digits->n = count;
}

// The text being written: on the stack for any number of the usual widths,
// on the heap past it.
class NumberOut {
 public:
  void Append(const char* text, int count) {
    if (count <= 0) return;
    if (!m_heap.empty() || m_n + count > static_cast<int>(sizeof m_stack)) {
      if (m_heap.empty()) m_heap.assign(m_stack, static_cast<size_t>(m_n));
      m_heap.append(text, static_cast<size_t>(count));
    } else {
      std::memcpy(m_stack + m_n, text, static_cast<size_t>(count));
    }
    m_n += count;
  }
  void Append(char c) { Append(&c, 1); }
  void Truncate(int count) {
    m_n = count;
    if (!m_heap.empty()) m_heap.resize(static_cast<size_t>(count));
  }
  int Size() const { return m_n; }
  const char* Data() const { return m_heap.empty() ? m_stack : m_heap.data(); }

 private:
  char m_stack[160];
  std::string m_heap;
  int m_n = 0;
};

// The digits from `from` on without their trailing zeros: their count.
int CountWithoutTrailingZeros(const char* text, int count) {
  while (count > 0 && text[count - 1] == '0') --count;
  return count;
}

// A decimal exponent "E<n>" into `to` (room for 12): its length.
int ExponentText(char* to, int n) {
  to[0] = 'E';
  return 1 + static_cast<int>(std::to_chars(to + 1, to + 12, n).ptr - (to + 1));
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

// The free form of a value below 1e7 that is the double nearest to a
// number of at most 6 decimals, from that number's digits: its 17 digits
// rounded at the sixth decimal (FixedDigits) give the same ones, as they
// differ from it by far less than 10^-7. False, nothing written, for any
// other value or a width that may not hold the whole part.
bool FreeFormOfSixDecimals(double value, int width, const char* separator, int separatorLength, NumberOut& text) {
  if (!(value > -1e7 && value < 1e7) || width < 9) return false;
  const double units = std::nearbyint(value * 1e6);
  if (units / 1e6 != value) return false;
  const auto magnitude = static_cast<uint64_t>(std::fabs(units));
  if (value < 0) text.Append('-');
  char whole[24];
  text.Append(whole, static_cast<int>(std::to_chars(whole, whole + sizeof whole, magnitude / 1000000).ptr - whole));
  uint64_t rest = magnitude % 1000000;
  if (rest == 0) return true;
  char fraction[6];
  for (int i = 5; i >= 0; --i, rest /= 10) fraction[i] = static_cast<char>('0' + rest % 10);
  const int cut = width - text.Size() - 1;
  if (cut > 0) {
    text.Append(separator, separatorLength);
    text.Append(fraction, std::min(cut, CountWithoutTrailingZeros(fraction, 6)));
  }
  return true;
}

// The text written, or nothing for a text without a non-zero digit when
// `blankWhenZero`.
Chaine NumberTextWritten(const NumberOut& text, bool blankWhenZero) {
  if (blankWhenZero) {
    bool nonZero = false;
    for (int i = 0; i < text.Size() && !nonZero; ++i) nonZero = text.Data()[i] >= '1' && text.Data()[i] <= '9';
    if (!nonZero) return Chaine();
  }
  return Chaine(text.Data(), text.Size());
}

Chaine FormatDouble(double value, int decimals, int width, const char* separator, int separatorLength,
                    bool blankWhenZero) {
  if (!std::isfinite(value)) {
    char text[16];
    std::snprintf(text, sizeof text, "%f", value);
    return Chaine(text);
  }
  const bool freeMode = decimals == -1;
  if (freeMode) {
    NumberOut text;
    if (FreeFormOfSixDecimals(value, width, separator, separatorLength, text))
      return NumberTextWritten(text, blankWhenZero);
  }
  int count = 6;
  if (!freeMode) {
    value = RoundToDigits(value, decimals);
    // A double has no digit beyond 340 decimals worth writing.
    count = decimals < -340 || decimals > 340 ? 340 : decimals < 0 ? -decimals : decimals;
  }
  NumberDigits digits;
  int p;
  FixedDigits(value, count, &digits, &p);

  // The whole part and the decimals, as pieces of the digits (the decimals
  // after `leadingZeros` zeros), and the exponent of the free form.
  static const char kZeros[] = "0";
  const char* whole = kZeros;
  int wholeLength = 1;
  const char* fraction = digits.d;
  int fractionLength = 0, leadingZeros = 0;
  char exponent[12];
  int exponentLength = 0;
  NumberDigits significant;
  if (p > 0) {
    whole = digits.d;
    wholeLength = std::min(p, digits.n);
    fraction = digits.d + wholeLength;
    fractionLength = digits.n - wholeLength;
  } else if (p == 0) {
    fractionLength = digits.n;
  } else if (-p < count) {
    leadingZeros = -p;
    fractionLength = digits.n;
  } else if (freeMode) {
    int q;
    SignificantDigits(value, 7, &significant, &q);
    whole = significant.d;
    wholeLength = 1;
    fraction = significant.d + 1;
    fractionLength = significant.n - 1;
    exponentLength = ExponentText(exponent, q - 1);
  } else {
    leadingZeros = count;
  }
  if (freeMode && exponentLength == 0) {
    if (fractionLength > 0) {
      fractionLength = CountWithoutTrailingZeros(fraction, fractionLength);
      if (fractionLength == 0) leadingZeros = 0;
    } else {
      leadingZeros = 0;
    }
  }
  // The first `n` characters of the decimals (their zeros, then their digits).
  const auto appendFraction = [&](NumberOut& out, int n) {
    const int zeros = std::min(n, leadingZeros);
    for (int i = 0; i < zeros; ++i) out.Append('0');
    out.Append(fraction, std::min(n - zeros, fractionLength));
  };
  const int allFraction = leadingZeros + fractionLength;

  const bool negative = value < 0;
  const int signLength = negative ? 1 : 0;
  NumberOut text;
  if (negative) text.Append('-');
  text.Append(whole, wholeLength);
  if (text.Size() > width) {
    char power[12];
    const int powerLength = ExponentText(power, p - 1);
    const int room = width - powerLength;
    // The mantissa must keep at least its sign and first digit.
    if (room < signLength + 1 || digits.n == 0) return Chaine("+++");
    const int rest = CountWithoutTrailingZeros(digits.d + 1, digits.n - 1);
    NumberOut mantissa;
    if (negative) mantissa.Append('-');
    mantissa.Append(digits.d, 1);
    mantissa.Append(separator, separatorLength);
    mantissa.Append(digits.d + 1, rest);
    mantissa.Truncate(std::min(room, mantissa.Size()));
    mantissa.Append(power, powerLength);
    return Chaine(mantissa.Data(), mantissa.Size());
  }
  if (exponentLength > 0) {
    // Cut the mantissa, never the exponent.
    const int cut = width - (text.Size() + exponentLength) - separatorLength;
    if (cut > 0) {
      text.Append(separator, separatorLength);
      appendFraction(text, std::min(cut, allFraction));
      text.Append(exponent, exponentLength);
    } else if (text.Size() + exponentLength <= width) {
      text.Append(exponent, exponentLength);
    } else {
      return Chaine("+++");
    }
  } else {
    const int cut = width - text.Size() - 1;
    if (cut > 0 && allFraction > 0) {
      text.Append(separator, separatorLength);
      appendFraction(text, std::min(cut, allFraction));
    }
  }
  return NumberTextWritten(text, blankWhenZero);
}

Chaine FormatDouble(double value, int decimals, int width, const Chaine& separator, bool blankWhenZero) {
  return FormatDouble(value, decimals, width, separator.GetString(), separator.GetLength(), blankWhenZero);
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
