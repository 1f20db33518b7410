// The register's theme file, brought from another workstation or left by
// an older program: checked and applied whole, or refused with the look
// unchanged; a theme applied is written back and applies again the same,
// and none of its picture paths leads out of the images folder.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>
#include <cstdlib>

#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "register/settings/RegisterTheme.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    setenv("TRALON_SETTINGS_ROOT", (WorkFolder() + "/settings").c_str(), 1);
    ERegKey::SetDefaultRoot("Fuzz", "");
    return true;
  }();
  (void)once;
  const ERegKey look("Ecran de Ventes");
  look.Delete();
  look.SubKey("Paramétrage Ecran")["SéparateurCouleur"].Set(0x123456u);
  const Chaine before = look.AsRegFile();
  const std::string path = InputFile(data, size, "1.theme");
  const Chaine images((WorkFolder() + "/Images").c_str());
  const ThemeResult result = ApplyRegisterTheme(Chaine(path.c_str()), images);
  if (result == ThemeResult::kRefused) {
    if (look.AsRegFile() != before) {
      std::fprintf(stderr, "a refused theme changed the look\n");
      abort();
    }
    return 0;
  }
  const Chaine applied = look.AsRegFile();
  std::vector<ERegKey::RegFileValue> values;
  ERegKey::ParseRegText(applied, {look}, values);
  const std::filesystem::path folder = std::filesystem::path(images.GetString()).lexically_normal();
  for (const ERegKey::RegFileValue& value : values) {
    if (value.type != 't' || value.bytes.empty()) continue;
    if (value.name != "ImageRaw" && value.name != "Son Bouton" && value.name != "CheminImage" &&
        value.name != "Fichier image")
      continue;
    const bool bare = value.name == "Fichier image" && value.bytes.find('/') == std::string::npos &&
                      value.bytes.find('\\') == std::string::npos && value.bytes != "." && value.bytes != "..";
    const std::filesystem::path normal = std::filesystem::path(value.bytes).lexically_normal();
    const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), normal.begin(), normal.end());
    if (!bare && (end != folder.end() || rest == normal.end())) {
      std::fprintf(stderr, "a theme applied a path out of the images folder: %s\n", value.bytes.c_str());
      abort();
    }
  }
  const std::string again = WorkFolder() + "/again.theme";
  if (!SaveRegisterTheme(Chaine(again.c_str())) ||
      ApplyRegisterTheme(Chaine(again.c_str()), images) != ThemeResult::kApplied ||
      look.AsRegFile() != applied) {
    std::fprintf(stderr, "a theme written back does not apply the same:\n%s\n", applied.GetString());
    abort();
  }
  return 0;
}
