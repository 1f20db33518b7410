#include "framework/quenti/EIniFile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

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

bool SameName(const std::string& a, const char* b) { return Chaine(a.c_str()).CompareNoCase(b) == 0; }

// The name of a "[section]" line; false for other lines.
bool SectionName(const Chaine& line, std::string& name) {
  const std::string text = Trimmed(line.GetString());
  if (text.size() < 2 || text.front() != '[') return false;
  const size_t close = text.find(']');
  if (close == std::string::npos) return false;
  name = Trimmed(text.substr(1, close - 1));
  return true;
}

// The key and value of a "key=value" line; false for other lines.
bool KeyValue(const Chaine& line, std::string& key, std::string& value) {
  const std::string text = line.GetString();
  const std::string trimmed = Trimmed(text);
  if (trimmed.empty() || trimmed[0] == ';') return false;
  const size_t equal = text.find('=');
  if (equal == std::string::npos) return false;
  key = Trimmed(text.substr(0, equal));
  value = Trimmed(text.substr(equal + 1));
  // A value wholly in double quotes loses them.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return !key.empty();
}

// Whether a name reads back as it is written: reading trims blanks, ends a
// section name at the first "]" and a key at the first "=", and takes a
// line that begins with ";" for a comment and one that begins with "[" for
// a section.
bool ReadsBack(const char* name, bool isKey) {
  const std::string text = name;
  if (text != Trimmed(text)) return false;
  if (!isKey) return text.find(']') == std::string::npos;
  return !text.empty() && text.find('=') == std::string::npos && text[0] != ';' && text[0] != '[';
}

}  // namespace


EIniFile::EIniFile(const Chaine& path) : m_path(path) {
  std::string text;
  m_readError = path.IsEmpty() ? ENOENT : ReadRegularFile(ToNativePath(path), static_cast<size_t>(kMaxSize), text);
  ReadLines(text);
}

EIniFile::EIniFile(const Chaine& path, const std::string& text) : m_path(path) { ReadLines(text); }

void EIniFile::ReadLines(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    m_lines.emplace_back(line.c_str());
  }
}

int EIniFile::FindSection(const char* section) const {
  std::string name;
  for (size_t i = 0; i < m_lines.size(); ++i)
    if (SectionName(m_lines[i], name) && SameName(name, section)) return static_cast<int>(i);
  return -1;
}

int EIniFile::FindKey(int sectionLine, const char* key) const {
  std::string name, k, v;
  for (size_t i = sectionLine + 1; i < m_lines.size(); ++i) {
    if (SectionName(m_lines[i], name)) break;
    if (KeyValue(m_lines[i], k, v) && SameName(k, key)) return static_cast<int>(i);
  }
  return -1;
}

Chaine EIniFile::GetString(const char* section, const char* key, const char* def) const {
  const int s = section ? FindSection(section) : -1;
  const int k = s >= 0 && key ? FindKey(s, key) : -1;
  if (k < 0) return Chaine(def ? def : "");
  std::string name, value;
  KeyValue(m_lines[k], name, value);
  return Chaine(value.c_str());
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
  std::vector<Chaine> keys;
  const int s = section ? FindSection(section) : -1;
  if (s < 0) return keys;
  std::string name, k, v;
  for (size_t i = s + 1; i < m_lines.size(); ++i) {
    if (SectionName(m_lines[i], name)) break;
    if (KeyValue(m_lines[i], k, v)) keys.emplace_back(k.c_str());
  }
  return keys;
}

bool EIniFile::WritePrivateProfileStringA(const char* section, const char* key, const char* value) {
  // A line break would end the line and start another one.
  for (const char* text : {section, key, value})
    if (text && std::strpbrk(text, "\r\n")) return false;
  if (!section || !key || !ReadsBack(section, false) || !ReadsBack(key, true)) return false;
  // What could not be read is not replaced by what little is known of it.
  if (m_readError != 0 && m_readError != ENOENT) return false;
  const std::vector<Chaine> before = m_lines;
  int s = FindSection(section);
  if (s < 0) {
    if (!value) return true;
    m_lines.push_back(Chaine("[") + section + "]");
    s = static_cast<int>(m_lines.size()) - 1;
  }
  const int k = FindKey(s, key);
  if (k >= 0 && !value) {
    m_lines.erase(m_lines.begin() + k);
  } else if (value) {
    const Chaine line = Chaine(key) + "=" + value;
    if (k >= 0) {
      m_lines[k] = line;
    } else {
      // After the section's last key, before any blank lines that end it.
      size_t at = s + 1;
      std::string name, kk, vv;
      for (size_t i = s + 1; i < m_lines.size() && !SectionName(m_lines[i], name); ++i)
        if (!Trimmed(m_lines[i].GetString()).empty()) at = i + 1;
      m_lines.insert(m_lines.begin() + at, line);
    }
  }
  if (Save()) return true;
  m_lines = before;
  return false;
}

bool EIniFile::Save() const {
  const std::string path = ToNativePath(m_path);
  if (path.empty()) return false;
  const std::string temp = path + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    for (const Chaine& line : m_lines) out << line.GetString() << "\r\n";
    out.flush();
    if (!out) {
      ::unlink(temp.c_str());
      return false;
    }
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}
