#pragma once
// EMDIChildWnd: the base of the program's document windows inside the main
// window. Message 2339 makes its current size its minimum size, so that
// the user cannot shrink it below the form it holds.
#include <QMdiSubWindow>

// Gives `window`, a window of a document area shown in its own frame (not
// maximised), the size its contents ask for, within the area, and moves it
// where it shows whole. A maximised window keeps the area's size.
void FitToDocumentArea(QMdiSubWindow* window);
// The window `widget` is shown in: its document window in the main
// window's area, else its own window (a dialog holding a list), never a
// window beyond it.
QWidget* DocumentFrameOf(QWidget* widget);

class EMDIChildWnd : public QMdiSubWindow {
 public:
  enum { WM_KEEP_MIN_SIZE = 2339 };
  explicit EMDIChildWnd(QWidget* parent = nullptr);
  // Leaves its document area while it is still whole.
  ~EMDIChildWnd() override;

  int GetMinWidth() const { return m_nMinWidth; }
  int GetMinHeight() const { return m_nMinHeight; }

 protected:
  bool event(QEvent* event) override;

 private:
  int m_nMinHeight = 0;
  int m_nMinWidth = 0;
};
