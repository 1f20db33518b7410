#include "ui/views/EPropertyPage.h"

#include <QChildEvent>
#include <QKeyEvent>

#include "framework/orvasse/controls/EWindowMessage.h"
#include "ui/GHelp.h"
#include "ui/views/CFichiersView.h"

CFichiersView* RecordViewAbovePage(const QWidget* page) {
  return dynamic_cast<CFichiersView*>(GetAncestor(page, 3));
}

intptr_t ForwardToRecordView(const QWidget* page, int message, intptr_t wParam, intptr_t lParam) {
  if (CFichiersView* view = RecordViewAbovePage(page)) SendWindowMessage(view, message, wParam, lParam);
  return 0;
}

EPropertyPage::EPropertyPage(unsigned templateId, QWidget* parent) : QWidget(parent), m_templateId(templateId) {
  setObjectName(QStringLiteral("page%1").arg(templateId));
}

CFichiersView* EPropertyPage::GetOwningView() const { return RecordViewAbovePage(this); }

intptr_t EPropertyPage::ForwardModified(intptr_t wParam, intptr_t lParam) {
  return ForwardToRecordView(this, CFichiersView::WM_CONTROL_MODIFIED, wParam, lParam);
}

intptr_t EPropertyPage::ForwardOpenListe(intptr_t wParam, intptr_t lParam) {
  return ForwardToRecordView(this, CFichiersView::WM_OPEN_LISTE, wParam, lParam);
}

intptr_t EPropertyPage::ForwardListeClosed(intptr_t wParam, intptr_t lParam) {
  return ForwardToRecordView(this, CFichiersView::WM_LISTE_CLOSED, wParam, lParam);
}

void EPropertyPage::WatchChildren() {
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

bool EPropertyPage::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event)) {
    switch (message->message) {
      case CFichiersView::WM_CONTROL_MODIFIED: message->result = ForwardModified(message->wParam, message->lParam); return true;
      case CFichiersView::WM_OPEN_LISTE: message->result = ForwardOpenListe(message->wParam, message->lParam); return true;
      case CFichiersView::WM_LISTE_CLOSED: message->result = ForwardListeClosed(message->wParam, message->lParam); return true;
      default: break;
    }
  }
  if (event->type() == QEvent::ChildAdded || event->type() == QEvent::Polish) WatchChildren();
  if (event->type() == QEvent::KeyPress && PreTranslateKey(static_cast<QKeyEvent*>(event))) return true;
  return QWidget::event(event);
}

bool EPropertyPage::eventFilter(QObject* watched, QEvent* event) {
  // A dialog or a menu the page opens keeps its own keys: Escape there
  // closes it, not the record window.
  if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() != window()) return false;
  if (event->type() == QEvent::KeyPress) return PreTranslateKey(static_cast<QKeyEvent*>(event));
  return QWidget::eventFilter(watched, event);
}

bool EPropertyPage::PreTranslateKey(QKeyEvent* event) {
  if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) return false;
  if (event->key() == Qt::Key_F1) {
    RequestHelp(HelpTopicOfTemplate(m_templateId));
    return true;
  }
  CFichiersView* view = GetOwningView();
  return view && view->HandleKey(event);
}
