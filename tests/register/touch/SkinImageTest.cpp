#include "register/touch/SkinImage.h"

#include <gtest/gtest.h>

#include <vector>

using namespace touch_skin;

namespace {

// A skin of four tiles of tw × th whose pixels tell where they come from:
// red the column in the tile, green the row, blue the state; face 0x7F7F7F
// tints nothing, so these values come out unchanged.
struct CoordinateSkin {
  std::vector<uint8_t> bytes;
  Skin skin;
  CoordinateSkin(int tw, int th, bool horizontal = true) {
    const int w = horizontal ? tw * 4 : tw, h = horizontal ? th : th * 4;
    bytes.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = &bytes[(size_t(y) * w + x) * 4];
        p[0] = uint8_t(x % tw);
        p[1] = uint8_t(y % th);
        p[2] = uint8_t(horizontal ? x / tw : y / th);
        p[3] = 255;
      }
    skin = Skin{bytes.data(), w, h, horizontal};
  }
};
constexpr uint32_t kNeutral = 0x7F7F7F;

struct Source {
  int x, y;  // -1: the background shows
};
Source At(const QImage& tile, int x, int y) {
  const uint8_t* p = tile.constScanLine(y) + x * 4;
  if (p[3] == 0) return {-1, -1};
  return {p[0], p[1]};
}

}  // namespace

TEST(SkinImageTest, TintAndBlendChannels) {
  const struct {
    int v, face, out;
  } tints[] = {{190, 200, 227}, {100, 50, 39}, {127, 200, 200}, {127, 0, 0}, {127, 255, 255},
               {255, 30, 255},  {0, 200, 0},   {126, 254, 252}};
  for (const auto& t : tints)
    EXPECT_EQ(TintChannel(uint8_t(t.v), uint8_t(t.face)), t.out) << t.v << " with " << t.face;
  const struct {
    int skin, alpha, background, out;
  } blends[] = {{227, 64, 0, 56}, {227, 0, 99, 99}, {200, 255, 0, 200}, {200, 255, 255, 200}, {0, 128, 255, 126}};
  for (const auto& b : blends)
    EXPECT_EQ(BlendChannel(uint8_t(b.skin), uint8_t(b.alpha), uint8_t(b.background)), b.out)
        << b.skin << " at " << b.alpha << " over " << b.background;
}

TEST(SkinImageTest, OpaqueMidGreyIsTheFaceColourOnAnyBackground) {
  std::vector<uint8_t> grey(16 * 16 * 4);
  for (size_t i = 0; i < grey.size(); i += 4) grey[i] = grey[i + 1] = grey[i + 2] = 127, grey[i + 3] = 255;
  const Skin skin{grey.data(), 16, 16, true};
  const uint32_t face = 0x3C82D7;  // red 0xD7, green 0x82, blue 0x3C
  for (const QColor background : {QColor(0, 0, 0), QColor(255, 255, 255), QColor(12, 200, 77)}) {
    QImage image(30, 30, QImage::Format_RGBA8888);
    image.fill(background);
    BlendOver(image, FittedTile(skin, kNormal, kNineSlice, image.size(), face));
    EXPECT_EQ(image.pixelColor(15, 15), QColor(0xD7, 0x82, 0x3C)) << background.name().toStdString();
    EXPECT_EQ(image.pixelColor(0, 29), QColor(0xD7, 0x82, 0x3C));
  }
  // Fully transparent pixels leave the background.
  for (size_t i = 3; i < grey.size(); i += 4) grey[i] = 0;
  QImage image(30, 30, QImage::Format_RGBA8888);
  image.fill(QColor(12, 200, 77));
  BlendOver(image, FittedTile(skin, kNormal, kNineSlice, image.size(), face));
  EXPECT_EQ(image.pixelColor(15, 15), QColor(12, 200, 77));
}

TEST(SkinImageTest, StateTilesSideBySideAndStacked) {
  EXPECT_EQ(TileRect(400, 50, true, kHover), QRect(200, 0, 100, 50));
  EXPECT_EQ(TileRect(400, 50, true, kDisabled), QRect(300, 0, 100, 50));
  EXPECT_EQ(TileRect(80, 80, false, kPressed), QRect(0, 20, 80, 20));
  // The tile drawn is the state's: blue carries the state.
  const CoordinateSkin horizontal(40, 30), stacked(40, 30, false);
  for (int state = 0; state < 4; ++state) {
    EXPECT_EQ(FittedTile(horizontal.skin, state, kNineSlice, QSize(60, 50), kNeutral).constScanLine(25)[30 * 4 + 2],
              state);
    EXPECT_EQ(FittedTile(stacked.skin, state, 0, QSize(60, 50), kNeutral).constScanLine(49)[59 * 4 + 2], state);
  }
}

TEST(SkinImageTest, DrawModesFitTheTile) {
  const CoordinateSkin s(40, 30);
  // Nine-slice: 10-pixel corners kept, the middle stretched.
  const QImage nine = FittedTile(s.skin, kNormal, kNineSlice, QSize(60, 50), kNeutral);
  const struct {
    int x, y, sx, sy;
  } nineCases[] = {{0, 0, 0, 0}, {9, 9, 9, 9}, {59, 49, 39, 29}, {50, 40, 30, 20}, {10, 10, 10, 10},
                   {30, 25, 20, 15}, {49, 39, 29, 19}};
  for (const auto& c : nineCases) {
    const Source at = At(nine, c.x, c.y);
    EXPECT_EQ(at.x, c.sx) << c.x << "," << c.y;
    EXPECT_EQ(at.y, c.sy) << c.x << "," << c.y;
  }
  // A side of 20 pixels or less stretches the whole tile instead.
  const QImage narrow = FittedTile(s.skin, kNormal, kNineSlice, QSize(20, 100), kNeutral);
  EXPECT_EQ(At(narrow, 19, 99).x, 38);
  EXPECT_EQ(At(narrow, 19, 99).y, 29);
  EXPECT_EQ(At(narrow, 5, 50).x, 10);
  // Fit: proportions kept, centred, empty bands on the sides.
  const QImage fit = FittedTile(s.skin, kNormal, kFit, QSize(80, 30), kNeutral);
  EXPECT_EQ(At(fit, 19, 10).x, -1);
  EXPECT_EQ(At(fit, 20, 0).x, 0);
  EXPECT_EQ(At(fit, 59, 29).x, 39);
  EXPECT_EQ(At(fit, 60, 10).x, -1);
  // Centre: natural size, its middle part when larger than the button.
  const QImage small = FittedTile(s.skin, kNormal, kCentre, QSize(20, 20), kNeutral);
  EXPECT_EQ(At(small, 0, 0).x, 10);
  EXPECT_EQ(At(small, 0, 0).y, 5);
  const QImage large = FittedTile(s.skin, kNormal, kCentre, QSize(60, 40), kNeutral);
  EXPECT_EQ(At(large, 9, 20).x, -1);
  EXPECT_EQ(At(large, 10, 5).x, 0);
  EXPECT_EQ(At(large, 10, 5).y, 0);
  EXPECT_EQ(At(large, 49, 34).x, 39);
  // Any other mode stretches.
  const QImage stretch = FittedTile(s.skin, kNormal, 7, QSize(80, 60), kNeutral);
  EXPECT_EQ(At(stretch, 79, 59).x, 39);
  EXPECT_EQ(At(stretch, 41, 31).x, 20);
  EXPECT_EQ(At(stretch, 41, 31).y, 15);
}

TEST(SkinImageTest, ContentRectangle) {
  EXPECT_EQ(ContentRect(QRect(0, 0, 70, 40)), QRect(1, 1, 68, 38));
  EXPECT_EQ(ContentRect(QRect(0, 0, 8, 40)), QRect(0, 1, 8, 38));
  EXPECT_EQ(ContentRect(QRect(0, 0, 70, 9)), QRect(1, 0, 68, 9));
}
