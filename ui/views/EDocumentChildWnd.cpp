#include "ui/views/EDocumentChildWnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

EDocumentChildWnd::EDocumentChildWnd(QWidget* parent) : EMDIChildWnd(parent) { qApp->installEventFilter(this); }

EDocumentChildWnd::~EDocumentChildWnd() { qApp->removeEventFilter(this); }

bool EDocumentChildWnd::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (widget == this || isAncestorOf(widget)) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (PreTranslateKey(key->key(), key->modifiers())) return true;
    }
  }
  return EMDIChildWnd::eventFilter(watched, event);
}

void EDocumentChildWnd::closeEvent(QCloseEvent* event) {
  if (m_sansQuestion || CanClose()) {
    event->accept();
    EMDIChildWnd::closeEvent(event);
    return;
  }
  event->ignore();
}

void EDocumentChildWnd::CloseWithoutAsking() {
  m_sansQuestion = true;
  setAttribute(Qt::WA_DeleteOnClose, false);
  close();
}
