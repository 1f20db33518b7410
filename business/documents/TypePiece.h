#pragma once
// The one-byte document type codes, the side of each code (supplier side
// below 19, customer side from 19) and the names shown for a type. Codes
// that name no document (below 9, 14 to 18, above 27) have an empty name.
#include <cstdint>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"

namespace TypePiece {

enum : uint8_t {
  kInventaire = 9,
  kCommandeFournisseur = 10,
  kBonReception = 11,
  kFactureFournisseur = 12,
  kEntreeStock = 13,
  kFactureAcompte = 19,
  kDevis = 20,
  kCommandeClient = 21,
  kBonLivraison = 22,
  kFacture = 23,
  kTicketCaisse = 24,
  kSortieStock = 25,
  kOrdreFabrication = 26,
  kTransfertDepots = 27,
};

// Supplier side (codes up to 18, inventories and stock entries included).
inline bool IsAchat(uint8_t type) { return type < kFactureAcompte; }
// The purchase settings family of the insertion defaults: codes 9 to 13.
inline bool IsFamilleAchat(uint8_t type) { return type >= kInventaire && type <= kEntreeStock; }
// Stock documents whose delivery date is always their date.
inline bool IsDateLivraisonImposee(uint8_t type) {
  return type == kInventaire || type == kEntreeStock || type == kSortieStock || type == kOrdreFabrication;
}
// The delivery date a document (or line) of `type` dated `date` keeps:
// its own when valid, except for the stock documents above.
inline EDate GetDateLivraison(uint8_t type, const EDate& date, const EDate& livraison) {
  return !livraison.IsValid() || (IsDateLivraisonImposee(type) && livraison != date) ? date : livraison;
}
// The origin kind of the payments keyed under a document of this type.
inline uint8_t GetOrigineReglement(uint8_t type) {
  return type == kTicketCaisse ? 1 : IsAchat(type) ? 2 : 0;
}
// True for the codes that name a document.
bool IsConnu(uint8_t type);

// The singular name of a type ("Facture", "Ticket de Caisse"...), empty for
// a code that names no document.
Chaine GetNom(uint8_t type);
// The plural name, empty likewise.
Chaine GetNomPluriel(uint8_t type);
// The name of a credit note: "Avoir".
Chaine GetNomAvoir();

// The login's rights over a type's documents: to create and change them,
// to delete them; 0 for a type that needs none (stock documents and
// register tickets among them).
constexpr int DroitModification(uint8_t type) {
  switch (type) {
    case kCommandeFournisseur: return 131;
    case kBonReception: return 135;
    case kFactureFournisseur: return 141;
    case kDevis: return 106;
    case kCommandeClient: return 112;
    case kBonLivraison: return 118;
    case kFacture: return 123;
    default: return 0;
  }
}
constexpr int DroitSuppression(uint8_t type) {
  const int modification = DroitModification(type);
  return modification ? modification + 1 : 0;
}
// The register deletes a stored ticket or a settlement payment under the
// deletion right of the invoices, the documents its tickets stand for.
constexpr uint8_t kTypeSuppressionCaisse = kFacture;
// What a refusal for the missing deletion right of `type` adds to say
// which right it takes: its number and what it allows.
Chaine TexteDroitSuppression(uint8_t type);

}  // namespace TypePiece
