// Settings export texts (theme files travel between workstations): the
// text imported below one key; a text taken exports back to a text that
// imports again to the same tree.
#include <cstdlib>
#include <cstdio>

#include "framework/palvik/ERegKey.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    setenv("TRALON_SETTINGS_ROOT", (WorkFolder() + "/settings").c_str(), 1);
    ERegKey::SetDefaultRoot("Fuzz", "");
    return true;
  }();
  (void)once;
  const ERegKey theme("Ecran de Ventes");
  theme.Delete();
  const std::string path = InputFile(data, size, "input.theme");
  if (!theme.LoadRegFile(Chaine(path.c_str()), true)) return 0;
  const Chaine first = theme.AsRegFile();
  const std::string again = WorkFolder() + "/again.theme";
  if (!first.SaveToFile(again.c_str()) || !theme.Delete() || !theme.LoadRegFile(Chaine(again.c_str()), true) ||
      theme.AsRegFile() != first) {
    std::fprintf(stderr, "an export does not import back:\n%s\n", first.GetString());
    abort();
  }
  return 0;
}
