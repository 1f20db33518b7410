#pragma once
// EPopupControl: a notification popup of the desktop's corner: a frameless
// window that stays above the others and never takes the focus from the
// window the user works in (it is shown without being activated and does
// not accept the focus), with its items placed in pixels: texts, icons and
// buttons. A click on an item that has an id calls OnItemClick; the id 1
// (kCloseItem) closes the popup. It fades in when its animation is 1, up to
// its transparency (0 to 255), and goes after its show delay (0: it stays
// until closed). The user may drag it when it is movable. User-interface
// thread.
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QWidget>

class QPropertyAnimation;

class EPopupControl : public QWidget {
 public:
  enum { kCloseItem = 1 };
  enum { kAnimationNone = 0, kAnimationFade = 1 };

  EPopupControl();
  ~EPopupControl() override;

  void SetPopupAnimation(int animation) { m_animation = animation; }
  void SetShowDelay(int ms) { m_showDelay = ms; }
  void SetAnimateDelay(int ms) { m_animateDelay = ms; }
  void SetTransparency(int alpha) { m_alpha = std::clamp(alpha, 0, 255); }
  void SetPopupSize(QSize size) { setFixedSize(size); }
  void AllowMove(bool allow) { m_movable = allow; }
  int GetTransparency() const { return m_alpha; }
  int GetAnimateDelay() const { return m_animateDelay; }
  int GetPopupAnimation() const { return m_animation; }
  bool IsMovable() const { return m_movable; }

  // A text in `rect`; with an id, a click on it is an item click (a
  // hyperlink is underlined). An invalid `colour` keeps the palette's.
  QWidget* AddTextItem(const QRect& rect, const QString& text, int id = 0, bool bold = false, const QColor& colour = {},
                       bool hyperlink = false);
  QWidget* AddIconItem(const QRect& rect, const QPixmap& picture);
  QWidget* AddButtonItem(const QRect& rect, const QIcon& icon, int id);

  // Shows it with its top left corner at `position`, fading in when asked.
  void ShowAt(QPoint position);

 protected:
  // What a click on item `id` does here: the close button closes it.
  virtual void OnItemClick(int id);

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  friend class EPopupItemFilter;
  int m_animation = kAnimationNone;
  int m_showDelay = 0;
  int m_animateDelay = 0;
  int m_alpha = 255;
  bool m_movable = false;
  QPoint m_dragFrom;
  bool m_dragging = false;
  QPropertyAnimation* m_fade = nullptr;
};
