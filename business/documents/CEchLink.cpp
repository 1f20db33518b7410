#include "business/documents/CEchLink.h"
#include "data/GTableClasses.h"

#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"

CEchLink::CEchLink() : GDataTable(kTableId) {}

void CEchLink::ClePaiement(uint8_t* cle, uint8_t origine, const uint8_t* paiement) {
  cle[kOrigine] = origine;
  std::memcpy(cle + kCodeTiers, paiement + CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers);
  std::memcpy(cle + kNumPaiement, paiement + CPaiement::kNumPaiement, 4);
  std::memcpy(cle + kPosPaiement, paiement + CPaiement::kPosPaiement, 8);
}

bool CEchLink::IsLien(uint8_t origine, const uint8_t* paiement, const uint8_t* echeance) {
  uint8_t cle[kTailleCleLien];
  ClePaiement(cle, origine, paiement);
  std::memcpy(cle + kCodeTiers, echeance + CGEcheance::kCodeTiers, CGEcheance::kTailleCodeTiers);
  std::memcpy(cle + 24, echeance + CGEcheance::kNumEcheance, 4);
  std::memcpy(cle + 28, echeance + CGEcheance::kPosEcheance, 8);
  std::memcpy(cle + 36, echeance + CGEcheance::kPrefixePiece, 4);
  std::memcpy(cle + 40, echeance + CGEcheance::kNumeroPiece, 4);
  return GetEqual(kCleLien, cle, sizeof cle) >= 0;
}

bool CEchLink::IsLienPiece(const uint8_t* paiement, const uint8_t* piece) {
  uint8_t cle[kTailleCleLien] = {};
  ClePaiement(cle, paiement[CPaiement::kOrigine], paiement);
  std::memcpy(cle + 36, piece + CPiece::kPrefixePiece, 4);
  std::memcpy(cle + 40, piece + CPiece::kNumeroPiece, 4);
  return GetEqual(kCleLien, cle, sizeof cle) >= 0;
}

long CEchLink::GetFirstLienPaiement(const uint8_t* paiement) {
  uint8_t cle[kTailleClePaiement];
  ClePaiement(cle, paiement[CPaiement::kOrigine], paiement);
  SetKeyRange(kCleLien, cle, sizeof cle, nullptr, 0);
  return GetFirst(kCleLien);
}

long CEchLink::GetFirstLienTicket(const uint8_t* piece) {
  uint8_t cle[kTailleClePiece];
  cle[0] = CPaiement::origineCaisse;
  std::memcpy(cle + 1, piece + CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
  std::memcpy(cle + 12, piece + CPiece::kPrefixePiece, 4);
  std::memcpy(cle + 16, piece + CPiece::kNumeroPiece, 4);
  SetKeyRange(kCleEcheance, cle, sizeof cle, nullptr, 0);
  return GetFirst(kCleEcheance);
}

void CEchLink::SetKeyRangeEcheance(const uint8_t* echeance) {
  uint8_t cle[kTailleCleEcheance];
  cle[0] = echeance[CGEcheance::kOrigine];
  std::memcpy(cle + 1, echeance + CGEcheance::kCodeTiers, CGEcheance::kTailleCodeTiers);
  std::memcpy(cle + 12, echeance + CGEcheance::kPrefixePiece, 4);
  std::memcpy(cle + 16, echeance + CGEcheance::kNumeroPiece, 4);
  std::memcpy(cle + 20, echeance + CGEcheance::kNumEcheance, 4);
  std::memcpy(cle + 24, echeance + CGEcheance::kPosEcheance, 8);
  SetKeyRange(kCleEcheance, cle, sizeof cle, nullptr, 0);
}

long CEchLink::CreerLien(uint8_t origine, const uint8_t* paiement, const uint8_t* echeance, bool montantsPaiement) {
  InitBuffer();
  auto* l = static_cast<uint8_t*>(GetBuffer());
  ClePaiement(l, origine, paiement);
  std::memcpy(l + kCodeTiers, echeance + CGEcheance::kCodeTiers, CGEcheance::kTailleCodeTiers);
  std::memcpy(l + kNumEcheance, echeance + CGEcheance::kNumEcheance, 4);
  std::memcpy(l + kPosEcheance, echeance + CGEcheance::kPosEcheance, 8);
  std::memcpy(l + kPrefixePiece, echeance + CGEcheance::kPrefixePiece, 4);
  std::memcpy(l + kNumeroPiece, echeance + CGEcheance::kNumeroPiece, 4);
  RecordPut<double>(l, kMontant,
                    RecordGet<double>(montantsPaiement ? paiement : echeance,
                                      montantsPaiement ? CPaiement::kMontant : CGEcheance::kMontantRegle));
  RecordPut<double>(l, kMontantDevise,
                    RecordGet<double>(montantsPaiement ? paiement : echeance,
                                      montantsPaiement ? CPaiement::kMontantDevise : CGEcheance::kMontantRegleDevise));
  return Insert();
}

long CEchLink::CreerLienPiece(const uint8_t* paiement, const uint8_t* piece) {
  InitBuffer();
  auto* l = static_cast<uint8_t*>(GetBuffer());
  ClePaiement(l, paiement[CPaiement::kOrigine], paiement);
  std::memcpy(l + kCodeTiers, piece + CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
  std::memcpy(l + kPrefixePiece, piece + CPiece::kPrefixePiece, 4);
  std::memcpy(l + kNumeroPiece, piece + CPiece::kNumeroPiece, 4);
  const double reste = RecordGet<double>(piece, CPiece::kResteAPayer);
  RecordPut<double>(l, kMontant, reste);
  RecordPut<double>(l, kMontantDevise, reste);
  return Insert();
}

bool CEchLink::SupprimerLiensTiers(uint8_t origine, const char* codeTiers) {
  uint8_t cle[kTailleCleTiers] = {origine};
  std::strncpy(reinterpret_cast<char*>(cle + 1), codeTiers, kTailleCleTiers - 2);
  SetKeyRange(kCleLien, cle, sizeof cle, nullptr, 0);
  if (!StartTransaction()) return false;
  for (long pos = GetFirst(kCleLien); pos >= 0; pos = GetFirst(kCleLien)) {
    if (!DeleteOne(pos)) {
      AbortTransaction();
      return false;
    }
  }
  return CloseTransaction();
}

TRALON_TABLE_CLASS(CEchLink);
