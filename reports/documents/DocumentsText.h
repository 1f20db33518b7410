#pragma once
// This library's own text of `id`, else the program's: the main window
// gives some of the library's numbers to texts of its own.
#include "base/Chaine.h"
#include "base/EResources.h"

inline Chaine TexteDocuments(unsigned id) {
  Chaine text;
  if (HRESMODULE own = FindResourceModule("reports_documents"); !own || !text.LoadUIString(id, own))
    text.LoadString(id);
  return text;
}
