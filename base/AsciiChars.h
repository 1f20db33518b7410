#pragma once
// The ASCII classes of a byte that the readers of texts and numbers test,
// the same whatever the process locale (unlike <cctype>).

// '0' to '9'.
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
// A space or a tab.
inline bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }
// 'A' to 'Z'.
inline bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
// 'a' to 'z' in upper case; every other byte, accented letters included,
// as it is.
inline char ToAsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
