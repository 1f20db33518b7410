#pragma once
// CEchLink: which payment pays how much of which due date, or of a
// document as a whole (due-date number and order value 0). Key 0 is the
// exact identity of a link (its first 24 bytes select the links of one
// payment, its first 12 those of a party); key 1 the due-date side (its
// first 20 bytes select the links of one document of a party).
// User-interface thread.
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/EchLink.h"

class CEchLink : public GDataTable {
 public:
  static constexpr int kTableId = dict::EchLink::kTableId;
  static constexpr int kOrigine = 0;
  static constexpr int kCodeTiers = dict::EchLink::CodeTiers.offset;
  static constexpr int kNumPaiement = dict::EchLink::NumPaiement.offset;   // int32
  static constexpr int kPosPaiement = dict::EchLink::PosPaiement.offset;   // double
  static constexpr int kNumEcheance = dict::EchLink::NumeroDateEch.offset;    // int32
  static constexpr int kPosEcheance = dict::EchLink::PositionDateEch.offset;  // double
  static constexpr int kMontant = dict::EchLink::AffecteMontantUnites.offset;
  static constexpr int kMontantDevise = dict::EchLink::MontantDevisePiece.offset;
  static constexpr int kPrefixePiece = dict::EchLink::PrefixePiece.offset;
  static constexpr int kNumeroPiece = dict::EchLink::NumeroPiece.offset;   // int32
  static constexpr int kCleLien = 0;
  static constexpr int kTailleCleLien = dict::EchLink::Key0.length;
  static constexpr int kTailleClePaiement = 24;
  static constexpr int kTailleCleTiers = 12;
  static constexpr int kCleEcheance = 1;
  static constexpr int kTailleCleEcheance = dict::EchLink::Key1.length;
  static constexpr int kTailleClePiece = 20;

  CEchLink();

  // The exact link between the payment record `paiement` and the due-date
  // record `echeance` exists.
  bool IsLien(uint8_t origine, const uint8_t* paiement, const uint8_t* echeance);
  // The payment has a link to the document (header record) itself.
  bool IsLienPiece(const uint8_t* paiement, const uint8_t* piece);
  // The first link of the payment (range key 0 on it): position or -1.
  long GetFirstLienPaiement(const uint8_t* paiement);
  // The first link of a register ticket (range key 1): position or -1.
  long GetFirstLienTicket(const uint8_t* piece);
  // Range (key 1) on the links of the due-date record `echeance`.
  void SetKeyRangeEcheance(const uint8_t* echeance);
  // Inserts the link of the payment to the due date; its amounts are the
  // payment's with `montantsPaiement`, else the due date's amounts paid.
  long CreerLien(uint8_t origine, const uint8_t* paiement, const uint8_t* echeance, bool montantsPaiement);
  // Inserts a link of the payment to the document itself, of the
  // document's amount still due.
  long CreerLienPiece(const uint8_t* paiement, const uint8_t* piece);
  // Deletes every link of the party, in one transaction. False, nothing
  // deleted, when a deletion fails.
  bool SupprimerLiensTiers(uint8_t origine, const char* codeTiers);

 private:
  // The first 24 bytes of a link from the payment record.
  static void ClePaiement(uint8_t* cle, uint8_t origine, const uint8_t* paiement);
};
