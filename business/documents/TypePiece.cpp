#include "business/documents/TypePiece.h"

#include <iterator>

#include "base/EResources.h"
#include "base/StringText.h"

namespace TypePiece {
namespace {

struct Noms {
  uint8_t type;
  unsigned singulier;
  unsigned pluriel;
};

constexpr Noms kNoms[] = {
    {kInventaire, 5244, 5237},       {kCommandeFournisseur, 5245, 5238}, {kBonReception, 5246, 5127},
    {kFactureFournisseur, 5247, 5239}, {kEntreeStock, 5249, 5962},     {kFactureAcompte, 4056, 4055},
    {kDevis, 5129, 5129},            {kCommandeClient, 5240, 5964},      {kBonLivraison, 5241, 5128},
    {kFacture, 5242, 5126},          {kTicketCaisse, 5443, 5442},        {kSortieStock, 5250, 5963},
    {kOrdreFabrication, 5251, 4811}, {kTransfertDepots, 7008, 7001},
};
constexpr unsigned kAvoir = 5243;
constexpr unsigned kDroitNecessaire = 64776;  // "Droit nécessaire : n° %d (suppression : %s)"

const Noms* Trouver(uint8_t type) {
  for (const Noms& noms : kNoms)
    if (noms.type == type) return &noms;
  return nullptr;
}

}  // namespace

bool IsConnu(uint8_t type) { return Trouver(type) != nullptr; }

Chaine GetNom(uint8_t type) {
  const Noms* noms = Trouver(type);
  if (!noms) return Chaine();
  // Each document's title names its type: the names are looked up once
  // for each language the texts are shown in (a name not found yet, once
  // its texts are loaded).
  struct Cache {
    uint16_t langue = 0;
    Chaine noms[std::size(kNoms)];
  };
  thread_local Cache cache;
  const uint16_t langue = GetResourceUILanguage();
  if (langue != cache.langue) {
    for (Chaine& nom : cache.noms) nom.Empty();
    cache.langue = langue;
  }
  Chaine& nom = cache.noms[noms - kNoms];
  if (nom.IsEmpty()) nom = Texte(noms->singulier);
  return nom;
}

Chaine GetNomPluriel(uint8_t type) {
  const Noms* noms = Trouver(type);
  return noms ? Texte(noms->pluriel) : Chaine();
}

Chaine GetNomAvoir() { return Texte(kAvoir); }

Chaine TexteDroitSuppression(uint8_t type) {
  Chaine texte;
  texte.Format(Texte(kDroitNecessaire).GetString(), DroitSuppression(type), GetNomPluriel(type).GetString());
  return texte;
}

}  // namespace TypePiece
