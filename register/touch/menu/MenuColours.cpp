#include "register/touch/menu/MenuColours.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <cstdlib>

#include "framework/qt/QtText.h"
#include "register/touch/menu/ETactileMenu.h"

namespace touch_menu {

namespace {

// Windows' own defaults of the system colours (the XP look).
constexpr ColourRef kDefaultColours[kSysColourCount] = {
    0xC8D0D4, 0x984E00, 0xE35400, 0xDF967A, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0xC56A31, 0xFFFFFF, 0xD8E9EC,
    0x99A8AC, 0x99A8AC, 0x000000, 0xF8E4D8, 0xFFFFFF, 0x646F71, 0xE2EFF1, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0x800000, 0xFF953D, 0xF2C09D, 0xC56A31, 0xD8E9EC,
};
// Menu height, check-mark size, frame, caption and edge sizes.
constexpr int kDefaultMetrics[kSysMetricCount] = {19, 13, 13, 4, 4, 19, 2, 2};

// The palette's role for a system colour, where it has one.
struct PaletteRole {
  int colour;
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};
constexpr PaletteRole kRoles[] = {
    {kColourWindow, QPalette::Active, QPalette::Base},
    {kColourWindowText, QPalette::Active, QPalette::Text},
    {kColourMenuText, QPalette::Active, QPalette::WindowText},
    {kColourBtnText, QPalette::Active, QPalette::ButtonText},
    {kColourHighlight, QPalette::Active, QPalette::Highlight},
    {kColourMenuHilight, QPalette::Active, QPalette::Highlight},
    {kColourHighlightText, QPalette::Active, QPalette::HighlightedText},
    {kColourBtnFace, QPalette::Active, QPalette::Button},
    {kColourBtnShadow, QPalette::Active, QPalette::Mid},
    {kColourBtnHighlight, QPalette::Active, QPalette::Light},
    {kColour3dDkShadow, QPalette::Active, QPalette::Shadow},
    {kColourGrayText, QPalette::Disabled, QPalette::Text},
    {kColourInfoBk, QPalette::Active, QPalette::ToolTipBase},
    {kColourInfoText, QPalette::Active, QPalette::ToolTipText},
};

int Byte(int value) { return value & 0xFF; }

template <class F>
ColourRef PerChannel(ColourRef a, ColourRef b, F f) {
  return Rgb(Byte(f(Red(a), Red(b))), Byte(f(Green(a), Green(b))), Byte(f(Blue(a), Blue(b))));
}

}  // namespace

MenuEnvironment::MenuEnvironment() {
  for (int i = 0; i < kSysColourCount; ++i) colours[i] = kDefaultColours[i];
  for (int i = 0; i < kSysMetricCount; ++i) metrics[i] = kDefaultMetrics[i];
}

MenuEnvironment& Environment() {
  static MenuEnvironment environment;
  return environment;
}

void ResetEnvironment() { Environment() = MenuEnvironment(); }

ColourRef SysColour(int index) {
  if (index < 0 || index >= kSysColourCount) return 0;
  const MenuEnvironment& env = Environment();
  if (env.paletteColours && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    for (const PaletteRole& role : kRoles)
      if (role.colour == index) return FromColor(QGuiApplication::palette().color(role.group, role.role));
  }
  return env.colours[index];
}

int SysMetric(int index) { return index >= 0 && index < kSysMetricCount ? Environment().metrics[index] : 0; }

QFont MenuFont() {
  const MenuEnvironment& env = Environment();
  if (env.menuFontSet) return env.menuFont;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QGuiApplication::font();
  return QFont();
}

QColor ToColor(ColourRef colour) { return QColor(Red(colour), Green(colour), Blue(colour)); }

ColourRef FromColor(const QColor& colour) { return Rgb(colour.red(), colour.green(), colour.blue()); }

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const int64_t product = static_cast<int64_t>(number) * numerator;
  const bool negative = (product < 0) != (denominator < 0);
  const uint64_t p = product < 0 ? 0 - static_cast<uint64_t>(product) : static_cast<uint64_t>(product);
  const uint64_t d = denominator < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(denominator))
                                     : static_cast<uint64_t>(denominator);
  const uint64_t q = (p + d / 2) / d;
  if (q > (negative ? uint64_t{1} << 31 : uint64_t{INT32_MAX})) return -1;
  return negative ? static_cast<int>(0 - static_cast<int64_t>(q)) : static_cast<int>(q);
}

int WindowsVersionCode() { return Environment().versionCode; }

ColourRef ShadowColour(ColourRef c) {
  return Rgb(Byte(MulDiv(Red(c), 7, 10)), Byte(MulDiv(Green(c), 7, 10)), Byte(MulDiv(Blue(c) + 55, 7, 10)));
}

ColourRef DarkenColour(int amount, ColourRef c) {
  return PerChannel(c, 0, [amount](int x, int) { return MulDiv(x, 255 - amount, 255); });
}

ColourRef LightenColour(int amount, ColourRef c) {
  return PerChannel(c, 0, [amount](int x, int) { return x + MulDiv(255 - x, amount, 255); });
}

ColourRef MixColour86(ColourRef a, ColourRef b) {
  return PerChannel(a, b, [](int x, int y) { return MulDiv(86, x, 100) + MulDiv(14, y, 100); });
}

ColourRef MixColour70(ColourRef a, ColourRef b) {
  return PerChannel(a, b, [](int x, int y) { return MulDiv(7, x, 10) + MulDiv(3, y, 10); });
}

ColourRef MenuBackgroundColour(const ETactileMenu* menu) {
  if (menu && menu->GetMenuBackground() != kDefaultColour) return menu->GetMenuBackground();
  const MenuEnvironment& env = Environment();
  return SysColour(env.versionCode == 7 && env.flatMenus ? kColourMenuBar : kColourMenu);
}

ColourRef MenuBarColour(const ETactileMenu* menu) {
  if (menu && menu->GetMenuBackground() != kDefaultColour) return menu->GetMenuBackground();
  const MenuEnvironment& env = Environment();
  return SysColour(env.versionCode == 7 && (env.flatMenus || env.visualStyles) ? kColourMenuBar : kColourMenu);
}

ColourRef SelectionColour() {
  if (Environment().highContrast) return SysColour(kColourHighlight);
  if (DisplayColourCount() <= 256) return SysColour(kColourWindow);
  return MixColour70(SysColour(kColourWindow), SysColour(kColourHighlight));
}

int DisplayColourCount() {
  MenuEnvironment& env = Environment();
  if (env.displayColours == 0) {
    env.displayColours = 64000;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      if (const QScreen* screen = QGuiApplication::primaryScreen())
        if (screen->depth() > 0 && screen->depth() <= 8) env.displayColours = 1 << screen->depth();
  }
  return env.displayColours;
}

void FillGradient(QPainter& painter, const QRect& rect, ColourRef from, ColourRef to, bool horizontal,
                  bool paletteMode) {
  if (rect.isEmpty()) return;
  const bool paletteDevice = DisplayColourCount() <= 256;
  if ((!paletteDevice || !paletteMode) && Environment().gradientFill) {
    const QPointF end = horizontal ? QPointF(rect.x() + rect.width(), rect.y()) : QPointF(rect.x(), rect.y() + rect.height());
    QLinearGradient gradient(QPointF(rect.topLeft()), end);
    gradient.setColorAt(0, ToColor(from));
    gradient.setColorAt(1, ToColor(to));
    painter.fillRect(rect, gradient);
    return;
  }
  // Strips: a palette display shows each of them in its nearest colour.
  painter.fillRect(rect, ToColor(to));
  const int span = horizontal ? rect.width() : rect.height();
  for (int s = 0; s < span - 2; s += 2) {
    const ColourRef colour =
        PerChannel(from, to, [s, span](int a, int b) { return a + MulDiv(b - a, s, span - 2); });
    const QRect strip = horizontal ? QRect(rect.x() + s, rect.y(), 2, rect.height())
                                   : QRect(rect.x(), rect.y() + s, rect.width(), 2);
    painter.fillRect(strip, ToColor(colour));
  }
}

ColourRef TintBitmap(QImage& image, int alpha, ColourRef colour) {
  if (image.isNull()) return 0;
  if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const int tr = Red(colour) * (255 - alpha), tg = Green(colour) * (255 - alpha), tb = Blue(colour) * (255 - alpha);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = row[x];
      const int t = (qRed(p) + qGreen(p) + qBlue(p)) / 3 * alpha;
      row[x] = qRgba(Byte((t + tr) / 256), Byte((t + tg) / 256), Byte((t + tb) / 256), qAlpha(p));
    }
  }
  return FromColor(QColor(image.pixel(0, 0)));
}

MenuText SplitMnemonics(const Chaine& text, bool hidePrefix) {
  MenuText out;
  Chaine shown;
  std::vector<int> marks;
  const int n = text.GetLength();
  for (int i = 0; i < n; ++i) {
    const char c = text[i];
    if (c != '&') {
      shown += c;
      continue;
    }
    if (i + 1 < n && text[i + 1] == '&') {
      shown += '&';
      ++i;
    } else if (i + 1 < n && !hidePrefix) {
      marks.push_back(shown.GetLength());
    }
  }
  out.shown = ToQString(shown);
  // Windows-1252 characters are one UTF-16 unit each: positions carry over.
  out.underlined = std::move(marks);
  return out;
}

namespace {

// The text shown from the painter's origin, the top of its characters at
// y 0: rightwards, or ending there with `rtl`; each mnemonic underlined
// just below the baseline.
void DrawPieces(QPainter& painter, const MenuText& pieces, bool rtl) {
  const QFontMetrics metrics(painter.font());
  const QColor colour = painter.pen().color();
  const int ascent = metrics.ascent();
  const int advance = metrics.horizontalAdvance(pieces.shown);
  const int x0 = rtl ? -advance : 0;
  painter.drawText(QPointF(x0, ascent), pieces.shown);
  for (int pos : pieces.underlined) {
    if (pos >= pieces.shown.size()) continue;
    const int before = metrics.horizontalAdvance(pieces.shown.left(pos));
    const int w = metrics.horizontalAdvance(pieces.shown.mid(pos, 1));
    painter.fillRect(QRect(x0 + before, ascent + 1, w, 1), colour);
  }
}

}  // namespace

void DrawMenuLabel(QPainter& painter, const Chaine& text, const QRect& rect, bool alignRight) {
  const MenuText pieces = SplitMnemonics(text, false);
  const QFontMetrics metrics(painter.font());
  const int y = rect.y() + (rect.height() - metrics.height()) / 2;
  painter.save();
  painter.translate(alignRight ? rect.x() + rect.width() : rect.x(), y);
  DrawPieces(painter, pieces, alignRight);
  painter.restore();
}

void DrawMenuText(QPainter& painter, const Chaine& text, int length, const QRect& rect, unsigned flags,
                  int orientation) {
  const Chaine copy = length < 0 || length >= text.GetLength() ? text : text.Left(length);
  const MenuText pieces = SplitMnemonics(copy, (flags & kTextHidePrefix) != 0);
  orientation %= 3600;
  if (orientation < 0) orientation += 3600;
  if (orientation != 900 && orientation != 1800 && orientation != 2700) orientation = 0;
  const bool rtl = painter.layoutDirection() == Qt::RightToLeft;
  const QFontMetrics metrics(painter.font());
  const int h = metrics.height();
  const int left = rect.x(), top = rect.y(), right = rect.x() + rect.width(), bottom = rect.y() + rect.height();
  QPoint start(left, top);
  if (flags & kTextVCentre) {
    switch (orientation) {
      case 0: start = QPoint(rtl ? right - 4 : left + 4, (top + bottom - h) / 2); break;
      case 900: start = QPoint((left + right - h) / 2, rtl ? top + 4 : bottom - 4); break;
      case 1800: start = QPoint(rtl ? left + 4 : right - 4, (top + bottom + h) / 2); break;
      default: start = QPoint((left + right + h) / 2, rtl ? bottom - 4 : top + 4); break;
    }
  }
  painter.save();
  // Drawn along the text's own line: x in reading order, y down from the
  // top of the characters.
  painter.translate(start);
  painter.rotate(-orientation / 10.0);
  DrawPieces(painter, pieces, rtl);
  painter.restore();
}

}  // namespace touch_menu
