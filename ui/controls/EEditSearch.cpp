#include "ui/controls/EEditSearch.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWheelEvent>

#include "ui/controls/IListHost.h"

void EEditSearch::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool listKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ||
                       key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Up || key == Qt::Key_Down;
  if (!listKey) {
    EEdit::keyPressEvent(event);
    return;
  }
  event->accept();
  auto* host = dynamic_cast<IListHost*>(parentWidget());
  if (!host || host->GetListKind() == IListHost::searchPanel) return;
  parentWidget()->setFocus();
  QWidget* grid = host->GetListGrid();
  const bool dialog = host->GetListKind() == IListHost::chooserDialog;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (grid) grid->setFocus();
    if (dialog)
      QMetaObject::invokeMethod(parentWidget(), "accept", Qt::QueuedConnection);
    else
      host->ChooseRecord();
  } else if (key == Qt::Key_Escape) {
    if (dialog)
      QMetaObject::invokeMethod(parentWidget(), "close", Qt::QueuedConnection);
    else
      host->CloseFrame();
  } else if (grid) {
    grid->setFocus();
    QKeyEvent copy(QEvent::KeyPress, key, event->modifiers(), event->text());
    QCoreApplication::sendEvent(grid, &copy);
  }
}

void EEditSearch::wheelEvent(QWheelEvent* event) {
  if (auto* host = dynamic_cast<IListHost*>(parentWidget()); host && host->GetListGrid())
    host->GetListGrid()->setFocus();
  EEdit::wheelEvent(event);
}
