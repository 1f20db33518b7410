// Bringing stored documents to the company's current VAT rates.
#include <cstring>

#include "business/company/CSociete.h"
#include "business/documents/BlocsTiers.h"
#include "business/documents/CPiece.h"
#include "business/documents/TransactionPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Piece.h"

namespace {

// The regime and the intra-EU VAT number lie in the party block that a
// header copies whole from its party's record.
constexpr int kTaxesTiers = CPiece::kRegimeTaxe - CPiece::kCodeTiers;
constexpr int kTailleTaxesTiers = dict::Piece::NumTVAIntra.End() - CPiece::kRegimeTaxe;
static_assert(dict::Piece::NumTVAIntra.End() <= CPiece::kCodeTiers + BlocsTiers::kTailleBloc);

}  // namespace

void CPiece::InitMajTVA() {
  uint8_t* r = Record();
  r[dict::Piece::MajTVA.offset] = 1;
  if (!r[kCodeTiers]) return;
  const bool client = !TypePiece::IsAchat(r[kTypePiece]);
  EDataTable tiers(client ? BlocsTiers::kTableClients : BlocsTiers::kTableFournisseurs, GetSchema());
  tiers.SetReadLinks(false);
  char code[kTailleCodeTiers] = {};
  std::memcpy(code, r + kCodeTiers, kTailleCodeTiers - 1);
  if (tiers.GetEqual(0, code, kTailleCodeTiers) < 0) return;
  const auto* t = static_cast<const uint8_t*>(tiers.GetBuffer());
  std::memcpy(r + kRegimeTaxe, t + kTaxesTiers, kTailleTaxesTiers);
  if (client) r[kAutoLiquidation] = t[BlocsTiers::kClientAutoLiquidation] ? 1 : 0;
}

bool CPiece::MajTauxTVA() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe) return false;
  uint8_t* r = Record();
  double taux[kNbCodesTaxe];
  std::memcpy(taux, r + kTauxTVA, sizeof taux);
  for (int code = 1; code < kNbCodesTaxe && code < CSociete::kNbTaux; ++code) {
    const double nouveau = CSociete::GetTaux(societe, 0, code);
    if (nouveau == 0 || taux[code] == nouveau) continue;
    if (taux[code] != 0) return false;
    taux[code] = nouveau;
  }
  std::memcpy(r + kTauxTVA, taux, sizeof taux);
  return true;
}

CPiece::MajTVA CPiece::MajTVAPiece(long position, bool tarifComplet) {
  if (!RePosPiece(position)) return MajTVA::echec;
  if (!IsModifiable()) return MajTVA::nonModifiable;
  if (IsPieceVerrouillee(nullptr, position, false, false)) return MajTVA::verrouillee;
  MajTVA resultat = MajTVA::faite;
  {
    TransactionPiece transaction(*this);
    if (!IsInTransaction()) {
      resultat = MajTVA::echec;
    } else {
      InitMajTVA();
      bool reprise;
      if (tarifComplet) {
        reprise = ModifTarifLignes(mtActualiser);
      } else if (!MajTauxTVA()) {
        resultat = MajTVA::tauxImpossible;
        reprise = false;
      } else {
        reprise = ModifTarifLignes(mtPrixArticle);
      }
      if (IsEchecTarifLignes()) resultat = MajTVA::echec;
      if (resultat == MajTVA::faite) {
        if (reprise) RecalculLignes(nullptr, nullptr, false, false, 0, true);
        if (Update(position) < 0 || !transaction.Valider()) resultat = MajTVA::echec;
      }
    }
  }
  // A refused update leaves the buffer as the transaction found it.
  if (resultat != MajTVA::faite) RePosPiece(position);
  Unlock();
  return resultat;
}
