#include "editor/PlemoraResources.h"

HRESMODULE PlemoraResourceModule() {
  static const HRESMODULE module = FindResourceModule("plemora");
  return module;
}

Chaine PlemoraText(unsigned id) { return Chaine(id, PlemoraResourceModule()); }
