#pragma once
// CBanque: the company's banks, the accounts payments are remitted to. Its
// updates are noted for the registers; it computes the printable IBAN and
// BIC, the French bank identity of a French IBAN and the digits of the
// issuer text that prints and exports read.
// User-interface thread.
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/Banque.h"

class EIBAN;

class CBanque : public GDataTable {
 public:
  static constexpr int kTableId = dict::Banque::kTableId;

  // Record layout.
  static constexpr int kCode = dict::Banque::Code.offset;  // key 0
  static constexpr int kTailleCode = dict::Banque::Code.width;
  static constexpr int kChiffres = dict::Banque::Chiffres.offset;  // issuer text, digits kept in ChiffresTexte
  static constexpr int kTailleChiffres = dict::Banque::Chiffres.width;
  static constexpr int kBIC = dict::Banque::BIC.offset;
  static constexpr int kIBAN = dict::Banque::IBAN.offset;
  // Derived fields, after the stored record.
  static constexpr int kEntier666 = dict::Banque::Entier666.offset;
  static constexpr int kChiffresTexte = dict::Banque::ChiffresTexte.offset;
  static constexpr int kTailleChiffresTexte = dict::Banque::ChiffresTexte.width;
  static constexpr int kCodeBanque = dict::Banque::CodeBanque.offset;
  static constexpr int kCodeGuichet = dict::Banque::CodeGuichet.offset;
  static constexpr int kNumCompte = dict::Banque::NumCompte.offset;
  static constexpr int kCleRIB = dict::Banque::CleRIB.offset;
  static constexpr int kTexteBIC = dict::Banque::TexteBIC.offset;
  static constexpr int kTailleTexteBIC = dict::Banque::TexteBIC.width;
  static constexpr int kTexteIBAN = dict::Banque::TexteIBAN.offset;
  static constexpr int kTailleTexteIBAN = dict::Banque::TexteIBAN.width;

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
