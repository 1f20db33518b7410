#pragma once
// The messages the footer pages answer alike: a value changed (2125), a
// combo asks for its list (2128), a combo found its record (2132).
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "management/editor/CFactureDoc.h"

// True when `message` was one of them and `vue` handled it.
template <class Vue>
bool TraiterMessagePied(Vue& vue, CFactureDoc& document, EWindowMessage& message) {
  switch (message.message) {
    case EControl::WM_CONTROL_MODIFIED:
      vue.OnPiedChange(static_cast<int>(message.wParam));
      message.result = 0;
      return true;
    case EEditCombo::WM_OPEN_LISTE:
      message.result = document.OuvrirListeFiche(reinterpret_cast<EEditCombo*>(message.lParam));
      return true;
    case EEditCombo::WM_VALUE_FROM_TABLE:
      vue.OnComboChoisi(static_cast<int>(message.wParam));
      message.result = 0;
      return true;
    default: return false;
  }
}
