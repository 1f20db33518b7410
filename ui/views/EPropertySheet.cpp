#include "ui/views/EPropertySheet.h"

#include <QApplication>
#include <QKeyEvent>

#include "ui/views/CFichiersView.h"

EPropertySheet::EPropertySheet(QWidget* parent) : QTabWidget(parent) {}

bool EPropertySheet::CreateEmbedded() {
  if (!parentWidget()) return false;
  setGeometry(parentWidget()->rect());
  return true;
}

void EPropertySheet::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F2) {
    // The view holding the sheet, directly or through a form.
    CFichiersView* view = dynamic_cast<CFichiersView*>(parentWidget());
    if (!view && parentWidget()) view = dynamic_cast<CFichiersView*>(parentWidget()->parentWidget());
    if (view) {
      QApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, event->key(), event->modifiers()));
      event->accept();
      return;
    }
  }
  QTabWidget::keyPressEvent(event);
}
