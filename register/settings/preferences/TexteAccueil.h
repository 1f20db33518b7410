#pragma once
// The welcome text of the dossier, "Accueil.txt" of its data folder: the
// text as typed, in the program's code page, lines ended by "\r\n", no
// header; and the whole-file write it uses.
#include <QtGlobal>

#include "base/Chaine.h"

namespace caisse_prefs {

// The welcome text of `chemin`: the file's text with its line ends made
// "\n"; the default text, written to the file at once, when it is missing.
// False, and `texte` empty, for a file larger than `maxTaille` or unread.
bool LireAccueil(const Chaine& chemin, Chaine& texte, qint64 maxTaille);
// Writes `texte` as the file, with "\r\n" line ends, in place of the old.
bool EcrireAccueil(const Chaine& chemin, const Chaine& texte);

// Writes `contenu` as the whole of `cible` through a new file beside it
// put in its place; false, `cible` as it was, when that fails.
bool EcrireFichierEntier(const Chaine& cible, const Chaine& contenu);

}  // namespace caisse_prefs
