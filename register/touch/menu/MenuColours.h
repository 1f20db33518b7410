#pragma once
// What the touch menus draw with: the system's colours and metrics as the
// menus know them, colour arithmetic on COLORREF values (0x00BBGGRR), the
// gradient fill, the tint of a disabled image and menu texts with their
// "&" mnemonics.
//
// The system values come from one table of Windows' own defaults; where the
// application palette has a matching role, the palette's colour is taken
// instead (unless the environment says otherwise, as tests do). The flags of
// the display (high contrast, colour count, visual styles, flat menus) are
// kept in the same environment so that every branch runs here.
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

#include "base/Chaine.h"

class QPainter;
class ETactileMenu;

namespace touch_menu {

using ColourRef = uint32_t;  // 0x00BBGGRR
// The stored value that stands for "the default colour".
inline constexpr ColourRef kDefaultColour = 0xFF000000;

enum SysColour {
  kColourScrollBar = 0, kColourBackground = 1, kColourActiveCaption = 2, kColourInactiveCaption = 3,
  kColourMenu = 4, kColourWindow = 5, kColourWindowFrame = 6, kColourMenuText = 7, kColourWindowText = 8,
  kColourCaptionText = 9, kColourActiveBorder = 10, kColourInactiveBorder = 11, kColourAppWorkspace = 12,
  kColourHighlight = 13, kColourHighlightText = 14, kColourBtnFace = 15, kColourBtnShadow = 16,
  kColourGrayText = 17, kColourBtnText = 18, kColourInactiveCaptionText = 19, kColourBtnHighlight = 20,
  kColour3dDkShadow = 21, kColour3dLight = 22, kColourInfoText = 23, kColourInfoBk = 24, kColourHotLight = 26,
  kColourGradientActiveCaption = 27, kColourGradientInactiveCaption = 28, kColourMenuHilight = 29,
  kColourMenuBar = 30, kSysColourCount = 31
};

enum SysMetric {
  kMetricCyMenu, kMetricCxMenuCheck, kMetricCyMenuCheck, kMetricCxFrame, kMetricCyFrame, kMetricCyCaption,
  kMetricCxEdge, kMetricCyEdge, kSysMetricCount
};

struct MenuEnvironment {
  int versionCode = 7;         // the Windows level the menus behave as (7: XP and later)
  bool highContrast = false;   // high-contrast display
  bool visualStyles = true;    // visual styles active
  bool flatMenus = true;       // flat menus
  bool gradientFill = true;    // a smooth gradient may be drawn (else strips)
  bool wine = false;           // the program runs under a compatibility layer
  bool paletteColours = true;  // system colours taken from the application palette where it has them
  int displayColours = 0;      // colours the display shows; 0 until first read
  ColourRef colours[kSysColourCount];
  int metrics[kSysMetricCount];
  QFont menuFont;  // the system's menu font
  bool menuFontSet = false;

  MenuEnvironment();
};

// The one environment of the process; Reset puts the defaults back.
MenuEnvironment& Environment();
void ResetEnvironment();

ColourRef SysColour(int index);
int SysMetric(int index);
// The system's menu font: the application's font unless one was set.
QFont MenuFont();

QColor ToColor(ColourRef colour);
ColourRef FromColor(const QColor& colour);
inline int Red(ColourRef c) { return c & 0xFF; }
inline int Green(ColourRef c) { return (c >> 8) & 0xFF; }
inline int Blue(ColourRef c) { return (c >> 16) & 0xFF; }
inline ColourRef Rgb(int r, int g, int b) {
  return (r & 0xFF) | ((g & 0xFF) << 8) | (static_cast<uint32_t>(b & 0xFF) << 16);
}

// number × numerator / denominator over a 64-bit product, rounded to the
// nearest integer, halves away from zero; -1 for a zero denominator or a
// result beyond 32 bits.
int MulDiv(int number, int numerator, int denominator);

int WindowsVersionCode();
ColourRef ShadowColour(ColourRef c);
ColourRef DarkenColour(int amount, ColourRef c);
ColourRef LightenColour(int amount, ColourRef c);
ColourRef MixColour86(ColourRef a, ColourRef b);
ColourRef MixColour70(ColourRef a, ColourRef b);
// The background of a menu (its own when it has one), of a menu bar.
ColourRef MenuBackgroundColour(const ETactileMenu* menu);
ColourRef MenuBarColour(const ETactileMenu* menu);
ColourRef SelectionColour();
// 64000 for a display without palette; read once and kept.
int DisplayColourCount();

// Fills `rect` from `from` to `to`, left to right when `horizontal`, top to
// bottom otherwise. A smooth gradient where one may be drawn; strips of 2
// pixels in palette mode on a palette display, or without smooth gradients.
void FillGradient(QPainter& painter, const QRect& rect, ColourRef from, ColourRef to, bool horizontal,
                  bool paletteMode);
// Each pixel becomes its grey tinted with `colour`; the new colour of the
// top-left pixel (0 for an empty image).
ColourRef TintBitmap(QImage& image, int alpha, ColourRef colour);

// A menu text as shown: "&&" stands for one "&", a single "&" is not shown
// and marks the next character, which is underlined unless `hidePrefix`.
struct MenuText {
  QString shown;
  std::vector<int> underlined;  // positions in `shown`
};
MenuText SplitMnemonics(const Chaine& text, bool hidePrefix);

enum DrawTextFlags : unsigned { kTextVCentre = 4, kTextHidePrefix = 0x100000 };
// Draws one line of menu text with its mnemonics in the painter's font,
// rotated by `orientation` (tenths of a degree, counter-clockwise), from the
// rectangle's left-top corner, or centred across the line and 4 pixels in
// from where reading starts with kTextVCentre. A painter laid out right to
// left draws from the right. `length` -1: the whole text.
void DrawMenuText(QPainter& painter, const Chaine& text, int length, const QRect& rect, unsigned flags,
                  int orientation = 0);

// Draws one line of text with its mnemonics centred across `rect`, from
// its left edge or, with `alignRight`, up to its right edge.
void DrawMenuLabel(QPainter& painter, const Chaine& text, const QRect& rect, bool alignRight);

}  // namespace touch_menu
