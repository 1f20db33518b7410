#include "register/touch/SkinImage.h"

#include <vector>

namespace touch_skin {

namespace {

// Source coordinates along one axis of the tile (of length `from`) for
// each of `to` destination pixels.
std::vector<int> Stretch(int from, int to) {
  std::vector<int> map(to);
  for (int d = 0; d < to; ++d) map[d] = static_cast<int>(int64_t{d} * from / to);
  return map;
}

// Nine-slice along one axis: 10 pixels kept at each end, the middle
// stretched.
std::vector<int> NineSlice(int from, int to) {
  std::vector<int> map(to);
  const int inner = from - 20 > 0 ? from - 20 : 1;
  for (int d = 0; d < to; ++d) {
    if (d < 10)
      map[d] = d < from ? d : from - 1;
    else if (d >= to - 10)
      map[d] = from - (to - d) >= 0 ? from - (to - d) : 0;
    else
      map[d] = 10 + static_cast<int>(int64_t{d - 10} * inner / (to - 20));
    if (map[d] >= from) map[d] = from - 1;
  }
  return map;
}

}  // namespace

QRect TileRect(int skinWidth, int skinHeight, bool horizontal, int state) {
  if (horizontal) return QRect(state * (skinWidth / 4), 0, skinWidth / 4, skinHeight);
  return QRect(0, state * (skinHeight / 4), skinWidth, skinHeight / 4);
}

QImage FittedTile(const Skin& skin, int state, int drawMode, QSize size, uint32_t face) {
  if (skin.IsNull() || size.isEmpty() || state < 0 || state > 3) return QImage();
  const QRect tile = TileRect(skin.width, skin.height, skin.horizontal, state);
  const int w = size.width(), h = size.height();
  QImage out(size, QImage::Format_RGBA8888);
  out.fill(0);

  // Where the tile lands in the button and which source pixel each
  // destination pixel takes, per axis (-1: none).
  std::vector<int> xs(w, -1), ys(h, -1);
  auto place = [](std::vector<int>& map, int offset, const std::vector<int>& part) {
    for (size_t i = 0; i < part.size(); ++i)
      if (offset + static_cast<int>(i) >= 0 && offset + static_cast<int>(i) < static_cast<int>(map.size()))
        map[offset + i] = part[i];
  };
  if (drawMode == kNineSlice && w > 20 && h > 20) {
    xs = NineSlice(tile.width(), w);
    ys = NineSlice(tile.height(), h);
  } else if (drawMode == kFit) {
    int fw, fh;
    if (int64_t{w} * tile.height() <= int64_t{h} * tile.width()) {
      fw = w;
      fh = static_cast<int>(int64_t{tile.height()} * w / tile.width());
    } else {
      fh = h;
      fw = static_cast<int>(int64_t{tile.width()} * h / tile.height());
    }
    if (fw < 1) fw = 1;
    if (fh < 1) fh = 1;
    place(xs, (w - fw) / 2, Stretch(tile.width(), fw));
    place(ys, (h - fh) / 2, Stretch(tile.height(), fh));
  } else if (drawMode == kCentre) {
    auto centre = [](int from, int to) {
      std::vector<int> map(to, -1);
      for (int d = 0; d < to; ++d) {
        const int s = d - (to - from) / 2;
        if (s >= 0 && s < from) map[d] = s;
      }
      return map;
    };
    xs = centre(tile.width(), w);
    ys = centre(tile.height(), h);
  } else {
    xs = Stretch(tile.width(), w);
    ys = Stretch(tile.height(), h);
  }

  const uint8_t fr = face & 0xFF, fg = (face >> 8) & 0xFF, fb = (face >> 16) & 0xFF;
  for (int y = 0; y < h; ++y) {
    if (ys[y] < 0) continue;
    const uint8_t* src = skin.pixels + (int64_t{tile.y() + ys[y]} * skin.width + tile.x()) * 4;
    uint8_t* dst = out.scanLine(y);
    for (int x = 0; x < w; ++x) {
      if (xs[x] < 0) continue;
      const uint8_t* p = src + xs[x] * 4;
      uint8_t* q = dst + x * 4;
      if (p[3] == 0) {
        q[0] = p[0], q[1] = p[1], q[2] = p[2], q[3] = 0;
        continue;
      }
      q[0] = TintChannel(p[0], fr);
      q[1] = TintChannel(p[1], fg);
      q[2] = TintChannel(p[2], fb);
      q[3] = p[3];
    }
  }
  return out;
}

void BlendOver(QImage& background, const QImage& tile) {
  if (background.format() != QImage::Format_RGBA8888) background = background.convertToFormat(QImage::Format_RGBA8888);
  const int w = qMin(background.width(), tile.width()), h = qMin(background.height(), tile.height());
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = tile.constScanLine(y);
    uint8_t* b = background.scanLine(y);
    for (int x = 0; x < w; ++x, s += 4, b += 4) {
      const uint8_t a = s[3];
      if (a == 0) continue;
      b[0] = BlendChannel(s[0], a, b[0]);
      b[1] = BlendChannel(s[1], a, b[1]);
      b[2] = BlendChannel(s[2], a, b[2]);
    }
  }
}

QRect ContentRect(const QRect& button) {
  const int dx = button.width() < 10 ? 0 : 1, dy = button.height() < 10 ? 0 : 1;
  return button.adjusted(dx, dy, -dx, -dy);
}

}  // namespace touch_skin
