#pragma once
// Globally unique identifiers: 16-byte values in the layout of the stored
// records (a 32-bit word, two 16-bit words, eight bytes; native byte order),
// and their registry text "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#include <cstdint>

class Chaine;

struct Guid {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];

  void SetNull();
  bool IsNull() const;
  // A new random identifier (version 4).
  void Create();
  // The registry form: braces, 38 characters, upper-case digits.
  Chaine ToString() const;
  // The 32 digits without braces and dashes.
  Chaine ToCompactString() const;
  // Reads the registry form, with or without its braces. An empty or null
  // text, or one that does not read, gives the null GUID.
  void FromString(const Chaine& text);
  void FromString(const char* text);

  bool operator==(const Guid& other) const;
  bool operator!=(const Guid& other) const { return !(*this == other); }
};
static_assert(sizeof(Guid) == 16, "a GUID is 16 bytes");
