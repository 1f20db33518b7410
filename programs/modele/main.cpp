// Makes the program's model data (the dictionary and the database of an
// empty dossier) from the compiled dictionary, at build time:
//   tralon-modele <tralon.dic> <model folder>
#include <cstdio>

#include "base/NativePath.h"
#include "data/CModelData.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <dictionary> <model folder>\n", argv[0]);
    return 2;
  }
  if (!CModelData::Build(FromNativePath(argv[2]), FromNativePath(argv[1]))) {
    std::fprintf(stderr, "%s: the model data cannot be made in %s\n", argv[0], argv[2]);
    return 1;
  }
  return 0;
}
