#include "base/HexText.h"

#include <cstring>
#include <string>

#include "base/Chaine.h"
#include "base/EInitRegistry.h"

namespace {

// The value of one digit, either case; -1 for any other character.
int DigitValue(char c) {
  const char upper = static_cast<char>(Chaine::UpperTable()[static_cast<unsigned char>(c)]);
  const char* at = upper ? std::strchr(kHexDigits, upper) : nullptr;
  return at ? static_cast<int>(at - kHexDigits) : -1;
}

}  // namespace

const Chaine& GetHexDigits() {
  static const Chaine* digits = [] {
    auto* text = new Chaine(kHexDigits);
    RegisterInitObject(__FILE__, text, nullptr, __LINE__);
    return text;
  }();
  return *digits;
}

uint32_t ParseHex32(const Chaine& text) {
  uint32_t value = 0;
  for (int i = 0; i < 8 && i < text.GetLength(); ++i) {
    const int digit = DigitValue(text[i]);
    if (digit < 0) break;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  return value;
}

void Chaine::SetHexBytes(const void* bytes, int count) {
  std::string text;
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (int i = 0; p && i < count; ++i) {
    text += kHexDigits[p[i] >> 4];
    text += kHexDigits[p[i] & 15];
  }
  AssignBytes(text.data(), static_cast<int>(text.size()));
}

int Chaine::GetHexBytes(void* buffer, int size) const {
  const int pairs = GetLength() / 2;
  const int n = pairs < size ? pairs : size;
  if (buffer && size > 0) {
    auto* out = static_cast<unsigned char*>(buffer);
    if (pairs < size) std::memset(out, 0, size);
    for (int i = 0; i < n; ++i)
      out[i] = static_cast<unsigned char>(16 * DigitValue(m_pchData[2 * i]) + DigitValue(m_pchData[2 * i + 1]));
  }
  return n < 0 ? 0 : n;
}

void Chaine::SetHex32(uint32_t value) {
  char text[8];
  for (int i = 7; i >= 0; --i, value >>= 4) text[i] = kHexDigits[value & 15];
  AssignBytes(text, 8);
}
