#pragma once
// The texts of periodic invoicing, read from this library's own string
// table first (a number may mean another text elsewhere).
#include "base/Chaine.h"
#include "base/EResources.h"

inline Chaine TextePeriodique(unsigned id) {
  static const HRESMODULE module = FindResourceModule("periodic");
  Chaine texte;
  if (!module || !texte.LoadUIString(id, module)) texte.LoadString(id);
  return texte;
}
