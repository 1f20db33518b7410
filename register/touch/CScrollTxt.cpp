#include "register/touch/CScrollTxt.h"

#include <QPainter>

#include "framework/qt/QtText.h"

CScrollTxt::CScrollTxt(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(&m_timer, &QTimer::timeout, this, &CScrollTxt::Step);
}

bool CScrollTxt::Create(const QRect& rect, QWidget* parent, int id) {
  if (!m_fontSet) SetFontName("Comic Sans MS", 12, 600);
  setParent(parent);
  setGeometry(rect);
  setObjectName(QStringLiteral("ctl%1").arg(id));
  setWindowTitle(QStringLiteral("Scroller"));
  m_created = true;
  m_timer.start(m_speed);
  show();
  return true;
}

void CScrollTxt::SetText(const QString& text) {
  m_text = text;
  if (!m_created) return;
  m_bufferWidth = m_bufferHeight = 0;
  update();
}

void CScrollTxt::SetBackColor(uint32_t colour) {
  m_backColour = colour & 0xFFFFFF;
  if (m_created) update();
}

void CScrollTxt::SetTextColor(uint32_t colour) {
  m_textColour = colour & 0xFFFFFF;
  if (m_created) update();
}

void CScrollTxt::SetFontName(const Chaine& face, int pointSize, int weight) {
  QFont font(ToQString(screen_store::SubstituteFace(face.Left(32))));
  font.setPointSize(pointSize > 0 ? pointSize : 12);
  font.setWeight(static_cast<QFont::Weight>(weight < 1 ? 400 : weight > 1000 ? 1000 : weight));
  font.setStyleStrategy(QFont::PreferAntialias);
  m_font = font;
  m_fontSet = true;
}

void CScrollTxt::SetFont(const screen_store::LogFont& font) {
  m_font = screen_store::FontFromLogFont(font);
  m_fontSet = true;
}

void CScrollTxt::SetSpeed(int milliseconds) {
  m_speed = milliseconds < 0 ? 0 : milliseconds;
  if (m_created) m_timer.start(m_speed);
}

void CScrollTxt::Step() {
  --m_offset;
  if (m_bufferWidth != 0 && m_offset + m_bufferWidth < 0) {
    m_offset += m_bufferWidth;
    while (m_offset + 2 * m_bufferWidth < 0) m_offset += m_bufferWidth;
  }
  update();
}

void CScrollTxt::PrepareBuffer() {
  if (m_bufferWidth == width() && m_bufferHeight == height() && !m_buffer.isNull()) return;
  m_bufferWidth = width();
  m_bufferHeight = height();
  m_buffer = QImage(qMax(1, m_bufferWidth), qMax(1, m_bufferHeight), QImage::Format_RGB32);
}

int CScrollTxt::DrawScrollText(QPainter& painter, int x) {
  const QRect rect(x, 0, m_bufferWidth, m_bufferHeight);
  painter.save();
  painter.setFont(m_font);
  painter.setPen(screen_store::ColorFromRef(m_textColour));
  if (upsideDown) {
    // Read from the other side of the counter.
    const QPointF centre = QRectF(rect).center();
    painter.translate(centre);
    painter.rotate(180);
    painter.translate(-centre);
  }
  painter.drawText(rect, Qt::TextExpandTabs, m_text);
  painter.restore();
  return m_bufferWidth;
}

void CScrollTxt::paintEvent(QPaintEvent*) {
  PrepareBuffer();
  {
    QPainter painter(&m_buffer);
    painter.fillRect(m_buffer.rect(), screen_store::ColorFromRef(m_backColour));
    if (m_bufferWidth > 0) {
      int x = m_offset;
      do {
        DrawScrollText(painter, x);
        x += m_bufferWidth;
      } while (x < m_bufferWidth);
    }
  }
  QPainter(this).drawImage(0, 0, m_buffer);
}
