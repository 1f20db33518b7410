#include "framework/quenti/EIBAN.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/AsciiChars.h"

namespace {

void CopyPart(char* part, int width, const Chaine& text) { text.CopyToBuffer(part, width, 0); }

struct CountryLength {
  char country[3];
  int length;
};

// The length of an IBAN in each country of the IBAN registry, sorted by
// country; a territory the registry lists under a country (AX under FI,
// the French overseas under FR, IM, JE and GG under GB) takes its length.
constexpr CountryLength kLengths[] = {
    {"AD", 24}, {"AE", 23}, {"AL", 28}, {"AT", 20}, {"AX", 18}, {"AZ", 28}, {"BA", 20}, {"BE", 16},
    {"BG", 22}, {"BH", 22}, {"BI", 27}, {"BL", 27}, {"BR", 29}, {"BY", 28}, {"CH", 21}, {"CR", 22},
    {"CY", 28}, {"CZ", 24}, {"DE", 22}, {"DJ", 27}, {"DK", 18}, {"DO", 28}, {"EE", 20}, {"EG", 29},
    {"ES", 24}, {"FI", 18}, {"FK", 18}, {"FO", 18}, {"FR", 27}, {"GB", 22}, {"GE", 22}, {"GF", 27},
    {"GG", 22}, {"GI", 23}, {"GL", 18}, {"GP", 27}, {"GR", 27}, {"GT", 28}, {"HN", 28}, {"HR", 21},
    {"HU", 28}, {"IE", 22}, {"IL", 23}, {"IM", 22}, {"IQ", 23}, {"IS", 26}, {"IT", 27}, {"JE", 22},
    {"JO", 30}, {"KW", 30}, {"KZ", 20}, {"LB", 28}, {"LC", 32}, {"LI", 21}, {"LT", 20}, {"LU", 20},
    {"LV", 21}, {"LY", 25}, {"MC", 27}, {"MD", 24}, {"ME", 22}, {"MF", 27}, {"MK", 19}, {"MN", 20},
    {"MQ", 27}, {"MR", 27}, {"MT", 31}, {"MU", 30}, {"NC", 27}, {"NI", 28}, {"NL", 18}, {"NO", 15},
    {"OM", 23}, {"PF", 27}, {"PK", 24}, {"PL", 28}, {"PM", 27}, {"PS", 29}, {"PT", 25}, {"QA", 29},
    {"RE", 27}, {"RO", 24}, {"RS", 22}, {"RU", 33}, {"SA", 24}, {"SC", 31}, {"SD", 18}, {"SE", 24},
    {"SI", 19}, {"SK", 24}, {"SM", 27}, {"SO", 23}, {"ST", 25}, {"SV", 28}, {"TF", 27}, {"TL", 23},
    {"TN", 24}, {"TR", 26}, {"UA", 29}, {"VA", 22}, {"VG", 24}, {"WF", 27}, {"XK", 20}, {"YE", 30},
    {"YT", 27},
};

// The length of an IBAN of `country`; 0 for a country that has none.
int IbanLength(const char* country) {
  const auto* end = std::end(kLengths);
  const auto* it = std::lower_bound(std::begin(kLengths), end, country, [](const CountryLength& e, const char* c) {
    return std::strcmp(e.country, c) < 0;
  });
  return it != end && std::strcmp(it->country, country) == 0 ? it->length : 0;
}

// ISO 7064 mod 97-10 of letters and digits, letters counting 10 to 35.
int Mod97(const Chaine& text) {
  int remainder = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if (IsAsciiDigit(c)) {
      remainder = (remainder * 10 + (c - '0')) % 97;
    } else {
      remainder = (remainder * 100 + (c - 'A' + 10)) % 97;
    }
  }
  return remainder;
}

// One part of a French bank identity, blanks removed and upper-cased,
// with leading zeros up to `width`; false when it is longer or holds other
// characters than digits (and letters where allowed).
bool RibPart(const Chaine& text, int width, bool letters, Chaine& out) {
  Chaine part(text);
  part.RemoveChars(" \t");
  part.MakeUpper();
  if (part.GetLength() > width) return false;
  for (int i = 0; i < part.GetLength(); ++i)
    if (!IsAsciiDigit(part[i]) && !(letters && IsAsciiUpper(part[i]))) return false;
  out += Chaine('0', width - part.GetLength()) + part;
  return true;
}

}  // namespace

void EIBAN::SetText(const Chaine& text) {
  Chaine compact(text);
  compact.RemoveChars(" \t");
  compact.MakeUpper();
  CopyPart(m_country, kCountryWidth, compact.Left(2));
  CopyPart(m_check, kCheckWidth, compact.Mid(2, 2));
  CopyPart(m_content, kContentWidth, compact.MidFrom(4));
}

void EIBAN::Clear() { *this = EIBAN(); }

bool EIBAN::SetRIB(const Chaine& bank, const Chaine& branch, const Chaine& account, const Chaine& key) {
  Chaine national;
  if (!RibPart(bank, 5, false, national) || !RibPart(branch, 5, false, national) ||
      !RibPart(account, 11, true, national) || !RibPart(key, 2, false, national))
    return false;
  if (national.ContainsOnly("0")) return false;
  const int check = 98 - Mod97(national + "FR00");
  Chaine digits;
  digits.Format("%02d", check);
  Clear();
  CopyPart(m_country, kCountryWidth, "FR");
  CopyPart(m_check, kCheckWidth, digits);
  CopyPart(m_content, kContentWidth, national);
  return true;
}

Chaine EIBAN::GetText() const { return GetCountry() + GetCheckDigits() + Content(); }

Chaine EIBAN::GetPrintable() const {
  const Chaine text = GetText();
  Chaine printable;
  for (int i = 0; i < text.GetLength(); i += 4) printable.AppendWithSeparator(' ', text.Mid(i, 4));
  return printable;
}

bool EIBAN::IsEmpty() const { return !m_country[0] && !m_check[0] && !m_content[0]; }

bool EIBAN::IsValid() const {
  if (std::strlen(m_country) != 2 || !IsAsciiUpper(m_country[0]) || !IsAsciiUpper(m_country[1])) return false;
  if (std::strlen(m_check) != 2 || !IsAsciiDigit(m_check[0]) || !IsAsciiDigit(m_check[1])) return false;
  const int length = static_cast<int>(std::strlen(m_content));
  if (4 + length != IbanLength(m_country)) return false;
  for (int i = 0; i < length; ++i)
    if (!IsAsciiUpper(m_content[i]) && !IsAsciiDigit(m_content[i])) return false;
  // ISO 7064 mod 97-10: the national part, then the country and the check
  // digits, letters counting 10 to 35, leave 1.
  return Mod97(Content() + GetCountry() + GetCheckDigits()) == 1;
}

bool EIBAN::operator==(const EIBAN& other) const {
  return std::strcmp(m_country, other.m_country) == 0 && std::strcmp(m_check, other.m_check) == 0 &&
         std::strcmp(m_content, other.m_content) == 0;
}
