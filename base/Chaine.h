#pragma once
// Chaine: the one string type of the system.
//
// A Chaine is one pointer to the characters of a shared, reference-counted
// block of Windows-1252 text; copying adds a reference and the first write to
// a shared block copies it. Blocks come from the process-wide BlockStorage,
// so a string made by one library may be released by another. Distinct
// Chaine values sharing a block may live on different threads; one Chaine
// object is written by one thread at a time.
#include <atomic>
#include <cstdarg>
#include <bit>
#include <compare>
#include <cstdint>
#include <cstring>

#include "base/EResources.h"
#include "base/PTableau.h"

class EArchive;
template <class T>
class PTableau;
struct EFileFindData;
struct BlobData;

// The header before the characters of every string block.
struct ChaineData {
  std::atomic<int32_t> nRefs;  // holders of the block; 1: writable in place
  int32_t nSize;               // bytes in use, NUL included (length + 1)
  int32_t nCapacity;           // bytes for characters; odd for a heap block

  char* data() { return reinterpret_cast<char*>(this + 1); }

  // The most bytes a block holds, NUL included: its counts are 32-bit.
  static constexpr int64_t kMaxSize = INT32_MAX;

  // Capacity asked for when a block of capacity `oldCapacity` must hold
  // `newSize` bytes: the size itself below 256, else doubling, with steps of
  // 32,768 once the request or the old capacity reaches that far, and never
  // more than kMaxSize.
  static int32_t GrowthRequest(int32_t oldCapacity, int32_t newSize);
  // A block for `newSize` bytes; a unique block with room is kept. Realloc
  // keeps no text; Resize keeps the first min(old size, newSize) bytes. The
  // caller writes the NUL at newSize - 1. Sizes are taken wide so that a sum
  // that cannot fit is seen rather than wrapped.
  static ChaineData* Realloc(ChaineData* old, int64_t newSize);
  static ChaineData* Resize(ChaineData* old, int64_t newSize);
  // A new unique block of exactly `size` bytes in use. Throws std::bad_alloc,
  // as exhausted memory does, for a size beyond kMaxSize; on any throw the
  // old block of Realloc and Resize is left as it was.
  static ChaineData* Allocate(int64_t size);
  // Takes one more reference; drops one, the last returning the block to the
  // storage. The shared empty block is never counted.
  static void AddRef(ChaineData* block);
  static void Release(ChaineData* block);
  static ChaineData* Empty();  // the shared empty block
};
static_assert(sizeof(ChaineData) == 12, "the block header is three 32-bit words");

class Chaine;
// An argument of the printf-style members of Chaine: a Chaine goes as its
// characters, anything else as it is.
const char* ChaineFormatArg(const Chaine& text);
template <class T>
T ChaineFormatArg(T value) {
  return value;
}

class Chaine {
 public:
  Chaine() noexcept;
  Chaine(const Chaine& other) noexcept;
  Chaine(Chaine&& other) noexcept;
  // A pointer above 0xFFFF is text; 1 to 0xFFFF is a string number, loaded
  // from the string tables; null gives the empty string.
  Chaine(const char* text);
  Chaine(char c, int count);
  // `length` bytes of `buffer`; with `stopAtNul` the text ends at the first NUL.
  Chaine(const char* buffer, int length, bool stopAtNul = false);
  // String `id` in the user-interface language, from `module`.
  Chaine(unsigned id, HRESMODULE module);
  // UTF-16 text converted to Windows-1252 (characters it lacks become '?').
  explicit Chaine(const char16_t* wide);
  // The bytes of a blob value; none or an empty blob gives the empty string.
  explicit Chaine(const BlobData& blob);
  explicit Chaine(const BlobData* blob);
  ~Chaine();

  Chaine& operator=(const Chaine& other);
  Chaine& operator=(Chaine&& other) noexcept;
  Chaine& operator=(const char* text);
  Chaine& operator=(const BlobData* blob);
  Chaine& Assign(const Chaine& other) { return *this = other; }
  void AssignBytes(const void* bytes, int length);
  void AssignN(const char* text, int n);
  void AssignWide(const char16_t* wide);
  void Empty();

  int GetLength() const { return Data()->nSize - 1; }
  bool IsEmpty() const { return Data()->nSize == 1; }
  const char* GetString() const { return m_pchData; }
  operator const char*() const { return m_pchData; }
  char GetAt(int i) const { return m_pchData[i]; }
  char operator[](int i) const { return m_pchData[i]; }
  void SetAt(int i, char c);
  // Block bookkeeping, for diagnostics and tests.
  int GetCapacity() const { return Data()->nCapacity; }
  int GetRefCount() const { return Data()->nRefs.load(std::memory_order_relaxed); }
  bool SharesBlockWith(const Chaine& other) const { return m_pchData == other.m_pchData; }

  // Direct access to the characters.
  char* LockBuffer();
  char& LockBuffer(int offset);
  char* GetBuffer(int n);
  void ReleaseBuffer(int length = -1);
  char* GetBufferSetLength(int n);
  char* GetLastCharPtr();
  void ForkBuffer();

  // Comparison: -1, 0 or 1 in unsigned byte order; the shorter of two equal
  // prefixes is smaller.
  bool operator==(const Chaine& other) const {
    if (m_pchData == other.m_pchData) return true;
    const int size = Data()->nSize;
    return size == other.Data()->nSize && std::memcmp(m_pchData, other.m_pchData, size) == 0;
  }
  bool operator!=(const Chaine& other) const { return !(*this == other); }
  int Compare(const Chaine& other) const {
    if (m_pchData == other.m_pchData) return 0;
    const int sa = Data()->nSize, sb = other.Data()->nSize;
    const int r = CompareMemory(m_pchData, other.m_pchData, sa < sb ? sa : sb);
    if (r) return r;
    return sa == sb ? 0 : (sa < sb ? -1 : 1);
  }
  // -1, 0 or 1: the order of the first differing byte, taken as unsigned.
  // Short texts are compared a word at a time, long ones by the C library.
  static int CompareMemory(const char* a, const char* b, int n) {
    if (n > 32) {
      const int r = std::memcmp(a, b, n);
      return (r > 0) - (r < 0);
    }
    int i = 0;
    if constexpr (std::endian::native == std::endian::little) {
      if (n >= 8) {
        // Whole words, then the last word again, overlapping: its bytes
        // before the first difference are already known to be equal.
        for (;; i += 8) {
          if (i + 8 > n) i = n - 8;
          uint64_t x, y;
          std::memcpy(&x, a + i, 8);
          std::memcpy(&y, b + i, 8);
          if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1;
          if (i + 8 == n) return 0;
        }
      }
    }
    for (; i < n; ++i) {
      const unsigned char ca = a[i], cb = b[i];
      if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
  }
  int CompareBytes(const Chaine& other) const { return Compare(other); }
  int CompareNoCase(const Chaine& other) const;
  int CompareNoCase(const char* other) const;
  int CompareLower(const Chaine& other) const;
  // The collation order of a locale (0x400 or 0x800: the formatting locale);
  // flags 1 ignore case, 2 accents, 4 symbols.
  int CompareLocale(const Chaine& other, unsigned flags, uint32_t lcid) const;
  bool EqualsNoCase(const Chaine& other) const;
  bool EqualsNoCase(const char* other) const;
  bool IsCharNoCase(char c) const;
  bool StartsWith(const Chaine& prefix) const;
  bool StartsWithNoCase(const Chaine& prefix) const;

  Chaine operator+(const Chaine& other) const;
  Chaine operator+(const char* text) const;
  Chaine operator+(char c) const;
  Chaine& operator+=(const Chaine& other);
  Chaine& operator+=(const char* text);
  Chaine& operator+=(char c);

  // Parts of the text: new strings, the source unchanged. Positions are
  // 0-based; "NoCase" and the noCase flags compare through the upper-case
  // table.
  Chaine Left(int n) const;
  Chaine Right(int n) const;
  Chaine MidFrom(int pos) const;
  Chaine Mid(int pos, int count) const;
  Chaine SpanIncluding(const char* set) const;  // the leading run of characters of the set
  Chaine SpanExcluding(const char* set) const;
  // From `pos` up to the first of " ,.;-:!?()".
  Chaine GetWordAt(int pos) const;
  // Before the first occurrence; the whole text when absent.
  Chaine BeforeFirstChar(char c) const;
  Chaine BeforeFirst(const Chaine& s) const;
  // After the first occurrence; empty when absent.
  Chaine AfterFirstChar(char c) const;
  Chaine AfterFirst(const Chaine& s) const;
  Chaine BeforeLastChar(char c) const;        // the whole text when absent
  Chaine BeforeLast(const Chaine& s) const;   // empty when absent
  Chaine AfterLastChar(char c) const;         // empty when absent
  Chaine AfterLast(const Chaine& s) const;
  Chaine AfterLastCharNoCase(char c, bool noCase = true) const;
  Chaine AfterLastNoCase(const Chaine& s, bool noCase = true) const;
  // Splits at the first occurrence; when absent `left` takes the whole
  // text, `right` is left as it is and the result is false.
  bool SplitAtChar(char c, Chaine& left, Chaine& right) const;
  bool SplitAt(const Chaine& separator, Chaine& left, Chaine& right) const;
  // Field n of a separated text: 0 is the text before the first separator
  // (the whole text without one); empty when there are fewer than n
  // separators. With `toEnd`, everything from the start of the field on.
  Chaine GetToken(char separator, int n, bool toEnd = false, bool noCase = false) const;
  Chaine GetTokenStr(const Chaine& separator, int n, bool toEnd = false, bool noCase = false) const;
  // Fields: 0 for an empty text, else separators + 1.
  int GetTokenCount(char separator, bool noCase = false) const;
  int GetTokenCountStr(const Chaine& separator, bool noCase = false) const;
  int CountChar(char c, bool noCase = false) const;
  int CountStr(const Chaine& s, bool noCase = false) const;  // without overlap
  // The n-th text between outermost delimiter pairs (nested pairs are part
  // of it), from 1; 0 gives the text before the first opening delimiter.
  // Empty when there are fewer pairs or the pair is not closed.
  Chaine GetEnclosed(char open, char close, int n) const;
  Chaine GetEnclosedStr(const Chaine& open, const Chaine& close, int n, bool noCase = false) const;
  Chaine GetLine(int n) const;  // line n (LF-separated) without its trailing CR
  Chaine ToCrLf() const;        // every LF not after a CR becomes CR LF
  Chaine RemoveCr() const;

  // Taking a part out: the part is returned and removed.
  // Field n and the separator after it; without a separator after field n
  // > 0 the tail from the field on (the separator before it stays); fewer
  // than n separators: empty, nothing removed.
  Chaine ExtractToken(char separator, int n, bool noCase = false);
  Chaine ExtractTokenStr(const Chaine& separator, int n, bool noCase = false);
  // The first line, without CR at either end.
  Chaine ExtractFirstLine();
  // The line that starts at `position`, up to the next LF and without CR at
  // either end, the text left as it is; `position` moves past the LF (to the
  // length after the last line). Reads a text of many lines in one pass.
  Chaine ReadLine(int& position) const;
  // As GetEnclosed; the delimiters go with the text taken out.
  Chaine ExtractEnclosed(char open, char close, int n);
  Chaine ExtractEnclosedStr(const Chaine& open, const Chaine& close, int n, bool noCase = false);
  // After the last occurrence, the string keeping what stood before it;
  // when absent, the whole text.
  Chaine ExtractAfterLastChar(char c, bool noCase = false);

  // Searching: positions, -1 when not found or when the start is at or past
  // the size. An empty string is found nowhere.
  // The NUL ends the search space: looking for 0 gives the length.
  int FindChar(char c, int start = 0, bool noCase = false) const;
  // At or before `start`; -1 or past the end means from the end.
  int ReverseFindChar(char c, int start = -1) const;
  int Find(const Chaine& s, int start = 0, bool noCase = false) const;
  // Starting at or before `start`; -1, or too little room, means the last place it fits.
  int ReverseFind(const Chaine& s, int start = -1) const;
  int FindInSet(const char* set, int start = 0, bool inSet = true) const;
  int FindOneOf(const char* set, int start = 0) const { return FindInSet(set, start, true); }
  int FindNotOneOf(const char* set, int start = 0) const { return FindInSet(set, start, false); }
  int ReverseFindOneOf(const char* set, int start = -1) const;
  bool ContainsOnly(const char* set) const;
  bool ContainsChar(char c) const;
  // The first n characters of `other` stand at `pos`; false when pos + n
  // runs past the text.
  bool MatchAt(int pos, const Chaine& other, int n, bool noCase = false) const;
  // Outside quoted parts; a doubled quote inside one stays inside.
  int FindCharOutsideQuotes(char c, int start = 0, char quote = '"') const;

  // Quoted parts (base/ChaineQuoted.cpp): a quote character opens a part
  // and the next one closes it; inside, a doubled quote stands for one and
  // does not close it. What stands inside counts for none of these; with
  // `noCase`, characters compare through the upper-case table.
  int CountCharOutsideQuotes(char c, char quote, bool noCase = false) const;
  // 0 for an empty text, else the separators outside quotes plus one.
  int CountFields(char separator, char quote, bool noCase = false) const;
  // Positions outside quotes where `text` matches (overlapping ones count).
  int CountTextOutsideQuotes(const Chaine& text, char quote, bool noCase = false) const;
  // Field n (from 0) between separators outside quotes: n = 0 the text
  // before the first (all of it when none); n > 0 the text after n
  // separators (empty when fewer) up to the next, or with `rest` to the end.
  Chaine GetField(char separator, char quote, int n, bool noCase = false, bool rest = false) const;
  // n = 0: the text before the first `open` outside quotes (all of it when
  // none); n >= 1: the inside of the n-th top-level group, empty when fewer.
  Chaine GetGroup(char open, char close, int n, char quote, bool noCase = false) const;
  // The parts between separators outside quotes (an empty text gives one
  // empty part); with `unquote`, each part unquoted (Unquote).
  PTableau<Chaine> SplitOutsideQuotes(char separator, char quote, bool noCase, bool unquote) const;
  PTableau<Chaine> SplitOutsideQuotes(char separator, char quote, bool unquote) const {
    return SplitOutsideQuotes(separator, quote, false, unquote);
  }
  void SetChar(char c);

  // HTML text in Windows-1252 (base/ChaineQuoted.cpp). EncodeHtml: the
  // characters with a named entity become it, LF "<BR>", TAB a blank, CR
  // nothing, "'", other controls and 128-159 "&#n;". DecodeHtmlEntities: named
  // and decimal entities back to their character ("oelig" and "OElig" to
  // "oe" and "OE", a code past 255 to "?"); an unknown entity is dropped.
  Chaine EncodeHtml() const;
  Chaine DecodeHtmlEntities() const;

  // The network share behind a path (base/NetworkPath.cpp), read from the
  // mount table: "\\server\share" for a path on a CIFS, SMB or NFS mount
  // (the root of a "\\server\share\..." text as it is), empty for a
  // local file system. GetServerName: the server of that root. The
  // universal path: the root and the rest of the path for a network
  // mount, else the absolute path.
  Chaine GetNetworkRoot() const;
  Chaine GetServerName() const;
  Chaine GetUniversalPath() const;
  // The mount table read by those (a file in the layout of
  // /proc/self/mountinfo); an empty path restores the process's own.
  static void SetMountTableFile(const Chaine& path);

  // Rewriting in place; the replacing operations give the number of
  // replacements, the "First" ones the position or -1.
  int ReplaceChar(char oldChar, char newChar, int start = 0);
  int ReplaceCharNoCase(char oldChar, char newChar, int start = 0);
  int ReplaceFirstChar(char oldChar, char newChar, int start = 0);
  // Equal lengths are overwritten in place, the search going on from the
  // next position; otherwise the search goes on after each match.
  int Replace(const Chaine& oldText, const Chaine& newText, int start = 0, bool noCase = false);
  int ReplaceFirst(const Chaine& oldText, const Chaine& newText, int start = 0, bool noCase = false);
  int RemoveAll(const Chaine& s, int start = 0, bool noCase = false);
  int Remove(const Chaine& s) { return RemoveAll(s, 0, false); }
  void RemoveChar(char c);
  void RemoveChars(const char* set);
  void KeepChars(const char* set);
  void KeepAlphaNum();  // a-z, A-Z and 0-9
  void TrimLeftChar(char c);
  void TrimRightChar(char c);
  void TrimLeftChars(const char* set);
  void TrimRightChars(const char* set);
  void CollapseChar(char c);  // runs of c become one
  void Quote(char quote = '"');    // surrounded, the quotes inside doubled
  void Unquote(char quote = '"');  // the reverse; two quotes alone give an empty text
  // Separators stay; the first non-blank after one (or at the start) is
  // upper-cased, every other character lower-cased.
  void CapitalizeWords(const char* separators);
  void MakeUpper();
  void MakeLower();
  void MakeReverse();
  void RemoveAccents();  // accented Latin letters to their base letter
  void ToAscii7();       // RemoveAccents, then every byte from 0x80 a blank
  // To and from the OEM code page of the console and of DOS files (850).
  void AnsiToOem();
  void OemToAnsi();
  // To another code page, within the same length; what it lacks becomes a
  // blank. False, unchanged, for a code page unknown here.
  bool ConvertToCodePage(int codePage);
  // Inserts `value` as field n: after the n-th separator, or appended after
  // a separator when there are fewer; in front for n = 0.
  void InsertToken(char separator, int n, const Chaine& value);
  void InsertTokenStr(const Chaine& separator, int n, const Chaine& value);
  // A separator and the text; an empty string just takes the text.
  void AppendWithSeparator(char separator, const Chaine& text);
  void AppendWithSeparatorStr(const Chaine& separator, const Chaine& text);
  // The text and CR LF before line n, or CR LF and the text at the end.
  void InsertLine(int n, const Chaine& text);
  // Lines of at most `width` characters, cut at the last blank that fits
  // (dropped) or else within the word; every line ends with CR LF.
  void WordWrap(int width);
  // Takes `block`, whose reference the caller hands over.
  void AttachData(ChaineData* block);

  // Splitting.
  // At each separator: an empty text gives no piece, a trailing separator a
  // trailing empty piece.
  PTableau<Chaine> SplitChar(char separator, bool noCase = false) const;
  // The same, but an empty text gives one empty piece.
  PTableau<Chaine> Split(const Chaine& separator, bool noCase = false) const;
  // At each LF; the inner lines lose their CR at either end.
  PTableau<Chaine> SplitLines() const;
  PTableau<Chaine> SplitOnAny(const char* set) const;  // empty pieces dropped
  PTableau<Chaine> SplitFixed(int width) const;
  // Appends pieces of the given widths (0: the rest, and the end); gives
  // the characters taken.
  int SplitWidths(const PTableau<int>& widths, PTableau<Chaine>& pieces) const;
  int ExtractWidths(const PTableau<int>& widths, PTableau<Chaine>& pieces);

  // Copies into fixed record fields. CopyToBuffer fills the rest of the
  // buffer after the text with `fill`; a text that does not fit is cut to
  // size - 1 characters, the last byte taking `fill`. CopyToField copies
  // exactly `size` bytes, unterminated, when the text is that long.
  void CopyToBuffer(char* buffer, int size, char fill = 0) const;
  void CopyToField(char* buffer, int size, char fill = 0) const;
  void CopyToBlob(BlobData& blob) const;  // the text without its NUL

  // The line end of the library, CR LF.
  static const Chaine& CrLf();

  // The text becomes the elements of the list with the separator between
  // two of them; JoinQuoted quotes each element first (Quote), leaving the
  // list as it is.
  Chaine& Join(char separator, const PTableau<Chaine>& list);
  Chaine& Join(const Chaine& separator, const PTableau<Chaine>& list);
  Chaine& JoinQuoted(char separator, const PTableau<Chaine>& list, char quote);
  Chaine& JoinQuoted(const Chaine& separator, const PTableau<Chaine>& list, char quote);
  // Texts exchanged with Mac systems: Mac OS Roman bytes to Windows-1252
  // with CR LF line ends, and back with LF line ends.
  Chaine& MacToAnsi();
  Chaine& AnsiToMac();

  // Whole files, read and written as they are: no conversion of line ends
  // or code page, no NUL written. A handle is an open file descriptor.
  // Every operation gives false on failure and never throws.
  bool WriteToHandle(int fd) const;   // the whole content; the file ends after the text
  bool AppendToHandle(int fd) const;
  bool ReadFromHandle(int fd);        // on a failed read the text becomes empty
  // The whole content of the file, which a reader never sees half written:
  // the text goes to a new file of the folder that then takes the name.
  // The folder must exist.
  bool SaveToFile(const char* path) const;
  bool AppendToFile(const char* path) const;  // the file is created when absent
  bool LoadFromFile(const char* path);        // false for a missing file

  // Editing by position (0-based; blanks are 0x20).
  void InsertCharAt(int pos, char c);          // past the end: blanks up to pos first
  void Insert(int pos, const Chaine& text);    // likewise
  void Delete(int pos, int count);             // cut at pos when the range reaches the end
  void ReplaceAt(int pos, int count, const Chaine& text);
  char RemoveAt(int pos);                      // 0 outside the text
  char RemoveLast();                           // 0 for an empty text
  Chaine Cut(int pos, int count);              // takes the characters out
  void PadLeft(int length, char fill = ' ');
  void PadRight(int length, char fill = ' ');
  void Center(int length, char fill = ' ');
  // Columns, tabs moving to the next multiple of `tabSize`.
  int GetDisplayWidth(int tabSize) const;
  void ExpandTabs(int tabSize);
  // Runs of blanks that end at a tab stop become tabs.
  void CompressTabs(int tabSize);
  // Tabs while a whole stop fits before `column`, then blanks up to it.
  void PadToColumn(int column, int tabSize);

  // Plain text and RTF documents, converted in place.
  // The escaped text of an RTF body: line feeds become paragraphs, carriage
  // returns go, tabs, backslashes and braces are escaped, bytes from 128 on
  // are written as hexadecimal escapes.
  Chaine& TextToRtfBody();
  // A whole document: "{\rtf1", the header (empty: ANSI, code page 1252,
  // Arial 10 points), the escaped text, "\par }".
  Chaine& PlainTextToRtf(const Chaine& header = Chaine());
  // The text a document shows, its header, footnotes, footer and tables laid
  // out as text. Never fails: a text that is not RTF gives an empty text.
  Chaine& RtfToPlainText();
  // The same for a piece of body text.
  Chaine& RtfFragmentToPlainText();
  // Begins, after blanks, tabs, line ends and NULs, with "{\rtf1".
  bool IsRtf() const;

  // String tables. LoadString finds the module holding `id` and loads it in
  // the user-interface language with its fall-backs; the text is empty and
  // the result false when no module has it.
  bool LoadString(unsigned id);
  bool LoadUIString(unsigned id, HRESMODULE module);
  bool LoadStringOrDefault(unsigned id, HRESMODULE module, uint16_t language);
  bool LoadNeutralString(unsigned id, HRESMODULE module);
  bool LoadUIStringOr(unsigned id, HRESMODULE module, const Chaine& fallback);

  // Number text (base/NumberText.cpp). SetFraction: "p/q" (or "p" when q
  // is 1) approximating the value within the tolerance; SetRoman: the roman
  // numeral of 1 to 3999, empty otherwise.
  void SetFraction(double value, double tolerance);
  void SetRoman(int n);

  // Amounts in words in the formatting locale's language
  // (base/AmountInWords.cpp): no decimals and both parts written, or with
  // `decimals` and no unit, the integer part always written.
  void SetAmountInWords(double value, const Chaine& unitText);
  void SetAmountInWords(double value);
  void SetAmountInWordsDecimals(double value, int decimals);

  // Numbers (base/ChaineNumbers.cpp). IsNumber: a decimal number with
  // optional sign, thousands groups of three digits after blanks, one
  // decimal mark ('.' or ',') and exponent; blanks only count as a number.
  // IsSignedInteger/IsUnsignedInteger: blanks, at most n characters of sign
  // and digits, blanks; never an empty text.
  bool IsNumber() const;
  bool IsSignedInteger(int n) const;
  bool IsUnsignedInteger(int n) const;
  bool IsInt32() const { return IsSignedInteger(10); }
  bool IsInt64() const { return IsSignedInteger(20); }
  bool IsUInt32() const { return IsUnsignedInteger(10); }
  bool IsUInt64() const { return IsUnsignedInteger(20); }
  // The value after removing every blank; 0 when no digit leads; values
  // beyond the type saturate.
  int ToInt() const;
  int64_t ToInt64() const;
  uint32_t ToUInt() const;
  uint64_t ToUInt64() const;
  // '.' and ',' both read as the decimal mark.
  double ToDouble() const;
  void SetInt(int value);
  void SetInt64(int64_t value);
  void SetUInt(uint32_t value);
  void SetUInt64(uint64_t value);
  // FormatDouble with a width of 32 and '.' as decimal mark.
  void SetDouble(double value, int decimals);

  // printf-style formatting (base/ChaineFormat.cpp), "I64" size prefix
  // included. A Chaine argument goes as its characters, as for "%s".
  template <class... A>
  void Format(const char* format, A... args) {
    FormatC(format, ChaineFormatArg(args)...);
  }
  void FormatV(const char* format, va_list args);
  // The format is string `id` (FormatIdFrom: of `module`).
  template <class... A>
  void FormatId(unsigned id, A... args) {
    FormatIdC(id, ChaineFormatArg(args)...);
  }
  template <class... A>
  void FormatIdFrom(HRESMODULE module, unsigned id, A... args) {
    FormatIdFromC(module, id, ChaineFormatArg(args)...);
  }
  // Message formatting with inserts %1 to %99, each a text unless it names
  // its printf conversion ("%2!d!"); %% %n %r %t %. %! and "% " are escapes.
  // The string is left unchanged when there is no format.
  template <class... A>
  bool FormatMessage(const char* format, A... args) {
    return FormatMessageC(format, ChaineFormatArg(args)...);
  }
  template <class... A>
  bool FormatMessageId(unsigned id, A... args) {
    return FormatMessageIdC(id, ChaineFormatArg(args)...);
  }
  template <class... A>
  bool FormatMessageIdFrom(HRESMODULE module, unsigned id, A... args) {
    return FormatMessageIdFromC(module, id, ChaineFormatArg(args)...);
  }
  // The system's text for an error code (errno, or one of the Windows codes
  // 2, 3, 5, 14, 32 and 1157 that callers still name), with inserts; the
  // fall-back "Erreur Windows : <code>" when there is none.
  template <class... A>
  void FormatSystemMessage(int code, A... args) {
    FormatSystemMessageC(code, ChaineFormatArg(args)...);
  }
  // The text of message `code` of a module's string table (the system's
  // texts for a null module), with inserts.
  template <class... A>
  void FormatModuleMessage(HRESMODULE module, int code, A... args) {
    FormatModuleMessageC(module, code, ChaineFormatArg(args)...);
  }
  // The same two with the inserts left as they are.
  void GetSystemErrorText(int code);
  void GetModuleErrorText(HRESMODULE module, int code);
  // The explanation of a result code of opening, printing or editing a
  // document; empty above 32 (success).
  void FormatShellExecuteError(int code, const char* file, const char* verb);

  // Environment and identity (base/ChaineSystem.cpp).
  Chaine& ExpandEnvironmentStrings();
  void GetEnvironmentVariable(const char* name);
  // An empty string removes the variable.
  bool SetEnvironmentVariable(const char* name) const;
  void GetComputerName();
  void GetUserName();

  // Paths (base/Path.cpp): "/" separates the elements, a path beginning
  // with "/" is absolute and its root is "/". The operations work on the
  // text alone unless they say otherwise.
  bool IsAbsolutePath() const;
  bool IsRootPath() const;
  void SplitRoot(Chaine& root, Chaine& rest) const;
  Chaine GetRoot() const;
  // Appends an element with one "/" between (none when either side has it).
  Chaine& AppendPath(const Chaine& element);
  // The folder part: up to and including the last "/", or without it (the
  // root keeps it); empty for a root path or a text without "/".
  Chaine GetDirectoryWithSeparator() const;
  Chaine GetDirectory() const;
  // The last element; its extension (after its last "."); it without that.
  Chaine GetFileName() const;
  Chaine GetExtension() const;
  Chaine GetFileTitle() const;
  Chaine& RemoveExtension();
  Chaine& RemoveTrailingSeparator();
  // Turns Windows separators ("\") into this system's "/".
  Chaine& ToBackslashes();
  // Resolves "." and ".." elements; ".." that would climb above the start
  // of a relative path stays.
  Chaine& NormalizePath();
  // Relative paths are taken from the current folder, then normalised.
  Chaine& MakeAbsolutePath();
  // `other` taken from this path (an absolute one replaces it), normalised.
  Chaine& ResolvePath(const Chaine& other);
  Chaine GetResolvedPath(const Chaine& other) const;
  // True when this path is `folder` or lies below it.
  bool IsInside(const Chaine& folder) const;
  // This path made relative to `baseFolder` ("../b/file"); unchanged when
  // only one of them is absolute.
  Chaine& MakeRelativePath(const Chaine& baseFolder);
  // Removes what no file system accepts in a name (controls and
  // < > : " / \ | ? *, leading blanks, trailing blanks and dots); with
  // `avoidDeviceNames`, an empty result becomes "_" and the names Windows
  // reserves (CON, PRN, AUX, NUL, COM1-9, LPT1-9) get a "_" appended.
  Chaine& MakeValidFileName(bool avoidDeviceNames);

  // Folders and files of the system; empty when the system does not say.
  static Chaine GetCurrentDirectory();
  // The full path of a loaded library (null: the running program).
  static Chaine GetModuleFileName(void* module);
  // The temporary folder ($TMPDIR or /tmp), ending with "/"; read once.
  static const Chaine& GetTempPath();
  // Creates a new empty file named from `prefix` in the temporary folder
  // (or `folder`) and returns its path.
  static Chaine GetTempFileName(const Chaine& prefix);
  static Chaine GetTempFileNameIn(const Chaine& folder, const Chaine& prefix);
  // Whether the path names an existing folder; a root path is, without
  // asking the disk.
  bool DirectoryExists() const;
  // Whether the path (the current folder when empty) is on a network file
  // system.
  bool IsNetworkPath() const;
  // The user's folders, from the XDG settings (see ESpecialFolder).
  static Chaine GetSpecialFolder(int folderId);
  static Chaine GetDesktopFolder();
  static Chaine GetStartMenuFolder();
  static Chaine GetAppDataFolder();
  static Chaine GetDocumentsFolder();
  static Chaine GetProgramsFolder();
  static Chaine GetStartupFolder();

  // Files on disk, the string being the path (base/ChaineDisk.cpp). A path
  // whose last element is empty or holds one of \ / : * ? " < > | is no valid
  // name and is found nowhere.
  bool IsValidFileName() const;
  bool FileExists() const;
  bool IsDirectory() const;
  bool PathExists() const;
  bool IsReadOnlyFile() const;
  // What the file system says of the path; false when nothing is found.
  bool GetFileFindData(EFileFindData& data) const;
  // Times as 100-nanosecond ticks since 1601-01-01 UTC; 0 when not found.
  int64_t GetFileLastWriteTime() const;
  int64_t GetFileLastAccessTime() const;
  int64_t GetFileCreationTime() const;
  // The low 32 bits of the size; 0 when not found.
  uint32_t GetFileSize() const;
  // The last element as named on disk, found without regard to case when
  // the exact name is absent; empty when not found.
  Chaine GetFoundFileName() const;
  // The absolute path, its last element as named on disk.
  Chaine GetFullPathName() const;
  // Rewrites every element as named on disk; true when all were found.
  bool FixPathCase();
  // GetFullPathName with every element as named on disk.
  Chaine GetLongPathName() const;

  // Hexadecimal text (base/HexText.cpp). SetHexBytes: two upper-case digits
  // per byte, high half first. GetHexBytes: converts up to `size` pairs of
  // digits into `buffer` (cleared first when the text has fewer) and returns
  // how many pairs the text has, at most `size`; a null buffer only counts.
  // A character that is no digit counts as -1. SetHex32: exactly 8 digits.
  void SetHexBytes(const void* bytes, int count);
  int GetHexBytes(void* buffer, int size) const;
  void SetHex32(uint32_t value);

  // Truth words of the user-interface language (base/ELoc.h): "Oui", "o",
  // "vrai", "1", ... IsBool: the text is one; ToBool: its value, false when
  // it is none; SetYesNo: the text becomes the yes or the no word.
  bool IsBool() const;
  bool ToBool() const;
  void SetYesNo(bool yes);
  // A date or a time as sDate::FromText / sTime::FromText recognise them.
  bool IsDate() const;
  bool IsTime() const;
  // -1, 0 or 1 by content: numbers as numbers, dates as dates (read in the
  // formatting locale), times as times, truth words false before true; else,
  // or when the other text is not of the same kind, byte by byte.
  int CompareSmart(const Chaine& other) const;

  // Wildcard patterns (base/Wildcard.h). Like: the text from `start` to its
  // end matches the whole pattern. FindPattern: the first part of the text
  // from `start` that matches, its position through `position` (-1 and an
  // empty text when none). Captures receive the text of each '*' in order.
  bool Like(const char* pattern, int start = 0) const;
  bool LikeNoCase(const char* pattern, int start = 0) const;
  Chaine FindPattern(const char* pattern, int& position, int start = 0, bool ignoreCase = false) const;
  Chaine FindPatternCaptures(const char* pattern, int& position, PTableau<Chaine>& captures,
                             int start = 0, bool ignoreCase = false) const;
  PTableau<Chaine> GetCaptures(const char* pattern, int start = 0) const;
  PTableau<Chaine> GetCapturesNoCase(const char* pattern, int start = 0) const;
  int FindPatternFirstCapture(const char* pattern, Chaine& capture, int start = 0,
                              bool ignoreCase = false) const;
  int FindPatternPosition(const char* pattern, int start = 0, bool ignoreCase = false) const;
  // Makes the text literal for patterns: escape characters doubled, then
  // '#', '*', '?' and '[' escaped.
  Chaine& EscapeWildcards();

  // The static empty string of the library.
  static const Chaine& EmptyString();

  // Fixed Windows-1252 case tables, independent of the locale.
  static const unsigned char* UpperTable();
  static const unsigned char* LowerTable();

 private:
  // The C-variadic bodies of the formatting members.
  void FormatC(const char* format, ...);
  void FormatIdC(unsigned id, ...);
  void FormatIdFromC(HRESMODULE module, unsigned id, ...);
  bool FormatMessageC(const char* format, ...);
  bool FormatMessageIdC(unsigned id, ...);
  bool FormatMessageIdFromC(HRESMODULE module, unsigned id, ...);
  void FormatSystemMessageC(int code, ...);
  void FormatModuleMessageC(HRESMODULE module, int code, ...);

  // Takes over the one reference of a block just made.
  explicit Chaine(ChaineData* block) noexcept : m_pchData(block->data()) {}
  ChaineData* Data() const { return reinterpret_cast<ChaineData*>(m_pchData) - 1; }
  ChaineData* HoldIfInside(const char* text) const;
  void SetData(ChaineData* block) { m_pchData = block->data(); }
  void AssignText(const char* text, int length);
  void Append(const char* text, int length);
  // Replaces `count` characters at `pos` (both within the text) by `length`
  // bytes of `text`, which may lie in this string's own block.
  void Splice(int pos, int count, const char* text, int length);
  // Loads UTF-16 text found in the tables; false (text unchanged) when absent.
  bool LoadFromTables(unsigned id, HRESMODULE module, uint16_t language);

  char* m_pchData;
};
static_assert(sizeof(Chaine) == sizeof(void*), "a Chaine is one pointer");

Chaine operator+(const char* text, const Chaine& s);
Chaine operator+(char c, const Chaine& s);

// strcmp order of the NUL-terminated texts (unsigned bytes).
bool operator==(const Chaine& a, const char* b);
bool operator!=(const Chaine& a, const char* b);
bool operator<(const Chaine& a, const char* b);
bool operator>(const Chaine& a, const char* b);
bool operator<=(const Chaine& a, const char* b);
bool operator>=(const Chaine& a, const char* b);
bool operator==(const char* a, const Chaine& b);
bool operator!=(const char* a, const Chaine& b);
bool operator<(const char* a, const Chaine& b);
bool operator>(const char* a, const Chaine& b);
bool operator<=(const char* a, const Chaine& b);
bool operator>=(const char* a, const Chaine& b);
bool operator<(const Chaine& a, const Chaine& b);
bool operator>(const Chaine& a, const Chaine& b);
bool operator<=(const Chaine& a, const Chaine& b);
bool operator>=(const Chaine& a, const Chaine& b);
// The same order for three-way comparisons, so that pairs, tuples and
// other composite keys holding a Chaine compare its text, never the address
// its conversion to const char* would give.
std::strong_ordering operator<=>(const Chaine& a, const Chaine& b);

// The string archive format: a length prefix (one byte below 255; 0xFF and a
// 16-bit word below 0xFFFE; else 0xFF, 0xFFFF and a 32-bit word), then the
// characters without the NUL.
EArchive& operator<<(EArchive& ar, const Chaine& s);
EArchive& operator>>(EArchive& ar, Chaine& s);

// Single bytes and raw buffers through the case and accent tables.
char ToUpperChar(char c);
char ToLowerChar(char c);
bool EqualChars(char a, char b, bool noCase);
char RemoveAccentChar(char c);
// In place up to the NUL or `max` bytes (-1: no maximum); MakeUpperBuffer
// gives the number of bytes it went through.
int MakeUpperBuffer(char* buffer, int max = -1);
void MakeLowerBuffer(char* buffer, int max = -1);
void RemoveAccentsBuffer(char* buffer, int max = -1);

// Fills the '_' placeholders of `mask` with the characters of `value` (a backslash
// makes the next mask character literal, other mask characters are copied);
// placeholders left over take `fill`. With `alignRight` the value takes the
// last placeholders. A value longer than the placeholders keeps its first
// (aligned right: its last) characters.
Chaine ApplyMask(const Chaine& mask, const Chaine& value, char fill = ' ', bool alignRight = false);
