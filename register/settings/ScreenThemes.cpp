#include "register/settings/ScreenThemes.h"

#include <QString>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/NativePath.h"
#include "base/Path.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/SpecialZelkPath.h"

namespace {

namespace fs = std::filesystem;

bool NomReserve(const QString& nom) {
  const QString base = nom.section(u'.', 0, 0).trimmed().toUpper();
  static const char* const kReserves[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (const char* r : kReserves)
    if (base == QLatin1String(r)) return true;
  if (base.size() == 4 && (base.startsWith(u"COM") || base.startsWith(u"LPT")) && base[3] >= u'0' && base[3] <= u'9')
    return true;
  return false;
}

// Where `chemin` leads once links (a dangling one too), "." and ".." are
// resolved; empty past too many links.
fs::path Destination(fs::path chemin) {
  std::error_code erreur;
  for (int liens = 0; liens < 40; ++liens) {
    chemin = fs::weakly_canonical(chemin, erreur);
    if (erreur) return fs::path();
    if (!fs::is_symlink(fs::symlink_status(chemin, erreur))) return chemin;
    const fs::path cible = fs::read_symlink(chemin, erreur);
    if (erreur) return fs::path();
    chemin = cible.is_absolute() ? cible : chemin.parent_path() / cible;
  }
  return fs::path();
}

// `fichier` in `dossier` once links, "." and ".." are resolved; empty
// otherwise.
Chaine DansDossier(const Chaine& dossier, const Chaine& fichier) {
  if (dossier.IsEmpty()) return Chaine();
  const fs::path racine = Destination(fs::path(ToNativePath(dossier)));
  if (racine.empty()) return Chaine();
  const fs::path chemin = Destination(racine / ToNativePath(fichier));
  if (chemin.empty() || chemin.parent_path() != racine) return Chaine();
  return CombinePath(dossier, fichier);
}

}  // namespace

namespace screen_themes {

Chaine Dossier() { return SpecialZelkPath::GetRulePath("Themes"); }

bool CreerDossier(const Chaine& dossier) {
  if (dossier.IsEmpty()) return false;
  std::error_code erreur;
  const fs::path chemin(ToNativePath(dossier));
  if (fs::is_directory(chemin, erreur)) return true;
  fs::create_directory(chemin, erreur);
  return fs::is_directory(chemin, erreur);
}

bool NomValide(const Chaine& nom) {
  const QString texte = ToQString(nom);
  if (texte.isEmpty() || texte.size() > kMaxNom || texte == u"." || texte == u"..") return false;
  for (const QChar c : texte)
    if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control || c.isNull()) return false;
  return !NomReserve(texte);
}

Chaine FichierTheme(const Chaine& dossier, const Chaine& nom) {
  return NomValide(nom) ? DansDossier(dossier, nom + ".theme") : Chaine();
}

Chaine FichierBoutons(const Chaine& dossier, const Chaine& nom) {
  return NomValide(nom) ? DansDossier(dossier, "boutons " + nom + ".xml") : Chaine();
}

std::vector<Chaine> Lister(const Chaine& dossier) {
  std::vector<Chaine> noms;
  if (dossier.IsEmpty()) return noms;
  std::error_code erreur;
  fs::directory_iterator it(fs::path(ToNativePath(dossier)), erreur);
  for (; !erreur && it != fs::directory_iterator() && int(noms.size()) < kMaxListe; it.increment(erreur)) {
    if (!it->is_regular_file(erreur) || it->path().extension() != ".theme") continue;
    const Chaine nom = FromNativePath(it->path().stem().string());
    if (NomValide(nom)) noms.push_back(nom);
  }
  std::sort(noms.begin(), noms.end(), [](const Chaine& a, const Chaine& b) {
    const int c = ToQString(a).compare(ToQString(b), Qt::CaseInsensitive);
    return c != 0 ? c < 0 : ToQString(a) < ToQString(b);
  });
  return noms;
}

Chaine Sauvegarde(const Chaine& path) {
  Chaine sauvegarde(path);
  sauvegarde.RemoveExtension();
  return sauvegarde + ".old";
}

}  // namespace screen_themes
