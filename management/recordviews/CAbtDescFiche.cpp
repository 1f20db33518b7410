#include "management/recordviews/CAbtDescFiche.h"

#include <algorithm>
#include <cstring>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/parties/CAbonnement.h"
#include "data/EAppServices.h"
#include "dict/AbtDesc.h"
#include "dict/AbtDescLigne.h"
#include "dict/Societe.h"
#include "management/recordviews/PlacerLigne.h"

namespace {
// "Vous devez saisir un code...", "Vous devez saisir un libellé...",
// "Veuillez saisir une valeur...", and the grid left empty.
constexpr unsigned kCodeVide = 5652;
constexpr unsigned kLibelleVide = 5656;
constexpr unsigned kValeur = 5655;
constexpr unsigned kAucunArticle = 7362;
// "Validez la fiche avant de continuer la saisie...", "Code article
// incorrect !", and an article that is not a simple one.
constexpr unsigned kValiderFiche = 4670, kCodeIncorrect = 5642, kTypeInterdit = 6144;
// "'%s' existe déjà"
constexpr unsigned kExisteDeja = 5284;
namespace L = dict::AbtDescLigne;

void Show(unsigned id, int icon) {
  Chaine text;
  text.LoadString(id);
  EAppServices::ShowTaskMessage(nullptr, text, EAppServices::kTaskButtonOk, Chaine(), icon, 0);
}

// The article of the line's code into `articles`; false when none.
bool LireArticle(CArticle& articles, const uint8_t* ligne) {
  char cle[L::CodeArticle.width] = {};
  std::memcpy(cle, ligne + L::CodeArticle.offset, sizeof cle - 1);
  return cle[0] && articles.GetEqual(0, cle, sizeof cle) >= 0;
}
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

void CAbtDescFiche::Initialiser(uint8_t* record, bool nouveau) {
  namespace A = dict::AbtDesc;
  namespace S = dict::Societe;
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (societe && (nouveau || RecordGet<uint16_t>(record, A::DureeMois.offset) == 0))
    RecordPut<uint16_t>(record, A::DureeMois.offset, RecordGet<uint16_t>(societe, S::ValiditeAbonnementMois.offset));
  if (RecordGet<uint16_t>(record, A::NbPassages.offset) == 0) RecordPut<uint16_t>(record, A::NbPassages.offset, 1);
  if (societe && nouveau) {
    // The sales account of VAT code 0 is the dossier's default one.
    std::memset(record + A::NumeroCompte.offset, 0, static_cast<size_t>(A::NumeroCompte.width));
    std::memcpy(record + A::NumeroCompte.offset, societe + S::CompteVentesCodeTVA.offset,
                static_cast<size_t>(std::min(A::NumeroCompte.width, S::CompteVentesCodeTVA.width) - 1));
  }
}

void CAbtDescFiche::PlacerLigne(uint8_t* ligne, const uint8_t* previous, const uint8_t* next, const uint8_t* record) {
  std::memcpy(ligne + L::CodeAbtDesc.offset, record + CAbtDesc::kCodeAbtDesc, static_cast<size_t>(L::CodeAbtDesc.width));
  ::PlacerLigne(ligne, L::NumGroupe.offset, L::Position.offset, previous, next);
}

bool CAbtDescFiche::VerifierLigne(const uint8_t* ligne, bool nouvelle) {
  if (!ligne[L::CodeAbtDesc.offset]) {
    Show(kValiderFiche, EAppServices::kTaskIconWarning);
    return false;
  }
  if (nouvelle) {
    // The code of a description not stored yet must not name a stored one,
    // whose lines these would become.
    char code[CAbtDesc::kTailleCode] = {};
    std::memcpy(code, ligne + L::CodeAbtDesc.offset, sizeof code - 1);
    CAbtDesc descriptions;
    if (descriptions.GetEqual(0, code, sizeof code) >= 0) {
      Chaine text;
      text.LoadString(kExisteDeja);
      Chaine message;
      message.Format(text.GetString(), code);
      EAppServices::ShowTaskMessage(nullptr, message, EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconError, 0);
      return false;
    }
  }
  if (!ligne[L::CodeArticle.offset]) return false;
  CArticle articles;
  if (!LireArticle(articles, ligne)) {
    Show(kCodeIncorrect, EAppServices::kTaskIconError);
    return false;
  }
  if (static_cast<const uint8_t*>(articles.GetBuffer())[CArticle::kTypeArt] != CArticle::typeSimple) {
    Show(kTypeInterdit, EAppServices::kTaskIconWarning);
    return false;
  }
  return true;
}

bool CAbtDescFiche::PrendreArticle(uint8_t* ligne) {
  CArticle articles;
  if (!LireArticle(articles, ligne)) return false;
  const auto* article = static_cast<const uint8_t*>(articles.GetBuffer());
  RecordPut<double>(ligne, L::Quantite.offset, 1.0);
  std::memset(ligne + L::Designation.offset, 0, static_cast<size_t>(L::Designation.width));
  std::memcpy(ligne + L::Designation.offset, article + CArticle::kDesignation,
              static_cast<size_t>(std::min(L::Designation.width, CArticle::kDesignationSize) - 1));
  RecordPut<double>(ligne, L::PxUnitaire.offset, RecordGet<double>(article, CArticle::kPxVenteTTC));
  CalculerLigne(ligne);
  return true;
}

void CAbtDescFiche::CalculerLigne(uint8_t* ligne) {
  RecordPut<double>(ligne, L::Montant.offset,
                    RecordGet<double>(ligne, L::PxUnitaire.offset) * RecordGet<double>(ligne, L::Quantite.offset));
}
