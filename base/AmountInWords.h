#pragma once
// Amounts in words for cheques and documents, in French, English and German,
// and as digits with the unit names in any other language.
//
// A unit text holds the unit's plural and singular forms separated by ',',
// then ';' and the sub-unit's forms: "euros,euro;centimes,centime".
// Modes: 0 writes the integer part and the fraction even when zero; 1 and 4
// only the non-zero parts (0 gives an empty text); 2 the fraction even when
// zero; 3 the integer part even when zero. The forms choose the word of
// "one" for the unit and the sub-unit: German 0 "eins", 1 "ein", 2 "eine",
// 3 "eins"; French 2 "une"; ignored elsewhere.
#include <cstdint>

class Chaine;

// The words of `value` in the language of `lcid` (primary language 7, 9 or
// 12; its sublanguage chooses the scale or the regional tens); `decimals` >= 0
// rounds the value first.
Chaine AmountInWordsOfLocale(uint32_t lcid, double value, int decimals, int mode, const Chaine& unitText,
                             int unitForm, int subUnitForm);

// The unit text of a unit name and a sub-unit name: a name holding ',' is
// kept, "euro" becomes "euros,euro", a one-character name "$,$".
Chaine MakeAmountUnitText(const Chaine& unitName, const Chaine& subUnitName);

// The amount in the formatting locale's language, with the unit text of the
// two names; `omitZeroFraction` leaves out a zero fraction (mode 3, else 0).
void FormatAmountInWords(Chaine& out, double value, const Chaine& unitName, const Chaine& subUnitName, int decimals,
                         bool omitZeroFraction);
