#include "device/migration/CMigrationDriver.h"

#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "base/NativePath.h"
#include "device/DeviceResources.h"
#include "framework/quenti/EIniFile.h"

namespace CMigrationDriverLocal {

// The index of `text` among the strings `ids` (case ignored), or -1.
int CodeOfText(const Chaine& text, std::initializer_list<unsigned> ids) {
  int code = 0;
  for (unsigned id : ids) {
    if (text.CompareNoCase(DeviceText(id)) == 0) return code;
    ++code;
  }
  return -1;
}

int CodeOfStopBits(const Chaine& text) {
  if (text == "1") return 0;
  if (text == "1.5") return 1;
  if (text == "2") return 2;
  return -1;
}

void SetCode(EIniFile::SectionDesc& section, const char* key, int code) {
  section.SetValue(key, std::to_string(code).c_str());
}

// The name of the first named line of `section` whose key is `key`, as
// written in the file (so that the file's own spelling stays).
Chaine LineName(const EIniFile::SectionDesc& section, const char* key) {
  for (int i = 0; i < section.GetNamedLinesNB(); ++i)
    if (EIniFile::IsSameName(section.GetLineName(i), key)) return section.GetLineName(i);
  return key;
}

}  // namespace CMigrationDriverLocal

int CMigrationDriver::ConvertText(const std::string& in, std::string& out) {
  using namespace CMigrationDriverLocal;
  EIniFile ini(Chaine(), in);
  if (HasCurrentVersion(ini, "GENERAL")) return kCurrent;
  EIniFile::SectionDesc& general = ini.Section("GENERAL");
  const int64_t type = OlderDeviceType(general.GetValue("TYPE"));
  if (type == 0) return kUnknownType;
  general.SetValue(LineName(general, "Version").GetString(), "2");
  general.SetValue(LineName(general, "TYPE").GetString(), std::to_string(type).c_str());
  // A file without the older name line keeps the name it has.
  if (general.Exist("PERIPHERIQUE")) {
    general.SetValue(LineName(general, "Name").GetString(), general.GetValue("PERIPHERIQUE").GetString());
    general.RemoveLine("PERIPHERIQUE");
  }
  general.RemoveLine("FICHIER");
  general.RemoveLine("Delay");

  EIniFile::SectionDesc& connexion = ini.Section("CONNEXION");
  const Chaine parity = LineName(connexion, "Parity");
  SetCode(connexion, parity.GetString(),
          CodeOfText(connexion.GetValue("Parity"), {8877, 8878, 8879, 8880, 8881}));
  const Chaine handshaking = LineName(connexion, "HandShaking");
  SetCode(connexion, handshaking.GetString(), CodeOfText(connexion.GetValue("HandShaking"), {8882, 8883, 8975}));
  const Chaine stopBits = LineName(connexion, "BitStop");
  SetCode(connexion, stopBits.GetString(), CodeOfStopBits(connexion.GetValue("BitStop")));
  for (const char* key : {"Speed", "Bit"}) {
    const Chaine name = LineName(connexion, key);
    if (connexion.GetValue(key).IsEmpty()) SetCode(connexion, name.GetString(), -1);
  }

  // Older command names, in file order: a later line of the same current
  // name wins over an earlier one.
  EIniFile::SectionDesc& codes = ini.Section("CODES");
  const std::vector<Chaine> keys = codes.GetKeys();
  for (const Chaine& key : keys) {
    Chaine trimmed = key;
    trimmed.TrimLeftChars(" \t");
    trimmed.TrimRightChars(" \t");
    const Chaine current = CurrentCommandName(trimmed);
    if (current.IsEmpty()) continue;
    // A name that differs from its current one only by case is the same
    // line: moving it would remove it.
    if (current == trimmed || EIniFile::IsSameName(current, trimmed)) continue;
    const Chaine value = codes.GetValue(trimmed.GetString());
    codes.RemoveLine(trimmed.GetString());
    codes.SetValue(current.GetString(), value.GetString());
  }
  out = ini.GetText();
  return kConverted;
}

bool CMigrationDriver::Migrate() {
  std::string bytes, converted;
  const int state = ReadAndConvert(ConvertText, bytes, converted);
  if (state == kMissing) return false;
  if (state == kConverted &&
      ReplaceFileContent(ToNativePath(m_path), converted.data(), converted.size()) != 0)
    return false;
  m_state = state;
  return state == kCurrent || state == kConverted;
}
