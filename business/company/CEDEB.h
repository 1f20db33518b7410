#pragma once
// CEDEB: the headers of the exchange-of-goods declarations, numbered per
// flow (key 0: flow byte, number), with the texts of their period; CLDEB:
// their lines, keyed by the header's flow and number, then the line's.
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/EDEB.h"
#include "dict/LDEB.h"
#include "framework/orvasse/EDate.h"

class CEDEB : public GDataTable {
 public:
  static constexpr int kTableId = dict::EDEB::kTableId;
  static constexpr int kFlux = 0;
  static constexpr int kNumero = dict::EDEB::CompteNumeroDeclarationFlux.offset;
  static constexpr int kDate = dict::EDEB::DateDeclaration.offset;
  static constexpr int kNiveau = dict::EDEB::NiveauObligation.offset;  // int16
  static constexpr int kDebutPeriode = dict::EDEB::JourPremierPeriodeDeclare.offset;
  static constexpr int kPeriode = dict::EDEB::JourDernierPeriodeDeclare.offset;
  static constexpr int kMois = dict::EDEB::MoisZeroChiffresDeux.offset;       // "MM"
  static constexpr int kAnnee = dict::EDEB::ChiffresDeuxDernierAnnee.offset;  // "YY", no terminating zero
  static constexpr int kDetaillee = dict::EDEB::DeclarationDetaille.offset;  // 0 simplified, else detailed
  // The flow and the number: the first bytes of the key of its lines.
  static constexpr int kPrefixeSize = 5;
  static constexpr int kCleDate = 1;

  CEDEB();

  // The framework's initialisation, then a new declaration: dated today,
  // level 3.
  void InitBuffer() override;
  // The framework's extensions, then the month and year of the period.
  void CalcExtensions() override;
  // The number the next declaration of `flow` takes: the last one + 1, or
  // 1 for the first. The buffer is left as it is.
  int32_t ProchainNumero(uint8_t flow) const;

 protected:
  virtual EDate GetAujourdhui() const;
};

class CLDEB : public GDataTable {
 public:
  static constexpr int kTableId = dict::LDEB::kTableId;

  CLDEB();

  // Keeps the reads to the lines of the declaration whose header is
  // `header` (a CEDEB record); ordered by their number.
  void SetRangeDeclaration(const void* header);
};
