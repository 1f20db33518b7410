// Makes the program's model data (the dictionary and the database of an
// empty dossier with its reference records) from the compiled dictionary
// and the reference files, at build time:
//   tralon-modele <tralon.dic> <model folder> [<reference folder>]
#include <cstdio>

#include "base/NativePath.h"
#include "data/CModelData.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s <dictionary> <model folder> [<reference folder>]\n", argv[0]);
    return 2;
  }
  Chaine error;
  const Chaine references = argc == 4 ? FromNativePath(argv[3]) : Chaine();
  if (!CModelData::Build(FromNativePath(argv[2]), FromNativePath(argv[1]), references, &error)) {
    std::fprintf(stderr, "%s: the model data cannot be made in %s: %s\n", argv[0], argv[2],
                 ToNativePath(error).c_str());
    return 1;
  }
  return 0;
}
