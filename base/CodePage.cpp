#include "base/CodePage.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace {

// 0x80 to 0x9F; the other bytes are Latin-1.
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The base letter of a decomposable character, when that letter is in the code page.
bool BestFit(char32_t u, unsigned char* out) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  if (U_FAILURE(status)) return false;
  icu::UnicodeString decomposed;
  if (!nfd->getDecomposition(static_cast<UChar32>(u), decomposed) || decomposed.isEmpty())
    return false;
  UChar32 base = decomposed.char32At(0);
  for (int32_t i = U16_LENGTH(base); i < decomposed.length();) {
    UChar32 mark = decomposed.char32At(i);
    if (u_charType(mark) != U_NON_SPACING_MARK) return false;
    i += U16_LENGTH(mark);
  }
  return UnicodeToCp1252(static_cast<char32_t>(base), out);
}

}  // namespace

char16_t Cp1252ToUnicode(unsigned char c) {
  return (c >= 0x80 && c < 0xA0) ? kHigh[c - 0x80] : static_cast<char16_t>(c);
}

bool UnicodeToCp1252(char32_t u, unsigned char* out) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
    *out = static_cast<unsigned char>(u);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == u) {
      *out = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

std::string WideToCp1252(const char16_t* text, int length) {
  std::string out;
  out.reserve(length > 0 ? length : 0);
  bool plain = true;
  unsigned char b;
  for (int i = 0; i < length && plain; ++i) plain = UnicodeToCp1252(text[i], &b);
  icu::UnicodeString composed;
  if (!plain) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    icu::UnicodeString source(text, length);
    if (U_SUCCESS(status)) composed = nfc->normalize(source, status);
    if (U_FAILURE(status)) composed = source;
    text = composed.getBuffer();
    length = composed.length();
  }
  for (int i = 0; i < length;) {
    char32_t u = text[i];
    int units = 1;
    if (U16_IS_LEAD(u) && i + 1 < length && U16_IS_TRAIL(text[i + 1])) {
      u = U16_GET_SUPPLEMENTARY(u, text[i + 1]);
      units = 2;
    }
    if (UnicodeToCp1252(u, &b) || BestFit(u, &b)) out += static_cast<char>(b);
    else out += '?';
    i += units;
  }
  return out;
}

std::u16string Cp1252ToWide(const char* text, int length) {
  std::u16string out;
  out.resize(length > 0 ? length : 0);
  for (int i = 0; i < length; ++i) out[i] = Cp1252ToUnicode(static_cast<unsigned char>(text[i]));
  return out;
}
