// Quoted parts of a text, and HTML entities of Windows-1252 text.
#include <cstring>
#include <string>

#include "base/Chaine.h"
#include "base/CodePage.h"
#include "base/PTableau.h"

namespace {

// Walks a text and tells, for each position, whether it stands outside
// quoted parts; a doubled quote inside a part is stepped over whole.
class QuoteWalk {
 public:
  QuoteWalk(const char* text, int length, char quote) : m_text(text), m_length(length), m_quote(quote) {}
  // The next position outside quotes at or after `i` that is no quote
  // character itself; m_length at the end.
  int NextOutside(int i) {
    while (i < m_length) {
      const char c = m_text[i];
      if (c == m_quote) {
        if (m_quoted && i + 1 < m_length && m_text[i + 1] == m_quote) {
          i += 2;
          continue;
        }
        m_quoted = !m_quoted;
        ++i;
        continue;
      }
      if (!m_quoted) return i;
      ++i;
    }
    return m_length;
  }

 private:
  const char* m_text;
  int m_length;
  char m_quote;
  bool m_quoted = false;
};

bool SameQuotedChar(char a, char b, bool noCase) {
  if (a == b) return true;
  if (!noCase) return false;
  const unsigned char* upper = Chaine::UpperTable();
  return upper[static_cast<unsigned char>(a)] == upper[static_cast<unsigned char>(b)];
}

// The positions of `c` outside quotes, from the start.
template <typename F>
void ForEachOutside(const Chaine& text, char c, char quote, bool noCase, F&& visit) {
  QuoteWalk walk(text.GetString(), text.GetLength(), quote);
  for (int i = walk.NextOutside(0); i < text.GetLength(); i = walk.NextOutside(i + 1))
    if (SameQuotedChar(text[i], c, noCase) && !visit(i)) return;
}

// The entity names of Windows-1252 bytes, searched in this order: the four
// of ASCII, those of 160 to 255, then two that only decode.
struct Entity {
  const char* name;
  int code;  // the byte; -1 for the two-letter texts
  const char* text;
};

constexpr Entity kEntities[] = {
    {"quot", 34, nullptr},    {"amp", 38, nullptr},     {"lt", 60, nullptr},      {"gt", 62, nullptr},
    {"nbsp", 160, nullptr},   {"iexcl", 161, nullptr},  {"cent", 162, nullptr},   {"pound", 163, nullptr},
    {"curren", 164, nullptr}, {"yen", 165, nullptr},    {"brvbar", 166, nullptr}, {"sect", 167, nullptr},
    {"uml", 168, nullptr},    {"copy", 169, nullptr},   {"ordf", 170, nullptr},   {"laquo", 171, nullptr},
    {"not", 172, nullptr},    {"shy", 173, nullptr},    {"reg", 174, nullptr},    {"macr", 175, nullptr},
    {"deg", 176, nullptr},    {"plusmn", 177, nullptr}, {"sup2", 178, nullptr},   {"sup3", 179, nullptr},
    {"acute", 180, nullptr},  {"micro", 181, nullptr},  {"para", 182, nullptr},   {"middot", 183, nullptr},
    {"cedil", 184, nullptr},  {"sup1", 185, nullptr},   {"ordm", 186, nullptr},   {"raquo", 187, nullptr},
    {"frac14", 188, nullptr}, {"frac12", 189, nullptr}, {"frac34", 190, nullptr}, {"iquest", 191, nullptr},
    {"Agrave", 192, nullptr}, {"Aacute", 193, nullptr}, {"Acirc", 194, nullptr},  {"Atilde", 195, nullptr},
    {"Auml", 196, nullptr},   {"Aring", 197, nullptr},  {"AElig", 198, nullptr},  {"Ccedil", 199, nullptr},
    {"Egrave", 200, nullptr}, {"Eacute", 201, nullptr}, {"Ecirc", 202, nullptr},  {"Euml", 203, nullptr},
    {"Igrave", 204, nullptr}, {"Iacute", 205, nullptr}, {"Icirc", 206, nullptr},  {"Iuml", 207, nullptr},
    {"ETH", 208, nullptr},    {"Ntilde", 209, nullptr}, {"Ograve", 210, nullptr}, {"Oacute", 211, nullptr},
    {"Ocirc", 212, nullptr},  {"Otilde", 213, nullptr}, {"Ouml", 214, nullptr},   {"times", 215, nullptr},
    {"Oslash", 216, nullptr}, {"Ugrave", 217, nullptr}, {"Uacute", 218, nullptr}, {"Ucirc", 219, nullptr},
    {"Uuml", 220, nullptr},   {"Yacute", 221, nullptr}, {"THORN", 222, nullptr},  {"szlig", 223, nullptr},
    {"agrave", 224, nullptr}, {"aacute", 225, nullptr}, {"acirc", 226, nullptr},  {"atilde", 227, nullptr},
    {"auml", 228, nullptr},   {"aring", 229, nullptr},  {"aelig", 230, nullptr},  {"ccedil", 231, nullptr},
    {"egrave", 232, nullptr}, {"eacute", 233, nullptr}, {"ecirc", 234, nullptr},  {"euml", 235, nullptr},
    {"igrave", 236, nullptr}, {"iacute", 237, nullptr}, {"icirc", 238, nullptr},  {"iuml", 239, nullptr},
    {"eth", 240, nullptr},    {"ntilde", 241, nullptr}, {"ograve", 242, nullptr}, {"oacute", 243, nullptr},
    {"ocirc", 244, nullptr},  {"otilde", 245, nullptr}, {"ouml", 246, nullptr},   {"divide", 247, nullptr},
    {"oslash", 248, nullptr}, {"ugrave", 249, nullptr}, {"uacute", 250, nullptr}, {"ucirc", 251, nullptr},
    {"uuml", 252, nullptr},   {"yacute", 253, nullptr}, {"thorn", 254, nullptr},  {"yuml", 255, nullptr},
    {"oelig", -1, "oe"},      {"OElig", -1, "OE"},
};
static_assert(sizeof(kEntities) / sizeof(kEntities[0]) == 102);

// Decimal references past this many digits are no number.
constexpr int kMaxReferenceDigits = 7;

}  // namespace

int Chaine::CountCharOutsideQuotes(char c, char quote, bool noCase) const {
  int count = 0;
  ForEachOutside(*this, c, quote, noCase, [&](int) {
    ++count;
    return true;
  });
  return count;
}

int Chaine::CountFields(char separator, char quote, bool noCase) const {
  return IsEmpty() ? 0 : CountCharOutsideQuotes(separator, quote, noCase) + 1;
}

int Chaine::CountTextOutsideQuotes(const Chaine& text, char quote, bool noCase) const {
  if (text.IsEmpty()) return 0;
  int count = 0;
  QuoteWalk walk(GetString(), GetLength(), quote);
  for (int i = walk.NextOutside(0); i < GetLength(); i = walk.NextOutside(i + 1))
    if (MatchAt(i, text, text.GetLength(), noCase)) ++count;
  return count;
}

Chaine Chaine::GetField(char separator, char quote, int n, bool noCase, bool rest) const {
  if (n < 0) return Chaine();
  int start = 0, seen = 0, end = -1;
  ForEachOutside(*this, separator, quote, noCase, [&](int i) {
    if (seen == n) {
      end = i;
      return false;
    }
    ++seen;
    start = i + 1;
    return true;
  });
  if (seen < n) return Chaine();
  if (rest || end < 0) return MidFrom(start);
  return Mid(start, end - start);
}

Chaine Chaine::GetGroup(char open, char close, int n, char quote, bool noCase) const {
  if (n < 0) return Chaine();
  QuoteWalk walk(GetString(), GetLength(), quote);
  int depth = 0, group = 0, start = 0;
  for (int i = walk.NextOutside(0); i < GetLength(); i = walk.NextOutside(i + 1)) {
    const char c = (*this)[i];
    if (SameQuotedChar(c, open, noCase)) {
      if (n == 0) return Left(i);
      if (depth++ == 0) {
        ++group;
        start = i + 1;
      }
    } else if (SameQuotedChar(c, close, noCase) && depth > 0) {
      if (--depth == 0 && group == n) return Mid(start, i - start);
    }
  }
  return n == 0 ? *this : Chaine();
}

PTableau<Chaine> Chaine::SplitOutsideQuotes(char separator, char quote, bool noCase, bool unquote) const {
  PTableau<Chaine> parts;
  int start = 0;
  auto add = [&](Chaine part) {
    if (unquote) part.Unquote(quote);
    parts.Add(part);
  };
  ForEachOutside(*this, separator, quote, noCase, [&](int i) {
    add(Mid(start, i - start));
    start = i + 1;
    return true;
  });
  add(MidFrom(start));
  return parts;
}

void Chaine::SetChar(char c) { *this = Chaine(c, 1); }

Chaine Chaine::EncodeHtml() const {
  const char* byName[256] = {};
  for (const Entity& entity : kEntities)
    if (entity.code >= 0 && !byName[entity.code]) byName[entity.code] = entity.name;
  std::string out;
  out.reserve(static_cast<size_t>(GetLength()) + 16);
  for (int i = 0; i < GetLength(); ++i) {
    const unsigned char c = static_cast<unsigned char>((*this)[i]);
    if (byName[c]) {
      out += '&';
      out += byName[c];
      out += ';';
    } else if (c == '\'') {
      out += "&#39;";  // so that a value cannot close a quoted attribute
    } else if (c >= 32 && c <= 127) {
      out += static_cast<char>(c);
    } else if (c == '\t') {
      out += ' ';
    } else if (c == '\n') {
      out += "<BR>";
    } else if (c != '\r') {
      out += "&#" + std::to_string(c) + ";";
    }
  }
  return Chaine(out.data(), static_cast<int>(out.size()));
}

Chaine Chaine::DecodeHtmlEntities() const {
  std::string out;
  out.reserve(static_cast<size_t>(GetLength()));
  const char* text = GetString();
  const int length = GetLength();
  for (int i = 0; i < length;) {
    if (text[i] != '&') {
      out += text[i++];
      continue;
    }
    int end = i + 1;
    while (end < length && text[end] != ';') ++end;
    const std::string name(text + i + 1, static_cast<size_t>(end - i - 1));
    i = end < length ? end + 1 : end;
    if (name.size() > 1 && name[0] == '#') {
      const size_t digits = name.size() - 1;
      bool number = digits <= kMaxReferenceDigits;
      long code = 0;
      for (size_t d = 1; number && d < name.size(); ++d) {
        if (name[d] < '0' || name[d] > '9') number = false;
        else code = code * 10 + (name[d] - '0');
      }
      if (number) {
        // A code point past 255 is its Windows-1252 byte, "?" when it has none.
        unsigned char byte = '?';
        if (code <= 255) byte = static_cast<unsigned char>(code);
        else if (!UnicodeToCp1252(static_cast<char32_t>(code), &byte)) byte = '?';
        out += static_cast<char>(byte);
        continue;
      }
    }
    for (const Entity& entity : kEntities) {
      if (name != entity.name) continue;
      if (entity.text) out += entity.text;
      else out += static_cast<char>(entity.code);
      break;
    }
  }
  return Chaine(out.data(), static_cast<int>(out.size()));
}
