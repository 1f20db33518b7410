#pragma once
// Texts as they are written in the trace file.
#include "base/Chaine.h"

// The byte that separates the fields of a record (the currency sign).
constexpr char TRACE_SEPARATOR = '\xA4';

// A text fit for one field: the separator, line ends and '%' become "%A4",
// "%0D", "%0A" and "%25", so that any text comes back whole.
Chaine EscapeTraceText(const Chaine& text);
// The text of a field; a '%' not followed by two hexadecimal digits stays.
Chaine UnescapeTraceText(const Chaine& text);

// The text with every card number masked: every run of 13 to 19 digits that
// passes the Luhn check, its groups separated by any number of blanks, tabs,
// '-', '.', '/' or '_', has every digit but the last four turned to '*'.
// Within a longer run of groups, each such span of whole groups is masked.
Chaine MaskCardNumbers(const Chaine& text);
// Whether the text holds a card number that MaskCardNumbers would mask.
bool ContainsCardNumber(const Chaine& text);
