#include "base/EDecimal.h"

#include <climits>
#include <limits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/Chaine.h"
#include "base/ClassicNumbers.h"

namespace {

template <typename T>
T Saturate(__int128 v) {
  if (v > std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
  if (v < std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
  return static_cast<T>(v);
}

// x printed with `decimals` decimals and read back as a count of units of
// that last decimal, which rounds as the C library prints.
template <typename T>
T CountOfDouble(double x, int decimals) {
  if (std::isnan(x)) return 0;
  char text[400];
  {
    const ClassicNumbers classic;
    std::snprintf(text, sizeof text, "%+.*f", decimals, x);
  }
  __int128 v = 0;
  for (const char* p = text + 1; *p; ++p) {
    if (*p == '.') continue;
    v = v * 10 + (*p - '0');
    if (v > (__int128{1} << 100)) break;  // saturates below anyway
  }
  return Saturate<T>(text[0] == '-' ? -v : v);
}

template <typename T>
T ParseCount(const char* text, int n, int k) {
  const char* s = text ? text : "";
  const int length = static_cast<int>(std::strlen(s));
  int remaining = n > 0 && n < length ? n : length;
  if (remaining > 50) return 0;
  char whole[64] = {}, fraction[16] = {};
  int wholeLength = 0, fractionLength = 0;
  bool negative = false, inFraction = false;
  for (; remaining > 0 && *s; ++s, --remaining) {
    const char c = *s;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') continue;
    if (c >= '0' && c <= '9') {
      if (!inFraction) whole[wholeLength++] = c;
      else if (fractionLength < k) fraction[fractionLength++] = c;
    } else if (c == '+' || c == '-') {
      negative = c == '-';
    } else if (c == ',' || c == '.') {
      inFraction = true;
      fractionLength = 0;
      if (remaining > k + 1) remaining = k + 1;
    } else {
      break;
    }
  }
  __int128 v = 0;
  for (int i = 0; i < wholeLength; ++i) {
    v = v * 10 + (whole[i] - '0');
    if (v > (__int128{1} << 100)) break;
  }
  for (int i = 0; i < k; ++i) v = v * 10 + (i < fractionLength ? fraction[i] - '0' : 0);
  return Saturate<T>(negative ? -v : v);
}

template <typename T>
T RoundCount(T v, int i, int maxDecimals, int k) {
  if (i < 0 || i > maxDecimals) return v;
  __int128 u = 1;
  for (int j = i; j < k; ++j) u *= 10;
  const __int128 w = v;
  return Saturate<T>(u * ((w > 0 ? w + u / 2 : w - u / 2) / u));
}

int FormatCount(int64_t v, int64_t scale, int k, char* buffer, int width, int n) {
  char text[128];
  int length = 0;
  if (v == 0) {
    if (n > 0) {
      text[length++] = '0';
      text[length++] = ',';
      for (int i = 0; i < n && length < 100; ++i) text[length++] = '0';
    }
  } else {
    const unsigned __int128 magnitude = v < 0 ? (unsigned __int128)(-(v + 1)) + 1 : (unsigned __int128)v;
    int64_t f = static_cast<int64_t>(magnitude % scale);
    const int64_t q = v / scale;
    char fraction[112];
    int fractionLength = 0;
    if (n > 0) {
      for (int j = n; j < k; ++j) f /= 10;
      char digits[32];
      const int d = std::snprintf(digits, sizeof digits, "%0*lld", n < k ? n : k, static_cast<long long>(f));
      fraction[fractionLength++] = ',';
      for (int i = 0; i < n && fractionLength < 110; ++i) fraction[fractionLength++] = i < d ? digits[i] : '0';
    } else if (n < 0 && f != 0) {
      char digits[32];
      int d = std::snprintf(digits, sizeof digits, "%0*lld", k, static_cast<long long>(f));
      while (d > 0 && digits[d - 1] == '0') --d;
      fraction[fractionLength++] = ',';
      std::memcpy(fraction + fractionLength, digits, d);
      fractionLength += d;
    }
    if (q != 0) length = std::snprintf(text, sizeof text, "%lld", static_cast<long long>(q));
    else if (v < 0) length = std::snprintf(text, sizeof text, "-0");
    else if (fractionLength > 0) length = std::snprintf(text, sizeof text, "0");
    if (length + fractionLength < 99) {
      std::memcpy(text + length, fraction, fractionLength);
      length += fractionLength;
    }
  }
  if (width <= 0) {
    std::memcpy(buffer, text, length);
    buffer[length] = 0;
    return length;
  }
  const int pad = width > length ? width - length : 0;
  std::memset(buffer, ' ', pad);
  std::memcpy(buffer + pad, text, width - pad);
  buffer[width] = 0;
  return width;
}

Chaine ToChaineOf(int64_t v, int64_t scale, int k, int decimals) {
  char text[128];
  const int length = FormatCount(v, scale, k, text, 0, decimals);
  return Chaine(text, length);
}

}  // namespace

void EDecimal64::SetDouble(double x) { m_value = CountOfDouble<int64_t>(x, Decimals); }

EDecimal64& EDecimal64::operator+=(const EDecimal64& other) {
  m_value = Saturate<int64_t>(__int128{m_value} + other.m_value);
  return *this;
}

EDecimal64& EDecimal64::operator-=(const EDecimal64& other) {
  m_value = Saturate<int64_t>(__int128{m_value} - other.m_value);
  return *this;
}

EDecimal64& EDecimal64::operator*=(const EDecimal64& other) {
  if (m_value == 0 || other.m_value == 0) m_value = 0;
  else SetDouble(GetDouble() * other.GetDouble());
  return *this;
}

EDecimal64& EDecimal64::operator/=(const EDecimal64& other) {
  if (other.m_value == 0) m_value = 0;
  else SetDouble(static_cast<double>(m_value) / static_cast<double>(other.m_value));
  return *this;
}

void EDecimal64::Round(int i) { m_value = RoundCount<int64_t>(m_value, i, 6, Decimals); }

void EDecimal64::Parse(const char* text, int n) { m_value = ParseCount<int64_t>(text, n, Decimals); }

int EDecimal64::Format(char* buffer, int width, int decimals) const {
  return FormatCount(m_value, Scale, Decimals, buffer, width, decimals);
}

Chaine EDecimal64::ToChaine(int decimals) const { return ToChaineOf(m_value, Scale, Decimals, decimals); }

EDecimal32::EDecimal32(int n) : m_value(Saturate<int32_t>(__int128{n} * Scale)) {}

EDecimal32::EDecimal32(const ECurrency& value) : m_value(Saturate<int32_t>(value.GetCount() / 10)) {}

EDecimal32::EDecimal32(const EDecimal64& value) : m_value(Saturate<int32_t>(value.GetCount() / 10000)) {}

void EDecimal32::SetDouble(double x) {
  // The values of a Dec32 field stay within two million either way.
  if (x > 2000000.0) x = 2000000.0;
  if (x < -2000000.0) x = -2000000.0;
  m_value = CountOfDouble<int32_t>(x, Decimals);
}

EDecimal32& EDecimal32::operator+=(const EDecimal32& other) {
  m_value = Saturate<int32_t>(int64_t{m_value} + other.m_value);
  return *this;
}

EDecimal32& EDecimal32::operator-=(const EDecimal32& other) {
  m_value = Saturate<int32_t>(int64_t{m_value} - other.m_value);
  return *this;
}

EDecimal32& EDecimal32::operator*=(const EDecimal32& other) {
  if (m_value == 0 || other.m_value == 0) m_value = 0;
  else SetDouble(GetDouble() * other.GetDouble());
  return *this;
}

EDecimal32& EDecimal32::operator/=(const EDecimal32& other) {
  if (other.m_value == 0) m_value = 0;
  else SetDouble(static_cast<double>(m_value) / static_cast<double>(other.m_value));
  return *this;
}

void EDecimal32::Round(int i) { m_value = RoundCount<int32_t>(m_value, i, 2, Decimals); }

void EDecimal32::Parse(const char* text, int n) { m_value = ParseCount<int32_t>(text, n, Decimals); }

int EDecimal32::Format(char* buffer, int width, int decimals) const {
  return FormatCount(m_value, Scale, Decimals, buffer, width, decimals);
}

Chaine EDecimal32::ToChaine(int decimals) const { return ToChaineOf(m_value, Scale, Decimals, decimals); }
