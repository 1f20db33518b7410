#include "ui/layout/GLayoutStyle.h"

#include <cstdlib>

#include "framework/orvasse/grid/EStyle.h"
#include "framework/qt/QtText.h"
#include "ui/layout/GLayoutSettings.h"

QColor GridColor(uint32_t c) { return EStyle::ToColor(c); }

uint32_t GridColorRef(const QColor& c) {
  return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

QFont GridFont(const ELogFont& f) {
  QFont font(ToQString(f.faceName));
  if (f.height != 0) font.setPixelSize(std::abs(f.height));
  if (f.weight > 0) font.setWeight(static_cast<QFont::Weight>(f.weight < 100 ? 100 : f.weight > 900 ? 900 : f.weight));
  font.setItalic(f.italic != 0);
  font.setUnderline(f.underline != 0);
  font.setStrikeOut(f.strikeOut != 0);
  return font;
}

ELogFont GridLogFont(const QFont& font) {
  ELogFont f;
  f.faceName = FromQString(font.family().left(31));
  f.height = font.pixelSize() > 0 ? -font.pixelSize() : -static_cast<int>(font.pointSizeF() * 96 / 72 + 0.5);
  f.weight = static_cast<int32_t>(font.weight());
  f.italic = font.italic();
  f.underline = font.underline();
  f.strikeOut = font.strikeOut();
  return f;
}
