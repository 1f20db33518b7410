#pragma once
// CListFormat: the display formats of the program: the system formats,
// shipped in the list-formats folder of the program (or built in when that
// file is missing), then the user's formats and choices of default, kept in
// the user's list-formats folder. Both files are our XML:
//   <formats version="1">
//     <format name=".." type="2" decimals="2" grouping="1" negative="#FF0000"
//             zero="#000000" positive="#000000"><description>..</description></format>
//     <default type="2" name=".."/>
//   </formats>
// Reading is bounded (file size, number of formats, lengths); a file that
// breaks a bound or is not well formed is refused whole. User-interface
// thread.
#include <cstddef>
#include <vector>

#include "base/Chaine.h"
#include "framework/fonsar/CFormat.h"

class QByteArray;

class CListFormat {
 public:
  static constexpr const char* kFileName = "Formats.xml";
  static constexpr size_t kMaxFileSize = 1 << 20;
  static constexpr size_t kMaxFormats = 2000;
  static constexpr int kMaxName = 40;
  static constexpr int kMaxDescription = 256;

  // The files of the system formats and of the user's formats.
  void SetPaths(const Chaine& systemFile, const Chaine& userFile);
  const Chaine& GetUserFile() const { return m_userFile; }

  // Reads both files again, dropping what was changed since. False, the
  // list left as it was, when a file that exists cannot be read or is
  // refused; a missing file is an empty one (the built-in system formats
  // when it is the system file).
  bool LoadXml();
  // Writes the user's formats and defaults (a temporary file renamed over
  // the old one); false, the old file kept, on failure.
  bool SaveXml() const;

  // Reads formats from XML bytes into `out` (system flag as given); false
  // when the bytes break a bound or are not our XML. `defaults` receives
  // the (type, name) choices of default.
  static bool ParseXml(const QByteArray& bytes, bool system, std::vector<CFormat>& out,
                       std::vector<std::pair<int, Chaine>>& defaults);
  static QByteArray WriteXml(const std::vector<CFormat>& formats, const std::vector<std::pair<int, Chaine>>& defaults);
  // The formats every program has, whatever its files.
  static std::vector<CFormat> BuiltInFormats();

  const std::vector<CFormat>& GetFormats() const { return m_formats; }
  // The format of that name; null when none.
  const CFormat* GetFormat(const Chaine& name) const;
  // The default format of `type`'s category; null when none.
  const CFormat* GetDefault(int type) const;
  // Adds or replaces a user format; false for an empty or too long name,
  // an unknown type, or the name of a system format.
  bool SetUserFormat(const CFormat& format);
  // Removes a user format; false for a system format or an unknown name.
  bool RemoveUserFormat(const Chaine& name);
  // Makes the format the default of its category; false for an unknown name.
  bool SetDefault(const Chaine& name);

 private:
  CFormat* Find(const Chaine& name);
  // Marks the default of each category: the chosen one, else the first.
  void ApplyDefaults();

  Chaine m_systemFile;
  Chaine m_userFile;
  std::vector<CFormat> m_formats;
  std::vector<std::pair<int, Chaine>> m_defaults;
};
