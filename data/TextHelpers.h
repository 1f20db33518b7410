#pragma once
// Small texts of the programs: numbers, hours and durations, fixed-width
// field repairs, blanks, addresses. Any thread.
#include <cstdint>

#include "base/Chaine.h"

// The "%<width>.<decimals>f" text of `value`, always with '.' as decimal
// mark (the C locale of a Qt program follows the user's). Exact: ties of
// the binary value go to even, as the C library's.
Chaine FormatFixed(double value, int decimals, int width = 0);
// Reads a number written with '.' (correctly rounded); 0 when unreadable.
double ReadFixed(const char* text);

// "<hours>h<minutes>", the hours in 6 characters, the minutes as two
// digits taken as positive: -1.5 gives "    -1h30". Empty for 0, for
// 999999 hours or more, or for 99 minutes or more.
Chaine FormatHoursMinutes(double hours);

// The time elapsed since `start`, a value of the performance counter
// (PerfCounterSeconds): "-" when not positive, "12.345ms", "4.500s",
// "01:30", "02:00:00", "1j 01:00:00".
Chaine DurationText(int64_t start);

// The first '.' becomes ','; with mode -1 the trailing zeros after the
// comma go, and the comma too when nothing follows it.
void DecimalPointToComma(Chaine& text, int mode);

// Every character but digits and punctuation becomes '*' (the blanks in
// front of a right-aligned amount).
void FillWithAsterisks(char* buffer, int length);
// Every character but letters, digits, blanks and '.' becomes '0'.
void ZeroNonAlnum(char* buffer, int length);
// '0' in front of a shorter zero-terminated text until it has `length`
// characters; the buffer holds length + 1 bytes.
void PadLeftWithZeros(char* buffer, int length);
// Upper-cases up to the first zero byte, at most `size` bytes, through the
// fixed upper-case table, and ends the buffer with a zero at size - 1; a
// size of -1 means no limit and no terminator.
void UppercaseBuffer(char* buffer, int size);

// Tabs become blanks, blanks at both ends go, runs of blanks become one.
// True when the text was already so.
bool NormalizeBlanks(Chaine& text);
// The same on a zero-terminated buffer: a changed text is copied over the
// old one, the rest of the old length zero-filled.
bool NormalizeBlanksInPlace(char* buffer);

// Begins, ignoring case, with "http:", "https:", "ftp:" or "www".
bool IsUrl(const Chaine& text);

// Width of an address line (the buffers hold one more byte).
constexpr int kAddressLineWidth = 38;
// Spreads an address over three lines of 38 characters: its own lines when
// they fit, else the text wrapped at 38 characters; lines past the third
// are dropped, and a line the text does not have is left empty.
void SplitAddressLines(const Chaine& text, char* line1, char* line2, char* line3);
