// Text operations of Chaine: parts, tokens, searching, rewriting, splitting.
#include <unicode/ucnv.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/BlobData.h"
#include "base/Chaine.h"
#include "base/CodePage.h"

namespace {

const unsigned char* const kUpper = Chaine::UpperTable();
const unsigned char* const kLower = Chaine::LowerTable();

// Accented Latin letters of Windows-1252 to their base letter; everything
// else, ß, ÿ, Þ, þ, Š, Œ and Ž among them, unchanged.
struct AccentTable {
  unsigned char map[256];
  constexpr AccentTable() : map() {
    for (int c = 0; c < 256; ++c) map[c] = static_cast<unsigned char>(c);
    const char* upper = "AAAAAAACEEEEIIIIDNOOOOO";  // 0xC0 to 0xD6
    for (int c = 0xC0; c <= 0xD6; ++c) map[c] = static_cast<unsigned char>(upper[c - 0xC0]);
    map[0xD8] = 'O';
    for (int c = 0xD9; c <= 0xDC; ++c) map[c] = 'U';
    map[0xDD] = 'Y';
    for (int c = 0xE0; c <= 0xF6; ++c) map[c] = static_cast<unsigned char>(upper[c - 0xE0] + 32);
    map[0xF8] = 'o';
    for (int c = 0xF9; c <= 0xFC; ++c) map[c] = 'u';
    map[0xFD] = 'y';
  }
};
constexpr AccentTable kAccents;

// Bytes from 0x80 up to a blank.
struct Ascii7Table {
  unsigned char map[256];
  constexpr Ascii7Table() : map() {
    for (int c = 0; c < 256; ++c) map[c] = static_cast<unsigned char>(c < 0x80 ? c : ' ');
  }
};
constexpr Ascii7Table kAscii7;

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

bool Same(char a, char b, bool noCase) {
  return a == b || (noCase && kUpper[Byte(a)] == kUpper[Byte(b)]);
}

bool SameRun(const char* a, const char* b, int n, bool noCase) {
  if (!noCase) return std::memcmp(a, b, n) == 0;
  for (int i = 0; i < n; ++i)
    if (kUpper[Byte(a[i])] != kUpper[Byte(b[i])]) return false;
  return true;
}

// A separator, delimiter or searched text, character or string alike.
struct Needle {
  const char* text;
  int length;
  bool noCase;

  Needle(const char& c, bool nc) : text(&c), length(1), noCase(nc) {}
  Needle(const Chaine& s, bool nc) : text(s.GetString()), length(s.GetLength()), noCase(nc) {}

  bool At(const char* hay, int hayLength, int pos) const {
    return pos >= 0 && pos + length <= hayLength && SameRun(hay + pos, text, length, noCase);
  }
  // First place at or after `start`; -1 when none or the needle is empty.
  int In(const char* hay, int hayLength, int start) const {
    if (length == 0 || start < 0) return -1;
    for (int i = start; i + length <= hayLength; ++i)
      if (SameRun(hay + i, text, length, noCase)) return i;
    return -1;
  }
  int LastIn(const char* hay, int hayLength) const {
    if (length == 0) return -1;
    for (int i = hayLength - length; i >= 0; --i)
      if (SameRun(hay + i, text, length, noCase)) return i;
    return -1;
  }
};

struct CharSet {
  bool has[256] = {};
  explicit CharSet(const char* set) {
    for (; set && *set; ++set) has[Byte(*set)] = true;
  }
  bool operator()(char c) const { return has[Byte(c)]; }
};

// Start of field n: after the n-th separator; -1 when there are fewer.
int FieldStart(const Chaine& s, const Needle& sep, int n) {
  if (n < 0) return -1;
  int pos = 0;
  for (int i = 0; i < n; ++i) {
    const int found = sep.In(s, s.GetLength(), pos);
    if (found < 0) return -1;
    pos = found + sep.length;
  }
  return pos;
}

Chaine TokenAt(const Chaine& s, const Needle& sep, int n, bool toEnd) {
  const int start = FieldStart(s, sep, n);
  if (start < 0) return Chaine();
  const int end = toEnd ? -1 : sep.In(s, s.GetLength(), start);
  return end < 0 ? s.MidFrom(start) : s.Mid(start, end - start);
}

int TokenCount(const Chaine& s, const Needle& sep) {
  if (s.IsEmpty()) return 0;
  int count = 1;
  for (int pos = sep.In(s, s.GetLength(), 0); pos >= 0; pos = sep.In(s, s.GetLength(), pos + sep.length))
    ++count;
  return count;
}

// The n-th outermost pair: the positions of its opening delimiter and of its
// closing one; false when there are fewer pairs or it is not closed.
bool FindPair(const Chaine& s, const Needle& open, const Needle& close, int n, int* openPos, int* closePos) {
  if (n < 1 || open.length == 0 || close.length == 0) return false;
  const int length = s.GetLength();
  int depth = 0, pairs = 0, start = 0;
  for (int i = 0; i < length;) {
    // A closing delimiter first: a pair of quotes opens and closes alike.
    if (depth > 0 && close.At(s, length, i)) {
      if (--depth == 0 && ++pairs == n) {
        *openPos = start;
        *closePos = i;
        return true;
      }
      i += close.length;
    } else if (open.At(s, length, i)) {
      if (depth++ == 0) start = i;
      i += open.length;
    } else {
      ++i;
    }
  }
  return false;
}

Chaine Enclosed(const Chaine& s, const Needle& open, const Needle& close, int n) {
  if (n == 0) {
    const int first = open.In(s, s.GetLength(), 0);
    return first < 0 ? s : s.Left(first);
  }
  int a, b;
  if (!FindPair(s, open, close, n, &a, &b)) return Chaine();
  return s.Mid(a + open.length, b - a - open.length);
}

Chaine ExtractEnclosedPart(Chaine& s, const Needle& open, const Needle& close, int n) {
  if (n == 0) {
    const int first = open.In(s, s.GetLength(), 0);
    return s.Cut(0, first < 0 ? s.GetLength() : first);
  }
  int a, b;
  if (!FindPair(s, open, close, n, &a, &b)) return Chaine();
  const Chaine inner = s.Mid(a + open.length, b - a - open.length);
  s.Delete(a, b + close.length - a);
  return inner;
}

Chaine ExtractTokenPart(Chaine& s, const Needle& sep, int n) {
  const int start = FieldStart(s, sep, n);
  if (start < 0) return Chaine();
  const int end = sep.In(s, s.GetLength(), start);
  if (end < 0) return s.Cut(start, s.GetLength() - start);
  const Chaine field = s.Mid(start, end - start);
  s.Delete(start, end + sep.length - start);
  return field;
}

void InsertField(Chaine& s, const Needle& sep, int n, const Chaine& value) {
  const Chaine separator(sep.text, sep.length);
  if (s.IsEmpty()) {
    s = value;
    return;
  }
  if (n <= 0) {
    s = value + separator + s;
    return;
  }
  const int start = FieldStart(s, sep, n);
  if (start < 0) s += separator + value;
  else s.Insert(start, value + separator);
}

PTableau<Chaine> SplitOn(const Chaine& s, const Needle& sep) {
  PTableau<Chaine> pieces;
  const int length = s.GetLength();
  int pos = 0;
  for (int found = sep.In(s, length, 0); found >= 0; found = sep.In(s, length, pos)) {
    pieces.Add(s.Mid(pos, found - pos));
    pos = found + sep.length;
  }
  pieces.Add(s.MidFrom(pos));
  return pieces;
}

int WidthsInto(const Chaine& s, const PTableau<int>& widths, PTableau<Chaine>& pieces) {
  const int length = s.GetLength();
  int pos = 0;
  for (int i = 0; i < widths.GetSize(); ++i) {
    const int width = widths[i];
    if (width <= 0) {
      pieces.Add(s.MidFrom(pos));
      return length;
    }
    pieces.Add(s.Mid(pos, width));
    pos = pos + width < length ? pos + width : length;
  }
  return pos;
}

// Keeps the characters for which `keep` holds.
template <class Keep>
void Filter(Chaine& s, Keep keep) {
  std::string out;
  out.reserve(s.GetLength());
  for (int i = 0; i < s.GetLength(); ++i)
    if (keep(s[i])) out += s[i];
  if (static_cast<int>(out.size()) != s.GetLength()) s.AssignBytes(out.data(), static_cast<int>(out.size()));
}

// The ICU converter of a Windows code page number; null when unknown here.
UConverter* OpenCodePage(int codePage) {
  char name[32];
  UErrorCode status = U_ZERO_ERROR;
  auto open = [&](const char* n) -> UConverter* {
    status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(n, &status);
    if (U_FAILURE(status) || status == U_AMBIGUOUS_ALIAS_WARNING) {
      if (converter) ucnv_close(converter);
      return nullptr;
    }
    return converter;
  };
  if (codePage == 65001) return open("UTF-8");
  if (codePage == 20127) return open("US-ASCII");
  if (codePage == 10000) return open("macintosh");
  if (codePage >= 28591 && codePage <= 28606) {
    std::snprintf(name, sizeof name, "ISO-8859-%d", codePage - 28590);
    return open(name);
  }
  if (codePage <= 0) return nullptr;
  for (const char* form : {"windows-%d", "ibm-%d"}) {
    std::snprintf(name, sizeof name, form, codePage);
    if (UConverter* converter = open(name)) return converter;
  }
  return nullptr;
}

// Windows-1252 text to another code page, cut to the same length.
// `substitute` stands for what the target lacks; `bestFit` lets a letter
// take a near form (an accent dropped) first.
bool FromAnsi(Chaine& s, int codePage, const char* substitute, bool bestFit) {
  UConverter* converter = OpenCodePage(codePage);
  if (!converter) return false;
  const int length = s.GetLength();
  if (length == 0) {
    ucnv_close(converter);
    return true;
  }
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setSubstChars(converter, substitute, 1, &status);
  ucnv_setFallback(converter, bestFit);
  const std::u16string wide = Cp1252ToWide(s, length);
  std::string out(4 * static_cast<size_t>(length) + 4, '\0');
  status = U_ZERO_ERROR;
  const int32_t written = ucnv_fromUChars(converter, out.data(), static_cast<int32_t>(out.size()),
                                          reinterpret_cast<const UChar*>(wide.data()),
                                          static_cast<int32_t>(wide.size()), &status);
  ucnv_close(converter);
  if (U_FAILURE(status)) return false;
  out.resize(written < length ? written : length);
  s.AssignBytes(out.data(), static_cast<int>(out.size()));
  return true;
}

constexpr int kOemCodePage = 850;

}  // namespace

void MapBytes(Chaine& s, const unsigned char* table) {
  const int length = s.GetLength();
  const char* text = s.GetString();
  int i = 0;
  while (i < length && table[Byte(text[i])] == Byte(text[i])) ++i;
  if (i == length) return;  // a shared block stays shared
  char* out = s.LockBuffer();
  for (; i < length; ++i) out[i] = static_cast<char>(table[Byte(out[i])]);
}

// ---------------------------------------------------------------------------
// Parts

Chaine Chaine::Left(int n) const {
  if (n <= 0) return Chaine();
  if (n >= GetLength()) return *this;
  return Chaine(m_pchData, n);
}

Chaine Chaine::Right(int n) const {
  if (n <= 0) return Chaine();
  if (n >= GetLength()) return *this;
  return Chaine(m_pchData + GetLength() - n, n);
}

Chaine Chaine::MidFrom(int pos) const {
  if (pos < 0 || pos >= GetLength()) return Chaine();
  if (pos == 0) return *this;
  return Chaine(m_pchData + pos, GetLength() - pos);
}

Chaine Chaine::Mid(int pos, int count) const {
  const int length = GetLength();
  if (pos < 0 || pos > length || count <= 0) return Chaine();
  if (count > length - pos) count = length - pos;
  if (pos == 0 && count == length) return *this;
  return Chaine(m_pchData + pos, count);
}

Chaine Chaine::SpanIncluding(const char* set) const {
  const int end = FindNotOneOf(set);
  return end < 0 ? *this : Left(end);
}

Chaine Chaine::SpanExcluding(const char* set) const {
  const int end = FindOneOf(set);
  return end < 0 ? *this : Left(end);
}

Chaine Chaine::GetWordAt(int pos) const {
  if (pos < 0 || pos >= GetLength()) return Chaine();
  const int end = FindOneOf(" ,.;-:!?()", pos);
  return end < 0 ? MidFrom(pos) : Mid(pos, end - pos);
}

Chaine Chaine::BeforeFirstChar(char c) const {
  const int pos = Needle(c, false).In(m_pchData, GetLength(), 0);
  return pos < 0 ? *this : Left(pos);
}

Chaine Chaine::BeforeFirst(const Chaine& s) const {
  const int pos = Find(s);
  return pos < 0 ? *this : Left(pos);
}

Chaine Chaine::AfterFirstChar(char c) const {
  const int pos = Needle(c, false).In(m_pchData, GetLength(), 0);
  return pos < 0 ? Chaine() : MidFrom(pos + 1);
}

Chaine Chaine::AfterFirst(const Chaine& s) const {
  const int pos = Find(s);
  return pos < 0 ? Chaine() : MidFrom(pos + s.GetLength());
}

Chaine Chaine::BeforeLastChar(char c) const {
  const int pos = Needle(c, false).LastIn(m_pchData, GetLength());
  return pos < 0 ? *this : Left(pos);
}

Chaine Chaine::BeforeLast(const Chaine& s) const {
  const int pos = Needle(s, false).LastIn(m_pchData, GetLength());
  return pos < 0 ? Chaine() : Left(pos);
}

Chaine Chaine::AfterLastChar(char c) const { return AfterLastCharNoCase(c, false); }
Chaine Chaine::AfterLast(const Chaine& s) const { return AfterLastNoCase(s, false); }

Chaine Chaine::AfterLastCharNoCase(char c, bool noCase) const {
  const int pos = Needle(c, noCase).LastIn(m_pchData, GetLength());
  return pos < 0 ? Chaine() : MidFrom(pos + 1);
}

Chaine Chaine::AfterLastNoCase(const Chaine& s, bool noCase) const {
  const int pos = Needle(s, noCase).LastIn(m_pchData, GetLength());
  return pos < 0 ? Chaine() : MidFrom(pos + s.GetLength());
}

bool Chaine::SplitAtChar(char c, Chaine& left, Chaine& right) const {
  return SplitAt(Chaine(c, 1), left, right);
}

bool Chaine::SplitAt(const Chaine& separator, Chaine& left, Chaine& right) const {
  const int pos = Find(separator);
  if (pos < 0) {
    left = *this;
    return false;
  }
  const Chaine before = Left(pos);
  const Chaine after = MidFrom(pos + separator.GetLength());
  left = before;
  right = after;
  return true;
}

Chaine Chaine::GetToken(char separator, int n, bool toEnd, bool noCase) const {
  return TokenAt(*this, Needle(separator, noCase), n, toEnd);
}

Chaine Chaine::GetTokenStr(const Chaine& separator, int n, bool toEnd, bool noCase) const {
  if (separator.IsEmpty()) return n == 0 ? *this : Chaine();
  return TokenAt(*this, Needle(separator, noCase), n, toEnd);
}

int Chaine::GetTokenCount(char separator, bool noCase) const {
  return TokenCount(*this, Needle(separator, noCase));
}

int Chaine::GetTokenCountStr(const Chaine& separator, bool noCase) const {
  return TokenCount(*this, Needle(separator, noCase));
}

int Chaine::CountChar(char c, bool noCase) const {
  int count = 0;
  for (int i = 0, n = GetLength(); i < n; ++i) count += Same(m_pchData[i], c, noCase);
  return count;
}

int Chaine::CountStr(const Chaine& s, bool noCase) const {
  const Needle needle(s, noCase);
  int count = 0;
  for (int pos = needle.In(m_pchData, GetLength(), 0); pos >= 0;
       pos = needle.In(m_pchData, GetLength(), pos + needle.length))
    ++count;
  return count;
}

Chaine Chaine::GetEnclosed(char open, char close, int n) const {
  return Enclosed(*this, Needle(open, false), Needle(close, false), n);
}

Chaine Chaine::GetEnclosedStr(const Chaine& open, const Chaine& close, int n, bool noCase) const {
  return Enclosed(*this, Needle(open, noCase), Needle(close, noCase), n);
}

Chaine Chaine::GetLine(int n) const {
  Chaine line = GetToken('\n', n);
  if (line.GetLength() && line[line.GetLength() - 1] == '\r') line = line.Left(line.GetLength() - 1);
  return line;
}

Chaine Chaine::ToCrLf() const {
  std::string out;
  out.reserve(GetLength() + 16);
  for (int i = 0, n = GetLength(); i < n; ++i) {
    if (m_pchData[i] == '\n' && (i == 0 || m_pchData[i - 1] != '\r')) out += '\r';
    out += m_pchData[i];
  }
  if (static_cast<int>(out.size()) == GetLength()) return *this;
  return Chaine(out.data(), static_cast<int>(out.size()));
}

Chaine Chaine::RemoveCr() const {
  Chaine copy(*this);
  copy.RemoveChar('\r');
  return copy;
}

// ---------------------------------------------------------------------------
// Taking parts out

Chaine Chaine::ExtractToken(char separator, int n, bool noCase) {
  return ExtractTokenPart(*this, Needle(separator, noCase), n);
}

Chaine Chaine::ExtractTokenStr(const Chaine& separator, int n, bool noCase) {
  if (separator.IsEmpty()) {
    if (n != 0) return Chaine();
    const Chaine all(*this);
    Empty();
    return all;
  }
  const Chaine sep(separator);  // `separator` may be this string
  return ExtractTokenPart(*this, Needle(sep, noCase), n);
}

Chaine Chaine::ExtractFirstLine() {
  int next = 0;
  const Chaine line = ReadLine(next);
  Delete(0, next);
  return line;
}

Chaine Chaine::ReadLine(int& position) const {
  const int n = GetLength();
  int first = position < 0 ? 0 : position;
  int stop = first;
  while (stop < n && m_pchData[stop] != '\n') ++stop;
  position = stop < n ? stop + 1 : n;
  int last = stop;
  while (first < last && m_pchData[first] == '\r') ++first;
  while (last > first && m_pchData[last - 1] == '\r') --last;
  return Chaine(m_pchData + first, last - first);
}

Chaine Chaine::ExtractEnclosed(char open, char close, int n) {
  return ExtractEnclosedPart(*this, Needle(open, false), Needle(close, false), n);
}

Chaine Chaine::ExtractEnclosedStr(const Chaine& open, const Chaine& close, int n, bool noCase) {
  const Chaine o(open), c(close);
  return ExtractEnclosedPart(*this, Needle(o, noCase), Needle(c, noCase), n);
}

Chaine Chaine::ExtractAfterLastChar(char c, bool noCase) {
  const int pos = Needle(c, noCase).LastIn(m_pchData, GetLength());
  if (pos < 0) {
    const Chaine all(*this);
    Empty();
    return all;
  }
  const Chaine after = MidFrom(pos + 1);
  *this = Left(pos);
  return after;
}

// ---------------------------------------------------------------------------
// Searching

int Chaine::FindChar(char c, int start, bool noCase) const {
  if (start < 0) start = 0;
  for (int i = start, size = GetLength() + 1; i < size; ++i)
    if (Same(m_pchData[i], c, noCase)) return i;
  return -1;
}

int Chaine::ReverseFindChar(char c, int start) const {
  const int length = GetLength();
  if (start < 0 || start >= length) start = length - 1;
  for (int i = start; i >= 0; --i)
    if (m_pchData[i] == c) return i;
  return -1;
}

int Chaine::Find(const Chaine& s, int start, bool noCase) const {
  if (start < 0) start = 0;
  return Needle(s, noCase).In(m_pchData, GetLength(), start);
}

int Chaine::ReverseFind(const Chaine& s, int start) const {
  const int last = GetLength() - s.GetLength();
  if (s.IsEmpty() || last < 0) return -1;
  if (start < 0 || start > last) start = last;
  for (int i = start; i >= 0; --i)
    if (std::memcmp(m_pchData + i, s.m_pchData, s.GetLength()) == 0) return i;
  return -1;
}

int Chaine::FindInSet(const char* set, int start, bool inSet) const {
  const CharSet in(set);
  if (start < 0) start = 0;
  for (int i = start, n = GetLength(); i < n; ++i)
    if (in(m_pchData[i]) == inSet) return i;
  return -1;
}

int Chaine::ReverseFindOneOf(const char* set, int start) const {
  const CharSet in(set);
  const int length = GetLength();
  if (start < 0 || start >= length) start = length - 1;
  for (int i = start; i >= 0; --i)
    if (in(m_pchData[i])) return i;
  return -1;
}

bool Chaine::ContainsOnly(const char* set) const { return FindNotOneOf(set) < 0; }

bool Chaine::ContainsChar(char c) const { return std::memchr(m_pchData, c, GetLength()) != nullptr; }

bool Chaine::MatchAt(int pos, const Chaine& other, int n, bool noCase) const {
  if (pos < 0 || n < 0 || n > other.GetLength() || pos + n > GetLength()) return false;
  return SameRun(m_pchData + pos, other.m_pchData, n, noCase);
}

int Chaine::FindCharOutsideQuotes(char c, int start, char quote) const {
  if (start < 0) start = 0;
  bool quoted = false;
  for (int i = start, n = GetLength(); i < n; ++i) {
    const char ch = m_pchData[i];
    if (ch == quote) {
      if (quoted && i + 1 < n && m_pchData[i + 1] == quote) ++i;  // a doubled quote stays inside
      else quoted = !quoted;
    } else if (!quoted && ch == c) {
      return i;
    }
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Rewriting

int Chaine::ReplaceChar(char oldChar, char newChar, int start) {
  int count = 0;
  for (int i = FindChar(oldChar, start); i >= 0 && i < GetLength(); i = FindChar(oldChar, i + 1)) {
    SetAt(i, newChar);
    ++count;
  }
  return count;
}

int Chaine::ReplaceCharNoCase(char oldChar, char newChar, int start) {
  int count = 0;
  for (int i = FindChar(oldChar, start, true); i >= 0 && i < GetLength(); i = FindChar(oldChar, i + 1, true)) {
    SetAt(i, newChar);
    ++count;
  }
  return count;
}

int Chaine::ReplaceFirstChar(char oldChar, char newChar, int start) {
  const int pos = FindChar(oldChar, start);
  if (pos < 0 || pos >= GetLength()) return -1;
  SetAt(pos, newChar);
  return pos;
}

int Chaine::Replace(const Chaine& oldText, const Chaine& newText, int start, bool noCase) {
  if (oldText.IsEmpty() || oldText == newText) return 0;
  if (newText.IsEmpty()) return RemoveAll(oldText, start, noCase);
  const Chaine from(oldText), to(newText);  // either may be this string
  const int n = from.GetLength();
  int count = 0;
  if (to.GetLength() == n) {
    for (int pos = Find(from, start, noCase); pos >= 0; pos = Find(from, pos + 1, noCase)) {
      std::memcpy(LockBuffer() + pos, to.m_pchData, n);
      ++count;
    }
    return count;
  }
  std::string out;
  int done = 0;
  for (int pos = Find(from, start, noCase); pos >= 0; pos = Find(from, pos + n, noCase)) {
    out.append(m_pchData + done, pos - done);
    out.append(to.m_pchData, to.GetLength());
    done = pos + n;
    ++count;
  }
  if (count) {
    out.append(m_pchData + done, GetLength() - done);
    AssignBytes(out.data(), static_cast<int>(out.size()));
  }
  return count;
}

int Chaine::ReplaceFirst(const Chaine& oldText, const Chaine& newText, int start, bool noCase) {
  const int pos = Find(oldText, start, noCase);
  if (pos >= 0) ReplaceAt(pos, oldText.GetLength(), newText);
  return pos;
}

int Chaine::RemoveAll(const Chaine& s, int start, bool noCase) {
  const Chaine text(s);
  const int n = text.GetLength();
  std::string out;
  int done = 0, count = 0;
  for (int pos = Find(text, start, noCase); pos >= 0; pos = Find(text, pos + n, noCase)) {
    out.append(m_pchData + done, pos - done);
    done = pos + n;
    ++count;
  }
  if (count) {
    out.append(m_pchData + done, GetLength() - done);
    AssignBytes(out.data(), static_cast<int>(out.size()));
  }
  return count;
}

void Chaine::RemoveChar(char c) {
  Filter(*this, [c](char x) { return x != c; });
}

void Chaine::RemoveChars(const char* set) {
  const CharSet in(set);
  Filter(*this, [&in](char x) { return !in(x); });
}

void Chaine::KeepChars(const char* set) {
  const CharSet in(set);
  Filter(*this, in);
}

void Chaine::KeepAlphaNum() {
  Filter(*this, [](char x) {
    return (x >= 'a' && x <= 'z') || (x >= 'A' && x <= 'Z') || (x >= '0' && x <= '9');
  });
}

void Chaine::TrimLeftChar(char c) {
  int n = 0;
  while (n < GetLength() && m_pchData[n] == c) ++n;
  if (n) Delete(0, n);
}

void Chaine::TrimRightChar(char c) {
  int end = GetLength();
  while (end > 0 && m_pchData[end - 1] == c) --end;
  if (end < GetLength()) Delete(end, GetLength() - end);
}

void Chaine::TrimLeftChars(const char* set) {
  const int n = FindNotOneOf(set);
  if (n != 0) Delete(0, n < 0 ? GetLength() : n);
}

void Chaine::TrimRightChars(const char* set) {
  const CharSet in(set);
  int end = GetLength();
  while (end > 0 && in(m_pchData[end - 1])) --end;
  if (end < GetLength()) Delete(end, GetLength() - end);
}

void Chaine::CollapseChar(char c) {
  bool previous = false;
  Filter(*this, [c, &previous](char x) {
    const bool keep = !(x == c && previous);
    previous = x == c;
    return keep;
  });
}

void Chaine::Quote(char quote) {
  std::string out(1, quote);
  for (int i = 0, n = GetLength(); i < n; ++i) {
    if (m_pchData[i] == quote) out += quote;
    out += m_pchData[i];
  }
  out += quote;
  AssignBytes(out.data(), static_cast<int>(out.size()));
}

void Chaine::Unquote(char quote) {
  int begin = 0, end = GetLength();
  // The surrounding quotes first, so that a quoted quote comes back.
  if (end >= 2 && m_pchData[0] == quote && m_pchData[end - 1] == quote) {
    ++begin;
    --end;
  }
  std::string out;
  for (int i = begin; i < end; ++i) {
    if (m_pchData[i] != quote) out += m_pchData[i];
    else if (i + 1 < end && m_pchData[i + 1] == quote) out += m_pchData[i++];
  }
  AssignBytes(out.data(), static_cast<int>(out.size()));
}

void Chaine::CapitalizeWords(const char* separators) {
  const CharSet isSeparator(separators);
  if (IsEmpty()) return;
  char* text = LockBuffer();
  bool wordStart = true;
  for (int i = 0, n = GetLength(); i < n; ++i) {
    const char c = text[i];
    if (isSeparator(c)) {
      wordStart = true;
    } else if (wordStart && c != ' ') {
      text[i] = static_cast<char>(kUpper[Byte(c)]);
      wordStart = false;
    } else {
      text[i] = static_cast<char>(kLower[Byte(c)]);
    }
  }
}

void Chaine::MakeUpper() { MapBytes(*this, kUpper); }
void Chaine::MakeLower() { MapBytes(*this, kLower); }
void Chaine::RemoveAccents() { MapBytes(*this, kAccents.map); }

void Chaine::MakeReverse() {
  if (GetLength() < 2) return;
  char* text = LockBuffer();
  for (int i = 0, j = GetLength() - 1; i < j; ++i, --j) {
    const char c = text[i];
    text[i] = text[j];
    text[j] = c;
  }
}

void Chaine::ToAscii7() {
  RemoveAccents();
  MapBytes(*this, kAscii7.map);
}

void Chaine::AnsiToOem() { FromAnsi(*this, kOemCodePage, "?", true); }

void Chaine::OemToAnsi() {
  UConverter* converter = OpenCodePage(kOemCodePage);
  if (!converter || IsEmpty()) {
    if (converter) ucnv_close(converter);
    return;
  }
  std::u16string wide(static_cast<size_t>(GetLength()) + 1, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t written = ucnv_toUChars(converter, reinterpret_cast<UChar*>(wide.data()),
                                        static_cast<int32_t>(wide.size()), m_pchData, GetLength(), &status);
  ucnv_close(converter);
  if (U_FAILURE(status)) return;
  const std::string ansi = WideToCp1252(wide.data(), written);
  AssignBytes(ansi.data(), static_cast<int>(ansi.size()));
}

bool Chaine::ConvertToCodePage(int codePage) { return FromAnsi(*this, codePage, " ", false); }

void Chaine::InsertToken(char separator, int n, const Chaine& value) {
  const Chaine v(value);
  InsertField(*this, Needle(separator, false), n, v);
}

void Chaine::InsertTokenStr(const Chaine& separator, int n, const Chaine& value) {
  const Chaine sep(separator), v(value);
  InsertField(*this, Needle(sep, false), n, v);
}

void Chaine::AppendWithSeparator(char separator, const Chaine& text) {
  if (IsEmpty()) {
    *this = text;
    return;
  }
  const Chaine t(text);
  *this += separator;
  *this += t;
}

void Chaine::AppendWithSeparatorStr(const Chaine& separator, const Chaine& text) {
  if (IsEmpty()) {
    *this = text;
    return;
  }
  *this = *this + separator + text;
}

void Chaine::InsertLine(int n, const Chaine& text) {
  if (IsEmpty()) {
    *this = text;
    return;
  }
  const int start = FieldStart(*this, Needle('\n', false), n);
  if (start < 0) *this = *this + CrLf() + text;
  else Insert(start, text + CrLf());
}

void Chaine::WordWrap(int width) {
  if (width <= 0) return;
  std::string out;
  for (int next = 0; next < GetLength();) {
    const Chaine line = ReadLine(next);
    const char* text = line.GetString();
    const int length = line.GetLength();
    int a = 0;
    while (length - a > width) {
      int blank = -1;
      for (int i = a + width - 1; i >= a; --i) {
        if (text[i] == ' ') {
          blank = i;
          break;
        }
      }
      if (blank >= 0) {
        out.append(text + a, blank - a);
        a = blank + 1;
      } else {
        out.append(text + a, width);
        a += width;
      }
      out += "\r\n";
    }
    out.append(text + a, length - a);
    out += "\r\n";
  }
  AssignBytes(out.data(), static_cast<int>(out.size()));
}

void Chaine::AttachData(ChaineData* block) {
  ChaineData::Release(Data());
  SetData(block);
}

// ---------------------------------------------------------------------------
// Splitting

PTableau<Chaine> Chaine::SplitChar(char separator, bool noCase) const {
  if (IsEmpty()) return PTableau<Chaine>();
  return SplitOn(*this, Needle(separator, noCase));
}

PTableau<Chaine> Chaine::Split(const Chaine& separator, bool noCase) const {
  if (separator.IsEmpty()) {
    PTableau<Chaine> whole;
    whole.Add(*this);
    return whole;
  }
  return SplitOn(*this, Needle(separator, noCase));
}

PTableau<Chaine> Chaine::SplitLines() const {
  PTableau<Chaine> lines = SplitChar('\n');
  for (int i = 1; i + 1 < lines.GetSize(); ++i) {
    Chaine& line = lines.ElementAt(i);
    line.TrimLeftChar('\r');
    line.TrimRightChar('\r');
  }
  return lines;
}

PTableau<Chaine> Chaine::SplitOnAny(const char* set) const {
  const CharSet in(set);
  PTableau<Chaine> pieces;
  int start = 0;
  for (int i = 0, n = GetLength(); i <= n; ++i) {
    if (i == n || in(m_pchData[i])) {
      if (i > start) pieces.Add(Mid(start, i - start));
      start = i + 1;
    }
  }
  return pieces;
}

PTableau<Chaine> Chaine::SplitFixed(int width) const {
  PTableau<Chaine> pieces;
  if (IsEmpty()) return pieces;
  if (width <= 0) width = GetLength();
  for (int pos = 0; pos < GetLength(); pos += width) pieces.Add(Mid(pos, width));
  return pieces;
}

int Chaine::SplitWidths(const PTableau<int>& widths, PTableau<Chaine>& pieces) const {
  return WidthsInto(*this, widths, pieces);
}

int Chaine::ExtractWidths(const PTableau<int>& widths, PTableau<Chaine>& pieces) {
  const int taken = WidthsInto(*this, widths, pieces);
  Delete(0, taken);
  return taken;
}

// ---------------------------------------------------------------------------
// Fixed fields

void Chaine::CopyToBuffer(char* buffer, int size, char fill) const {
  if (!buffer || size <= 0) return;
  const int length = GetLength();
  if (length < size) {
    std::memcpy(buffer, m_pchData, length);
    std::memset(buffer + length, fill, size - length);
  } else {
    std::memcpy(buffer, m_pchData, size - 1);
    buffer[size - 1] = fill;
  }
}

void Chaine::CopyToField(char* buffer, int size, char fill) const {
  if (!buffer || size <= 0) return;
  if (GetLength() >= size) std::memcpy(buffer, m_pchData, size);
  else CopyToBuffer(buffer, size, fill);
}

void Chaine::CopyToBlob(BlobData& blob) const { blob.SetData(m_pchData, static_cast<uint32_t>(GetLength())); }

const Chaine& Chaine::CrLf() {
  static const Chaine* crlf = new Chaine("\r\n");  // never released
  return *crlf;
}

// ---------------------------------------------------------------------------
// Single bytes and raw buffers

char ToUpperChar(char c) { return static_cast<char>(kUpper[Byte(c)]); }
char ToLowerChar(char c) { return static_cast<char>(kLower[Byte(c)]); }
bool EqualChars(char a, char b, bool noCase) { return Same(a, b, noCase); }
char RemoveAccentChar(char c) { return static_cast<char>(kAccents.map[Byte(c)]); }

namespace {

int MapBuffer(char* buffer, int max, const unsigned char* table) {
  if (!buffer) return 0;
  int i = 0;
  for (; (max < 0 || i < max) && buffer[i]; ++i) buffer[i] = static_cast<char>(table[Byte(buffer[i])]);
  return i;
}

}  // namespace

int MakeUpperBuffer(char* buffer, int max) { return MapBuffer(buffer, max, kUpper); }
void MakeLowerBuffer(char* buffer, int max) { MapBuffer(buffer, max, kLower); }
void RemoveAccentsBuffer(char* buffer, int max) { MapBuffer(buffer, max, kAccents.map); }

Chaine ApplyMask(const Chaine& mask, const Chaine& value, char fill, bool alignRight) {
  int places = 0;
  for (int i = 0; i < mask.GetLength(); ++i) {
    if (mask[i] == '\\') ++i;
    else if (mask[i] == '_') ++places;
  }
  const int length = value.GetLength();
  // Placeholder k takes value[k - offset] when that is inside the value.
  const int offset = alignRight ? places - length : 0;
  std::string out;
  int k = 0;
  for (int i = 0; i < mask.GetLength(); ++i) {
    if (mask[i] == '\\') {
      if (++i < mask.GetLength()) out += mask[i];
    } else if (mask[i] == '_') {
      const int v = k++ - offset;
      out += v >= 0 && v < length ? value[v] : fill;
    } else {
      out += mask[i];
    }
  }
  return Chaine(out.data(), static_cast<int>(out.size()));
}
