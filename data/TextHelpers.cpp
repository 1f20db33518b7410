#include "data/TextHelpers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "data/SystemHelpers.h"

Chaine FormatFixed(double value, int decimals, int width) {
  if (decimals < 0) decimals = 0;
  // Room for the largest double's 309 digits, its sign and its decimals:
  // on the stack for the usual decimals, else on the heap.
  constexpr int kOnStack = 128;
  char stack[400 + kOnStack + 1];
  std::string heap;
  const size_t room = 400 + static_cast<size_t>(decimals);
  char* text = stack;
  if (decimals > kOnStack) {
    heap.resize(room);
    text = heap.data();
  }
  const auto result = std::to_chars(text, text + room, value, std::chars_format::fixed, decimals);
  const int length = static_cast<int>(result.ptr - text);
  if (length >= width) return Chaine(text, length);
  std::string padded(static_cast<size_t>(width - length), ' ');
  padded.append(text, static_cast<size_t>(length));
  return Chaine(padded.data(), static_cast<int>(padded.size()));
}

double ReadFixed(const char* text) {
  double value = 0;
  if (!text) return 0;
  while (*text == ' ') ++text;
  const char* end = text + std::strlen(text);
  // from_chars takes no '+'; a leading '-' it reads itself.
  if (*text == '+') ++text;
  std::from_chars(text, end, value);
  return value;
}

Chaine FormatHoursMinutes(double hours) {
  const double whole = std::trunc(hours);
  double minutes = std::fabs(hours - whole) * 60;
  if (hours == 0 || std::fabs(whole) >= 999999 || minutes >= 99) return Chaine();
  // Minutes that round up to 60 make one more hour, not "1h60".
  double shownWhole = whole;
  if (std::nearbyint(minutes) >= 60) {
    minutes = 0;
    shownWhole += hours < 0 ? -1 : 1;
  }
  // The hours right-aligned in six characters (-0.5 hours is written
  // "-0h30", as the C library writes -0), "h", the minutes in two digits;
  // built in place: the document lines compute it on every read.
  char hoursText[32];
  const auto end = std::to_chars(hoursText, hoursText + sizeof hoursText, shownWhole, std::chars_format::fixed, 0);
  const int length = static_cast<int>(end.ptr - hoursText);
  char text[sizeof hoursText + 9];
  const int pad = length < 6 ? 6 - length : 0;
  std::memset(text, ' ', static_cast<size_t>(pad));
  std::memcpy(text + pad, hoursText, static_cast<size_t>(length));
  const int shown = static_cast<int>(std::nearbyint(minutes));
  char* m = text + pad + length;
  m[0] = 'h';
  m[1] = static_cast<char>('0' + shown / 10);
  m[2] = static_cast<char>('0' + shown % 10);
  return Chaine(text, pad + length + 3);
}

Chaine DurationText(int64_t start) {
  const double seconds = PerfCounterSeconds(start, false);
  if (!(seconds > 0)) return Chaine("-");
  if (seconds < 1) return FormatFixed(seconds * 1000, 3, 4) + "ms";
  if (seconds < 60) return FormatFixed(seconds, 3, 4) + "s";
  const int64_t whole = static_cast<int64_t>(seconds);
  const int s = static_cast<int>(whole % 60), m = static_cast<int>(whole / 60 % 60);
  const int h = static_cast<int>(whole / 3600 % 24);
  Chaine text;
  if (whole < 3600) text.Format("%02d:%02d", m, s);
  else if (whole >= 24 * 3600) text.Format("%dj %02d:%02d:%02d", static_cast<int>(whole / 86400), h, m, s);
  else text.Format("%02d:%02d:%02d", h, m, s);
  return text;
}

void DecimalPointToComma(Chaine& text, int mode) {
  text.ReplaceFirstChar('.', ',');
  const int comma = text.FindChar(',');
  if (mode != -1 || comma < 0) return;
  int end = text.GetLength();
  while (end > comma + 1 && text[end - 1] == '0') --end;
  if (end == comma + 1) end = comma;
  text = text.Left(end);
}

namespace {

bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// The punctuation of the C locale: printable ASCII that is neither a
// letter, a digit nor a blank.
bool IsAsciiPunct(unsigned char c) { return c > ' ' && c < 0x7F && !IsAsciiDigit(c) && !IsAsciiLetter(c); }

}  // namespace

void FillWithAsterisks(char* buffer, int length) {
  for (int i = 0; i < length; ++i) {
    const unsigned char c = buffer[i];
    if (!IsAsciiDigit(c) && !IsAsciiPunct(c)) buffer[i] = '*';
  }
}

void ZeroNonAlnum(char* buffer, int length) {
  for (int i = 0; i < length; ++i) {
    const unsigned char c = buffer[i];
    if (!IsAsciiDigit(c) && !IsAsciiLetter(c) && c != ' ' && c != '.') buffer[i] = '0';
  }
}

void PadLeftWithZeros(char* buffer, int length) {
  const int current = static_cast<int>(std::strlen(buffer));
  if (current >= length) return;
  std::memmove(buffer + (length - current), buffer, current + 1);
  std::memset(buffer, '0', length - current);
}

void UppercaseBuffer(char* buffer, int size) {
  const unsigned char* upper = Chaine::UpperTable();
  for (int i = 0; (size < 0 || i < size) && buffer[i]; ++i)
    buffer[i] = static_cast<char>(upper[static_cast<unsigned char>(buffer[i])]);
  if (size > 0) buffer[size - 1] = 0;
}

namespace {

std::string NormalizedBlanks(const char* text) {
  std::string out;
  bool blank = false;
  for (const char* p = text; *p; ++p) {
    if (*p == ' ' || *p == '\t') {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += *p;
  }
  return out;
}

}  // namespace

bool NormalizeBlanks(Chaine& text) {
  const std::string normal = NormalizedBlanks(text);
  if (normal == text.GetString()) return true;
  text.AssignBytes(normal.data(), static_cast<int>(normal.size()));
  return false;
}

bool NormalizeBlanksInPlace(char* buffer) {
  const std::string normal = NormalizedBlanks(buffer);
  if (normal == buffer) return true;
  std::strncpy(buffer, normal.c_str(), std::strlen(buffer));
  return false;
}

bool IsUrl(const Chaine& text) {
  for (const char* prefix : {"http:", "www", "ftp:", "https:"})
    if (text.StartsWithNoCase(prefix)) return true;
  return false;
}

void SplitAddressLines(const Chaine& text, char* line1, char* line2, char* line3) {
  if (text.GetLength() <= kAddressLineWidth && !text.ContainsChar('\n') && !text.ContainsChar('\r')) {
    // One line that fits, or none: as it is, the others emptied.
    text.CopyToBuffer(line1, kAddressLineWidth + 1, 0);
    for (char* line : {line2, line3}) std::memset(line, 0, kAddressLineWidth + 1);
    return;
  }
  // Every line without its CR: the first and the last keep theirs after
  // SplitLines, and a CR is no character of an address.
  const auto splitLines = [](const Chaine& all) {
    PTableau<Chaine> lines = all.SplitLines();
    for (int i = 0; i < lines.GetSize(); ++i) {
      lines.ElementAt(i).TrimLeftChar('\r');
      lines.ElementAt(i).TrimRightChar('\r');
    }
    return lines;
  };
  // CR LF, a bare LF (multi-line edits) and a bare CR all end a line.
  Chaine normal(text);
  normal.Replace("\r\n", "\n");
  normal.Replace("\r", "\n");
  PTableau<Chaine> lines = splitLines(normal);
  bool tooLong = lines.GetSize() > 3;
  for (int i = 0; i < lines.GetSize() && i < 3; ++i)
    if (lines[i].GetLength() > kAddressLineWidth) tooLong = true;
  if (tooLong) {
    Chaine wrapped(normal);
    wrapped.Replace("\n", " ");
    wrapped.WordWrap(kAddressLineWidth);
    lines = splitLines(wrapped);
  }
  char* const out[3] = {line1, line2, line3};
  for (int i = 0; i < 3; ++i) {
    // A line the text lacks is emptied, so that no line of an earlier
    // address stays behind.
    const Chaine line = i < lines.GetSize() ? lines[i] : Chaine();
    line.CopyToBuffer(out[i], kAddressLineWidth + 1, 0);
  }
}
