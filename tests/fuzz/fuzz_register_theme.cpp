// The register's theme file, brought from another workstation or left by
// an older program: checked and applied whole, or refused with the look
// unchanged; a theme applied is written back and applies again the same.
#include <cstdio>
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
  const ThemeResult result = ApplyRegisterTheme(Chaine(path.c_str()));
  if (result == ThemeResult::kRefused) {
    if (look.AsRegFile() != before) {
      std::fprintf(stderr, "a refused theme changed the look\n");
      abort();
    }
    return 0;
  }
  const Chaine applied = look.AsRegFile();
  const std::string again = WorkFolder() + "/again.theme";
  if (!SaveRegisterTheme(Chaine(again.c_str())) || ApplyRegisterTheme(Chaine(again.c_str())) != ThemeResult::kApplied ||
      look.AsRegFile() != applied) {
    std::fprintf(stderr, "a theme written back does not apply the same:\n%s\n", applied.GetString());
    abort();
  }
  return 0;
}
