#include "exchange/accounting/ExportsCompta.h"

#include <cstring>
#include <utility>

#include "exchange/accounting/CExportsEcritures.h"

namespace {

std::function<IdentiteExport()>& Identite() {
  static std::function<IdentiteExport()> identite;
  return identite;
}

template <class Writer, class... Args>
std::unique_ptr<CExportFichier> Creer(const Chaine& chemin, Args&&... args) {
  return std::make_unique<Writer>(chemin, std::forward<Args>(args)...);
}

}  // namespace

bool NomFichierConforme(const Chaine& chemin, const char* modele) {
  const char* texte = chemin.GetString();
  const char* nom = std::strrchr(texte, '/');
  if (const char* dos = std::strrchr(texte, '\\'); dos && (!nom || dos > nom)) nom = dos;
  nom = nom ? nom + 1 : texte;
  if (std::strlen(nom) != std::strlen(modele)) return false;
  for (size_t i = 0; modele[i]; ++i) {
    if (modele[i] == '#' ? !(nom[i] >= '0' && nom[i] <= '9') : nom[i] != modele[i]) return false;
  }
  return true;
}

std::unique_ptr<CExportComptaExpert> CreerExportCompta(int kind, const Chaine& chemin, const EDate&, const EDate&,
                                                       int& erreur) {
  using E = CExportComptaExpert;
  erreur = E::kAucune;
  if ((kind == 2 && !NomFichierConforme(chemin, "SI#####.TRT")) ||
      (kind == 10 && !NomFichierConforme(chemin, "PGI#####.TRA"))) {
    erreur = E::kNomFichier;
    return nullptr;
  }
  std::unique_ptr<CExportFichier> writer;
  switch (kind) {
    case 0: writer = Creer<CExportAPI>(chemin); break;
    case 1: writer = Creer<CExportCCMX>(chemin); break;
    case 3: writer = Creer<CExportCIEL>(chemin); break;
    case 5: writer = Creer<CExportCOTEOUEST>(chemin); break;
    case 6: writer = Creer<CExportEXPERT>(chemin); break;
    case 7:
    case 8: writer = Creer<CExportTEXTE>(chemin, Identite() ? Identite()() : IdentiteExport{}); break;
    case 11: writer = Creer<CExportPOMO>(chemin); break;
    default: break;  // unknown, or a package whose writer is not here
  }
  if (!writer) {
    erreur = E::kWriterInconnu;
    return nullptr;
  }
  if (!writer->Ouvert()) {
    erreur = E::kOuverture;
    return nullptr;
  }
  return writer;
}

void InstallExportsCompta(std::function<IdentiteExport()> identite) {
  Identite() = std::move(identite);
  SetFabriqueExportCompta(CreerExportCompta);
}
