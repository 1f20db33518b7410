#include "framework/fennick/CsvReader.h"

#include <QString>
#include <filesystem>
#include <fstream>

#include "base/NativePath.h"
#include "framework/qt/QtText.h"

namespace {

// Whether the bytes are valid UTF-8 (no overlong forms, no surrogates,
// nothing beyond U+10FFFF).
bool CsvIsUtf8(const std::string& bytes, size_t from) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = from;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int more = 0;
    uint32_t code = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    if (i + more >= n) return false;
    for (int k = 1; k <= more; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      code = (code << 6) | (p[i + k] & 0x3F);
    }
    if ((more == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (more == 3 && (code < 0x10000 || code > 0x10FFFF)))
      return false;
    i += more + 1;
  }
  return true;
}

bool CsvHasHighBytes(const std::string& bytes, size_t from) {
  for (size_t i = from; i < bytes.size(); ++i)
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) return true;
  return false;
}

}  // namespace

bool CsvReader::Refuse(const char* reason, int line) {
  m_error = reason;
  m_errorLine = line;
  m_open = false;
  return false;
}

bool CsvReader::Open(const Chaine& path, char separator) {
  m_open = false;
  m_text.clear();
  const std::filesystem::path native(ToNativePath(path));
  std::error_code error;
  const auto size = std::filesystem::file_size(native, error);
  if (error) return Refuse("fichier introuvable ou illisible", 0);
  if (size > static_cast<uintmax_t>(kMaxFileSize)) return Refuse("fichier de plus de 64 Mo", 0);
  std::ifstream file(native, std::ios::binary);
  if (!file) return Refuse("fichier introuvable ou illisible", 0);
  std::string bytes(static_cast<size_t>(size), '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<uintmax_t>(file.gcount()) != size || file.peek() != std::char_traits<char>::eof())
    return Refuse("fichier modifié pendant sa lecture", 0);
  return OpenBytes(bytes, separator);
}

bool CsvReader::OpenBytes(const std::string& bytes, char separator) {
  m_open = false;
  m_error.Empty();
  m_errorLine = 0;
  m_separator = separator;
  if (static_cast<int64_t>(bytes.size()) > kMaxFileSize) return Refuse("fichier de plus de 64 Mo", 0);
  // A NUL byte ends what can be read: the record holding it is the fault.
  const size_t nul = bytes.find('\0');
  int nulLine = 0;
  if (nul != std::string::npos) {
    nulLine = 1;
    for (size_t i = 0; i < nul; ++i) nulLine += bytes[i] == '\n';
  }
  const size_t length = nul == std::string::npos ? bytes.size() : nul;
  size_t from = 0;
  if (length >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    m_encoding = Encoding::Utf8Bom;
    from = 3;
  } else {
    m_encoding = CsvIsUtf8(bytes.substr(0, length), 0) ? Encoding::Utf8 : Encoding::Windows1252;
  }
  const std::string read = bytes.substr(0, length);
  if (m_encoding != Encoding::Windows1252 && CsvHasHighBytes(read, from)) {
    // A file with a mark but bytes that are not UTF-8 reads as the
    // conversion replaces them.
    const Chaine text = FromQString(QString::fromUtf8(read.data() + from, static_cast<qsizetype>(read.size() - from)));
    m_text.assign(static_cast<const char*>(text), static_cast<size_t>(text.GetLength()));
  } else {
    m_text.assign(read, from, std::string::npos);
  }
  // The whole file, checked before the first record is handed out: the
  // first fault found is where Next stops.
  m_position = 0;
  m_line = 1;
  m_open = true;
  m_faultAt = std::string::npos;
  bool got = true;
  while (got) {
    const size_t before = m_position;
    if (!Parse(nullptr, got)) {
      m_faultAt = m_position;  // the record's start, past the blank lines
      // A quote the NUL cut off is the NUL's fault.
      if (nulLine > 0 && m_error == "guillemet non referm\xE9") {
        m_error = "caract\xE8re nul";
        m_errorLine = nulLine;
      }
      break;
    }
    // The record the NUL cut off, when the NUL is not at a line's start.
    if (got && nulLine > 0 && m_position >= m_text.size() && m_text.back() != '\n') {
      m_faultAt = before;
      while (m_faultAt < m_text.size() && (m_text[m_faultAt] == '\n' || m_text[m_faultAt] == '\r')) ++m_faultAt;
      m_error = "caract\xE8re nul";
      m_errorLine = nulLine;
      break;
    }
  }
  if (m_faultAt == std::string::npos && nulLine > 0) {
    m_faultAt = m_text.size();
    m_error = "caract\xE8re nul";
    m_errorLine = nulLine;
  }
  m_open = true;
  Rewind();
  return true;
}

size_t CsvReader::NextRecordStart() const {
  size_t i = m_position;
  while (i < m_text.size() && (m_text[i] == '\n' || m_text[i] == '\r')) ++i;
  return i;
}

void CsvReader::Rewind() {
  m_stopped = false;
  m_position = 0;
  m_line = 1;
  m_recordLine = 0;
}

bool CsvReader::AtEnd() const {
  if (!m_open) return true;
  // Only blank lines left, or the fault, count as the end.
  const size_t next = NextRecordStart();
  return next >= m_text.size() || (m_faultAt != std::string::npos && next >= m_faultAt);
}

int CsvReader::Percentage() const {
  if (!m_open || m_text.empty() || AtEnd()) return 100;
  return static_cast<int>(static_cast<int64_t>(m_position) * 100 / static_cast<int64_t>(m_text.size()));
}

bool CsvReader::Next(std::vector<Chaine>& cells) {
  cells.clear();
  if (!m_open || m_stopped) return false;
  if (m_faultAt != std::string::npos && NextRecordStart() >= m_faultAt) {
    m_stopped = true;
    return false;
  }
  bool got = false;
  return Parse(&cells, got) && got;
}

bool CsvReader::Parse(std::vector<Chaine>* cells, bool& got) {
  got = false;
  const size_t n = m_text.size();
  // Blank lines between records.
  while (m_position < n && (m_text[m_position] == '\n' || m_text[m_position] == '\r')) {
    if (m_text[m_position] == '\n') ++m_line;
    ++m_position;
  }
  if (m_position >= n) return true;
  const size_t start = m_position;
  const int startLine = m_line;
  int count = 0;
  std::string cell;
  size_t i = m_position;
  for (;;) {
    // One cell from i.
    cell.clear();
    // An unquoted cell is taken from the text at once; a quoted one is
    // gathered in `cell`.
    const size_t cellStart = i;
    bool gathered = false;
    if (i < n && m_text[i] == '"') {
      gathered = true;
      ++i;
      for (;;) {
        if (i >= n) return Refuse("guillemet non refermé", startLine);
        const char c = m_text[i];
        if (c == '"') {
          if (i + 1 < n && m_text[i + 1] == '"') {
            cell += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        if (c == '\n') ++m_line;
        cell += c;
        ++i;
        if (i - start > static_cast<size_t>(kMaxRecordLength)) return Refuse("ligne trop longue", startLine);
      }
    }
    // The rest of the cell, up to the separator or the line's end: the
    // text of an unquoted cell, what follows a closing quote kept as is.
    while (i < n && m_text[i] != m_separator && m_text[i] != '\n' &&
           !(m_text[i] == '\r' && (i + 1 >= n || m_text[i + 1] == '\n'))) {
      if (gathered) cell += m_text[i];
      ++i;
    }
    if (i - start > static_cast<size_t>(kMaxRecordLength)) return Refuse("ligne trop longue", startLine);
    if (++count > kMaxCells) return Refuse("plus de 1024 colonnes", startLine);
    if (cells) {
      if (gathered)
        cells->emplace_back(cell.data(), static_cast<int>(cell.size()));
      else
        cells->emplace_back(m_text.data() + cellStart, static_cast<int>(i - cellStart));
    }
    if (i < n && m_text[i] == m_separator) {
      ++i;
      continue;
    }
    break;
  }
  // The line's end.
  if (i < n && m_text[i] == '\r') ++i;
  if (i < n && m_text[i] == '\n') {
    ++i;
    ++m_line;
  }
  m_position = i;
  m_recordLine = startLine;
  got = true;
  return true;
}
