#pragma once
// Hexadecimal text of bytes and 32-bit numbers: upper-case digits when
// written, either case when read. The Chaine forms are Chaine::SetHexBytes,
// Chaine::GetHexBytes and Chaine::SetHex32.
#include <cstdint>
#include <string>
#include <string_view>

class Chaine;

// The upper-case digits, "0123456789ABCDEF".
inline constexpr char kHexDigits[] = "0123456789ABCDEF";
const Chaine& GetHexDigits();

// The value of at most 8 leading hexadecimal digits, stopping at the first
// other character; 0 for none.
uint32_t ParseHex32(const Chaine& text);

// `text` with every byte that is no ASCII letter or digit, nor one of
// `kept`, written as "%" and its two digits (the percent-encoding of URIs).
inline std::string PercentEncoded(std::string_view text, std::string_view kept) {
  std::string out;
  for (const unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
        kept.find(static_cast<char>(c)) != std::string_view::npos) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 15];
    }
  }
  return out;
}
