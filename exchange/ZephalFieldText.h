#pragma once
// The text of a record field in an exchanged document: one occurrence of a
// dictionary variable, at `bytes` (the occurrence's first byte, the
// variable's width behind it). The forms read back to the same bytes and
// never depend on the user's locale:
// - texts (type ids 0, 7, 9) and the texts of blobs (32 to 34): the text
//   up to its first zero, Windows-1252 here;
// - raw bytes (-1): two upper-case hexadecimal digits a byte, the trailing
//   zero bytes left out;
// - integers: their decimal digits; truth values (6, 19): "true" and
//   "false" (another value stored: its number);
// - real numbers (2, 23): the shortest decimal text that reads back to the
//   same number, '.' as decimal mark; fixed-point numbers (12, 20, 29):
//   every decimal they hold;
// - dates (4): "YYYY-MM-DD"; times (5): "hh:mm:ss.cc"; timestamps (28):
//   "YYYY-MM-DDThh:mm:ss.fffffffZ" in UTC, the trailing zero decimals and
//   their point left out;
// - every other type: the text its field buffer gives.
#include <cstdint>

#include "base/Chaine.h"

class DVariable;

// Whether the occurrence holds nothing: a text without its first
// character, a blob without bytes, any other field of zero bytes only.
bool ZephalFieldIsEmpty(const DVariable& variable, const void* bytes);
Chaine ZephalFieldText(const DVariable& variable, const void* bytes);
// Stores a text of the form above into the occurrence: an empty text
// empties it (zero bytes; no bytes for a blob), a text cut to the field's
// width; a text that is no value of the field's type (a number out of its
// range, a date in another form...) leaves it as it was. A blob read so
// gets a block of its own, which the record's owner releases as for any
// blob it holds.
void ZephalSetFieldText(const DVariable& variable, void* bytes, const Chaine& text);

// A whole decimal integer, blanks around it allowed; false for any other
// text, `value` then unchanged.
bool ZephalParseInteger(const Chaine& text, int64_t& value);
// The forms above of a value outside a record (a document's own header):
// a real number, read back the same way (false, `value` unchanged, for a
// text that is none); a truth value, "true", "false" (any case) or a whole
// number (true when not 0).
Chaine ZephalRealText(double value);
bool ZephalParseReal(const Chaine& text, double& value);
bool ZephalParseTruth(const Chaine& text, bool& value);
