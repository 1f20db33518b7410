#pragma once
// CPhysConst: the named physical constants that formulas may use ("_c",
// "_h", ...), in the order the formula parser tries their names (longer
// names before the names they begin with).
#include "base/Chaine.h"

class CPhysConst {
 public:
  static constexpr int kCount = 44;

  // The name at `index` of the list; std::invalid_argument outside it.
  const char* GetName(int index) const;
  // The value of the constant of that name, without regard to case; 0 for
  // any other name.
  double GetValue(const Chaine& name) const;
  bool IsPhysConst(const Chaine& name) const;
};
