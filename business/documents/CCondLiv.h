#pragma once
// CCondLiv: the delivery terms (key 0: the code, key 1: the label). Records
// are read by key through GetEqual.
#include "data/GDataTable.h"

class CCondLiv : public GDataTable {
 public:
  static constexpr int kTableId = 1338;
  static constexpr int kCode = 0;
  static constexpr int kTailleCode = 5;
  static constexpr int kLibelle = 5;

  CCondLiv();
};
