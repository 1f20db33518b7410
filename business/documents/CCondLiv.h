#pragma once
// CCondLiv: the delivery terms (key 0: the code, key 1: the label). Records
// are read by key through GetEqual.
#include "data/GDataTable.h"
#include "dict/CondLiv.h"

class CCondLiv : public GDataTable {
 public:
  static constexpr int kTableId = dict::CondLiv::kTableId;
  static constexpr int kCode = dict::CondLiv::CodeConditionLivraison.offset;
  static constexpr int kTailleCode = dict::CondLiv::CodeConditionLivraison.width;
  static constexpr int kLibelle = dict::CondLiv::Libelle.offset;

  CCondLiv();
};
