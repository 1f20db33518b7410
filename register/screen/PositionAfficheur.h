#pragma once
// The stored place of a line of the customer-display preview: 16 bytes,
// four 32-bit floats (left, top, right, bottom) in percent of the pane's
// width and height.
#include <QRect>
#include <cstddef>

namespace position_afficheur {

// The share of a pane that a stored place may reach on each side: from ten
// times its size to the left (above) to ten times to the right (below).
inline constexpr float kMaxPourcent = 1000.0f;

// The rectangle of `octets` in a pane of `w` × `h`, each side rounded to
// the nearest pixel; false, `rect` unchanged, for another size than 16
// bytes, a value not a number or beyond kMaxPourcent, or a place without
// width or height.
bool RectDePosition(const void* octets, size_t taille, int w, int h, QRect& rect);
// The 16 bytes of `rect` in a pane of `w` × `h` (neither 0).
void PositionDeRect(const QRect& rect, int w, int h, float position[4]);

}  // namespace position_afficheur
