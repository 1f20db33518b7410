#include "management/recordviews/CAbtDescFiche.h"

#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CAbonnement.h"

namespace {
// "Vous devez saisir un code...", "Vous devez saisir un libellé...",
// "Veuillez saisir une valeur...", and the grid left empty.
constexpr unsigned kCodeVide = 5652;
constexpr unsigned kLibelleVide = 5656;
constexpr unsigned kValeur = 5655;
constexpr unsigned kAucunArticle = 7362;
}  // namespace

CAbtDescFiche::Totaux CAbtDescFiche::Calculer(const uint8_t* record) {
  Totaux totaux;
  char code[CAbtDesc::kTailleCode] = {};
  std::memcpy(code, record + CAbtDesc::kCodeAbtDesc, sizeof code - 1);
  if (!code[0]) return totaux;
  CAbtDescLigne lignes;
  lignes.SetRangeAbtDesc(code);
  double montant = 0, quantite = 0;
  for (long p = lignes.GetFirst(); p >= 0; p = lignes.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    const double q = RecordGet<double>(l, CAbtDescLigne::kQuantite);
    montant += RecordGet<double>(l, CAbtDescLigne::kPxUnitaire) * q;
    quantite += q;
  }
  const int passages = RecordGet<uint16_t>(record, CAbtDesc::kNbPassages);
  totaux.totalTTC = passages * montant;
  totaux.quantite = passages * quantite;
  return totaux;
}

CAbtDescFiche::Refus CAbtDescFiche::Verifier(const uint8_t* record, const Totaux& totaux) {
  if (!record[CAbtDesc::kCodeAbtDesc]) return codeVide;
  if (!record[CAbtDesc::kLibelle]) return libelleVide;
  if (RecordGet<uint16_t>(record, CAbtDesc::kNbPassages) == 0) return passagesNuls;
  if (RecordGet<uint16_t>(record, CAbtDesc::kDureeMois) == 0) return validiteNulle;
  if (!(RecordGet<double>(record, CAbtDesc::kPrixTTC) > 0)) return prixNul;
  if (!(totaux.quantite > 0)) return aucunArticle;
  return ok;
}

unsigned CAbtDescFiche::Message(Refus refus) {
  switch (refus) {
    case codeVide: return kCodeVide;
    case libelleVide: return kLibelleVide;
    case passagesNuls:
    case validiteNulle:
    case prixNul: return kValeur;
    case aucunArticle: return kAucunArticle;
    case ok: break;
  }
  return 0;
}
