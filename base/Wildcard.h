#pragma once
// Wildcard patterns over Windows-1252 text.
//
//   #      one digit 0-9
//   ?      any one character
//   *      any sequence, also none (its text is a capture)
//   [set]  one character of the set: characters and ranges a-z; [!set] one
//          character not in it; [] any one character
//   `c     the character c itself; a ` ending the pattern is any one character
#include "base/Chaine.h"
#include "base/PTableau.h"

// The escape character of patterns (grave accent).
constexpr char kWildcardEscape = '`';

// The number of characters of `text` that `pattern` consumes, 0 when it does
// not match (an empty text never matches). With `wholeText` the match must
// reach the end of the text. `captures`, when given, receives the text of
// each '*' from left to right (added to what it holds).
int WildcardMatch(const char* text, const char* pattern, bool ignoreCase, bool wholeText,
                  PTableau<Chaine>* captures);
