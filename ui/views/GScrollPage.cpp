#include "ui/views/GScrollPage.h"

#include <QApplication>
#include <QContextMenuEvent>

GScrollPage::GScrollPage(QWidget* page, QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setWidget(page);
}

QWidget* GScrollPage::PageOf(QWidget* widget) {
  auto* frame = dynamic_cast<GScrollPage*>(widget);
  return frame && frame->widget() ? frame->widget() : widget;
}

void GScrollPage::contextMenuEvent(QContextMenuEvent* event) {
  QWidget* page = widget();
  if (!page) return QScrollArea::contextMenuEvent(event);
  QContextMenuEvent forwarded(event->reason(), page->mapFromGlobal(event->globalPos()), event->globalPos(),
                              event->modifiers());
  QApplication::sendEvent(page, &forwarded);
  event->setAccepted(forwarded.isAccepted());
}
