#pragma once
// ECurrency: an exact amount with four decimals, held as a signed 64-bit count
// of ten-thousandths, so that money and quantities add and compare without
// binary rounding.
//
// Results that do not fit the count saturate at Max or Min rather than wrap
// or fall back to zero: a wrong amount that looks plausible is worse than an
// obviously out-of-range one.
#include <compare>
#include <cstdint>

class Chaine;
class EDecimal64;

class ECurrency {
 public:
  ECurrency() = default;
  ECurrency(int32_t n) : m_value(int64_t{n} * 10000) {}
  ECurrency(double x) { FromDouble(x); }
  ECurrency(const char* text) { Parse(text); }
  // From the seven-decimal form, truncated toward zero.
  ECurrency(const EDecimal64& value);

  ECurrency& operator=(int32_t n) { m_value = int64_t{n} * 10000; return *this; }
  ECurrency& operator=(double x) { FromDouble(x); return *this; }
  ECurrency& operator=(const char* text) { Parse(text); return *this; }
  ECurrency& operator=(const EDecimal64& value) { return *this = ECurrency(value); }

  static ECurrency Max() { return FromCount(INT64_MAX); }
  static ECurrency Min() { return FromCount(INT64_MIN); }
  static ECurrency FromCount(int64_t tenThousandths) {
    ECurrency c;
    c.m_value = tenThousandths;
    return c;
  }
  // The count of ten-thousandths.
  int64_t GetCount() const { return m_value; }

  // Rounds |x| x 10,000 (a remainder of exactly one half goes down); NaN gives
  // 0, values beyond the range saturate.
  void FromDouble(double x);
  // Reads an amount: blanks, a sign, digits grouped by single blanks, a '.'
  // or ',' decimal mark and up to four decimals (a fifth rounds); other
  // characters inside the integer part are skipped. Unreadable text gives 0.
  void Parse(const char* text);

  double ToDouble() const { return static_cast<double>(m_value) / 10000.0; }
  // Truncated toward zero.
  int64_t ToInt() const { return m_value / 10000; }
  // The count of ten-millionths (saturated).
  int64_t To7Decimals() const;

  // Rounds to d decimals (0 to 3), halves away from zero; d >= 4 keeps it.
  void Round(int d);
  // This amount times `other`, rounded (halves away from zero) to d decimals
  // (above 4 counts as 4, below 0 as 0).
  void Multiply(const ECurrency& other, int d);
  ECurrency& operator*=(const ECurrency& other) { Multiply(other, 4); return *this; }
  // Division rounded to four decimals (an exact half goes down); division by
  // zero gives 0.
  ECurrency& operator/=(const ECurrency& other);
  // Multiplication and division by a double, keeping about eight significant
  // digits of it.
  void MultiplyByDouble(double x);
  void DivideByDouble(double x);
  void MultiplyBy(uint32_t n);
  // Truncated toward zero; n = 0 gives 0, as division by a zero amount.
  void DivideBy(uint32_t n);

  ECurrency& operator+=(const ECurrency& other);
  ECurrency& operator-=(const ECurrency& other);
  ECurrency operator+(const ECurrency& other) const { ECurrency r(*this); return r += other; }
  ECurrency operator-(const ECurrency& other) const { ECurrency r(*this); return r -= other; }
  ECurrency operator-() const { return FromCount(m_value == INT64_MIN ? INT64_MAX : -m_value); }
  ECurrency operator*(const ECurrency& other) const { ECurrency r(*this); return r *= other; }
  ECurrency operator/(const ECurrency& other) const { ECurrency r(*this); return r /= other; }
  bool operator==(const ECurrency& other) const = default;
  std::strong_ordering operator<=>(const ECurrency& other) const = default;

  // Text with d decimals (-1: up to four, trailing zeros dropped; above 4:
  // padded with zeros) and the separator c, within w characters. Zero gives an
  // empty text; an integer part longer than w goes through FormatDouble.
  Chaine Format(int d, int w, char c) const;
  // Format(4, 32, '.').
  Chaine ToText() const;
  // The canonical text (".5000", "-0.5000", "1234.5678") into `buffer`, cut
  // to size - 1 characters; returns the characters copied, or with a null
  // buffer the length of the whole text.
  int ToCString(char* buffer, int size) const;

 private:
  int64_t m_value = 0;
};
