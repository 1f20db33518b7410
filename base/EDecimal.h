#pragma once
// Exact decimal values of the Dec32 and Dec64 record fields: EDecimal32 holds
// a signed 32-bit count of thousandths, EDecimal64 a signed 64-bit count of
// ten-millionths. Sums are exact; products and quotients go through doubles.
//
// Values that do not fit their count saturate at the ends of the range rather
// than wrap or fall back to zero.
#include <cstdint>

#include "base/ECurrency.h"

class Chaine;

class EDecimal64 {
 public:
  static constexpr int64_t Scale = 10000000;
  static constexpr int Decimals = 7;

  EDecimal64() = default;
  EDecimal64(const ECurrency& value) : m_value(value.To7Decimals()) {}
  static EDecimal64 FromCount(int64_t count) {
    EDecimal64 d;
    d.m_value = count;
    return d;
  }
  int64_t GetCount() const { return m_value; }

  // x printed with 7 decimals and read back; beyond the range of the count the
  // value saturates, NaN gives 0.
  void SetDouble(double x);
  EDecimal64& operator+=(const EDecimal64& other);
  EDecimal64& operator-=(const EDecimal64& other);
  EDecimal64 operator+(const EDecimal64& other) const { EDecimal64 r(*this); return r += other; }
  EDecimal64 operator-(const EDecimal64& other) const { EDecimal64 r(*this); return r -= other; }
  EDecimal64& operator*=(const EDecimal64& other);
  EDecimal64& operator/=(const EDecimal64& other);
  EDecimal64 operator*(const EDecimal64& other) const { EDecimal64 r(*this); return r *= other; }
  EDecimal64 operator/(const EDecimal64& other) const { EDecimal64 r(*this); return r /= other; }
  EDecimal64 operator-() const { return FromCount(m_value == INT64_MIN ? INT64_MAX : -m_value); }
  EDecimal64 Abs() const { return m_value < 0 ? -*this : *this; }
  bool operator==(const EDecimal64& other) const = default;

  // Rounds to i decimals (0 to 6), halves away from zero; other i keep it.
  void Round(int i);
  int GetInt() const { return static_cast<int>(m_value / Scale); }
  double GetDouble() const { return static_cast<double>(m_value) / Scale; }
  double GetFraction() const { return static_cast<double>(m_value % Scale) / Scale; }

  // Reads at most n characters (n <= 0: all): blanks skipped, '+' or '-'
  // anywhere, digits, one ',' or '.' followed by up to 7 decimals. A text
  // longer than 50 characters gives 0.
  void Parse(const char* text, int n = 0);
  // The text with `decimals` decimals (-1: as many as needed, 0: none) and a
  // ',' mark, right-aligned in `width` characters (0: its own length) and
  // NUL-terminated; `buffer` needs width + 1 characters, or 101 for width 0.
  // Returns the characters written.
  int Format(char* buffer, int width, int decimals) const;
  Chaine ToChaine(int decimals) const;

 private:
  int64_t m_value = 0;
};

class EDecimal32 {
 public:
  static constexpr int32_t Scale = 1000;
  static constexpr int Decimals = 3;

  EDecimal32() = default;
  EDecimal32(int n);
  EDecimal32(const ECurrency& value);
  EDecimal32(const EDecimal64& value);
  static EDecimal32 FromCount(int32_t count) {
    EDecimal32 d;
    d.m_value = count;
    return d;
  }
  int32_t GetCount() const { return m_value; }

  // x printed with 3 decimals and read back; beyond -2,000,000 .. 2,000,000
  // the value saturates at those bounds, NaN gives 0.
  void SetDouble(double x);
  EDecimal32& operator+=(const EDecimal32& other);
  EDecimal32& operator-=(const EDecimal32& other);
  EDecimal32 operator+(const EDecimal32& other) const { EDecimal32 r(*this); return r += other; }
  EDecimal32 operator-(const EDecimal32& other) const { EDecimal32 r(*this); return r -= other; }
  EDecimal32& operator*=(const EDecimal32& other);
  EDecimal32& operator/=(const EDecimal32& other);
  EDecimal32 operator*(const EDecimal32& other) const { EDecimal32 r(*this); return r *= other; }
  EDecimal32 operator/(const EDecimal32& other) const { EDecimal32 r(*this); return r /= other; }
  EDecimal32 operator-() const { return FromCount(m_value == INT32_MIN ? INT32_MAX : -m_value); }
  EDecimal32 Abs() const { return m_value < 0 ? -*this : *this; }
  bool operator==(const EDecimal32& other) const = default;

  // Rounds to i decimals (0 to 2), halves away from zero; other i keep it.
  void Round(int i);
  int GetInt() const { return m_value / Scale; }
  double GetDouble() const { return static_cast<double>(m_value) / Scale; }
  double GetFraction() const { return static_cast<double>(m_value % Scale) / Scale; }

  // As EDecimal64::Parse, with 3 decimals.
  void Parse(const char* text, int n = 0);
  // As EDecimal64::Format.
  int Format(char* buffer, int width, int decimals) const;
  Chaine ToChaine(int decimals) const;

 private:
  int32_t m_value = 0;
};
