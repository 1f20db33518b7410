#include "ui/views/GResizablePage.h"

#include <QKeyEvent>

#include "ui/GHelp.h"
#include "ui/views/CFichiersView.h"

GResizablePage::GResizablePage(unsigned templateId, QWidget* parent) : EPropertyPage(templateId, parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

bool GResizablePage::PreTranslateKey(QKeyEvent* event) {
  CFichiersView* view = GetOwningView();
  if (event->key() == Qt::Key_F2) return view && view->HandleKey(event), true;
  if (view && event->key() == Qt::Key_S && (event->modifiers() & Qt::ControlModifier)) {
    view->Save();
    return true;
  }
  return EPropertyPage::PreTranslateKey(event);
}
