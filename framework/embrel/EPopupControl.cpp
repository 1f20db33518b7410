#include "framework/embrel/EPopupControl.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>
#include <QToolButton>

// Turns a release of the left button on an item into its item click.
class EPopupItemFilter : public QObject {
 public:
  EPopupItemFilter(EPopupControl* popup, int id) : QObject(popup), m_popup(popup), m_id(id) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      m_popup->OnItemClick(m_id);
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  EPopupControl* m_popup;
  int m_id;
};

EPopupControl::EPopupControl()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::NoFocus);
  setObjectName(u"EPopupControl"_qs);
}

EPopupControl::~EPopupControl() = default;

QWidget* EPopupControl::AddTextItem(const QRect& rect, const QString& text, int id, bool bold, const QColor& colour,
                                    bool hyperlink) {
  auto* label = new QLabel(text, this);
  label->setGeometry(rect);
  label->setFocusPolicy(Qt::NoFocus);
  QFont font = label->font();
  font.setBold(bold);
  font.setUnderline(hyperlink);
  label->setFont(font);
  if (colour.isValid()) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
  }
  if (id != 0) {
    label->setObjectName(QString(u"ctl%1"_qs).arg(id));
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(new EPopupItemFilter(this, id));
  }
  return label;
}

QWidget* EPopupControl::AddIconItem(const QRect& rect, const QPixmap& picture) {
  auto* label = new QLabel(this);
  label->setGeometry(rect);
  label->setPixmap(picture.scaled(rect.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  return label;
}

QWidget* EPopupControl::AddButtonItem(const QRect& rect, const QIcon& icon, int id) {
  auto* button = new QToolButton(this);
  button->setGeometry(rect);
  button->setIcon(icon);
  button->setIconSize(rect.size());
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setObjectName(QString(u"ctl%1"_qs).arg(id));
  connect(button, &QToolButton::clicked, this, [this, id] { OnItemClick(id); });
  return button;
}

void EPopupControl::ShowAt(QPoint position) {
  move(position);
  const qreal opacity = m_alpha / 255.0;
  if (m_animation == kAnimationFade && m_animateDelay > 0) {
    setWindowOpacity(0.0);
    m_fade = new QPropertyAnimation(this, "windowOpacity", this);
    m_fade->setDuration(m_animateDelay);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(opacity);
    show();
    m_fade->start();
  } else {
    setWindowOpacity(opacity);
    show();
  }
  if (m_showDelay > 0) QTimer::singleShot(m_animateDelay + m_showDelay, this, [this] { close(); });
}

void EPopupControl::OnItemClick(int id) {
  if (id == kCloseItem) close();
}

void EPopupControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colours = palette();
  QLinearGradient background(0, 0, 0, height());
  background.setColorAt(0, colours.color(QPalette::Base));
  background.setColorAt(1, colours.color(QPalette::Window));
  painter.fillRect(rect(), background);
  painter.setPen(colours.color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void EPopupControl::mousePressEvent(QMouseEvent* event) {
  if (m_movable && event->button() == Qt::LeftButton) {
    m_dragging = true;
    m_dragFrom = event->globalPosition().toPoint() - pos();
  }
}

void EPopupControl::mouseMoveEvent(QMouseEvent* event) {
  if (m_dragging) move(event->globalPosition().toPoint() - m_dragFrom);
}

void EPopupControl::mouseReleaseEvent(QMouseEvent*) { m_dragging = false; }
