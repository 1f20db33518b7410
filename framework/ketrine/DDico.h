#pragma once
// DDico: the root of the dictionary, holding its tables.
#include "framework/ketrine/DDicoBase.h"

class DRubric;
class DRubricTable;
class DVariable;

class DDico : public DDicoBase {
 public:
  DDico() : DDicoBase(kindDico, 0, Chaine()) {}

  // The table of that name (case-insensitive); null when none.
  DRubricTable* FindRubric(const Chaine& name) const;
  // The first variable of that name in any table; null when none.
  DVariable* FindVariable(const Chaine& name) const;
  int GetNbRubrics() const { return GetChildCount(); }
  DRubricTable* GetRubric(int i) const;
};
