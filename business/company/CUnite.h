#pragma once
// CUnite: the units of measure, a table with the framework's rules only.
#include "data/GDataTable.h"
#include "dict/Unite.h"

class CUnite : public GDataTable {
 public:
  static constexpr int kDicoId = dict::Unite::kTableId;
  CUnite() : GDataTable(kDicoId) {}
};
