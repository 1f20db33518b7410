#pragma once
// One button of a sales-screen pad as the button layout file keeps it.
#include <cstdint>

#include "base/Chaine.h"
#include "register/settings/ScreenSettingsStore.h"

struct SBoutonCaisse {
  // Article, family or department code, or for a function key the command
  // number as decimal text.
  Chaine code;
  uint32_t faceColour = 0;  // COLORREF
  screen_store::LogFont font;
  uint32_t captionColour = 0;  // COLORREF
  // The button shows a picture: its file, or the pad's default picture
  // for the button when the file name is empty.
  bool pictureShown = false;
  Chaine pictureFile;
  // Carried with the button; nothing of the register reads them.
  float left = 0, top = 0, right = 0, bottom = 0;
  bool captionHidden = false;
  // Extra data (for a payment key, the payment mode's code).
  Chaine data;
};
