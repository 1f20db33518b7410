#pragma once
// Hexadecimal text of bytes and 32-bit numbers: upper-case digits when
// written, either case when read. The Chaine forms are Chaine::SetHexBytes,
// Chaine::GetHexBytes and Chaine::SetHex32.
#include <cstdint>

class Chaine;

// The upper-case digits, "0123456789ABCDEF".
inline constexpr char kHexDigits[] = "0123456789ABCDEF";
const Chaine& GetHexDigits();

// The value of at most 8 leading hexadecimal digits, stopping at the first
// other character; 0 for none.
uint32_t ParseHex32(const Chaine& text);
