#pragma once
// The named screen themes of the register: in the program's "Themes"
// folder, "<name>.theme" holds the look of the sales screen (the settings
// export text of the register's own theme file) and "boutons <name>.xml"
// a copy of the pads' button layout file.
#include <vector>

#include "base/Chaine.h"

namespace screen_themes {

// The longest name, in characters.
inline constexpr int kMaxNom = 64;
// The most themes listed.
inline constexpr int kMaxListe = 2000;

// The program's themes folder; empty when the program declares none.
Chaine Dossier();
// Makes the folder (one level) when it is not one; true when it is one.
bool CreerDossier(const Chaine& dossier);

// A name that can name a theme: not empty, at most kMaxNom characters,
// without "/", "\" nor control characters, neither "." nor "..", nor a
// device name of the systems that share the folder ("CON", "NUL", "COM1"...,
// with or without an extension).
bool NomValide(const Chaine& nom);
// The theme file and the button file of `nom` in `dossier`; empty when the
// name is refused or the file would lie elsewhere than in the folder (a
// link leading out of it).
Chaine FichierTheme(const Chaine& dossier, const Chaine& nom);
Chaine FichierBoutons(const Chaine& dossier, const Chaine& nom);
// The names of the themes of `dossier` (its regular "*.theme" files whose
// names are valid), sorted without regard to case.
std::vector<Chaine> Lister(const Chaine& dossier);
// The backup of a file: its name with ".old" in place of its extension.
Chaine Sauvegarde(const Chaine& path);

}  // namespace screen_themes
