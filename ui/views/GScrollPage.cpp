#include "ui/views/GScrollPage.h"

#include <QApplication>
#include <QContextMenuEvent>

#include "framework/orvasse/controls/EWindowMessage.h"

GScrollPage::GScrollPage(QWidget* page, QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setProperty(kScrollFrame, true);
  viewport()->setProperty(kScrollFrame, true);
  setWidgetResizable(true);
  setWidget(page);
}

QWidget* GScrollPage::PageOf(QWidget* widget) {
  auto* frame = dynamic_cast<GScrollPage*>(widget);
  return frame && frame->widget() ? frame->widget() : widget;
}

bool GScrollPage::event(QEvent* event) {
  QWidget* page = widget();
  if (event->type() != QEvent::ContextMenu || !page || m_forwarding) return QScrollArea::event(event);
  auto* menu = static_cast<QContextMenuEvent*>(event);
  QContextMenuEvent forwarded(menu->reason(), page->mapFromGlobal(menu->globalPos()), menu->globalPos(),
                              menu->modifiers());
  m_forwarding = true;
  QApplication::sendEvent(page, &forwarded);
  m_forwarding = false;
  event->setAccepted(forwarded.isAccepted());
  return true;
}
