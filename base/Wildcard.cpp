#include "base/Wildcard.h"

#include <cstring>

namespace {

class Matcher {
 public:
  explicit Matcher(bool ignoreCase) : m_upper(ignoreCase ? Chaine::UpperTable() : nullptr) {}

  // Every element but '*' takes one character, so the pattern is a row of
  // fixed-length segments between runs of '*'. Each run takes the shortest
  // text after which the rest matches, and the rest matches after a longer
  // one only if it already matches after the shorter: the first place where
  // the next segment matches is the answer, and nothing is tried again. The
  // time is the text's length for each position of the pattern.
  // The text runs from `t` to `end`. `anchored`, when given, is set when the
  // segment before a first '*' matched at the start of the text.
  int Match(const char* t, const char* end, const char* p, bool whole, PTableau<Chaine>* captures,
            bool* anchored = nullptr) const {
    const char* const start = t;
    // The segment before the first '*' stands at the start of the text.
    while (*p && *p != '*') {
      if (t == end || !MatchOne(*t, p)) return 0;
      ++t;
    }
    if (!*p) return whole && t != end ? 0 : static_cast<int>(t - start);
    if (anchored) *anchored = true;
    PTableau<Chaine> taken;
    while (*p) {
      if (t == end) {
        // A single '*' left takes the empty end of the text.
        if (p[1] != 0) return 0;
        taken.Add(Chaine());
        break;
      }
      while (*p == '*') ++p;  // several '*' in a row act as one
      if (!*p) {
        taken.Add(Chaine(t, static_cast<int>(end - t)));
        t = end;
        break;
      }
      const char* segmentEnd = p;
      const int length = SegmentLength(segmentEnd);
      const int room = static_cast<int>(end - t) - length;  // the most the run may take
      if (room < 0) return 0;
      int skipped = 0;
      if (*segmentEnd == 0 && whole) {
        // The last segment ends the text.
        skipped = room;
        if (!MatchSegment(t + skipped, p, segmentEnd)) return 0;
      } else {
        while (skipped <= room && !MatchSegment(t + skipped, p, segmentEnd)) ++skipped;
        if (skipped > room) return 0;
      }
      taken.Add(Chaine(t, skipped));
      t += skipped + length;
      p = segmentEnd;
    }
    const int count = static_cast<int>(t - start);
    if (captures && count > 0)
      for (int i = 0; i < taken.GetSize(); ++i) captures->InsertValueAt(i, taken[i]);
    return count;
  }

 private:
  int Fold(char c) const {
    return static_cast<signed char>(m_upper ? static_cast<char>(m_upper[static_cast<unsigned char>(c)]) : c);
  }

  // The number of elements from `p` to the next '*' or the end of the
  // pattern, where `p` is left.
  int SegmentLength(const char*& p) const {
    int length = 0;
    for (; *p && *p != '*'; ++length) MatchOne(0, p);  // moves past the element whatever the character
    return length;
  }

  // Whether the elements from `p` to `segmentEnd` match the text at `t`,
  // which holds a character for each.
  bool MatchSegment(const char* t, const char* p, const char* segmentEnd) const {
    while (p < segmentEnd)
      if (!MatchOne(*t++, p)) return false;
    return true;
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

// The first match of `pattern` in `text` from `start` on: its length, and
// its place in `position`; 0 and -1 when there is none. Where the segment
// before the first '*' matched but the rest did not, the rest cannot match
// after any later place either (its text would only be shorter): the search
// goes on only past the end of that text, a NUL inside the string.
int FindMatch(const Chaine& text, const char* pattern, int start, bool ignoreCase, PTableau<Chaine>* captures,
              int& position) {
  const Matcher matcher(ignoreCase);
  const char* const s = text.GetString();
  const char* end = s;
  for (int i = start < 0 ? 0 : start; i < text.GetLength(); ++i) {
    if (s + i >= end) end = s + i + std::strlen(s + i);
    bool anchored = false;
    const int n = matcher.Match(s + i, end, pattern, false, captures, &anchored);
    if (n > 0) {
      position = i;
      return n;
    }
    if (anchored) i = static_cast<int>(end - s);
  }
  position = -1;
  return 0;
}

}  // namespace

int WildcardMatch(const char* text, const char* pattern, bool ignoreCase, bool wholeText,
                  PTableau<Chaine>* captures) {
  return Matcher(ignoreCase).Match(text, text + std::strlen(text), pattern, wholeText, captures);
}

bool Chaine::Like(const char* pattern, int start) const {
  return start <= GetLength() && WildcardMatch(GetString() + start, pattern, false, true, nullptr) > 0;
}

bool Chaine::LikeNoCase(const char* pattern, int start) const {
  return start <= GetLength() && WildcardMatch(GetString() + start, pattern, true, true, nullptr) > 0;
}

Chaine Chaine::FindPatternCaptures(const char* pattern, int& position, PTableau<Chaine>& captures,
                                   int start, bool ignoreCase) const {
  captures.RemoveAll();
  const int n = FindMatch(*this, pattern, start, ignoreCase, &captures, position);
  return n > 0 ? Chaine(GetString() + position, n) : Chaine();
}

Chaine Chaine::FindPattern(const char* pattern, int& position, int start, bool ignoreCase) const {
  const int n = FindMatch(*this, pattern, start, ignoreCase, nullptr, position);
  return n > 0 ? Chaine(GetString() + position, n) : Chaine();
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
