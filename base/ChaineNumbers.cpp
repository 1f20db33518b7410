#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <climits>
#include <cstdlib>
#include <string>

#include "base/AsciiChars.h"
#include "base/Chaine.h"
#include "base/NumberText.h"

namespace {

// The text without any blank, as the integer readers take it.
std::string WithoutBlanks(const Chaine& s) {
  std::string text;
  for (int i = 0; i < s.GetLength(); ++i)
    if (!IsSpaceOrTab(s[i])) text += s[i];
  return text;
}

bool IsInteger(const Chaine& s, int n, bool sign) {
  const char* p = s.GetString();
  while (IsSpaceOrTab(*p)) ++p;
  const char* start = p;
  if (sign && (*p == '+' || *p == '-')) ++p;
  const char* digits = p;
  while (IsAsciiDigit(*p)) ++p;
  if (p == digits || p - start > n) return false;
  while (IsSpaceOrTab(*p)) ++p;
  return *p == 0;
}

// strtoull's reading of an unsigned number (a '-' negates modulo 2^64);
// `overflow` when the digits exceed 64 bits.
uint64_t ReadUnsigned(const std::string& text, bool* overflow) {
  errno = 0;
  const uint64_t value = std::strtoull(text.c_str(), nullptr, 10);
  *overflow = errno == ERANGE;
  return value;
}

}  // namespace

bool Chaine::IsNumber() const {
  const char* p = m_pchData;
  while (IsSpaceOrTab(*p)) ++p;
  if (*p == 0) return true;
  if (!IsAsciiDigit(*p) && *p != '+' && *p != '-' && *p != ',' && *p != '.') return false;
  bool decimalSeen = false, digitSeen = false;
  if (*p == ',' || *p == '.') decimalSeen = true;
  ++p;
  digitSeen = IsAsciiDigit(p[-1]);
  if (!decimalSeen) {
    // Digits and thousands groups.
    bool grouped = false;
    int groupDigits = 0;
    for (;;) {
      if (IsAsciiDigit(*p)) {
        digitSeen = true;
        ++groupDigits;
        ++p;
      } else if (IsSpaceOrTab(*p) && !IsSpaceOrTab(p[1])) {
        if (grouped && groupDigits != 3) break;
        grouped = true;
        groupDigits = 0;
        ++p;
      } else {
        break;
      }
    }
    if ((*p == ',' || *p == '.') && !(grouped && groupDigits != 3)) {
      decimalSeen = true;
      ++p;
    }
  }
  if (decimalSeen) {
    while (IsAsciiDigit(*p)) {
      digitSeen = true;
      ++p;
    }
    if (*p == ',' || *p == '.') return false;
  }
  if (!digitSeen) return false;
  if (*p == 'E' || *p == 'e') {
    ++p;
    if (*p == '+' || *p == '-') ++p;
    if (!IsAsciiDigit(*p)) return false;
    while (IsAsciiDigit(*p)) ++p;
  }
  while (IsSpaceOrTab(*p)) ++p;
  return *p == 0;
}

bool Chaine::IsSignedInteger(int n) const { return IsInteger(*this, n, true); }

bool Chaine::IsUnsignedInteger(int n) const { return IsInteger(*this, n, false); }

int Chaine::ToInt() const {
  const int64_t value = ToInt64();
  return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

int64_t Chaine::ToInt64() const {
  const std::string text = WithoutBlanks(*this);
  return std::strtoll(text.c_str(), nullptr, 10);  // saturates beyond 64 bits
}

uint32_t Chaine::ToUInt() const {
  // Read as a 32-bit strtoul: a '-' negates modulo 2^32, overflow saturates.
  const std::string text = WithoutBlanks(*this);
  size_t start = 0;
  bool negative = false;
  if (start < text.size() && (text[start] == '-' || text[start] == '+')) negative = text[start++] == '-';
  bool overflow;
  const uint64_t magnitude = ReadUnsigned(text.substr(start), &overflow);
  if (overflow || magnitude > UINT32_MAX) return UINT32_MAX;
  const uint32_t value = static_cast<uint32_t>(magnitude);
  return negative ? 0u - value : value;
}

uint64_t Chaine::ToUInt64() const {
  bool overflow;
  return ReadUnsigned(WithoutBlanks(*this), &overflow);
}

double Chaine::ToDouble() const { return ParseDouble(m_pchData, ".,", nullptr); }

void Chaine::SetInt(int value) { SetInt64(value); }

// Decimal digits, "-" before a negative value: what "%" PRId64 gives, for
// much less than the formatted print.
void Chaine::SetInt64(int64_t value) {
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  AssignBytes(text, static_cast<int>(end - text));
}

void Chaine::SetUInt(uint32_t value) { SetUInt64(value); }

void Chaine::SetUInt64(uint64_t value) {
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  AssignBytes(text, static_cast<int>(end - text));
}

void Chaine::SetDouble(double value, int decimals) { *this = FormatDouble(value, decimals, 32, ".", 1, false); }
