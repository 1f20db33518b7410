#pragma once
// CVilles: the cities and their postal codes, by country (key 0: country,
// then the postal code).
#include <cstdint>

#include "data/GDataTable.h"

class CVilles : public GDataTable {
 public:
  static constexpr int kTableId = 2145;
  static constexpr int kCode = 0;
  static constexpr int kTailleCode = 10;
  static constexpr int kNom = 10;
  static constexpr int kPays = 43;  // int16

  CVilles();

  // The framework's initialisation, then the company's country.
  void InitBuffer() override;
  // Whether the country holds a city of that postal code.
  bool Existe(const char* code, int16_t country);
};
