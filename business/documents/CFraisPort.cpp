#include "business/documents/CFraisPort.h"
#include "base/StringText.h"
#include "data/GTableClasses.h"

#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"

namespace {

constexpr unsigned kPourcentageTotalHT = 5202, kPaliersHT = 5200, kASaisir = 5201, kPaliersPoids = 7047,
                   kMontantFixe = 7458, kPourcentMontantHT = 7459;

// The document types whose headers may name a shipping-cost code, in the
// order they are searched.
constexpr uint8_t kTypesAvecFraisPort[] = {
    TypePiece::kDevis,          TypePiece::kCommandeClient, TypePiece::kBonLivraison, TypePiece::kFacture,
    TypePiece::kCommandeFournisseur, TypePiece::kBonReception, TypePiece::kFactureFournisseur};

}  // namespace

CFraisPort::CFraisPort() : GDataTable(kTableId) {}

void CFraisPort::InitBuffer() {
  GDataTable::InitBuffer();
  auto* r = static_cast<uint8_t*>(GetBuffer());
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!r || !societe) return;
  for (int paire = 0; paire < kNbPairesCodes; ++paire) {
    uint8_t* codes = r + kCodesSociete + paire * 2 * kTailleCodeSociete;
    std::memcpy(codes, societe + kSocieteCodePaire1, kTailleCodeSociete);
    std::memcpy(codes + kTailleCodeSociete, societe + kSocieteCodePaire2, kTailleCodeSociete);
    codes[kTailleCodeSociete - 1] = 0;
    codes[2 * kTailleCodeSociete - 1] = 0;
  }
  r[kUnitePoids] = societe[kSocieteUnitePoids];
}

Chaine CFraisPort::GetLibelleRegle(uint8_t type) {
  switch (type) {
    case tcPaliersHT:
      return Texte(kPaliersHT) + " " + Texte(kMontantFixe);
    case tcASaisir:
      return Texte(kASaisir);
    case tcPaliersPoids:
      return Texte(kPaliersPoids) + " " + Texte(kMontantFixe);
    case tcPaliersHTPourcent:
      return Texte(kPaliersHT) + " " + Texte(kPourcentMontantHT);
    case tcPaliersPoidsPourcent:
      return Texte(kPaliersPoids) + " " + Texte(kPourcentMontantHT);
    default:
      return Texte(kPourcentageTotalHT);
  }
}

void CFraisPort::CalcExtensions() {
  GDataTable::CalcExtensions();
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (!r) return;
  const Chaine libelle = GetLibelleRegle(r[kTypeCalcul]);
  std::memset(r + kLibelleRegle, 0, kTailleLibelleRegle);
  std::memcpy(r + kLibelleRegle, libelle.GetString(), std::min(libelle.GetLength(), kTailleLibelleRegle - 1));
  if (r[kCodeTVA] > 9) r[kCodeTVA] = 0;
  RecordPut<double>(r, kTauxTVA, CSociete::GetTaux(EAppServices::CurrentSocieteRecord(), 0, r[kCodeTVA]));
}

bool CFraisPort::PeutSupprimer(QWidget* parent, bool signaler) {
  const auto* r = static_cast<const uint8_t*>(GetBuffer());
  if (!r) return false;
  CPiece pieces;
  pieces.SetReadLinks(false);
  pieces.SuspendreExtensions(true);
  uint8_t cle[1 + kTailleCode] = {};
  std::memcpy(cle + 1, r + kCode, kTailleCode);
  for (uint8_t type : kTypesAvecFraisPort) {
    cle[0] = type;
    if (pieces.GetEqual(7, cle, sizeof cle) < 0) continue;
    if (parent && signaler) {
      Chaine texte;
      texte.Format(Texte(kCodeUtilise).GetString(), pieces.GetTitrePiece(false).GetString());
      EAppServices::ShowTaskMessage(parent, Texte(kSuppressionImpossible), EAppServices::kTaskButtonOk, texte,
                                    EAppServices::kTaskIconError, 0);
    }
    return false;
  }
  return true;
}

double CFraisPort::AppliquerPaliers(const double* paliers, const double* valeurs, double mesure, bool pourcentage,
                                    double base, int decimales) {
  double frais = 0;
  for (int k = 0; k < kNbPaliers; ++k) {
    if (paliers[k] == 0 || paliers[k] > mesure) continue;
    if (!pourcentage) {
      frais = valeurs[k];
    } else {
      frais = base * valeurs[k] / 100;
      RoundToDecimals(frais, decimales);
    }
  }
  return frais;
}

TRALON_TABLE_CLASS(CFraisPort);
