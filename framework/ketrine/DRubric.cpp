#include "framework/ketrine/DRubric.h"

#include "framework/ketrine/DVariable.h"

DVariable* DRubric::FindVariable(const Chaine& name) const {
  for (int i = 0; i < GetChildCount(); ++i) {
    DDicoBase* item = GetChild(i);
    if (item->GetKind() >= 12 && item->GetKind() <= 21 && item->GetName().EqualsNoCase(name))
      return static_cast<DVariable*>(item);
  }
  return nullptr;
}

DVariable* DRubric::FindVariable(uint32_t id) const {
  for (int i = 0; i < GetChildCount(); ++i) {
    DDicoBase* item = GetChild(i);
    if (item->GetKind() >= 12 && item->GetKind() <= 21 && item->GetAccelerator() == id)
      return static_cast<DVariable*>(item);
  }
  return nullptr;
}
