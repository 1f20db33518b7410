#pragma once
// CFichiersAction: the files kept with actions, stored in a folder of the
// dossier's data folder ("Lettres", "Mails"). A name that comes from
// outside (a mail's attachment, a letter's file) is made a valid file name
// and must stay a plain name of that folder; a name that is taken gets
// " 2", " 3" ... before its extension; a file is created new, never
// through a symbolic link, never over another file. The files stored are
// removed again by Annuler (the operation that stored them failed), and
// the letters moved in leave their old place only at Valider.
// User-interface thread.
#include <string>
#include <vector>

#include "base/Chaine.h"

class CFichiersAction {
 public:
  enum Resultat { stocke, sourceAbsente, refuse };
  // "The path of ... exceeds 259 characters", "... cannot be stored in ...".
  static constexpr unsigned kCheminTropLong = 64700;
  static constexpr unsigned kFichierRefuse = 64701;

  // The folder `sousDossier` of the open dossier's data folder.
  explicit CFichiersAction(const char* sousDossier);
  ~CFichiersAction();
  CFichiersAction(const CFichiersAction&) = delete;
  CFichiersAction& operator=(const CFichiersAction&) = delete;

  // Stores `contenu` under the name `nom`: its full path in `cible`. On
  // `refuse` the user was told why (the folder cannot be made, the name is
  // none, the path does not fit `tailleChamp` bytes with its zero).
  Resultat Stocker(const Chaine& nom, const std::string& contenu, int tailleChamp, Chaine& cible);
  // Copies the file at `source` under the name `nom`; the source is
  // removed at Valider. sourceAbsente when it cannot be read.
  Resultat Deplacer(const Chaine& source, const Chaine& nom, int tailleChamp, Chaine& cible);
  // The operation is kept: the moved letters leave their old place.
  void Valider();
  // The operation failed: the files stored are removed.
  void Annuler();

 private:
  Resultat Creer(const Chaine& nom, int tailleChamp, int& fd, Chaine& cible);
  void Refuser(unsigned message, const Chaine& nom);

  Chaine m_sousDossier;
  std::vector<std::string> m_crees;
  std::vector<std::string> m_sources;
};
