#pragma once
// CUnite: the units of measure, a table with the framework's rules only.
#include "data/GDataTable.h"

class CUnite : public GDataTable {
 public:
  static constexpr int kDicoId = 2132;
  CUnite() : GDataTable(kDicoId) {}
};
