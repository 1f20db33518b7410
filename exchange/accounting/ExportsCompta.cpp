#include "exchange/accounting/ExportsCompta.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "exchange/accounting/CExportsCEGID.h"
#include "exchange/accounting/CExportsCOALA.h"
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

// The last element of a path, whichever its separators.
const char* Nom(const Chaine& chemin) {
  const char* texte = chemin.GetString();
  const char* nom = std::strrchr(texte, '/');
  if (const char* dos = std::strrchr(texte, '\\'); dos && (!nom || dos > nom)) nom = dos;
  return nom ? nom + 1 : texte;
}

// The five digits after the prefix of a CEGID file name already checked.
uint32_t NumeroDossier(const Chaine& chemin, size_t prefixe) {
  uint32_t numero = 0;
  for (const char* p = Nom(chemin) + prefixe; *p >= '0' && *p <= '9'; ++p) numero = numero * 10 + uint32_t(*p - '0');
  return numero;
}

}  // namespace

Chaine NomFichierCEGID(int kind, const Chaine& numeroDossier) {
  const char* prefixe = kind == 2 ? "SI" : kind == 10 ? "PGI" : nullptr;
  if (!prefixe) return Chaine();
  // By hand: "%05.5s" fills a text with zeros on some C libraries only.
  const std::string numero(numeroDossier.GetString(), strnlen(numeroDossier.GetString(), 5));
  std::string nom(prefixe);
  nom.append(5 - numero.size(), '0').append(numero).append(kind == 2 ? ".TRT" : ".TRA");
  return Chaine(nom.c_str());
}

bool NomFichierConforme(const Chaine& chemin, const char* modele) {
  const char* nom = Nom(chemin);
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
  const IdentiteExport identite = Identite() && (kind == 2 || kind == 7 || kind == 8 || kind == 10)
                                      ? Identite()()
                                      : IdentiteExport{};
  switch (kind) {
    case 0: writer = Creer<CExportAPI>(chemin); break;
    case 1: writer = Creer<CExportCCMX>(chemin); break;
    case 2:
      writer = Creer<CExportCEGID>(chemin, NumeroDossier(chemin, 2), identite.racineClients,
                                   identite.racineFournisseurs);
      break;
    case 3: writer = Creer<CExportCIEL>(chemin); break;
    case 4: writer = Creer<CExportCOALA>(chemin); break;
    case 5: writer = Creer<CExportCOTEOUEST>(chemin); break;
    case 6: writer = Creer<CExportEXPERT>(chemin); break;
    case 7:
    case 8: writer = Creer<CExportTEXTE>(chemin, identite); break;
    case 9: writer = Creer<CExportCoalaExpert>(chemin); break;
    case 10:
      writer = Creer<CExportCEGID_PGI>(chemin, NumeroDossier(chemin, 3), identite.racineClients,
                                       identite.racineFournisseurs);
      break;
    case 11: writer = Creer<CExportPOMO>(chemin); break;
    default: break;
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
