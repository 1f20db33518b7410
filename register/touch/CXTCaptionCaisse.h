#pragma once
// CXTCaptionCaisse: the caption bar of a sales-screen pane (the title-bar
// widget of its dock): the pane's title fitted to its room (FitCaptionText),
// right-aligned by
// default, drawable upside down for a display that faces the customer, and
// the touch-sized navigation buttons "<<" and ">>" and, for the ticket,
// "+"/"-" for its sub-total view. The buttons' commands go to every
// descendant of the pane that takes pane commands. It has no close, float
// or menu button.
#include <QFont>
#include <QString>
#include <QWidget>

#include "base/Chaine.h"

class CHoverButtonEx;
class CXTCaptionCaisse;
class CXTPDockingPaneCaisse;
class QPainter;

// A caption's text as drawn in a room `length` pixels long and `thickness`
// across: in `font` when it fits; else in the largest smaller size, down
// to three quarters of it and never under 8 pixels, that holds it on one
// line, then on two lines broken at a space; else on one line in `font`,
// ending with an ellipsis.
struct CaptionText {
  QFont font;
  QString text;  // two lines have a line feed between them
  bool twoLines = false;
};
CaptionText FitCaptionText(const QString& title, const QFont& font, int length, int thickness);

// What the contents of a pane implement to receive the caption's commands.
class IPaneCommandTarget {
 public:
  virtual ~IPaneCommandTarget() = default;
  // `id`: kCmdPrevious, kCmdNext or kCmdSubtotal; `sender` the button.
  virtual void OnPaneCommand(int id, QWidget* sender) = 0;
};

// The sub-total view of the ticket, switched by "+"/"-" of the ticket pane.
class ISubtotalView {
 public:
  virtual ~ISubtotalView() = default;
  virtual bool IsSubtotalMode() const = 0;
  virtual void EnterSubtotalMode() = 0;
  virtual void LeaveSubtotalMode() = 0;
};

// What paints the captions of a pane manager in place of their own look
// (the sales screen's theme).
class ICaptionTheme {
 public:
  virtual ~ICaptionTheme() = default;
  // Paints the whole of `caption`; false leaves it to the caption's own look.
  virtual bool DrawCaption(QPainter& painter, CXTCaptionCaisse& caption) = 0;
};

class CXTCaptionCaisse : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kCmdPrevious = 26638;  // "<<"
  static constexpr int kCmdNext = 26420;      // ">>"
  static constexpr int kCmdSubtotal = 27211;  // "+" / "-"
  static constexpr int kCaptionHeight = 32;  // buttons of 30 pixels, a finger's size

  // The caption of `pane`; null for a caption of no pane.
  explicit CXTCaptionCaisse(CXTPDockingPaneCaisse* pane, QWidget* parent = nullptr);

  CXTPDockingPaneCaisse* GetPane() const { return m_pane; }
  // Qt alignment flags of the text; right-aligned and vertically centred
  // by default.
  void SetTextFormat(int alignment) { m_alignment = alignment; update(); }
  void SetUpsideDown(bool upsideDown) { m_upsideDown = upsideDown; update(); }
  bool IsUpsideDown() const { return m_upsideDown; }
  // The text as drawn in the current size (FitCaptionText).
  QString ShownText() const;
  // Where the text goes: 4 pixels beside a button, 10 in from a side
  // without one.
  QRect TextRect() const;
  // Vertical: the caption runs down the left side of its pane.
  bool IsVertical() const;

  // Makes "<<" and ">>" (and with `reposition` puts ">>" at the right
  // end); false, nothing made, without a pane.
  bool CreateNavigationButtons(bool reposition);
  // Makes "+"; false without a pane.
  bool CreateSubtotalButton();
  // True when "<<" and ">>" exist, else the result of making them.
  bool EnsureNavigationButtons();
  CHoverButtonEx* GetPreviousButton() const { return m_previous; }
  CHoverButtonEx* GetNextButton() const { return m_next; }
  CHoverButtonEx* GetSubtotalButton() const { return m_subtotal; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  CHoverButtonEx* MakeButton(const QString& caption, int id, const QRect& rect);
  // "<<" and ">>" are two caption heights wide, narrower where the caption
  // cannot hold both side by side (never under one height); ">>" at the
  // right end.
  int NavigationWidth() const;
  // The pane's title fitted to TextRect().
  CaptionText Fitted() const;
  void PlaceNavigationButtons();
  void Forward(int id, QWidget* sender);
  void OnSubtotal();

  CXTPDockingPaneCaisse* m_pane;
  int m_alignment = Qt::AlignRight | Qt::AlignVCenter;
  bool m_upsideDown = false;
  CHoverButtonEx* m_previous = nullptr;
  CHoverButtonEx* m_next = nullptr;
  CHoverButtonEx* m_subtotal = nullptr;
};
