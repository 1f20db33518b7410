#pragma once
// The texts of the batch print order files: shared by the order's reader
// (CPrintBatchFile.cpp) and the engine.
#include <cstdint>
#include <string>

namespace batch {

// The text in lower case; empty for none.
std::string Lower(const char* text);
// An unsigned decimal number of at most 20 digits, nothing else; false
// when the text is none or the value does not fit 64 bits.
bool ParseUnsigned(const char* text, uint64_t& value);
// A signed decimal number within [min, max].
bool ParseSigned(const char* text, int64_t min, int64_t max, int64_t& value);

}  // namespace batch
