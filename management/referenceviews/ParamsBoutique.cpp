#include "management/referenceviews/ParamsBoutique.h"

namespace {
LecteurLibellesBoutique& Lecteur() {
  static LecteurLibellesBoutique lecteur;
  return lecteur;
}
}  // namespace

void SetLecteurLibellesBoutique(LecteurLibellesBoutique lecteur) { Lecteur() = std::move(lecteur); }

Chaine LibelleIndisponibilite(int cause) { return Lecteur() ? Lecteur()(cause) : Chaine(); }

Chaine LibelleCauseIndisponibilite(int cause) {
  static const char* const kDefauts[4] = {"Aucune, ne rien afficher", "En rupture", "Disponible chez le fournisseur",
                                          "Article discontinué"};
  if (cause < 0 || cause > 3) return Chaine();
  const Chaine libelle = cause ? LibelleIndisponibilite(cause) : Chaine();
  return libelle.IsEmpty() ? Chaine(kDefauts[cause]) : libelle;
}
