#pragma once
// The colours (COLORREF) and key font a touch control gives the on-screen
// keyboard in place of the screen settings'.
#include <cstdint>

#include "register/settings/ScreenSettingsStore.h"

struct OskLook {
  uint32_t background = 0;
  uint32_t key = 0;
  uint32_t text = 0;
  screen_store::LogFont font;
};
