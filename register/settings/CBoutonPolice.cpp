// The "Police" text of a layout button and Qt's fonts.
#include <cstring>

#include "register/settings/CBouton.h"

QFont CBouton::FontFromPolice(const Chaine& text) { return screen_store::FontFromLogFont(PoliceFromText(text)); }

Chaine CBouton::PoliceFromFont(const QFont& font, const Chaine& kept) {
  const screen_store::LogFont avant = PoliceFromText(kept);
  // The font read, unchanged: the fields as they were, those Qt does not
  // hold (or holds otherwise, as a weight of 0) too.
  if (font == screen_store::FontFromLogFont(avant)) return PoliceText(avant);
  return PoliceText(screen_store::LogFontFromFont(font, avant));
}
