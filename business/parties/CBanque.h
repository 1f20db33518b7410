#pragma once
// CBanque: the company's banks, the accounts payments are remitted to. Its
// updates are noted for the registers; it computes the printable IBAN and
// BIC, the French bank identity of a French IBAN and the digits of the
// issuer text that prints and exports read.
// User-interface thread.
#include <cstdint>

#include "data/GDataTable.h"

class EIBAN;

class CBanque : public GDataTable {
 public:
  static constexpr int kTableId = 1161;

  // Record layout.
  static constexpr int kCode = 0;  // key 0
  static constexpr int kTailleCode = 7;
  static constexpr int kChiffres = 235;  // issuer text, digits kept in ChiffresTexte
  static constexpr int kTailleChiffres = 75;
  static constexpr int kBIC = 310;
  static constexpr int kIBAN = 325;
  // Derived fields, after the stored record.
  static constexpr int kEntier666 = 666;
  static constexpr int kChiffresTexte = 670;
  static constexpr int kTailleChiffresTexte = 10;
  static constexpr int kCodeBanque = 680;
  static constexpr int kCodeGuichet = 686;
  static constexpr int kNumCompte = 692;
  static constexpr int kCleRIB = 704;
  static constexpr int kTexteBIC = 707;
  static constexpr int kTailleTexteBIC = 12;
  static constexpr int kTexteIBAN = 719;
  static constexpr int kTailleTexteIBAN = 60;

  // Kind of the register-export journal.
  static constexpr int kJournalBanque = 8;

  CBanque();

  // Notes the change for the registers, then updates.
  long Update(long position = -1) override;
  void CalcExtensions() override;
  // The current record has a French IBAN.
  bool IsIBANFrancais() const;

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
};

// A bank record holds a French IBAN.
bool IsIBANFrancais(const uint8_t* banque);
