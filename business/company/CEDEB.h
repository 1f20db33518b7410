#pragma once
// CEDEB: the headers of the exchange-of-goods declarations, numbered per
// flow (key 0: flow byte, number), with the texts of their period.
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/EDEB.h"
#include "framework/orvasse/EDate.h"

class CEDEB : public GDataTable {
 public:
  static constexpr int kTableId = dict::EDEB::kTableId;
  static constexpr int kFlux = 0;
  static constexpr int kNumero = 1;
  static constexpr int kDate = 5;
  static constexpr int kNiveau = 9;  // int16
  static constexpr int kDebutPeriode = 82;
  static constexpr int kPeriode = 86;
  static constexpr int kMois = 91;   // "MM"
  static constexpr int kAnnee = 94;  // "YY", no terminating zero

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
