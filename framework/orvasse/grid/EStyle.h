#pragma once
// EStyle: how one part of an editable grid is drawn: text and background
// colours (0x00BBGGRR, as the saved layouts keep them), font, borders, and
// for the grid's own style its background brush and picture. A colour or
// font never set leaves the window's palette in charge.
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <cstdint>
#include <optional>

class EStyle {
 public:
  // Style bit: the background picture is drawn.
  enum : uint32_t { styleBitmap = 0x80000 };

  void SetTextColor(uint32_t colorRef) { m_text = colorRef; }
  void SetBackColor(uint32_t colorRef) { m_back = colorRef; }
  void SetFont(const QFont& font) { m_font = font; }
  void SetBordersStyle(uint32_t style) { m_bordersStyle = style; }
  void SetBordersColors(uint32_t colorRef) { m_bordersColor = colorRef; }
  void SetBrush(const QBrush& brush) { m_brush = brush; }
  void SetPicture(const QPixmap& picture) { m_picture = picture; }
  void AddStyle(uint32_t bits) { m_bits |= bits; }
  void RemoveStyle(uint32_t bits) { m_bits &= ~bits; }

  bool HasTextColor() const { return m_text.has_value(); }
  bool HasBackColor() const { return m_back.has_value(); }
  bool HasFont() const { return m_font.has_value(); }
  // The colours as Qt colours; invalid when never set.
  QColor GetTextColor() const;
  QColor GetBackColor() const;
  const std::optional<QFont>& GetFont() const { return m_font; }
  uint32_t GetBordersStyle() const { return m_bordersStyle; }
  uint32_t GetBordersColors() const { return m_bordersColor; }
  const QBrush& GetBrush() const { return m_brush; }
  const QPixmap& GetPicture() const { return m_picture; }
  uint32_t GetStyle() const { return m_bits; }
  bool IsStyle(uint32_t bits) const { return (m_bits & bits) == bits; }

  // 0x00BBGGRR to a Qt colour.
  static QColor ToColor(uint32_t colorRef);

 private:
  std::optional<uint32_t> m_text, m_back;
  std::optional<QFont> m_font;
  uint32_t m_bordersStyle = 0;
  uint32_t m_bordersColor = 0;
  QBrush m_brush;
  QPixmap m_picture;
  uint32_t m_bits = 0;
};
