#include "framework/quenti/EIniFile.h"

#include <errno.h>

#include <cstring>
#include <sstream>
#include <string>

#include "base/AtomicFile.h"
#include "base/NativePath.h"
#include "base/RegularFile.h"

namespace {

// The text between the first and the last non-blank characters.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Names are read without their surrounding blanks, so they are looked up
// so too.
bool SameName(const std::string& a, const char* b) { return Chaine(a.c_str()).CompareNoCase(Trimmed(b).c_str()) == 0; }

// The name of a "[section]" line; false for other lines.
bool SectionName(const Chaine& line, std::string& name) {
  const std::string text = Trimmed(line.GetString());
  if (text.size() < 2 || text.front() != '[') return false;
  const size_t close = text.find(']');
  if (close == std::string::npos) return false;
  name = Trimmed(text.substr(1, close - 1));
  return true;
}

bool IsBlankOrComment(const Chaine& line) {
  const std::string trimmed = Trimmed(line.GetString());
  return trimmed.empty() || trimmed[0] == ';';
}

// The key and value of a "key=value" line; false for other lines.
bool KeyValue(const Chaine& line, std::string& key, std::string& value) {
  if (IsBlankOrComment(line)) return false;
  const std::string text = line.GetString();
  const size_t equal = text.find('=');
  if (equal == std::string::npos) return false;
  key = Trimmed(text.substr(0, equal));
  value = Trimmed(text.substr(equal + 1));
  // A value wholly in double quotes loses them.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return !key.empty();
}

bool HasLineBreak(const char* text) { return text && std::strpbrk(text, "\r\n"); }

// Whether a name reads back as it is written: reading trims blanks, ends a
// section name at the first "]" and a key at the first "=", and takes a
// line that begins with ";" for a comment and one that begins with "[" for
// a section.
bool ReadsBack(const char* name, bool isKey) {
  if (HasLineBreak(name)) return false;
  const std::string text = name;
  if (text != Trimmed(text)) return false;
  if (!isKey) return text.find(']') == std::string::npos;
  return !text.empty() && text.find('=') == std::string::npos && text[0] != ';' && text[0] != '[';
}

}  // namespace

// ---------------------------------------------------------------------------
// SectionDesc

std::vector<Chaine> EIniFile::SectionDesc::GetContentLines() const {
  std::vector<Chaine> lines;
  for (const Chaine& line : m_lines)
    if (!IsBlankOrComment(line)) lines.push_back(line);
  return lines;
}

int EIniFile::SectionDesc::FindKey(const char* key) const {
  if (!key) return -1;
  std::string k, v;
  for (size_t i = 0; i < m_lines.size(); ++i)
    if (KeyValue(m_lines[i], k, v) && SameName(k, key)) return static_cast<int>(i);
  return -1;
}

bool EIniFile::SectionDesc::Exist(const char* key) const { return FindKey(key) >= 0; }

Chaine EIniFile::SectionDesc::GetValue(const char* key, const char* def) const {
  const int k = FindKey(key);
  if (k < 0) return Chaine(def ? def : "");
  std::string name, value;
  KeyValue(m_lines[k], name, value);
  return Chaine(value.c_str());
}

std::vector<Chaine> EIniFile::SectionDesc::GetKeys() const {
  std::vector<Chaine> keys;
  std::string k, v;
  for (const Chaine& line : m_lines)
    if (KeyValue(line, k, v)) keys.emplace_back(k.c_str());
  return keys;
}

size_t EIniFile::SectionDesc::EndOfContent() const {
  size_t at = 0;
  for (size_t i = 0; i < m_lines.size(); ++i)
    if (!Trimmed(m_lines[i].GetString()).empty()) at = i + 1;
  return at;
}

bool EIniFile::SectionDesc::SetValue(const char* key, const char* value) {
  if (!key || !value || HasLineBreak(value) || !ReadsBack(key, true)) return false;
  const int k = FindKey(key);
  if (k >= 0) {
    // The key keeps its spelling and the blanks around "=" as written.
    const std::string text = m_lines[k].GetString();
    const size_t start = text.find_first_not_of(" \t", text.find('=') + 1);
    m_lines[k] = Chaine(text.substr(0, start == std::string::npos ? text.size() : start).c_str()) + value;
  } else {
    m_lines.insert(m_lines.begin() + EndOfContent(), Chaine(key) + "=" + value);
  }
  return true;
}

int EIniFile::SectionDesc::NamedLineIndex(int index) const {
  std::string k, v;
  for (size_t i = 0; i < m_lines.size() && index >= 0; ++i)
    if (KeyValue(m_lines[i], k, v) && index-- == 0) return static_cast<int>(i);
  return -1;
}

int EIniFile::SectionDesc::GetNamedLinesNB() const { return static_cast<int>(GetKeys().size()); }

Chaine EIniFile::SectionDesc::GetLineName(int index) const {
  const int i = NamedLineIndex(index);
  std::string k, v;
  return i >= 0 && KeyValue(m_lines[i], k, v) ? Chaine(k.c_str()) : Chaine();
}

Chaine EIniFile::SectionDesc::GetLineValue(int index) const {
  const int i = NamedLineIndex(index);
  std::string k, v;
  return i >= 0 && KeyValue(m_lines[i], k, v) ? Chaine(v.c_str()) : Chaine();
}

bool EIniFile::SectionDesc::NamedLine(const char* key) { return Exist(key) || SetValue(key, ""); }

bool EIniFile::SectionDesc::IsUnNamed(const Chaine& line) {
  std::string k, v;
  return !IsBlankOrComment(line) && !KeyValue(line, k, v);
}

std::vector<Chaine> EIniFile::SectionDesc::GetUnNamedLines() const {
  std::vector<Chaine> lines;
  for (const Chaine& line : m_lines)
    if (IsUnNamed(line)) lines.push_back(line);
  return lines;
}

bool EIniFile::SectionDesc::SetUnNamedLines(const std::vector<Chaine>& lines) {
  std::string name;
  for (const Chaine& line : lines)
    if (HasLineBreak(line.GetString()) || SectionName(line, name) || !IsUnNamed(line)) return false;
  std::vector<size_t> at;
  for (size_t i = 0; i < m_lines.size(); ++i)
    if (IsUnNamed(m_lines[i])) at.push_back(i);
  if (at.size() == lines.size()) {
    for (size_t i = 0; i < at.size(); ++i) m_lines[at[i]] = lines[i];
    return true;
  }
  const size_t first = at.empty() ? EndOfContent() : at.front();
  for (auto i = at.rbegin(); i != at.rend(); ++i) m_lines.erase(m_lines.begin() + *i);
  m_lines.insert(m_lines.begin() + first, lines.begin(), lines.end());
  return true;
}

bool EIniFile::SectionDesc::RemoveLine(const char* key) {
  const int k = FindKey(key);
  if (k < 0) return false;
  m_lines.erase(m_lines.begin() + k);
  return true;
}

bool EIniFile::SectionDesc::AddLine(const Chaine& line) {
  std::string name;
  if (HasLineBreak(line.GetString()) || SectionName(line, name)) return false;
  m_lines.insert(m_lines.begin() + EndOfContent(), line);
  return true;
}

// ---------------------------------------------------------------------------
// EIniFile

bool EIniFile::IsSameName(const Chaine& a, const Chaine& b) { return SameName(Trimmed(a.GetString()), b.GetString()); }

EIniFile::EIniFile(const Chaine& path) : m_path(path) { Read(); }

EIniFile::EIniFile(const Chaine& path, const std::string& text) : m_path(path) { ReadLines(text); }

void EIniFile::Read() {
  std::string text;
  m_readError = m_path.IsEmpty() ? ENOENT : ReadRegularFile(ToNativePath(m_path), static_cast<size_t>(kMaxSize), text);
  ReadLines(text);
}

void EIniFile::ReadLines(const std::string& text) {
  const size_t firstEnd = text.find('\n');
  m_lineEnd = firstEnd != std::string::npos && (firstEnd == 0 || text[firstEnd - 1] != '\r') ? "\n" : "\r\n";
  m_endsWithLineEnd = text.empty() || text.back() == '\n';
  std::istringstream in(text);
  std::string line, name;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const Chaine kept(line.data(), static_cast<int>(line.size()));
    if (SectionName(kept, name))
      m_sections.push_back(StoredSection{kept, Chaine(name.c_str()), SectionDesc()});
    else
      (m_sections.empty() ? m_preamble : m_sections.back().desc).m_lines.push_back(kept);
  }
}

bool EIniFile::Open(const Chaine& path, bool readOnly) {
  m_path = path;
  m_readOnly = readOnly;
  RemoveAllSections();
  Read();
  m_open = m_readError == 0 || m_readError == ENOENT;
  if (!m_open) RemoveAllSections();
  return m_open;
}

bool EIniFile::Close() {
  bool written = true;
  if (m_open && !m_readOnly) {
    for (const StoredSection& section : m_sections)
      if (!ReadsBack(section.name, false)) written = false;
    written = written && Save();
  }
  m_open = false;
  RemoveAllSections();
  return written;
}

void EIniFile::RemoveAllSections() {
  m_preamble.m_lines.clear();
  m_sections.clear();
}

int EIniFile::FindSectionIndex(const char* section) const {
  if (!section) return -1;
  for (size_t i = 0; i < m_sections.size(); ++i)
    if (SameName(m_sections[i].name.GetString(), section)) return static_cast<int>(i);
  return -1;
}

const EIniFile::SectionDesc* EIniFile::FindSectionDesc(const char* name) const {
  const int s = FindSectionIndex(name);
  return s < 0 ? nullptr : &m_sections[s].desc;
}

EIniFile::SectionDesc& EIniFile::Section(const char* name) {
  const int s = FindSectionIndex(name);
  if (s >= 0) return m_sections[s].desc;
  const Chaine bare(Trimmed(name ? name : "").c_str());
  m_sections.push_back(StoredSection{Chaine("[") + bare + "]", bare, SectionDesc()});
  return m_sections.back().desc;
}

Chaine EIniFile::GetString(const char* section, const char* key, const char* def) const {
  const SectionDesc* desc = FindSectionDesc(section);
  return desc ? desc->GetValue(key, def) : Chaine(def ? def : "");
}

int EIniFile::GetPrivateProfileStringA(const char* section, const char* key, const char* def, char* buffer,
                                       int size) const {
  if (!buffer || size <= 0) return 0;
  const Chaine value = GetString(section, key, def);
  const int length = std::min(value.GetLength(), size - 1);
  std::memcpy(buffer, value.GetString(), length);
  buffer[length] = 0;
  return length;
}

std::vector<Chaine> EIniFile::GetKeys(const char* section) const {
  const SectionDesc* desc = FindSectionDesc(section);
  return desc ? desc->GetKeys() : std::vector<Chaine>();
}

bool EIniFile::WritePrivateProfileStringA(const char* section, const char* key, const char* value) {
  if (m_open && m_readOnly) return false;
  // A line break would end the line and start another one.
  if (HasLineBreak(value)) return false;
  if (!section || !key || !ReadsBack(section, false) || !ReadsBack(key, true)) return false;
  // What could not be read is not replaced by what little is known of it.
  if (m_readError != 0 && m_readError != ENOENT) return false;
  const SectionDesc preamble = m_preamble;
  const std::vector<StoredSection> before = m_sections;
  if (value) {
    Section(section).SetValue(key, value);
  } else if (const int s = FindSectionIndex(section); s >= 0) {
    m_sections[s].desc.RemoveLine(key);
  } else {
    return true;
  }
  if (Save()) return true;
  m_preamble = preamble;
  m_sections = before;
  return false;
}

bool EIniFile::Save() const {
  const std::string path = ToNativePath(m_path);
  if (path.empty()) return false;
  const std::string text = GetText();
  return ReplaceFileContent(path, text.data(), text.size()) == 0;
}

std::string EIniFile::GetText() const {
  std::string text;
  const auto add = [&](const Chaine& line) {
    text.append(line.GetString(), line.GetLength());
    text += m_lineEnd;
  };
  for (const Chaine& line : m_preamble.m_lines) add(line);
  for (const StoredSection& section : m_sections) {
    add(section.header);
    for (const Chaine& line : section.desc.m_lines) add(line);
  }
  if (!m_endsWithLineEnd && !text.empty()) text.resize(text.size() - std::strlen(m_lineEnd));
  return text;
}
