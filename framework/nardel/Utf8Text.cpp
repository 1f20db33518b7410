#include "framework/nardel/Utf8Text.h"

#include <array>

#include "base/Chaine.h"
#include "base/CodePage.h"

namespace {

// The UTF-8 form of each Windows-1252 byte.
const std::array<std::string, 256>& Cp1252Utf8() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (int b = 0; b < 256; ++b) {
      const char16_t u = Cp1252ToUnicode(static_cast<unsigned char>(b));
      std::string& s = t[b];
      if (u < 0x80) {
        s += static_cast<char>(u);
      } else if (u < 0x800) {
        s += static_cast<char>(0xC0 | (u >> 6));
        s += static_cast<char>(0x80 | (u & 0x3F));
      } else {
        s += static_cast<char>(0xE0 | (u >> 12));
        s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (u & 0x3F));
      }
    }
    return t;
  }();
  return table;
}

// The length of the UTF-8 sequence at `p` of a character XML 1.0 allows
// (from U+0080 on); 0 for bytes that are no such sequence.
size_t AllowedSequence(const unsigned char* p, size_t left) {
  const unsigned char c = p[0];
  char32_t u = 0;
  size_t n = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, u = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, u = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, u = c & 0x07;
  } else {
    return 0;
  }
  if (left < n) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    u = (u << 6) | (p[k] & 0x3F);
  }
  const char32_t lowest = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
  if (u < lowest || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF) || u == 0xFFFE || u == 0xFFFF) return 0;
  return n;
}

}  // namespace

void AppendCp1252Utf8(std::string& out, const char* text, size_t size) {
  const auto& table = Cp1252Utf8();
  for (size_t i = 0; i < size;) {
    size_t j = i;
    while (j < size && static_cast<unsigned char>(text[j]) < 0x80) ++j;
    out.append(text + i, j - i);
    if (j < size) out += table[static_cast<unsigned char>(text[j++])];
    i = j;
  }
}

void AppendCp1252Utf8(std::string& out, const Chaine& text) {
  AppendCp1252Utf8(out, text.GetString(), static_cast<size_t>(text.GetLength()));
}

void AppendXmlEscaped(std::string& out, std::string_view text, bool attribute) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  auto plain = [attribute](unsigned char c) {
    return c >= 0x20 && c < 0x80 && c != '&' && c != '<' && c != '>' && (!attribute || c != '"');
  };
  for (size_t i = 0; i < n;) {
    size_t j = i;
    while (j < n && plain(p[j])) ++j;
    out.append(text.data() + i, j - i);
    if (j == n) break;
    i = j;
    const unsigned char c = p[i];
    if (c >= 0x80) {
      const size_t length = AllowedSequence(p + i, n - i);
      if (length) out.append(text.data() + i, length);
      i += length ? length : 1;
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\r': out += "&#13;"; break;
      case '\n': out += attribute ? "&#10;" : "\n"; break;
      case '\t': out += attribute ? "&#9;" : "\t"; break;
      default: break;  // forbidden in XML 1.0
    }
    ++i;
  }
}
