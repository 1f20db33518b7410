#pragma once
// The face of a skinned button, without a widget: a skin is one 32-bit
// picture of four state tiles (normal, pressed, hover, disabled) in RGBA
// bytes, alpha not premultiplied. A tile is fitted to the button, tinted
// with the face colour so that one grey skin gives buttons of every colour,
// and blended over what lies under the button.
#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>

namespace touch_skin {

enum State { kNormal = 0, kPressed = 1, kHover = 2, kDisabled = 3 };
// How a tile is fitted: nine-slice with 10-pixel corners, fitted keeping
// its proportions, centred at its natural size; any other mode stretches.
enum DrawMode { kNineSlice = 1, kFit = 2, kCentre = 3 };

// The pixels of a skin, not owned.
struct Skin {
  const uint8_t* pixels = nullptr;  // width × height × 4 bytes: red, green, blue, alpha
  int width = 0;
  int height = 0;
  bool horizontal = true;  // tiles side by side; false: stacked
  bool IsNull() const { return !pixels || width < 4 || height < 4; }
};

// The rectangle of a state's tile in the skin.
QRect TileRect(int skinWidth, int skinHeight, bool horizontal, int state);

// One channel tinted by the face colour's channel: 127 gives the face
// colour, darker greys darken toward black, lighter ones lighten toward
// white.
inline uint8_t TintChannel(uint8_t v, uint8_t face) {
  if (v > 126) return static_cast<uint8_t>(face + (255 - face) * (v - 127) / 128);
  return static_cast<uint8_t>(v * face / 127);
}
// One channel of a skin pixel of that alpha over the background's.
inline uint8_t BlendChannel(uint8_t skin, uint8_t alpha, uint8_t background) {
  if (alpha == 0) return background;
  // Opaque pixels are the tinted pixel itself: the division by 256 would
  // leave mid grey one short of the face colour.
  if (alpha == 255) return skin;
  return static_cast<uint8_t>((skin * alpha + background * (255 - alpha)) / 256);
}

// The state's tile fitted to a button of `size` by the draw mode
// (nearest-pixel sampling) and tinted by `face` (COLORREF 0x00BBGGRR):
// RGBA bytes, alpha 0 where the tile leaves the background. Null for a null
// skin or an empty size.
QImage FittedTile(const Skin& skin, int state, int drawMode, QSize size, uint32_t face);

// Blends a fitted tile over `background` (Format_RGBA8888, same size),
// whose alpha stays as it was.
void BlendOver(QImage& background, const QImage& tile);

// The area left for the picture and the caption: the button shrunk by one
// pixel on each side, no margin along a side shorter than 10 pixels.
QRect ContentRect(const QRect& button);

}  // namespace touch_skin
