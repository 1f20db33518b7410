#pragma once
// EIniFile: a parameter file of sections and "key=value" lines, with the
// rules the programs rely on: sections and keys found without case (and
// without the blanks around them), the first match wins, lines beginning
// with ';' are comments, and a missing file reads as empty (every value its
// default). Every line is kept as written, comments and lines that are no
// "key=value" pair included, and written back in its place.
//
// Two ways of use. Built on a path, the object reads the file at once and
// each WritePrivateProfileStringA goes to the disk at once. Built empty and
// opened with Open, the object is changed in memory, section by section
// (SectionDesc), and Close writes the whole file when it was opened for
// changes. Either way a file is written through a new file put in place of
// the old one, and a path that is no regular file, or a file that cannot be
// read, reads as empty and is never written over.
#include <string>
#include <vector>

#include "base/Chaine.h"

class EIniFile {
 public:
  // The lines of one section after its "[name]" line, as written: named
  // lines ("key=value"), other lines, comments and blank lines.
  class SectionDesc {
   public:
    // Every line, as written.
    const std::vector<Chaine>& GetLines() const { return m_lines; }
    // Every line but blank lines and comments, as written, in order.
    std::vector<Chaine> GetContentLines() const;
    bool IsEmpty() const { return m_lines.empty(); }

    // Whether a named line has the key `key`.
    bool Exist(const char* key) const;
    // The value of `key`, empty when the key is missing.
    Chaine operator[](const char* key) const { return GetValue(key); }
    // The named lines ("key=value") in order: their number, and the key and
    // value of the one at `index` (empty outside).
    int GetNamedLinesNB() const;
    Chaine GetLineName(int index) const;
    Chaine GetLineValue(int index) const;
    // Makes sure a named line of `key` exists, adding "key=" when missing.
    // False, nothing changed, for a key SetValue refuses.
    bool NamedLine(const char* key);
    // The lines that are no named line, blank line or comment (the text
    // lines of a ticket template), in order.
    std::vector<Chaine> GetUnNamedLines() const;
    // Puts `lines` in place of those lines: one for one where the numbers
    // agree, else all of them where the first one stood (after the content
    // when there was none). Named lines, comments and blank lines stay.
    // False, nothing changed, when a line holds a line break or would read
    // as a section's "[name]" line, a named line, a comment or a blank line.
    bool SetUnNamedLines(const std::vector<Chaine>& lines);
    // The value of the first named line of `key`, or `def` (null reading as
    // empty).
    Chaine GetValue(const char* key, const char* def = "") const;
    // The keys of the named lines, in order.
    std::vector<Chaine> GetKeys() const;
    // Gives the first named line of `key` the value `value` (the key and
    // the blanks around "=" staying as written), or adds the line after the
    // section's last line that is not blank. False, nothing
    // changed, when a text holds a line break or the key would not read
    // back as written (empty, holding "=", beginning with ";" or "[", or
    // with blanks at either end).
    bool SetValue(const char* key, const char* value);
    // Removes the first named line of `key`; false when there is none.
    bool RemoveLine(const char* key);
    // Adds `line` as written after the section's last line that is not
    // blank. False, nothing changed, when it holds a line break or would
    // read as a section's "[name]" line.
    bool AddLine(const Chaine& line);

   private:
    friend class EIniFile;
    int FindKey(const char* key) const;
    // The line of the named line at `index`; -1 outside.
    int NamedLineIndex(int index) const;
    static bool IsUnNamed(const Chaine& line);
    // Where a new line goes: after the last line that is not blank.
    size_t EndOfContent() const;

    std::vector<Chaine> m_lines;
  };

  // No file: not open, every section empty.
  EIniFile() = default;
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

  // Whether two section or key names are the same name: without case and
  // without the blanks around them, as names are read.
  static bool IsSameName(const Chaine& a, const Chaine& b);

  // The largest file read: a parameter file holds a few lines.
  static constexpr long kMaxSize = 1 << 20;

  // Reads `path` (a missing file opens empty); with `readOnly` false, Close
  // writes the file. False, the object left empty and not open, when the
  // path exists but cannot be read (GetReadError says why).
  bool Open(const Chaine& path, bool readOnly);
  // Opens the same file again, read again from the disk: what another
  // object wrote meanwhile is seen. Changes not closed are forgotten.
  bool Open(bool readOnly) { return Open(Chaine(m_path), readOnly); }
  bool IsOpen() const { return m_open; }
  // Writes the whole file when it was opened for changes, then closes and
  // empties the object. The file is written as it was read: the same line
  // ends, a last line without one kept so, the bytes of every line not
  // changed as they were. False when the write failed (the file on disk is
  // then as it was) or when a section's name would not read back as
  // written (holding "]" or a line break, or with blanks at either end).
  bool Close();

  // The sections in file order; a name repeated in the file is listed each
  // time, the first of them being the one that the look-ups by name find.
  int GetSectionNB() const { return static_cast<int>(m_sections.size()); }
  const Chaine& GetSectionName(int index) const { return m_sections[index].name; }
  const SectionDesc& GetSectionAt(int index) const { return m_sections[index].desc; }
  // The first section of that name, or null.
  const SectionDesc* FindSectionDesc(const char* name) const;
  // The first section of that name, added at the end (under the name
  // without its surrounding blanks) when missing.
  SectionDesc& Section(const char* name);
  SectionDesc& operator[](const char* name) { return Section(name); }
  SectionDesc& SectionAt(int index) { return m_sections[index].desc; }
  // The lines before the first section.
  const SectionDesc& GetPreamble() const { return m_preamble; }
  SectionDesc& Preamble() { return m_preamble; }
  // Forgets every section and the preamble (in memory).
  void RemoveAllSections();
  // The whole file as Close would write it.
  std::string GetText() const;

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
  // cannot be written, when it exists but could not be read, or when it was
  // opened read-only.
  bool WritePrivateProfileStringA(const char* section, const char* key, const char* value);

 private:
  struct StoredSection {
    Chaine header;  // the "[name]" line as written
    Chaine name;
    SectionDesc desc;
  };

  int FindSectionIndex(const char* section) const;
  bool Save() const;
  void ReadLines(const std::string& text);
  void Read();

  Chaine m_path;
  SectionDesc m_preamble;
  std::vector<StoredSection> m_sections;
  int m_readError = 0;
  // How the file ends its lines, and whether its last line has an end.
  const char* m_lineEnd = "\r\n";
  bool m_endsWithLineEnd = true;
  bool m_open = false;
  bool m_readOnly = false;
};
