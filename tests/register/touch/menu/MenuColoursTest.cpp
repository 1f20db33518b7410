// Colour arithmetic, the gradient, the tint and mnemonic texts of touch
// menus.
#include "register/touch/menu/MenuColours.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "register/touch/menu/ETactileMenu.h"
#include "tests/fixtures/QtWindows.h"

namespace {

using namespace touch_menu;

class MenuColoursTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ResetEnvironment();
    Environment().paletteColours = false;
  }
  void TearDown() override { ResetEnvironment(); }
};

TEST_F(MenuColoursTest, MulDivRoundsHalvesAwayFromZero) {
  struct Case {
    int a, b, c, expected;
  } cases[] = {
      {255, 7, 10, 179}, {-255, 7, 10, -179}, {255, -7, 10, -179}, {5, 1, 2, 3},  {-5, 1, 2, -3},
      {7, 1, 3, 2},      {8, 1, 3, 3},        {310, 7, 10, 217},   {1, 1, 0, -1}, {INT32_MAX, 2, 1, -1},
      // The product goes beyond 32 bits, the result does not.
      {2000000000, 3, 4, 1500000000}, {INT32_MIN, 1, 1, INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST_F(MenuColoursTest, ColourArithmetic) {
  EXPECT_EQ(ShadowColour(0xFFFFFF), 0x00D9B3B3u);
  EXPECT_EQ(ShadowColour(0xFF0000), 0x00D90000u);
  EXPECT_EQ(ShadowColour(0x000000), 0x00270000u);  // blue 55 × 7 / 10
  EXPECT_EQ(DarkenColour(51, 0xFFFFFF), 0x00CCCCCCu);
  EXPECT_EQ(DarkenColour(50, 0xFFFFFF), 0x00CDCDCDu);
  EXPECT_EQ(LightenColour(51, 0x0000FF), 0x003333FFu);
  EXPECT_EQ(LightenColour(110, 0x000000), 0x006E6E6Eu);
  EXPECT_EQ(MixColour86(0x53A8F4, 0xC4F3F8), 0x0062B2F5u);
  EXPECT_EQ(MixColour86(0xFFFFFF, 0xFFFFFF), 0x00FFFFFFu);
  EXPECT_EQ(MixColour70(0xFFFFFF, 0x000000), 0x00B3B3B3u);
  EXPECT_EQ(MixColour70(0x0000FF, 0xFF0000), 0x004D00B3u);
}

TEST_F(MenuColoursTest, BackgroundAndSelectionFollowTheDisplay) {
  MenuEnvironment& env = Environment();
  env.colours[kColourWindow] = 0xFFFFFF;
  env.colours[kColourHighlight] = 0x800000;
  env.colours[kColourMenu] = 0x111111;
  env.colours[kColourMenuBar] = 0x222222;
  env.displayColours = 64000;
  EXPECT_EQ(SelectionColour(), MixColour70(0xFFFFFF, 0x800000));
  env.displayColours = 256;
  EXPECT_EQ(SelectionColour(), 0xFFFFFFu);
  env.highContrast = true;
  EXPECT_EQ(SelectionColour(), 0x800000u);

  EXPECT_EQ(MenuBackgroundColour(nullptr), 0x222222u);
  env.flatMenus = false;
  EXPECT_EQ(MenuBackgroundColour(nullptr), 0x111111u);
  EXPECT_EQ(MenuBarColour(nullptr), 0x222222u);  // visual styles are on
  env.visualStyles = false;
  EXPECT_EQ(MenuBarColour(nullptr), 0x111111u);
  env.flatMenus = true;
  env.versionCode = 6;
  EXPECT_EQ(MenuBackgroundColour(nullptr), 0x111111u);
  ETactileMenu menu;
  menu.SetMenuBackground(0x00ABCDEF);
  EXPECT_EQ(MenuBackgroundColour(&menu), 0x00ABCDEFu);
  EXPECT_EQ(MenuBarColour(&menu), 0x00ABCDEFu);
}

TEST_F(MenuColoursTest, SystemColoursComeFromThePaletteWhereItHasThem) {
  MenuEnvironment& env = Environment();
  EXPECT_EQ(SysColour(kColourActiveCaption), 0x00E35400u);
  EXPECT_EQ(SysMetric(kMetricCyMenu), 19);
  env.paletteColours = true;
  EXPECT_EQ(SysColour(kColourHighlight), FromColor(QGuiApplication::palette().color(QPalette::Highlight)));
  EXPECT_EQ(SysColour(kColourActiveCaption), 0x00E35400u);  // no role: the table's
}

QImage Canvas(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::red);
  return image;
}

int Grey(const QImage& image, int x, int y) { return qRed(image.pixel(x, y)); }

TEST_F(MenuColoursTest, StripGradientPaintsTwoPixelSteps) {
  Environment().gradientFill = false;
  QImage image = Canvas(10, 3);
  {
    QPainter painter(&image);
    FillGradient(painter, QRect(0, 0, 10, 3), 0x000000, 0xFFFFFF, true, false);
  }
  const int expected[10] = {0, 0, 64, 64, 128, 128, 191, 191, 255, 255};
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 3; ++y) EXPECT_EQ(image.pixel(x, y), qRgb(expected[x], expected[x], expected[x])) << x;

  // Top to bottom, and a span too short for a strip: the end colour only.
  QImage tall = Canvas(1, 10);
  {
    QPainter painter(&tall);
    FillGradient(painter, QRect(0, 0, 1, 10), 0x000000, 0xFFFFFF, false, false);
    FillGradient(painter, QRect(0, 0, 1, 2), 0x000000, 0x0000FF, true, false);
  }
  EXPECT_EQ(Grey(tall, 0, 0), 0xFF);  // the second fill
  EXPECT_EQ(Grey(tall, 0, 4), 128);
  EXPECT_EQ(Grey(tall, 0, 9), 255);
  EXPECT_EQ(tall.pixel(0, 1), qRgb(255, 0, 0));
}

TEST_F(MenuColoursTest, SmoothGradientUnlessPaletteModeOnAPaletteDisplay) {
  QImage image = Canvas(100, 2);
  {
    QPainter painter(&image);
    FillGradient(painter, QRect(0, 0, 100, 2), 0x000000, 0xFFFFFF, true, true);
  }
  EXPECT_LT(Grey(image, 0, 0), 4);
  EXPECT_GT(Grey(image, 99, 0), 250);
  // Every pair of neighbours differs by little: no 2-pixel strips.
  for (int x = 0; x + 1 < 100; ++x) EXPECT_LE(std::abs(Grey(image, x + 1, 0) - Grey(image, x, 0)), 4);

  Environment().displayColours = 256;
  {
    QPainter painter(&image);
    FillGradient(painter, QRect(0, 0, 100, 2), 0x000000, 0xFFFFFF, true, true);
  }
  EXPECT_EQ(Grey(image, 0, 0), Grey(image, 1, 0));
  EXPECT_EQ(Grey(image, 98, 0), 255);
}

TEST_F(MenuColoursTest, TintMakesEachPixelItsGreyTinted) {
  QImage image(2, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(30, 60, 90));
  image.setPixel(1, 0, qRgb(255, 255, 255));
  const ColourRef top = TintBitmap(image, 110, Rgb(200, 100, 0));
  // grey 60: (60 × 110 + tint × 145) / 256
  EXPECT_EQ(image.pixel(0, 0), qRgb((6600 + 200 * 145) / 256, (6600 + 100 * 145) / 256, 6600 / 256));
  EXPECT_EQ(image.pixel(1, 0), qRgb((28050 + 29000) / 256, (28050 + 14500) / 256, 28050 / 256));
  EXPECT_EQ(top, Rgb(139, 82, 25));
}

TEST_F(MenuColoursTest, Mnemonics) {
  struct Case {
    const char* text;
    bool hide;
    const char* shown;
    std::vector<int> underlined;
  } cases[] = {
      {"&&Ouvrir", false, "&Ouvrir", {}},
      {"&Fichier", false, "Fichier", {0}},
      {"&Fichier", true, "Fichier", {}},
      {"Enre&gistrer && fermer", false, "Enregistrer & fermer", {4}},
      {"Fin&", false, "Fin", {}},
      {"&&&x", false, "&x", {1}},
  };
  for (const Case& c : cases) {
    const MenuText t = SplitMnemonics(c.text, c.hide);
    EXPECT_EQ(t.shown, QString::fromUtf8(c.shown)) << c.text;
    EXPECT_EQ(t.underlined, c.underlined) << c.text;
  }
}

// The row under the characters' baseline holds ink only where a letter is
// underlined.
bool Underlined(const char* text, unsigned flags) {
  QImage image(200, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  QFont font;
  font.setPixelSize(16);
  int row;
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    DrawMenuText(painter, text, -1, QRect(10, 5, 180, 30), flags);
    row = 5 + QFontMetrics(font).ascent() + 1;
  }
  for (int x = 0; x < 200; ++x)
    if (qRed(image.pixel(x, row)) < 128) return true;
  return false;
}

TEST_F(MenuColoursTest, DrawnTextUnderlinesItsMnemonicOnly) {
  EXPECT_TRUE(Underlined("&Fichier", 0));
  EXPECT_FALSE(Underlined("&Fichier", kTextHidePrefix));
  EXPECT_FALSE(Underlined("&&Ouvrir", 0));
  EXPECT_FALSE(Underlined("Fichier", 0));
}

}  // namespace
