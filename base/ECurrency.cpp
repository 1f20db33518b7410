#include "base/ECurrency.h"

#include <cmath>
#include <cstring>

#include "base/AsciiChars.h"
#include "base/Chaine.h"
#include "base/EDecimal.h"
#include "base/NumberText.h"

namespace {

using U128 = unsigned __int128;

const int64_t kPowers[] = {1, 10, 100, 1000, 10000};

// 10^n for n up to 16, from the table four decades at a time.
int64_t IntPowerOfTen(int n) {
  int64_t p = 1;
  for (; n > 4; n -= 4) p *= kPowers[4];
  return p * kPowers[n];
}

// The signed count for a magnitude, saturated at the ends of the range.
int64_t Signed(U128 magnitude, bool negative) {
  if (negative) return magnitude >= (U128{1} << 63) ? INT64_MIN : -static_cast<int64_t>(magnitude);
  return magnitude > static_cast<U128>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(magnitude);
}

U128 Magnitude(int64_t v) { return v < 0 ? U128(-(v + 1)) + 1 : U128(v); }

}  // namespace

ECurrency::ECurrency(const EDecimal64& value) : m_value(value.GetCount() / 1000) {}

void ECurrency::FromDouble(double x) {
  if (std::isnan(x)) {
    m_value = 0;
    return;
  }
  const double scaled = std::fabs(x) * 10000.0;
  if (scaled >= 9223372036854775807.0) {
    m_value = x < 0 ? INT64_MIN : INT64_MAX;
    return;
  }
  const double whole = std::floor(scaled);
  int64_t v = static_cast<int64_t>(whole);
  if (scaled - whole > 0.5) ++v;
  m_value = x < 0 ? -v : v;
}

void ECurrency::Parse(const char* text) {
  const char* s = text ? text : "";
  bool negative = false, started = false, inFraction = false;
  // Integer digits stop growing once far beyond the range; the result then
  // saturates.
  U128 whole = 0;
  int64_t fraction = 0;
  int fractionDigits = 0;
  bool roundUp = false;
  for (; *s; ++s) {
    const char c = *s;
    if (!started) {
      if (IsSpaceOrTab(c)) continue;
      started = true;
      if (c == '+') continue;
      if (c == '-') {
        negative = true;
        continue;
      }
      if (c == '.' || c == ',') {
        inFraction = true;
        continue;
      }
      if (!IsAsciiDigit(c)) break;
    }
    if (!inFraction) {
      if (IsAsciiDigit(c)) {
        if (whole < (U128{1} << 80)) whole = whole * 10 + (c - '0');
      } else if (c == '.' || c == ',') {
        inFraction = true;
      } else if (IsSpaceOrTab(c)) {
        if (!IsAsciiDigit(s[1])) break;  // a blank before a digit groups digits
      }
      // Any other character inside the integer part is passed over.
    } else {
      if (!IsAsciiDigit(c)) break;
      if (fractionDigits == 4) {
        roundUp = c >= '5';
        break;
      }
      fraction = fraction * 10 + (c - '0');
      ++fractionDigits;
    }
  }
  const U128 magnitude = whole * 10000 + U128(fraction * IntPowerOfTen(4 - fractionDigits)) + (roundUp ? 1 : 0);
  m_value = Signed(magnitude, negative);
}

int64_t ECurrency::To7Decimals() const {
  int64_t r;
  if (__builtin_mul_overflow(m_value, int64_t{1000}, &r)) return m_value < 0 ? INT64_MIN : INT64_MAX;
  return r;
}

void ECurrency::Round(int d) {
  if (d < 0 || d >= 4) return;
  const U128 step = static_cast<U128>(IntPowerOfTen(4 - d));
  const U128 m = Magnitude(m_value);
  m_value = Signed((m + step / 2) / step * step, m_value < 0);
}

void ECurrency::Multiply(const ECurrency& other, int d) {
  if (m_value == 0 || other.m_value == 0) {
    m_value = 0;
    return;
  }
  if (d > 4) d = 4;
  if (d < 0) d = 0;
  // The product of two magnitudes below 2^63 fits 126 bits.
  const U128 product = Magnitude(m_value) * Magnitude(other.m_value);
  const U128 step = static_cast<U128>(10000 * IntPowerOfTen(4 - d));
  U128 q = product / step;
  if ((product % step) * 2 >= step) ++q;
  const bool negative = (m_value < 0) != (other.m_value < 0);
  const U128 limit = U128{1} << 64;  // keeps q * step within 128 bits
  m_value = q >= limit ? (negative ? INT64_MIN : INT64_MAX) : Signed(q * (step / 10000), negative);
}

ECurrency& ECurrency::operator/=(const ECurrency& other) {
  if (m_value == 0 || other.m_value == 0) {
    m_value = 0;
    return *this;
  }
  const U128 a = Magnitude(m_value), b = Magnitude(other.m_value);
  const U128 scaled = a * 10000;
  U128 q = scaled / b;
  if ((scaled % b) * 2 > b) ++q;
  m_value = Signed(q, (m_value < 0) != (other.m_value < 0));
  return *this;
}

namespace {

// The scale that keeps about eight significant digits of x.
int64_t DoubleScale(double x) {
  const double m = std::fabs(x);
  int k = 1;
  while (k <= 4 && !(m < static_cast<double>(IntPowerOfTen(k)))) ++k;
  return IntPowerOfTen(5 - k);
}

}  // namespace

void ECurrency::MultiplyByDouble(double x) {
  const int64_t s = DoubleScale(x);
  Multiply(ECurrency(x * static_cast<double>(s)), 4);
  m_value /= s;
}

void ECurrency::DivideByDouble(double x) {
  const int64_t s = DoubleScale(x);
  m_value = Signed(Magnitude(m_value) * static_cast<U128>(s), m_value < 0);
  *this /= ECurrency(x * static_cast<double>(s));
}

void ECurrency::MultiplyBy(uint32_t n) {
  m_value = Signed(Magnitude(m_value) * n, m_value < 0);
}

void ECurrency::DivideBy(uint32_t n) {
  m_value = n == 0 ? 0 : m_value / static_cast<int64_t>(n);
}

ECurrency& ECurrency::operator+=(const ECurrency& other) {
  if (__builtin_add_overflow(m_value, other.m_value, &m_value)) m_value = other.m_value < 0 ? INT64_MIN : INT64_MAX;
  return *this;
}

ECurrency& ECurrency::operator-=(const ECurrency& other) {
  if (__builtin_sub_overflow(m_value, other.m_value, &m_value)) m_value = other.m_value > 0 ? INT64_MIN : INT64_MAX;
  return *this;
}

Chaine ECurrency::Format(int d, int w, char c) const {
  if (m_value == 0) return Chaine();
  const U128 m = Magnitude(m_value);
  U128 whole = m / 10000;
  int64_t fraction = static_cast<int64_t>(m % 10000);
  if (d >= 0 && d <= 3) {
    const int64_t step = IntPowerOfTen(4 - d);
    fraction = (fraction + step / 2) / step * step;
    if (fraction >= 10000) {
      fraction -= 10000;
      ++whole;
    }
  }
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04d", static_cast<int>(fraction));
  Chaine fractionText;
  if (d < 0) {
    int n = 4;
    while (n > 0 && digits[n - 1] == '0') --n;
    fractionText.AssignN(digits, n);
  } else if (d > 0) {
    fractionText.AssignN(digits, d < 4 ? d : 4);
    if (d > 4) fractionText += Chaine('0', d - 4);
  }
  if (!fractionText.IsEmpty()) fractionText = c + fractionText;

  char integer[48];
  int n = sizeof integer;
  integer[--n] = 0;
  do {
    integer[--n] = static_cast<char>('0' + static_cast<int>(whole % 10));
    whole /= 10;
  } while (whole);
  if (m_value < 0) integer[--n] = '-';
  Chaine text(integer + n);
  if (text.GetLength() > w) return FormatDouble(ToDouble(), d, w, Chaine(c, 1), false);
  const int room = w - text.GetLength();
  // A separator alone is no fraction.
  if (room > 1) text += Chaine(fractionText.GetString(), room < fractionText.GetLength() ? room : fractionText.GetLength());
  return text;
}

Chaine ECurrency::ToText() const { return Format(4, 32, '.'); }

int ECurrency::ToCString(char* buffer, int size) const {
  const U128 m = Magnitude(m_value);
  char text[32];
  int n = sizeof text;
  text[--n] = 0;
  U128 rest = m;
  for (int i = 0; i < 4; ++i) {
    text[--n] = static_cast<char>('0' + static_cast<int>(rest % 10));
    rest /= 10;
  }
  text[--n] = '.';
  if (rest == 0 && m_value < 0) text[--n] = '0';
  while (rest) {
    text[--n] = static_cast<char>('0' + static_cast<int>(rest % 10));
    rest /= 10;
  }
  if (m_value < 0) text[--n] = '-';
  const int length = static_cast<int>(sizeof text) - 1 - n;
  if (!buffer) return length;
  if (size <= 0) return 0;
  const int copied = length < size - 1 ? length : size - 1;
  std::memcpy(buffer, text + n, copied);
  buffer[copied] = 0;
  return copied;
}
