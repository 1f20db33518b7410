#pragma once
// COSKDlg: the on-screen keyboard of the register, a French AZERTY keyboard
// drawn in a tool window that never takes the activation nor the focus, so
// that the touch control being edited keeps it. A tap on a key becomes a
// key press and a key release, with the key's text, posted to the
// keyboard's target (COSKController) and to no other widget. Shift, Ctrl
// and Alt stay down until the next character key; Caps Lock and Num Lock
// toggle. These states are the keyboard's own, never the system's.
//
// The layout is a list of records: (0, 0, n) starts row n, (-1, -1, w) is a
// gap of width |w|, (0, code, w) a special key, anything else a character
// key (its normal and shifted characters, Windows-1252 bytes). Widths are
// in tenths of the key unit; a negative width stretches the key to the
// right edge. The unit is worked out so that the widest row but the last
// fills the width. Colours and font come from the screen settings pane
// "Clavier Visuel" at each paint, unless a control gave its own look; the
// window shows again where it was last hidden.
#include <QRectF>
#include <vector>

#include "register/settings/ScreenSettingsStore.h"
#include "register/touch/CCaisseDialog.h"
#include "register/touch/OskLook.h"
#include "ui/layout/GLayoutSettings.h"

struct OskKey {
  signed char normal = 0;
  signed char shifted = 0;  // or the code of a special key
  int width = 0;
};

class COSKDlg : public CCaisseDialog {
  Q_OBJECT

 public:
  // Special key codes.
  enum Code {
    kTab = 2, kCaps, kShift, kCtrl, kBackspace, kEnter, kAlt, kWindows, kLeft, kRight, kUp, kDown, kEscape,
    kPageUp, kPageDown, kHome, kEnd, kInsert, kDelete, kMenu, kNum, kAltGr, kPad0 = 24, kPad9 = 33,
    kDecimal = 37, kF1 = 112, kF16 = 127,
  };
  // The modifier state bits.
  enum State { kCapsLock = 1, kShiftDown = 2, kCtrlDown = 4, kAltDown = 8, kNumLock = 16 };

  explicit COSKDlg(QWidget* parent = nullptr);
  ~COSKDlg() override;

  // The French layout of five rows.
  static std::vector<OskKey> AzertyLayout();
  // The label of a special key; "#ERR#" for a code that names none.
  static QString SpecialLabel(int code);

  void SetLayout(std::vector<OskKey> layout);
  const std::vector<OskKey>& Layout() const { return m_keys; }

  // Where the keys lie: the client area less a margin of 5 pixels.
  QRect KeyArea() const;
  // The key rectangles, in the window's coordinates, as painting and
  // tapping see them: one per key record (gaps and row records have an
  // empty rectangle).
  std::vector<QRectF> KeyRects() const;
  // The record of the key under `point`; -1 between keys or outside rows.
  int KeyAt(const QPointF& point) const;
  // The width of a key of nominal width 10, in pixels.
  double KeyUnit() const;
  double RowHeight() const;

  // Taps key record `index`: what a finger on it does.
  void PressKey(int index);
  int GetState() const { return m_state; }
  void SetState(int state);

  // The look a control gives instead of the pane's.
  void SetLook(const OskLook& look);
  bool HasCustomLook() const { return m_customLook; }

  // Releases the modifiers held (key releases to the target).
  void ReleaseModifiers();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void PaintKey(QPainter& painter, const OskKey& key, const QRectF& rect, bool pressed);
  void Post(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text, bool press = true,
            bool release = true);
  Qt::KeyboardModifiers Modifiers() const;
  void TapCharacter(const OskKey& key);
  void TapSpecial(int code);
  // Gives the activation back to the target's window.
  void GiveFocusBack();
  // The window inside the available area of its screen.
  void KeepOnScreen();

  std::vector<OskKey> m_keys;
  int m_state = kNumLock;
  bool m_customLook = false;
  OskLook m_look;
  GLayoutSettings m_window;
};
