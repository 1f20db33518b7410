#pragma once
// CCouponFiche: the text rules of the coupon record view without its
// windows. A coupon's texts are printed by the register at a fixed number
// of characters a line (30, 40 or 48; 0 leaves them free): wrapping cuts
// every longer line at the width and moves its rest to the start of the
// next line, never joining lines back. A text holds at most 255
// characters. User-interface thread.
#include "base/Chaine.h"

class CCouponFiche {
 public:
  static constexpr int kTexteMax = 255;
  // "Le texte d'un coupon ne peut dépasser 255 caractères."
  static constexpr unsigned kTexteTropLong = 4986;

  // `text` (lines separated by LF or CR LF) wrapped at `width`, lines
  // joined by CR LF; unchanged (false) for width 0 or when no line is
  // longer than the width. `carried`: a rest was left after the last line
  // and became new lines.
  static bool Couper(Chaine& text, int width, bool* carried = nullptr);
};
