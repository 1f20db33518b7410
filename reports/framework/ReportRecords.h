#pragma once
// Reading records for the report call-backs: a fixed text field as a
// Chaine, a record read by its code into a buffer of its own, and the
// model family of a report over a period of months.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "framework/ketrine/DLayout.h"

class EDataTable;
class EDate;

// A fixed character field of `N` bytes, up to its first 0.
template <size_t N>
Chaine Bound(const char (&text)[N]) {
  return Chaine(std::string(text, strnlen(text, N)).c_str());
}

// The text of `field` in record `r`.
Chaine RecordText(const uint8_t* r, const DFieldLayout& field);

// A record of `table` read by its code (key 0 of `width` bytes) into
// `buffer`; the buffer is cleared first, so that a code that is not found
// leaves no earlier record behind.
bool ReadByCode(EDataTable& table, const Chaine& code, int width, std::vector<uint8_t>& buffer);

