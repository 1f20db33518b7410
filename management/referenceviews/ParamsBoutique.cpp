#include "management/referenceviews/ParamsBoutique.h"

namespace {
LecteurLibellesBoutique& Lecteur() {
  static LecteurLibellesBoutique lecteur;
  return lecteur;
}
}  // namespace

void SetLecteurLibellesBoutique(LecteurLibellesBoutique lecteur) { Lecteur() = std::move(lecteur); }

Chaine LibelleIndisponibilite(int cause) { return Lecteur() ? Lecteur()(cause) : Chaine(); }
