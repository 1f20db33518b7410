#pragma once
// The writers of the accounting packages' import files and their factory,
// which the program installs at its start so that the export of a
// transfer reaches them. User-interface thread.
#include <functional>
#include <memory>

#include "base/Chaine.h"
#include "business/accounting/CExportComptaExpert.h"

// What the maker's text format names in its header.
struct IdentiteExport {
  Chaine nomCourt;  // the application's short name, the entries' origin
  Chaine titre;     // the application's title
  Chaine version;   // "major.minor.release.build"
  Chaine dossier;   // the open dossier's name
  // The company's default customer and supplier accounts, the roots that
  // the CEGID formats turn into the target dossier's.
  Chaine racineClients;
  Chaine racineFournisseurs;
};

// The writer of `kind` (0 to 11) on `chemin` for the period; null with the
// reason in `erreur`: 1 an unknown kind or a package without its writer
// here, 2 a CEGID file name of the wrong form, 3 a file that cannot be
// created. The CEGID writers read their dossier number from the name.
std::unique_ptr<CExportComptaExpert> CreerExportCompta(int kind, const Chaine& chemin, const EDate& debut,
                                                       const EDate& fin, int& erreur);

// Whether the last element of `chemin` has the form of `modele`, where
// each '#' stands for one digit and every other character must be equal,
// case included.
bool NomFichierConforme(const Chaine& chemin, const char* modele);

// The file name of the CEGID writers (2 "SI#####.TRT", 10 "PGI#####.TRA")
// for the dossier number typed in their options: its first five
// characters, right-aligned and filled with zeros on the left. Empty for
// another writer.
Chaine NomFichierCEGID(int kind, const Chaine& numeroDossier);

// Installs CreerExportCompta as the factory of the export, the header's
// texts taken from `identite` at each opening.
void InstallExportsCompta(std::function<IdentiteExport()> identite);
