#include "base/Wildcard.h"

#include <cstring>

namespace {

class Matcher {
 public:
  explicit Matcher(bool ignoreCase) : m_upper(ignoreCase ? Chaine::UpperTable() : nullptr) {}

  int Match(const char* t, const char* p, bool whole, PTableau<Chaine>* captures) const {
    int count = 0;
    while (*t && *p) {
      if (*p == '*') {
        if (p[1] == 0) {
          if (captures) captures->InsertValueAt(0, Chaine(t));
          return count + static_cast<int>(std::strlen(t));
        }
        while (*p == '*') ++p;
        if (*p == 0) {  // several '*' ending the pattern act as one
          if (captures) captures->InsertValueAt(0, Chaine(t));
          return count + static_cast<int>(std::strlen(t));
        }
        for (int skipped = 0; t[skipped]; ++skipped) {
          const int r = Match(t + skipped, p, whole, captures);
          if (r > 0) {
            if (captures) captures->InsertValueAt(0, Chaine(t, skipped));
            return count + skipped + r;
          }
        }
        return 0;
      }
      if (!MatchOne(*t, p)) return 0;
      ++t;
      ++count;
    }
    if (*p) {
      if (p[0] == '*' && p[1] == 0) {
        if (captures) captures->InsertValueAt(0, Chaine());
        return count;
      }
      return 0;
    }
    return whole && *t ? 0 : count;
  }

 private:
  int Fold(char c) const {
    return static_cast<signed char>(m_upper ? static_cast<char>(m_upper[static_cast<unsigned char>(c)]) : c);
  }

  // Tests one character against the element at `p` and moves `p` past it.
  bool MatchOne(char c, const char*& p) const {
    const char e = *p++;
    switch (e) {
      case '#': return c >= '0' && c <= '9';
      case '?': return true;
      case kWildcardEscape:
        if (*p == 0) return true;
        return Fold(*p++) == Fold(c);
      case '[': return MatchSet(c, p);
      default: return Fold(e) == Fold(c);
    }
  }

  bool MatchSet(char c, const char*& p) const {
    bool negate = false;
    if (*p == '!') {
      negate = true;
      ++p;
    }
    if (*p == ']') {  // an empty set is any character
      ++p;
      return true;
    }
    const int x = Fold(c);
    bool found = false;
    while (*p && *p != ']') {
      char low = *p++;
      if (low == kWildcardEscape && *p) low = *p++;
      char high = low;
      if (*p == '-' && p[1] && p[1] != ']') {
        ++p;
        high = *p++;
        if (high == kWildcardEscape && *p) high = *p++;
      }
      if (x >= Fold(low) && x <= Fold(high)) found = true;
    }
    if (*p == ']') ++p;
    return found != negate;
  }

  const unsigned char* m_upper;
};

}  // namespace

int WildcardMatch(const char* text, const char* pattern, bool ignoreCase, bool wholeText,
                  PTableau<Chaine>* captures) {
  return Matcher(ignoreCase).Match(text, pattern, wholeText, captures);
}

bool Chaine::Like(const char* pattern, int start) const {
  return start <= GetLength() && WildcardMatch(GetString() + start, pattern, false, true, nullptr) > 0;
}

bool Chaine::LikeNoCase(const char* pattern, int start) const {
  return start <= GetLength() && WildcardMatch(GetString() + start, pattern, true, true, nullptr) > 0;
}

Chaine Chaine::FindPatternCaptures(const char* pattern, int& position, PTableau<Chaine>& captures,
                                   int start, bool ignoreCase) const {
  for (int i = start < 0 ? 0 : start; i < GetLength(); ++i) {
    captures.RemoveAll();
    const int n = WildcardMatch(GetString() + i, pattern, ignoreCase, false, &captures);
    if (n > 0) {
      position = i;
      return Chaine(GetString() + i, n);
    }
  }
  captures.RemoveAll();
  position = -1;
  return Chaine();
}

Chaine Chaine::FindPattern(const char* pattern, int& position, int start, bool ignoreCase) const {
  for (int i = start < 0 ? 0 : start; i < GetLength(); ++i) {
    const int n = WildcardMatch(GetString() + i, pattern, ignoreCase, false, nullptr);
    if (n > 0) {
      position = i;
      return Chaine(GetString() + i, n);
    }
  }
  position = -1;
  return Chaine();
}

PTableau<Chaine> Chaine::GetCaptures(const char* pattern, int start) const {
  PTableau<Chaine> captures;
  int position;
  FindPatternCaptures(pattern, position, captures, start, false);
  return captures;
}

PTableau<Chaine> Chaine::GetCapturesNoCase(const char* pattern, int start) const {
  PTableau<Chaine> captures;
  int position;
  FindPatternCaptures(pattern, position, captures, start, true);
  return captures;
}

int Chaine::FindPatternFirstCapture(const char* pattern, Chaine& capture, int start, bool ignoreCase) const {
  PTableau<Chaine> captures;
  int position;
  FindPatternCaptures(pattern, position, captures, start, ignoreCase);
  capture = captures.GetSize() ? captures[0] : Chaine();
  return position;
}

int Chaine::FindPatternPosition(const char* pattern, int start, bool ignoreCase) const {
  int position;
  FindPattern(pattern, position, start, ignoreCase);
  return position;
}

Chaine& Chaine::EscapeWildcards() {
  Chaine out;
  for (const char* p = GetString(); *p; ++p) {
    if (*p == kWildcardEscape || *p == '#' || *p == '*' || *p == '?' || *p == '[') out += kWildcardEscape;
    out += *p;
  }
  *this = out;
  return *this;
}
