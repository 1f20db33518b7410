#pragma once
// GScrollPage: the frame of a page of a tabbed window. The page takes all
// the room the window gives it and scrolls when the window is smaller
// than the page needs, so that a small screen still reaches every field
// and the window's tabs stay on screen. A right click anywhere in the
// frame is the page's own.
#include <QScrollArea>

class GScrollPage : public QScrollArea {
 public:
  // Takes `page` (with its layout made) and gives it to the frame.
  explicit GScrollPage(QWidget* page, QWidget* parent = nullptr);

  // The page of the frame `widget`, or `widget` itself when it is none.
  static QWidget* PageOf(QWidget* widget);

 protected:
  bool event(QEvent* event) override;

 private:
  // A right click the page leaves comes back through the frame: it then
  // goes on to the frame's parents, not to the page again.
  bool m_forwarding = false;
};
