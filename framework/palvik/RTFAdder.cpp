#include "framework/palvik/RTFAdder.h"

#include <cctype>
#include <string>

#include "base/NativePath.h"
#include "framework/palvik/PrivateOutputFolder.h"

namespace {

std::string RtfBytes(const Chaine& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

bool IsRtfDocument(const std::string& text, size_t& start) {
  start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  return text.compare(start, 5, "{\\rtf") == 0;
}

// The position of the brace that closes the group opening at `open`;
// npos when the text ends first.
size_t RtfGroupEnd(const std::string& text, size_t open) {
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      ++i;  // an escaped brace or backslash, or a control word's first letter
      continue;
    }
    if (c == '{') ++depth;
    if (c == '}' && --depth == 0) return i;
  }
  return std::string::npos;
}

// The control word at `at` (a backslash and letters, an optional number
// and the space that ends it); its length, 0 when there is none.
size_t RtfControlWord(const std::string& text, size_t at, std::string& word) {
  word.clear();
  if (at >= text.size() || text[at] != '\\') return 0;
  size_t i = at + 1;
  while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) word += text[i++];
  if (word.empty()) return 0;
  if (i < text.size() && text[i] == '-') ++i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  if (i < text.size() && text[i] == ' ') ++i;
  return i - at;
}

bool RtfIsHeaderWord(const std::string& word) {
  static const char* const kWords[] = {"rtf",    "ansi",      "ansicpg", "mac",     "pc",       "pca",
                                       "deff",   "deflang",   "deflangfe", "adeflang", "uc",     "stshfdbch",
                                       "stshfloch", "stshfhich", "stshfbi", "fromtext", "fromhtml"};
  for (const char* known : kWords)
    if (word == known) return true;
  return false;
}

bool RtfIsHeaderGroup(const std::string& text, size_t at) {
  static const char* const kGroups[] = {"{\\fonttbl", "{\\colortbl", "{\\stylesheet", "{\\info", "{\\*",
                                        "{\\listtable", "{\\listoverridetable", "{\\rsidtbl", "{\\filetbl"};
  for (const char* group : kGroups)
    if (text.compare(at, std::char_traits<char>::length(group), group) == 0) return true;
  return false;
}

}  // namespace

Chaine RTFAdder::BodyOf(const Chaine& rtf) {
  const std::string text = RtfBytes(rtf);
  size_t start = 0;
  if (!IsRtfDocument(text, start)) return rtf;
  const size_t end = RtfGroupEnd(text, start);
  const size_t stop = end == std::string::npos ? text.size() : end;
  size_t at = start + 1;
  std::string word;
  while (at < stop) {
    const char c = text[at];
    if (c == '\r' || c == '\n' || c == ' ') {
      ++at;
    } else if (c == '{' && RtfIsHeaderGroup(text, at)) {
      const size_t close = RtfGroupEnd(text, at);
      if (close == std::string::npos) break;
      at = close + 1;
    } else if (const size_t length = RtfControlWord(text, at, word); length && RtfIsHeaderWord(word)) {
      at += length;
    } else {
      break;
    }
  }
  return Chaine(text.data() + at, static_cast<int>(stop - at));
}

void RTFAdder::SetFileName(const Chaine& path, bool append) {
  m_path = path;
  if (!append) return;
  Chaine existing;
  if (existing.LoadFromFile(ToNativePath(path).c_str()) && !existing.IsEmpty()) {
    Reset();
    AddRTF(existing, Chaine());
  }
}

void RTFAdder::AddRTF(const Chaine& rtf, const Chaine& separator) {
  if (m_count == 0) {
    const std::string text = RtfBytes(rtf);
    size_t start = 0;
    if (IsRtfDocument(text, start)) {
      const size_t end = RtfGroupEnd(text, start);
      m_head = Chaine(text.data() + start, static_cast<int>((end == std::string::npos ? text.size() : end) - start));
    } else {
      m_head = Chaine("{\\rtf1\\ansi\\ansicpg1252\\deff0\n") + rtf;
    }
  } else {
    m_tail += "\n";
    m_tail += separator;
    m_tail += "\n{";
    m_tail += BodyOf(rtf);
    m_tail += "}";
  }
  ++m_count;
}

void RTFAdder::Reset() {
  m_head.Empty();
  m_tail.Empty();
  m_count = 0;
}

Chaine RTFAdder::GetRTFDocument() const {
  if (m_count == 0) return Chaine();
  return m_head + m_tail + "}";
}

bool RTFAdder::Close() {
  if (m_path.IsEmpty()) return false;
  const Chaine document = m_count == 0 ? Chaine("{\\rtf1\\ansi\\ansicpg1252\\deff0\n}") : GetRTFDocument();
  return PrivateOutputFolder::WriteNew(m_path, RtfBytes(document));
}
