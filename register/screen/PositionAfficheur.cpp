#include "register/screen/PositionAfficheur.h"

#include <cmath>
#include <cstring>

namespace position_afficheur {

bool RectDePosition(const void* octets, size_t taille, int w, int h, QRect& rect) {
  float p[4];
  if (!octets || taille != sizeof p || w <= 0 || h <= 0) return false;
  std::memcpy(p, octets, sizeof p);
  for (float v : p)
    if (!std::isfinite(v) || v < -kMaxPourcent || v > kMaxPourcent) return false;
  const long gauche = std::lround(double(w) * p[0] / 100), haut = std::lround(double(h) * p[1] / 100);
  const long droite = std::lround(double(w) * p[2] / 100), bas = std::lround(double(h) * p[3] / 100);
  if (gauche == droite || haut == bas) return false;
  // Right and bottom lie just past the line; a place stored backwards is
  // turned upright.
  rect = QRect(QPoint(int(std::min(gauche, droite)), int(std::min(haut, bas))),
               QSize(int(std::labs(droite - gauche)), int(std::labs(bas - haut))));
  return true;
}

void PositionDeRect(const QRect& rect, int w, int h, float position[4]) {
  position[0] = float(rect.left()) * 100 / float(w);
  position[1] = float(rect.top()) * 100 / float(h);
  position[2] = float(rect.left() + rect.width()) * 100 / float(w);
  position[3] = float(rect.top() + rect.height()) * 100 / float(h);
}

}  // namespace position_afficheur
