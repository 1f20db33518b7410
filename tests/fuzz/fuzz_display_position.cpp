// The stored place of a line of the customer-display preview: any bytes,
// in a pane whose size the first bytes give. A place read is upright, has
// a size and lies within ten pane sizes of the pane; written back and read
// again, it gives the same rectangle.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "register/screen/PositionAfficheur.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  uint16_t taille[2];
  std::memcpy(taille, data, sizeof taille);
  const int w = taille[0] % 8000, h = taille[1] % 8000;
  QRect rect;
  if (!position_afficheur::RectDePosition(data + 4, size - 4, w, h, rect)) return 0;
  if (rect.width() <= 0 || rect.height() <= 0) std::abort();
  const long bord = 10L * w + 1, bas = 10L * h + 1;
  if (rect.left() < -bord || rect.left() + rect.width() > bord || rect.top() < -bas || rect.top() + rect.height() > bas)
    std::abort();
  float p[4];
  position_afficheur::PositionDeRect(rect, w, h, p);
  QRect relu;
  if (!position_afficheur::RectDePosition(p, sizeof p, w, h, relu) || relu != rect) std::abort();
  return 0;
}
