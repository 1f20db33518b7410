#pragma once
// The web-shop settings the record views show: the labels the web shop
// gives to the causes of unavailability 1 to 3 ("En rupture", "Disponible
// chez le fournisseur", "Article discontinué" when it gives none). The
// web-shop link installs the reader of its settings; without one every
// label is empty. User-interface thread.
#include <functional>

#include "base/Chaine.h"

using LecteurLibellesBoutique = std::function<Chaine(int cause)>;
void SetLecteurLibellesBoutique(LecteurLibellesBoutique lecteur);
// The web shop's label of cause `cause` (1 to 3); empty when it has none.
Chaine LibelleIndisponibilite(int cause);
// The four labels shown for causes 0 to 3: "Aucune, ne rien afficher", then
// the web shop's label of each cause, or its default when it has none.
Chaine LibelleCauseIndisponibilite(int cause);
