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

namespace {

bool DRubricStoredVariable(const DDicoBase* item) {
  return item->GetKind() >= 12 && item->GetKind() <= 21 && !static_cast<const DVariable*>(item)->IsDicoCalc();
}

// Each stored field of `from` has one of the same id and type in `in`.
bool DRubricFieldsIn(const DRubric& from, const DRubric& in) {
  for (int i = 0; i < from.GetChildCount(); ++i) {
    const DDicoBase* item = from.GetChild(i);
    if (!DRubricStoredVariable(item)) continue;
    const DVariable* there = in.FindVariable(item->GetAccelerator());
    if (!there || there->IsDicoCalc() || there->GetType() != static_cast<const DVariable*>(item)->GetType())
      return false;
  }
  return true;
}

}  // namespace

bool DRubric::CanCopyBufferFrom(const DRubric& source, bool strict) const {
  return DRubricFieldsIn(source, *this) && (!strict || DRubricFieldsIn(*this, source));
}
