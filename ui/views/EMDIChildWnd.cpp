#include "ui/views/EMDIChildWnd.h"

#include "framework/orvasse/controls/EWindowMessage.h"

EMDIChildWnd::EMDIChildWnd(QWidget* parent) : QMdiSubWindow(parent) {}

bool EMDIChildWnd::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event); message && message->message == WM_KEEP_MIN_SIZE) {
    m_nMinWidth = width();
    m_nMinHeight = height();
    setMinimumSize(m_nMinWidth, m_nMinHeight);
    message->result = 1;
    return true;
  }
  return QMdiSubWindow::event(event);
}
