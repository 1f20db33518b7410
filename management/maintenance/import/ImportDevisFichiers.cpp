#include "management/maintenance/import/ImportDevisFichiers.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "framework/fennick/CsvFormat.h"

namespace {

enum {
  kImportDevisCrees = 6569,      // "Fichier %s : %d enregistrements créés."
  kImportDevisModifies = 6570,   // "Fichier %s : %d enregistrements modifiés."
  kImportDevisFamilles = 6571,   // "%d familles clients n'ont pas pu être importées (taille du code >6)."
};
constexpr int kImportDevisMaxTexte = 4096;

bool ImportDevisFichierRegulier(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

const std::vector<ImportDevisEtape>& ImportDevisFichiers::Etapes() {
  static const std::vector<ImportDevisEtape> kEtapes = {
      {"DevisTralon-Familleclient", "DevisTralon-Familleclient", kFamCli},
      {"DevisTralon-modereglement", "DevisTralon-modereglement", kModeRegl},
      {"DevisTralon-unite", "DevisTralon-unite", kUnite},
      {"DevisTralon-famillearticle", "DevisTralon-famillearticle", kFamille},
      {"DevisTralon-Clients", "DevisTralon-Clients", kContacts},
      {"DevisTralon-Prospects", "DevisTralon-Prospects", kContacts},
      {"DevisTralon-Fournisseurs", "DevisTralon-Fournisseurs", kContacts},
      {"DevisTralon-Contacts", "DevisTralon-Contacts", kContacts},
      {"DevisTralon-Clients", "DevisTralon-Clients", kClients},
      {"DevisTralon-Prospects", "DevisTralon-Prospects", kClients},
      {"DevisTralon-Fournisseurs", "DevisTralon-Fournisseurs", kFournisseurs},
      {"DevisTralon-Articles", "DevisTralon-Articles", kArticles},
      {"DevisTralon-Articles", "DevisTralon-ArticlesCoef", kArticles},
  };
  return kEtapes;
}

Chaine ImportDevisFichiers::CleResume(const Chaine& fichier, uint32_t table) {
  Chaine nom = fichier;
  if (nom == "DevisTralon-Prospects") nom = "DevisTralon-Clients";
  if (table == kContacts) nom = "DevisTralon-Contacts";
  const int tiret = nom.ReverseFindChar('-');
  return tiret < 0 ? nom : nom.MidFrom(tiret + 1);
}

Chaine ImportDevisFichiers::Trouver(const Chaine& dossier, const Chaine& fichier) {
  if (dossier.IsEmpty()) return Chaine();
  DIR* dir = ::opendir(dossier.GetString());
  if (!dir) return Chaine();
  const Chaine voulu = fichier + ".csv";
  Chaine trouve;
  int vus = 0;
  while (const dirent* entree = ::readdir(dir)) {
    if (++vus > kMaxEntrees) break;
    if (voulu.CompareNoCase(entree->d_name) != 0) continue;
    const std::string path = std::string(dossier.GetString()) + "/" + entree->d_name;
    // A link, a folder or a device of that name is not the export's file.
    if (!ImportDevisFichierRegulier(path)) continue;
    // The exact name wins over another case of it.
    if (trouve.IsEmpty() || voulu == entree->d_name) trouve = path.c_str();
  }
  ::closedir(dir);
  return trouve;
}

std::vector<Chaine> ImportDevisFichiers::Supprimer(const std::vector<Chaine>& chemins) {
  std::vector<Chaine> erreurs;
  std::vector<std::string> faits;
  for (const Chaine& chemin : chemins) {
    const std::string path = chemin.GetString();
    bool deja = false;
    for (const std::string& f : faits) deja = deja || f == path;
    if (deja) continue;
    faits.push_back(path);
    Chaine message;
    if (!ImportDevisFichierRegulier(path)) {
      message.Format("Le fichier %s n'a pas pu être supprimé : %s", chemin.GetString(),
                     "ce n'est plus un fichier ordinaire");
      erreurs.push_back(message);
    } else if (::unlink(path.c_str()) != 0) {
      message.Format("Le fichier %s n'a pas pu être supprimé : %s", chemin.GetString(), std::strerror(errno));
      erreurs.push_back(message);
    }
  }
  return erreurs;
}

bool ImportDevisFormats::Lire(const Chaine& nom, const Chaine& texte, CsvFormat& format) {
  if (texte.GetLength() > kImportDevisMaxTexte) return false;
  CsvFormat lu;
  lu.name = nom;
  bool colonnes = false;
  const int lignes = texte.GetTokenCount('\n');
  for (int i = 0; i < lignes; ++i) {
    Chaine ligne = texte.GetToken('\n', i);
    ligne.TrimRightChar('\r');
    if (ligne.IsEmpty()) continue;
    const int egal = ligne.FindChar('=');
    if (egal <= 0) return false;
    const Chaine cle = ligne.Left(egal), valeur = ligne.MidFrom(egal + 1);
    if (cle == "Separator") {
      if (valeur.GetLength() != 1) return false;
      lu.separator = valeur[0];
    } else if (cle == "Header") {
      if (valeur != "0" && valeur != "1") return false;
      lu.header = valeur == "1";
    } else if (cle == "Columns") {
      if (!CsvFormat::ParseColumns(valeur, lu.columns)) return false;
      colonnes = true;
    } else {
      return false;
    }
  }
  if (!colonnes || lu.columns.empty() || !lu.IsValid()) return false;
  format = lu;
  return true;
}

bool ImportDevisFormats::Installer() {
  bool ok = true;
  for (const Expedie& e : Expedies()) {
    CsvFormat existant;
    if (existant.Load(e.nom)) continue;
    CsvFormat format;
    ok = Lire(e.nom, e.texte, format) && format.Save() && ok;
  }
  return ok;
}

void ImportDevisResume::Ajouter(const Chaine& cle, int crees, int modifies) {
  auto& compte = m_cles[cle.GetString()];
  compte.first += crees;
  compte.second += modifies;
}

std::vector<Chaine> ImportDevisResume::Lignes() const {
  std::vector<Chaine> lignes;
  Chaine ligne;
  for (const auto& [cle, compte] : m_cles) {
    if (compte.first > 0) {
      ligne.FormatId(kImportDevisCrees, cle.c_str(), compte.first);
      lignes.push_back(ligne);
    }
    if (compte.second > 0) {
      ligne.FormatId(kImportDevisModifies, cle.c_str(), compte.second);
      lignes.push_back(ligne);
    }
  }
  if (m_famillesRejetees > 0) {
    ligne.FormatId(kImportDevisFamilles, m_famillesRejetees);
    lignes.push_back(ligne);
  }
  return lignes;
}

int ImportDevisRegles::CodeTva(const double* taux, int nbTaux, double tauxLigne) {
  for (int i = 0; i < nbTaux; ++i)
    if (std::fabs(taux[i] - tauxLigne) <= kToleranceTva) return i;
  return -1;
}

void ImportDevisRegles::Adresses(uint8_t* record, int premier, int second, int tailleBloc, int tailleTexte,
                                 const uint8_t* secondAvant) {
  auto texte = [&](int at) {
    const char* t = reinterpret_cast<const char*>(record + at);
    return std::string(t, strnlen(t, static_cast<size_t>(tailleTexte)));
  };
  const std::string suite = texte(second);
  if (!suite.empty()) {
    std::string joint = texte(premier) + "\r\n" + suite;
    joint.resize(std::min(joint.size(), static_cast<size_t>(tailleTexte - 1)));
    std::memset(record + premier, 0, static_cast<size_t>(tailleTexte));
    std::memcpy(record + premier, joint.data(), joint.size());
  }
  if (secondAvant)
    std::memcpy(record + second, secondAvant, static_cast<size_t>(tailleBloc));
  else
    std::memcpy(record + second, record + premier, static_cast<size_t>(tailleBloc));
}
