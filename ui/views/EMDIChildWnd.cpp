#include "ui/views/EMDIChildWnd.h"

#include <QLayout>
#include <QMdiArea>
#include <algorithm>

#include "framework/orvasse/controls/EWindowMessage.h"

void FitToDocumentArea(QMdiSubWindow* window) {
  QMdiArea* area = window ? window->mdiArea() : nullptr;
  if (!area || window->isMaximized() || window->isMinimized()) return;
  if (QWidget* view = window->widget(); view && view->layout()) view->layout()->activate();
  if (window->layout()) window->layout()->activate();
  const QSize room = area->viewport()->size();
  const QSize size = window->sizeHint().expandedTo(window->minimumSizeHint()).boundedTo(room);
  window->resize(size);
  const QPoint at(std::clamp(window->x(), 0, std::max(0, room.width() - size.width())),
                  std::clamp(window->y(), 0, std::max(0, room.height() - size.height())));
  window->move(at);
}

EMDIChildWnd::EMDIChildWnd(QWidget* parent) : QMdiSubWindow(parent) {}

// A window deleted in place would leave its area only once nothing of it
// is a widget any more, and the area, which then activates the next window
// and lays out its tabs, would still count it among its windows.
EMDIChildWnd::~EMDIChildWnd() {
  QMdiArea* area = mdiArea();
  if (area && area->subWindowList().contains(this)) area->removeSubWindow(this);
}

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

QWidget* DocumentFrameOf(QWidget* widget) {
  QWidget* frame = widget;
  while (frame && !qobject_cast<QMdiSubWindow*>(frame) && !frame->isWindow() && frame->parentWidget())
    frame = frame->parentWidget();
  return frame;
}
