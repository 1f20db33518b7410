#pragma once
// CDeviceInifile: the ini-style files of the peripheral library (driver
// files, ticket templates) held in memory while they are used. Open reads
// the whole file into its sections, checks that it is of the subclass's
// kind and of the version the subclass requires (an older file is converted
// first, when the subclass gives a converter); Save and SaveAs write the
// sections back. Copies hold sections of their own. Meant for the
// user-interface thread; no message is shown here, the callers report.
#include <memory>
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "framework/quenti/EIniFile.h"

class CMigrationBase;

class CDeviceInifile {
 public:
  explicit CDeviceInifile(unsigned long requiredVersion);
  CDeviceInifile(const CDeviceInifile&) = default;
  CDeviceInifile& operator=(const CDeviceInifile&) = default;
  // Closes without saving.
  virtual ~CDeviceInifile();

  // Opens `path`. With `newFile` the file need not exist and is neither
  // checked nor converted; without it, a missing or unreadable file, a file
  // of another kind and an older file that cannot be converted do not open.
  bool Open(const Chaine& path, bool newFile);
  // With `save`, Save first (its result is not looked at: callers that
  // must know call Save themselves); then forgets the sections. The path
  // and the new-file flag stay.
  void Close(bool save);
  // SaveAs with the file's own path.
  bool Save();
  // Writes the sections to `path`; the object's own path does not change.
  // False when no file is open, or when the file could not be written: the
  // file on disk and the sections in memory are then as they were.
  bool SaveAs(const Chaine& path);
  bool IsOpen() const { return m_opened; }

  const Chaine& GetFilePath() const { return m_path; }
  // Replaces the path; nothing is read or written.
  void SetFilePath(const Chaine& path) { m_path = path; }

  // The format version written in the file.
  virtual unsigned long GetVersion() const = 0;

 protected:
  // Open's reading and checks, on the current path and flag.
  bool OpenAndCheck();
  bool iOpen();

  // The section of that name (names compare as EIniFile's do), or an empty
  // section when there is none.
  const EIniFile::SectionDesc& Section(const Chaine& name) const;
  // The same, made at the end of the section order when there is none.
  EIniFile::SectionDesc& Section(const Chaine& name);
  bool HasSection(const Chaine& name) const;
  void RemoveSection(const Chaine& name);
  // The names of the sections, in file order.
  std::vector<Chaine> GetSectionOrder() const;

  // A converter of this file from its older format, or null when the file
  // cannot be converted.
  virtual std::unique_ptr<CMigrationBase> GetMigration() const = 0;
  // Whether the sections read make a file of the subclass's kind.
  virtual bool IsValid() const = 0;

 private:
  int FindSection(const Chaine& name) const;

  bool m_opened = false;
  Chaine m_path;
  bool m_newFile = false;
  unsigned long m_requiredVersion;
  EIniFile::SectionDesc m_preamble;
  std::vector<std::pair<Chaine, EIniFile::SectionDesc>> m_sections;
  EIniFile::SectionDesc m_empty;
};
