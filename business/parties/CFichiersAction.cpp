#include "business/parties/CFichiersAction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>

#include "base/NativePath.h"
#include "data/EAppServices.h"
#include "framework/quenti/QuentiFiles.h"

namespace {

// Names tried for one file before giving up.
constexpr int kEssaisMax = 10000;

std::string Canonique(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

bool EcrireTout(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

CFichiersAction::CFichiersAction(const char* sousDossier) : m_sousDossier(sousDossier) {}

CFichiersAction::~CFichiersAction() = default;

void CFichiersAction::Refuser(unsigned message, const Chaine& nom) {
  Chaine format, texte;
  format.LoadString(message);
  texte.Format(format.GetString(), nom.GetString(), m_sousDossier.GetString());
  EAppServices::ShowTaskMessage(nullptr, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                0);
}

CFichiersAction::Resultat CFichiersAction::Creer(const Chaine& nom, int tailleChamp, int& fd, Chaine& cible) {
  fd = -1;
  Chaine valide = nom;
  valide.MakeValidFileName(false);
  if (valide.IsEmpty() || valide == "." || valide == "..") return Refuser(kFichierRefuse, nom), refuse;

  EAppServices* app = EAppServices::Get();
  const Chaine donnees = app ? app->GetDossierFolder() : Chaine();
  const std::string racine = donnees.IsEmpty() ? std::string() : Canonique(ToNativePath(donnees));
  if (racine.empty()) return Refuser(kFichierRefuse, nom), refuse;
  // The folder must be a real folder of the data folder, not a link away.
  const std::string attendu = racine + "/" + ToNativePath(m_sousDossier);
  if (mkdir(attendu.c_str(), 0700) != 0 && errno != EEXIST) return Refuser(kFichierRefuse, nom), refuse;
  struct stat etat;
  if (lstat(attendu.c_str(), &etat) != 0 || !S_ISDIR(etat.st_mode) || Canonique(attendu) != attendu)
    return Refuser(kFichierRefuse, nom), refuse;

  const Chaine titre = valide.GetFileTitle();
  const Chaine extension = valide.GetExtension();
  for (int essai = 1; essai <= kEssaisMax; ++essai) {
    Chaine nomFichier = titre;
    if (essai > 1) {
      Chaine suffixe;
      suffixe.Format(" %d", essai);
      nomFichier += suffixe;
    }
    if (!extension.IsEmpty()) nomFichier += Chaine(".") + extension;
    cible = donnees + "/" + m_sousDossier + "/" + nomFichier;
    // The path is kept whole in its field or not at all.
    if (cible.GetLength() >= tailleChamp) return Refuser(kCheminTropLong, cible), refuse;
    const std::string chemin = attendu + "/" + ToNativePath(nomFichier);
    if (!IsPathInsideFolder(Chaine(chemin.c_str()), Chaine(attendu.c_str())))
      return Refuser(kFichierRefuse, nom), refuse;
    fd = open(chemin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      m_crees.push_back(chemin);
      return stocke;
    }
    if (errno != EEXIST) break;
  }
  return Refuser(kFichierRefuse, nom), refuse;
}

CFichiersAction::Resultat CFichiersAction::Stocker(const Chaine& nom, const std::string& contenu, int tailleChamp,
                                                   Chaine& cible) {
  int fd;
  const Resultat resultat = Creer(nom, tailleChamp, fd, cible);
  if (resultat != stocke) return resultat;
  const bool ok = EcrireTout(fd, contenu.data(), contenu.size());
  if (close(fd) != 0 || !ok) return Refuser(kFichierRefuse, nom), refuse;
  return stocke;
}

CFichiersAction::Resultat CFichiersAction::Deplacer(const Chaine& source, const Chaine& nom, int tailleChamp,
                                                    Chaine& cible) {
  // A file moved once is gone from its place for what follows.
  const std::string depuis = ToNativePath(source);
  if (std::find(m_sources.begin(), m_sources.end(), depuis) != m_sources.end()) return sourceAbsente;
  std::ifstream in(depuis, std::ios::binary);
  if (!in) return sourceAbsente;
  int fd;
  const Resultat resultat = Creer(nom, tailleChamp, fd, cible);
  if (resultat != stocke) return resultat;
  bool ok = true;
  char bloc[65536];
  while (ok && (in.read(bloc, sizeof bloc) || in.gcount() > 0)) ok = EcrireTout(fd, bloc, static_cast<size_t>(in.gcount()));
  ok = ok && !in.bad();
  if (close(fd) != 0 || !ok) return Refuser(kFichierRefuse, nom), refuse;
  m_sources.push_back(depuis);
  return stocke;
}

void CFichiersAction::Valider() {
  for (const std::string& source : m_sources) unlink(source.c_str());
  m_sources.clear();
  m_crees.clear();
}

void CFichiersAction::Annuler() {
  for (const std::string& chemin : m_crees) unlink(chemin.c_str());
  m_crees.clear();
  m_sources.clear();
}
