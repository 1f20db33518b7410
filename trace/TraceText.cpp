#include "trace/TraceText.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Shortest run of digits taken for a card number: card numbers have 13 to
// 19 digits; longer runs may hold one followed by other data.
constexpr int kCardDigits = 13;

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
  int i = 0;
  while (i < length) {
    if (!IsDigit(text[i])) {
      ++i;
      continue;
    }
    // The run: digits, with single separators between two digits.
    int end = i, digits = 0;
    while (end < length) {
      if (IsDigit(text[end])) {
        ++digits;
        ++end;
      } else if ((text[end] == ' ' || text[end] == '-') && end + 1 < length &&
                 IsDigit(text[end + 1])) {
        ++end;
      } else {
        break;
      }
    }
    if (digits >= kCardDigits) {
      int toMask = digits - 4;
      for (int k = i; k < end && toMask > 0; ++k)
        if (IsDigit(text[k])) {
          out.SetAt(k, '*');
          --toMask;
        }
    }
    i = end;
  }
  return out;
}
