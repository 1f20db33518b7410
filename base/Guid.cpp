#include "base/Guid.h"

#include <cstring>
#include <random>

#include "base/Chaine.h"
#include "base/HexText.h"

namespace {

void PutHex(char* out, uint32_t value, int digits) {
  for (int i = digits - 1; i >= 0; --i, value >>= 4) out[i] = kHexDigits[value & 15];
}

// The value of `digits` hexadecimal digits; false when one is not a digit.
bool GetHex(const char* in, int digits, uint32_t* value) {
  uint32_t v = 0;
  for (int i = 0; i < digits; ++i) {
    const char c = in[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return false;
    v = v << 4 | static_cast<uint32_t>(d);
  }
  *value = v;
  return true;
}

// Reads exactly "{8-4-4-4-12}".
bool ReadRegistryForm(const char* s, Guid* g) {
  if (std::strlen(s) != 38 || s[0] != '{' || s[37] != '}' || s[9] != '-' || s[14] != '-' ||
      s[19] != '-' || s[24] != '-')
    return false;
  uint32_t v;
  if (!GetHex(s + 1, 8, &v)) return false;
  g->Data1 = v;
  if (!GetHex(s + 10, 4, &v)) return false;
  g->Data2 = static_cast<uint16_t>(v);
  if (!GetHex(s + 15, 4, &v)) return false;
  g->Data3 = static_cast<uint16_t>(v);
  static constexpr int kByteAt[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!GetHex(s + kByteAt[i], 2, &v)) return false;
    g->Data4[i] = static_cast<uint8_t>(v);
  }
  return true;
}

}  // namespace

void Guid::SetNull() { std::memset(this, 0, sizeof(Guid)); }

bool Guid::IsNull() const {
  static const Guid null{};
  return std::memcmp(this, &null, sizeof(Guid)) == 0;
}

void Guid::Create() {
  std::random_device source;
  uint32_t words[4];
  for (uint32_t& w : words) w = source();
  std::memcpy(this, words, sizeof(Guid));
  Data3 = static_cast<uint16_t>((Data3 & 0x0FFF) | 0x4000);
  Data4[0] = static_cast<uint8_t>((Data4[0] & 0x3F) | 0x80);
}

Chaine Guid::ToString() const {
  char text[39];
  text[0] = '{';
  PutHex(text + 1, Data1, 8);
  text[9] = '-';
  PutHex(text + 10, Data2, 4);
  text[14] = '-';
  PutHex(text + 15, Data3, 4);
  text[19] = '-';
  PutHex(text + 20, Data4[0], 2);
  PutHex(text + 22, Data4[1], 2);
  text[24] = '-';
  for (int i = 2; i < 8; ++i) PutHex(text + 25 + 2 * (i - 2), Data4[i], 2);
  text[37] = '}';
  text[38] = 0;
  return Chaine(text, 38);
}

Chaine Guid::ToCompactString() const {
  const Chaine full = ToString();
  char text[32];
  int n = 0;
  for (int i = 0; i < full.GetLength(); ++i) {
    const char c = full[i];
    if (c != '{' && c != '-' && c != '}') text[n++] = c;
  }
  return Chaine(text, n);
}

void Guid::FromString(const Chaine& text) { FromString(text.GetString()); }

void Guid::FromString(const char* text) {
  SetNull();
  if (!text || !*text) return;
  Guid value;
  const bool read = text[0] == '{' ? ReadRegistryForm(text, &value)
                                   : ReadRegistryForm(Chaine("{") + text + "}", &value);
  if (read) *this = value;
}

bool Guid::operator==(const Guid& other) const { return std::memcmp(this, &other, sizeof(Guid)) == 0; }
