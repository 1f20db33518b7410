#include <gtest/gtest.h>

#include <QPainter>
#include <cstdlib>

#include "register/touch/CScrollTxt.h"
#include "register/touch/CStaticBandeau.h"
#include "register/touch/CTranspStatic.h"
#include "tests/fixtures/QtWindows.h"

namespace {

// The image turned by `columns` to the left, what leaves on the left
// coming back on the right.
QImage RotatedLeft(const QImage& image, int columns) {
  QImage out(image.size(), image.format());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) out.setPixel(x, y, image.pixel((x + columns) % image.width(), y));
  return out;
}

// Where the text's pixels lie.
QRect TextBounds(const QImage& image) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != QColor(0, 0, 0)) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

bool HasText(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != QColor(0, 0, 0)) return true;
  return false;
}

class ScrollAndBannerTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureQt(); }
};

}  // namespace

TEST_F(ScrollAndBannerTest, TheTextMovesOnePixelAStepAndNeverJumpsBack) {
  QWidget parent;
  CScrollTxt scroll;
  scroll.SetSpeed(100000);
  ASSERT_TRUE(scroll.Create(QRect(0, 0, 60, 24), &parent, 1890));
  EXPECT_EQ(scroll.objectName(), QStringLiteral("ctl1890"));
  EXPECT_TRUE(scroll.IsScrolling());
  scroll.SetText(QStringLiteral("Bonjour"));
  QImage before = scroll.grab().toImage();
  ASSERT_TRUE(HasText(before));
  EXPECT_EQ(scroll.GetBufferSize(), QSize(60, 24));
  // Over more than two widths, each step turns the picture by one column:
  // the copy leaving on the left is the one coming in on the right.
  for (int step = 1; step <= 130; ++step) {
    scroll.Step();
    EXPECT_GE(scroll.GetOffset(), -60);
    EXPECT_LE(scroll.GetOffset(), 0);
    const QImage after = scroll.grab().toImage();
    ASSERT_EQ(after, RotatedLeft(before, 1)) << "step " << step << " offset " << scroll.GetOffset();
    before = after;
  }
  EXPECT_EQ(scroll.GetOffset(), -10);
}

TEST_F(ScrollAndBannerTest, ANewTextRestartsTheBufferAndKeepsTheOffset) {
  QWidget parent;
  CScrollTxt scroll;
  scroll.SetSpeed(100000);
  scroll.Create(QRect(0, 0, 80, 20), &parent, 1);
  scroll.SetText(QStringLiteral("Promotion"));
  scroll.grab();
  for (int i = 0; i < 7; ++i) scroll.Step();
  scroll.SetText(QStringLiteral("Soldes"));
  EXPECT_EQ(scroll.GetBufferSize(), QSize(0, 0));
  EXPECT_EQ(scroll.GetOffset(), -7);
  scroll.grab();
  EXPECT_EQ(scroll.GetBufferSize(), QSize(80, 20));
  // A window made wider takes a new buffer, and the offset comes back
  // within one width at the next step.
  scroll.resize(20, 20);
  scroll.grab();
  for (int i = 0; i < 20; ++i) scroll.Step();
  EXPECT_GE(scroll.GetOffset(), -20);
}

TEST_F(ScrollAndBannerTest, ANegativeStepIntervalIsTakenAsZero) {
  QWidget parent;
  CScrollTxt scroll;
  scroll.Create(QRect(0, 0, 80, 20), &parent, 1);
  EXPECT_EQ(scroll.TimerInterval(), 10);
  scroll.SetSpeed(-5);
  EXPECT_EQ(scroll.GetSpeed(), 0);
  EXPECT_EQ(scroll.TimerInterval(), 0);
}

TEST_F(ScrollAndBannerTest, UpsideDownIsTheSameTextTurnedHalfARound) {
  QWidget parent;
  CScrollTxt scroll;
  scroll.SetSpeed(100000);
  scroll.Create(QRect(0, 0, 90, 30), &parent, 1);
  scroll.SetTextColor(0x00FFFF);
  scroll.SetText(QStringLiteral("Merci"));
  const QImage upright = scroll.grab().toImage();
  scroll.upsideDown = true;
  const QImage turned = scroll.grab().toImage();
  // Glyphs are not rasterised symmetrically to the pixel: compare where
  // the text lies, within a pixel.
  const QRect expected = TextBounds(upright.mirrored(true, true)), got = TextBounds(turned);
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_LE(std::abs(got.left() - expected.left()), 1);
  EXPECT_LE(std::abs(got.right() - expected.right()), 1);
  EXPECT_LE(std::abs(got.top() - expected.top()), 1);
  EXPECT_LE(std::abs(got.bottom() - expected.bottom()), 1);
  // The upright text starts at the top left, the turned one ends at the
  // bottom right.
  EXPECT_LT(TextBounds(upright).top(), 15);
  EXPECT_GT(got.bottom(), 15);
}

TEST_F(ScrollAndBannerTest, TheBannerFillsAPaneLargerOrSmallerThanItsPicture) {
  // Blue top-left quarter, red elsewhere.
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QPainter(&picture).fillRect(0, 0, 20, 10, Qt::blue);
  for (QSize pane : {QSize(300, 90), QSize(13, 7)}) {
    CStaticBandeau banner;
    QPalette palette = banner.palette();
    palette.setColor(QPalette::Window, Qt::green);
    banner.setPalette(palette);
    banner.setAutoFillBackground(true);
    banner.setPixmap(QPixmap::fromImage(picture));
    banner.resize(pane);
    const QImage shown = banner.grab().toImage();
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) ASSERT_NE(shown.pixelColor(x, y), QColor(Qt::green)) << x << "," << y;
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(shown.width() - 1, shown.height() - 1), QColor(Qt::red));
  }
}

TEST_F(ScrollAndBannerTest, TheTransparencyFlagIsKept) {
  CTranspStatic label;
  EXPECT_TRUE(label.IsTransparent());
  EXPECT_TRUE(label.SetTransparent(false));
  EXPECT_FALSE(label.IsTransparent());
  EXPECT_FALSE(label.SetTransparent(true));
}
