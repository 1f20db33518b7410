#include "ui/grid/EPropEGridMotif.h"

namespace {
constexpr int kHatches[EPropEGridMotif::kEntries] = {0, 3, 2, EPropEGridMotif::kHatchHorizontal, 1, 4, 5};
}

QStringList EPropEGridMotif::Labels() {
  return {QStringLiteral("Aucun"),      QStringLiteral("Diagonale droite"), QStringLiteral("Diagonale gauche"),
          QStringLiteral("Horizontal"), QStringLiteral("Vertical"),         QStringLiteral("Croisé"),
          QStringLiteral("Croisé diagonal")};
}

int EPropEGridMotif::HatchOfEntry(int entry) { return entry >= 0 && entry < kEntries ? kHatches[entry] : 0; }

int EPropEGridMotif::EntryOfHatch(int hatch) {
  for (int i = 0; i < kEntries; ++i) {
    if (kHatches[i] == hatch) return i;
  }
  return 0;
}
