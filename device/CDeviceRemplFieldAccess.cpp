#include "device/CDeviceRemplFieldAccess.h"

#include "data/ErBuffer.h"
#include "data/ErField.h"
#include "data/merge/RemplEngine.h"

FieldDescriptor* CDeviceRemplFieldAccess::ResolveField(const Chaine& text) const {
  const int length = text.GetLength();
  if (length > 0 && text[0] == '#' && text[length - 1] == '#')
    return new CDeviceFieldDescriptor(nullptr, "{(" + text.Mid(1, length - 2) + ")}");
  const int comma = text.FindChar(',');
  return new CDeviceFieldDescriptor(Find(comma < 0 ? text : text.Left(comma)), Chaine());
}

void CDeviceRemplFieldAccess::ReleaseField(FieldDescriptor* descriptor) const { delete descriptor; }

Chaine CDeviceRemplFieldAccess::GetFieldText(const FieldDescriptor* descriptor, RemplMergeState& state,
                                             int flags) const {
  const auto* held = static_cast<const CDeviceFieldDescriptor*>(descriptor);
  if (!held) return Chaine();
  Chaine text;
  if (ErField* field = held->field) {
    state.fieldMet = true;
    field->RefreshAddress();
    if (state.preview) {
      state.valueAsked = true;
      field->GetEditMask(text, 0, -1, 0);
      return text;
    }
    if ((flags & RemplEngine::kOptionZeroAsNothing) && field->GetBuffer()->IsEmpty()) return text;
    state.valueAsked = true;
    field->GetFormattedText(text, 0, -1, flags & ~(RemplEngine::kOptionZeroAsNothing | RemplEngine::kOptionProtectValues));
    return text;
  }
  if (!state.preview) text = held->command;
  return text;
}
