#pragma once
// The names under which the register keeps the look of its sales screen in
// the settings store (the program's root). The store tells names apart by
// case and accents, so every reader and writer takes them from here.
#include "base/Chaine.h"
#include "framework/palvik/ERegKey.h"

namespace screen_settings {

// Keys.
inline constexpr const char* kEcranDeVentes = "Ecran de Ventes";
inline constexpr const char* kParametrageEcran = "Paramétrage Ecran";
// The key of the register's dialogs: "Boîtes de dialogue", a text of the
// string table.
inline constexpr unsigned kBoitesDeDialogue = 6572;

// Values.
inline constexpr const char* kBoutonCouleur = "Bouton Couleur";
inline constexpr const char* kBoutonPolice = "Bouton Police";

// "Ecran de Ventes\Paramétrage Ecran", which holds one key per pane.
inline ERegKey ParametrageKey() { return ERegKey(kEcranDeVentes).SubKey(kParametrageEcran); }
// The key of one pane, by the text that names it.
inline ERegKey PaneKey(unsigned nameId) {
  Chaine name;
  name.LoadString(nameId);
  return ParametrageKey().SubKey(name);
}

}  // namespace screen_settings
