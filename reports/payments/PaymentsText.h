#pragma once
// This library's own text of `id`, else the program's.
#include "base/Chaine.h"
#include "base/EResources.h"

inline Chaine TextePaiements(unsigned id) {
  Chaine text;
  if (HRESMODULE own = FindResourceModule("reports_payments"); !own || !text.LoadUIString(id, own)) text.LoadString(id);
  return text;
}
