#include "trace/TraceText.h"

#include <vector>

#include "base/AsciiChars.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Card numbers have 13 to 19 digits.
constexpr int kCardMinDigits = 13;
constexpr int kCardMaxDigits = 19;

// What people put between the groups of a card number they write out.
bool IsCardSeparator(char c) { return c == ' ' || c == '\t' || c == '-' || c == '.' || c == '/' || c == '_'; }

// The Luhn check of the digits of `text` at `positions`, the last one being
// the check digit.
bool PassesLuhn(const Chaine& text, const int* positions, int count) {
  int sum = 0;
  for (int i = 0; i < count; ++i) {
    int digit = text[positions[count - 1 - i]] - '0';
    if (i % 2 == 1) {
      digit *= 2;
      if (digit > 9) digit -= 9;
    }
    sum += digit;
  }
  return sum % 10 == 0;
}

}  // namespace

Chaine EscapeTraceText(const Chaine& text) {
  Chaine out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    switch (c) {
      case TRACE_SEPARATOR: out += "%A4"; break;
      case '\r': out += "%0D"; break;
      case '\n': out += "%0A"; break;
      case '%': out += "%25"; break;
      default: out += c;
    }
  }
  return out;
}

Chaine UnescapeTraceText(const Chaine& text) {
  Chaine out;
  const int length = text.GetLength();
  for (int i = 0; i < length; ++i) {
    if (text[i] == '%' && i + 2 < length && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

Chaine MaskCardNumbers(const Chaine& text) {
  Chaine out = text;
  const int length = text.GetLength();
  std::vector<int> digits;  // positions of the run's digits
  std::vector<int> groups;  // index in `digits` where each group of the run starts
  int i = 0;
  while (i < length) {
    if (!IsAsciiDigit(text[i])) {
      ++i;
      continue;
    }
    // The run: groups of digits with separators between them.
    digits.clear();
    groups.clear();
    int end = i;
    while (end < length) {
      if (IsAsciiDigit(text[end])) {
        if (end == i || !IsAsciiDigit(text[end - 1])) groups.push_back(static_cast<int>(digits.size()));
        digits.push_back(end++);
        continue;
      }
      int next = end;
      while (next < length && IsCardSeparator(text[next])) ++next;
      if (next == end || next == length || !IsAsciiDigit(text[next])) break;
      end = next;
    }
    groups.push_back(static_cast<int>(digits.size()));
    // A card number is written in whole groups: every span of groups with
    // 13 to 19 digits that passes the check is masked but its last four
    // digits, so that one followed by an expiry date or other figures is
    // caught as well.
    for (size_t g = 0; g + 1 < groups.size(); ++g) {
      for (size_t h = g + 1; h < groups.size(); ++h) {
        const int count = groups[h] - groups[g];
        if (count > kCardMaxDigits) break;
        if (count < kCardMinDigits || !PassesLuhn(text, &digits[groups[g]], count)) continue;
        for (int k = groups[g]; k < groups[h] - 4; ++k) out.SetAt(digits[k], '*');
      }
    }
    i = end;
  }
  return out;
}

bool ContainsCardNumber(const Chaine& text) { return MaskCardNumbers(text) != text; }
