#include "framework/orvasse/grid/EStyle.h"

QColor EStyle::ToColor(uint32_t colorRef) {
  return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

QColor EStyle::GetTextColor() const { return m_text ? ToColor(*m_text) : QColor(); }

QColor EStyle::GetBackColor() const { return m_back ? ToColor(*m_back) : QColor(); }
