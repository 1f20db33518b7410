#include "business/documents/SaisieReglements.h"

namespace saisie_reglements {

namespace {
bool gSaisiesReglementsDemandees[kNbSaisies] = {};
}  // namespace

bool& Demandee(int which) { return gSaisiesReglementsDemandees[which]; }

void Terminer(int which) {
  if (which >= 0 && which < kNbSaisies) gSaisiesReglementsDemandees[which] = false;
}

}  // namespace saisie_reglements
