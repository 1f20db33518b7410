// The name of a screen theme, typed by the user or read from the themes
// folder: a name taken names two files directly in the folder, whatever
// its bytes; a name refused names none.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/NativePath.h"
#include "register/settings/ScreenThemes.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const std::string dossier = [] {
    const std::string d = WorkFolder() + "/Themes";
    fs::create_directories(d);
    return d;
  }();
  const Chaine nom = InputText(data, size);
  const bool valide = screen_themes::NomValide(nom);
  for (const Chaine& fichier : {screen_themes::FichierTheme(Chaine(dossier.c_str()), nom),
                                screen_themes::FichierBoutons(Chaine(dossier.c_str()), nom)}) {
    if (fichier.IsEmpty() == valide) {
      std::fprintf(stderr, "a theme name was %s but names %s\n", valide ? "taken" : "refused",
                   fichier.IsEmpty() ? "no file" : fichier.GetString());
      abort();
    }
    if (!valide) continue;
    const fs::path chemin = fs::path(ToNativePath(fichier)).lexically_normal();
    if (chemin.parent_path() != fs::path(dossier).lexically_normal()) {
      std::fprintf(stderr, "a theme name leads out of the folder: %s\n", fichier.GetString());
      abort();
    }
  }
  return 0;
}
