#pragma once
// Rounding of numbers and their decimal text.
//
// Rounding nudges the value one unit in the last place away from zero before
// cutting at the step, so that values stored just below a half (2.675) round
// as written. Number text is made from our own decimal digits: the value is
// rounded first, then cut to the width; a text that cannot be made to fit
// becomes "+++".
#include <cstdint>

class Chaine;

// 10 to the power -n.
double NegativePowerOfTen(unsigned n);

// `value` rounded (halves away from zero) or truncated to a multiple of
// `step`. A step of 0, or one below the resolution of the value, leaves it.
double RoundToMultiple(double value, double step, bool truncate);
// Rounded or cut toward zero to n decimals; a negative n leaves the value.
double RoundToDigits(double value, int n);
double TruncateToDigits(double value, int n);
// Rounded to a whole number (saturated to the range of int).
int RoundToInt(double value);

// The text of `value` with `decimals` decimals (-1: up to 6, trailing zeros
// dropped, exponent form below 1e-6) in at most `width` characters, with
// `separator` as decimal mark. A value too long for the width is written as
// mantissa and exponent ("1,23456E11"), and as "+++" when even that does not
// fit. With `blankWhenZero`, a text without a non-zero digit becomes empty.
// Infinities and NaN give the C library's "%f" text.
Chaine FormatDouble(double value, int decimals, int width, const Chaine& separator,
                    bool blankWhenZero);
// The same with the separator's characters given as they are.
Chaine FormatDouble(double value, int decimals, int width, const char* separator, int separatorLength,
                    bool blankWhenZero);
Chaine FormatInteger(int value);

// Reads a decimal number: blanks, one sign, digits with an optional decimal
// mark (any character of `decimalSet`) and an exponent ("e-3", never "e+3").
// Before the decimal mark a blank or the thousands separator followed by a
// digit is skipped. `end`, when given, receives the position of the first
// character not read. Unreadable text gives 0.
double ParseDouble(const char* text, const char* decimalSet, int* end, char thousandsSeparator);
// The same with the thousands separator of the user's locale.
double ParseDouble(const char* text, const char* decimalSet, int* end);
// The same with '.' and ',' as decimal marks.
double ParseDouble(const char* text, int* end);

// The thousands separator that ParseDouble skips by default; the locale
// settings set it when the user's locale is chosen (French: no-break space).
char GetNumberThousandsSeparator();
void SetNumberThousandsSeparator(char separator);

// The continued-fraction approximation numerator/denominator of `value`
// within `tolerance` (scaled by the whole part at each step).
void ApproximateFraction(double value, double tolerance, double* numerator, double* denominator);
