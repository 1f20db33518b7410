#pragma once
// Windows-1252, the code page of every Chaine, and its conversion to and
// from UTF-16. Both directions have one character per byte; a character that
// Windows-1252 lacks becomes its nearest letter without accent when it has
// one, otherwise '?'.
#include <string>

class Chaine;

// The Unicode character of a Windows-1252 byte (the five unassigned bytes
// 0x81, 0x8D, 0x8F, 0x90 and 0x9D map to the C1 controls of the same value).
char16_t Cp1252ToUnicode(unsigned char c);

// The Windows-1252 byte of a character; false when the code page lacks it.
bool UnicodeToCp1252(char32_t u, unsigned char* out);

// UTF-16 text to Windows-1252: a letter followed by combining accents
// becomes the precomposed letter when the code page has it.
std::string WideToCp1252(const char16_t* text, int length);

// Windows-1252 text to UTF-16.
std::u16string Cp1252ToWide(const char* text, int length);

// Every byte of `s` through a 256-byte table; a shared block stays shared
// when no byte changes.
void MapBytes(Chaine& s, const unsigned char* table);
