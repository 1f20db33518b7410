#pragma once
// Colours and fonts of the saved grid styles in their Qt form.
#include <QColor>
#include <QFont>
#include <cstdint>

struct ELogFont;

// 0x00BBGGRR.
QColor GridColor(uint32_t colorRef);
uint32_t GridColorRef(const QColor& color);
// The font a style describes; a negative height is in pixels, a positive
// one the height of the cell.
QFont GridFont(const ELogFont& font);
ELogFont GridLogFont(const QFont& font);
