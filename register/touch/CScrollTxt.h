#pragma once
// CScrollTxt: a line of text scrolling from right to left without end (the
// message line of the customer-display preview): the text is drawn at the
// offset and again one window width further, so that a copy comes in on
// the right as the other leaves on the left. It can be drawn upside down
// for a display that faces the customer.
#include <QFont>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "base/Chaine.h"
#include "register/settings/ScreenSettingsStore.h"

class QPainter;

class CScrollTxt : public QWidget {
  Q_OBJECT

 public:
  explicit CScrollTxt(QWidget* parent = nullptr);

  // Places the window in `parent` with object name "ctl<id>" and starts
  // the scrolling; without a font set it takes "Comic Sans MS", 12
  // points, weight 600 (or the face that stands for it here).
  bool Create(const QRect& rect, QWidget* parent, int id);

  // A new text starts a new buffer at the next paint; the offset stays.
  void SetText(const QString& text);
  QString GetText() const { return m_text; }
  // Colours are COLORREF values.
  void SetBackColor(uint32_t colour);
  void SetTextColor(uint32_t colour);
  void SetFontName(const Chaine& face, int pointSize, int weight);
  void SetFont(const screen_store::LogFont& font);
  // The step interval in milliseconds; a negative one is taken as 0.
  void SetSpeed(int milliseconds);
  int GetSpeed() const { return m_speed; }
  int TimerInterval() const { return m_timer.interval(); }
  bool IsScrolling() const { return m_timer.isActive(); }

  // x of the first copy of the text: 0 or negative, within one width.
  int GetOffset() const { return m_offset; }
  // The size of the buffer; 0 × 0 until the next paint after a change.
  QSize GetBufferSize() const { return QSize(m_bufferWidth, m_bufferHeight); }
  // One step of the scrolling: the text moves one pixel to the left.
  void Step();

  // Drawn turned by 180 degrees; set by the owner.
  bool upsideDown = false;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Makes the buffer the size of the window when it is not.
  virtual void PrepareBuffer();
  // Draws the text at x in the buffer's height; the width of the buffer.
  virtual int DrawScrollText(QPainter& painter, int x);

 private:
  uint32_t m_backColour = 0;
  uint32_t m_textColour = 0xFFFFFF;
  QFont m_font;
  bool m_fontSet = false;
  QString m_text;
  QImage m_buffer;
  int m_bufferWidth = 0;
  int m_bufferHeight = 0;
  int m_offset = 0;
  int m_speed = 10;
  bool m_created = false;
  QTimer m_timer;
};
