#pragma once
// This library's own text of `id`, else the program's.
#include "base/Chaine.h"
#include "base/EResources.h"

inline Chaine TexteTransfert(unsigned id) {
  Chaine text;
  if (HRESMODULE own = FindResourceModule("reports_accounting"); !own || !text.LoadUIString(id, own))
    text.LoadString(id);
  return text;
}
