#include "ui/views/EPropertySheet.h"

#include <QApplication>
#include <QKeyEvent>

#include "ui/views/CFichiersView.h"
#include "ui/views/GScrollPage.h"

namespace {

// The frame of `page` in `sheet`, made when it has none yet.
QWidget* Framed(QWidget* page) {
  if (!page) return page;
  if (auto* frame = dynamic_cast<GScrollPage*>(page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr);
      frame && frame->widget() == page)
    return frame;
  auto* frame = new GScrollPage(page);
  frame->setObjectName(page->objectName() + u"Frame"_qs);
  return frame;
}

// The frame that shows `page` in a sheet; null when it has none.
const QWidget* FrameOf(const QWidget* page) {
  const QWidget* viewport = page ? page->parentWidget() : nullptr;
  auto* frame = dynamic_cast<const GScrollPage*>(viewport ? viewport->parentWidget() : nullptr);
  return frame && frame->widget() == page ? frame : nullptr;
}

}  // namespace

int EPropertySheet::addTab(QWidget* page, const QString& label) { return QTabWidget::addTab(Framed(page), label); }
int EPropertySheet::addTab(QWidget* page, const QIcon& icon, const QString& label) {
  return QTabWidget::addTab(Framed(page), icon, label);
}
int EPropertySheet::insertTab(int index, QWidget* page, const QString& label) {
  return QTabWidget::insertTab(index, Framed(page), label);
}
int EPropertySheet::insertTab(int index, QWidget* page, const QIcon& icon, const QString& label) {
  return QTabWidget::insertTab(index, Framed(page), icon, label);
}
QWidget* EPropertySheet::widget(int index) const { return GScrollPage::PageOf(QTabWidget::widget(index)); }
QWidget* EPropertySheet::currentWidget() const { return GScrollPage::PageOf(QTabWidget::currentWidget()); }
int EPropertySheet::indexOf(const QWidget* page) const {
  const QWidget* frame = FrameOf(page);
  return QTabWidget::indexOf(frame ? const_cast<QWidget*>(frame) : const_cast<QWidget*>(page));
}
void EPropertySheet::setCurrentWidget(QWidget* page) {
  const int index = indexOf(page);
  if (index >= 0) setCurrentIndex(index);
}

void EPropertySheet::SetPages(const std::vector<QWidget*>& pages) {
  int index = 0;
  for (QWidget* page : pages) {
    if (!page) continue;
    if (indexOf(page) != index) {
      if (indexOf(page) >= 0) removeTab(indexOf(page));
      insertTab(index, page, page->windowTitle());
    }
    ++index;
  }
  while (count() > index) removeTab(index);
}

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
