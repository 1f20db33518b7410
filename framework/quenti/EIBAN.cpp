#include "framework/quenti/EIBAN.h"

#include <cstring>

namespace {

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void CopyPart(char* part, int width, const Chaine& text) { text.CopyToBuffer(part, width, 0); }

// ISO 7064 mod 97-10 of letters and digits, letters counting 10 to 35.
int Mod97(const Chaine& text) {
  int remainder = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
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
    if (!IsDigit(part[i]) && !(letters && IsLetter(part[i]))) return false;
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
  if (std::strlen(m_country) != 2 || !IsLetter(m_country[0]) || !IsLetter(m_country[1])) return false;
  if (std::strlen(m_check) != 2 || !IsDigit(m_check[0]) || !IsDigit(m_check[1])) return false;
  const int length = static_cast<int>(std::strlen(m_content));
  if (length == 0) return false;
  for (int i = 0; i < length; ++i)
    if (!IsLetter(m_content[i]) && !IsDigit(m_content[i])) return false;
  // ISO 7064 mod 97-10: the national part, then the country and the check
  // digits, letters counting 10 to 35, leave 1.
  return Mod97(Content() + GetCountry() + GetCheckDigits()) == 1;
}

bool EIBAN::operator==(const EIBAN& other) const {
  return std::strcmp(m_country, other.m_country) == 0 && std::strcmp(m_check, other.m_check) == 0 &&
         std::strcmp(m_content, other.m_content) == 0;
}
