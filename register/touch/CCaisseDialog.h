#pragma once
// CCaisseDialog: the base of every register dialog. A frameless window of
// our own drawing: rounded corners, a black frame and caption bar with the
// title in white and a grey outline, the client area filled with the
// vertical gradient of the dialog-box pane of the screen settings, read at
// every paint; its touch buttons themed with the pane's colours and font.
// The caption bar moves the dialog when dragged.
#include <QPainterPath>
#include <cstdint>
#include <utility>

#include "register/touch/CHoverButtonEx.h"
#include "ui/GDialog.h"

class CCaisseDialog : public GDialog {
  Q_OBJECT

 public:
  // The frame around the client area and the caption bar above it.
  static constexpr int kFrame = 4;
  static constexpr int kCaption = 24;
  static constexpr int kCorner = 20;  // corner ellipses, 20 × 20
  // The smallest target a finger touches surely: the dialogs' buttons,
  // check boxes and option buttons are at least this size.
  static constexpr int kTouchTarget = 40;

  CCaisseDialog(unsigned templateId, QWidget* parent);

  // The touch buttons of controls 1 (OK), 2 (Cancel) and 4; null when the
  // dialog has none of that number (object name "ctl<id>").
  CHoverButtonEx* GetOkButton() const { return m_ok; }
  CHoverButtonEx* GetCancelButton() const { return m_cancel; }
  CHoverButtonEx* GetThirdButton() const { return m_third; }

  // Themes every touch button of the dialog: skin 4803, the pane's face
  // and caption colours and font. Derived dialogs that make buttons later
  // call it again.
  virtual void ApplyButtonTheme();

  // The client area, inside the frame and under the caption bar.
  QRect ClientRect() const;
  // A rectangle given in dialog units, in pixels of the client area (under
  // the caption bar); the size of a dialog whose client area is that many
  // dialog units.
  static QRect Dlu(int x, int y, int width, int height);
  static QSize DluSize(int width, int height);
  // The rounded outline of the whole window, as the mask follows it.
  QPainterPath Outline() const;
  // Paints the dialog within `region`: nothing for an empty region.
  void Paint(QPainter& painter, const QRegion& region);
  // The gradient of the client area, clipped to `region` when not empty.
  void PaintBackground(QPainter& painter, const QRegion& region);
  // The frame, the caption bar and the title.
  void PaintFrame(QPainter& painter);

  // The same look for windows that are no register dialog (the touch
  // message boxes): the gradient of `client` over `face` within `region`
  // (all of it when empty), and the frame of a window of `size` around
  // `client` with `title` in its caption bar.
  static void PaintGradient(QPainter& painter, const QRect& client, const QColor& face, const QRegion& region);
  // The same with the gradient's two colours given, for a window that reads
  // them once (GradientColours) rather than at each paint.
  static void PaintGradient(QPainter& painter, const QRect& client, const QColor& face, const QRegion& region,
                            const std::pair<QColor, QColor>& colours);
  // The stored colours of the gradient, top then bottom.
  static std::pair<QColor, QColor> GradientColours();
  // The stamp of the last change this process made to the dialogs' look
  // (ERegKey::GetChangeStamp): a window that took the look keeps it while
  // the stamp stays.
  static uint64_t LookStamp();
  static void PaintFrameAround(QPainter& painter, const QSize& size, const QRect& client, const QString& title);
  // A rectangle with the dialogs' rounded corners.
  static QPainterPath RoundedPath(const QRectF& rect);
  // Themes one touch button as the register dialogs do: skin 4803 side by
  // side, the pane's font and, with `colours`, its face and caption colours.
  static void ThemeButton(CHoverButtonEx* button, bool colours);
  // Every button, check box and option button of `window` at least
  // kTouchTarget in both directions: one a layout places gets that
  // minimum size; one placed by hand grows around its middle, moved in
  // to stay within its parent, the window grown to hold it.
  static void EnsureTouchTargets(QWidget* window);

 protected:
  bool OnInitDialog() override;
  // Binds the buttons of controls 1, 2 and 4 that the dialog has.
  void BindButtons();

  // Once the dialog is set up, before it first shows: its touch targets
  // grown to kTouchTarget (EnsureTouchTargets).
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  CHoverButtonEx* m_ok = nullptr;
  CHoverButtonEx* m_cancel = nullptr;
  CHoverButtonEx* m_third = nullptr;
  bool m_dragging = false;
  QPoint m_dragFrom;
  bool m_touchTargets = false;
};

// A register dialog whose buttons of the calendar's own colours (controls
// 27371 to 27374, 28205 to 28208, 28254 and 28255) take the skin and the
// font but keep their colours.
class CCalendarTactileDlg : public CCaisseDialog {
  Q_OBJECT

 public:
  using CCaisseDialog::CCaisseDialog;
  void ApplyButtonTheme() override;
};
