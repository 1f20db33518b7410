// The welcome text file: read under its bound, written back with "\r\n"
// line ends, read again: the second read gives the text of the first, and
// a file past the bound is refused and left as it was.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "register/settings/preferences/TexteAccueil.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A small bound, so that inputs reach both sides of it.
  constexpr qint64 kBorne = 4096;
  const std::string path = InputFile(data, size, "Accueil.txt");
  const Chaine chemin(path.c_str());
  Chaine texte;
  if (!caisse_prefs::LireAccueil(chemin, texte, kBorne)) {
    if (static_cast<qint64>(size) <= kBorne) std::abort();
    if (std::filesystem::file_size(path) != size) std::abort();
    return 0;
  }
  if (static_cast<qint64>(size) > kBorne) std::abort();
  if (!caisse_prefs::EcrireAccueil(chemin, texte)) return 0;
  Chaine relu;
  if (!caisse_prefs::LireAccueil(chemin, relu, 2 * kBorne + 2)) std::abort();
  if (std::string(relu.GetString()) != texte.GetString()) std::abort();
  return 0;
}
