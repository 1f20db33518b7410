#pragma once
// CMigrationFile: what the converters of the older driver files and ticket
// templates share: the file they convert, the table of the older command
// names, the bounded reading of the file and the check of its version. A
// converter is made for one file (SetPath lets it serve for another), run
// once with Migrate and then asked for its state and for the file the
// caller opens afterwards (GetWorkingPath). Nothing is shown to the user.
// User-interface thread.
#include <string>

#include "base/Chaine.h"
#include "base/FDictionnary.h"
#include "device/CMigrationBase.h"

class EIniFile;

class CMigrationFile : public CMigrationBase {
 public:
  // The largest file converted.
  static constexpr size_t kMaxFileSize = 1 << 20;
  // The longest line written by a conversion.
  static constexpr int kMaxLineLength = 1 << 16;

  CMigrationFile() = default;
  explicit CMigrationFile(const Chaine& path) : m_path(path) {}

  // Sets the file to convert; the state goes back to 0.
  void SetPath(const Chaine& path);
  const Chaine& GetPath() const { return m_path; }
  const Chaine& GetWorkingPath() const { return m_convertedPath; }

  // Whether the section `section` of `ini` has the line "Version" = "2".
  static bool HasCurrentVersion(const EIniFile& ini, const char* section);
  // The current command name of an older command name (compared without
  // case); empty for a name that is none.
  static Chaine CurrentCommandName(const Chaine& older);
  // The bytes of the file `path`; false, `bytes` empty, when it is
  // missing, is no regular file, cannot be read or is larger than
  // kMaxFileSize.
  static bool ReadBounded(const Chaine& path, std::string& bytes);

 protected:
  // The first steps of Migrate: the working path is the path, the file's
  // `bytes` are read (state -10 when they cannot be), the state becomes
  // -7 and `convert` makes `converted`; the result of `convert`, or -10.
  int ReadAndConvert(int (*convert)(const std::string&, std::string&), std::string& bytes, std::string& converted);

  Chaine m_path;
};

// The older "TYPE" code of a driver file (read as an integer once its
// blanks are removed) as a device type: 1 serial POS printer, 2 serial
// customer display, 3 serial payment terminal; 0 for anything else.
int64_t OlderDeviceType(const Chaine& code);
