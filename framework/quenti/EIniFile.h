#pragma once
// EIniFile: a parameter file of sections and "key=value" lines, with the
// rules the programs rely on: sections and keys found without case, the
// first match wins, lines beginning with ';' are comments, and a missing
// file reads as empty (every value its default). Writes go to the disk at
// once, through a new file put in place of the old one. A path that is no
// regular file, or a file that cannot be read, reads as empty too and is
// never written over.
#include <string>
#include <vector>

#include "base/Chaine.h"

class EIniFile {
 public:
  // Reads `path`; a file that cannot be read leaves the object empty and
  // GetReadError says why. Never throws.
  explicit EIniFile(const Chaine& path);
  // The file at `path` as if it held `text`, for a text already in memory;
  // writes go to `path`.
  EIniFile(const Chaine& path, const std::string& text);

  const Chaine& GetPath() const { return m_path; }
  // Why the file could not be read: 0 when it was, ENOENT when it does not
  // exist, EISDIR for a folder, ENODEV for any other kind that is no
  // regular file, EFBIG above kMaxSize, else the system's error.
  int GetReadError() const { return m_readError; }

  // The largest file read: a parameter file holds a few lines.
  static constexpr long kMaxSize = 1 << 20;

  // The value of `key` in `section` (or `def` when absent, null reading as
  // empty) copied into `buffer` of `size` characters, cut to size - 1 and
  // zero-terminated; the characters copied.
  int GetPrivateProfileStringA(const char* section, const char* key, const char* def, char* buffer,
                               int size) const;
  // The same as a string.
  Chaine GetString(const char* section, const char* key, const char* def = "") const;
  // The keys of `section`, in file order.
  std::vector<Chaine> GetKeys(const char* section) const;

  // Sets `key` of `section` to `value` (null removes the key), adding the
  // section when missing, and writes the file. False, nothing changed, when
  // a text holds a line break, when a name would not read back as written
  // (a section name holding "]"; a key that is empty, holds "=" or begins
  // with ";" or "["; a name with blanks at either end), when the file
  // cannot be written, or when it exists but could not be read.
  bool WritePrivateProfileStringA(const char* section, const char* key, const char* value);

 private:
  // Index of the line of the section's header / of the key; -1 when none.
  int FindSection(const char* section) const;
  int FindKey(int sectionLine, const char* key) const;
  bool Save() const;
  void ReadLines(const std::string& text);

  Chaine m_path;
  std::vector<Chaine> m_lines;
  int m_readError = 0;
};
