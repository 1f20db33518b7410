#include "device/CDeviceRemplFieldAccess.h"

#include "base/PTableau.h"
#include "data/ErBuffer.h"
#include "data/ErField.h"
#include "data/merge/RemplEngine.h"

FieldDescriptor* CDeviceRemplFieldAccess::Lookup(const Chaine& name) const {
  const int length = name.GetLength();
  if (length > 0 && name[0] == '#' && name[length - 1] == '#')
    return new CDeviceFieldDescriptor(nullptr, "{(" + name.Mid(1, length - 2) + ")}");
  const int comma = name.FindChar(',');
  auto* held = new CDeviceFieldDescriptor(Find(comma < 0 ? name : name.Left(comma)), Chaine());
  if (comma >= 0) {
    const PTableau<Chaine> options = name.MidFrom(comma + 1).SplitChar(',');
    for (int i = 0; i < options.GetSize(); ++i) {
      Chaine option = options[i];
      option.TrimLeftChar(' ');
      if (!option.StartsWith("N:")) continue;
      held->conditional = true;
      held->belowZero = option.MidFrom(2);
    }
  }
  return held;
}

void CDeviceRemplFieldAccess::Release(FieldDescriptor* handle) const { delete handle; }

Chaine CDeviceRemplFieldAccess::GetText(const FieldDescriptor* handle, RemplMergeState& state, int flags) const {
  const auto* held = static_cast<const CDeviceFieldDescriptor*>(handle);
  if (!held) return Chaine();
  Chaine text;
  if (ErField* field = held->field) {
    state.fieldMet = true;
    field->RefreshAddress();
    if (held->conditional) {
      if (state.preview || field->GetBuffer()->GetDouble() < 0) text = held->belowZero;
      return text;
    }
    if (state.preview) {
      state.valueAsked = true;
      field->GetEditMask(text, 0, -1, 0);
      return text;
    }
    if ((flags & RemplEngine::kOptionZeroAsNothing) && field->GetBuffer()->IsEmpty()) return text;
    state.valueAsked = true;
    field->GetFormattedText(text, 0, -1, flags & (RemplEngine::kFlagNoGrouping | RemplEngine::kFlagRegional));
    return text;
  }
  if (!state.preview) text = held->command;
  return text;
}
