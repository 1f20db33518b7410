#include "framework/qt/ELongOperationFeedback.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QStatusBar>

#include "framework/qt/QtText.h"

namespace {

QMainWindow* ActiveMainWindow() {
  QWidget* window = QApplication::activeWindow();
  for (; window; window = window->parentWidget()) {
    if (auto* main = qobject_cast<QMainWindow*>(window)) return main;
  }
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* main = qobject_cast<QMainWindow*>(top); main && main->isVisible()) return main;
  }
  return nullptr;
}

bool IsCtrlBreak(const QKeyEvent* key) {
  return key->key() == Qt::Key_Cancel ||
         (key->key() == Qt::Key_Pause && (key->modifiers() & Qt::ControlModifier));
}

}  // namespace

ELongOperationFeedback::~ELongOperationFeedback() { Hide(); }

void ELongOperationFeedback::Show(const Chaine& text) {
  if (!qApp) return;
  if (!m_shown) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    qApp->installEventFilter(this);
    m_shown = true;
    m_break = false;
  }
  if (QMainWindow* main = ActiveMainWindow()) {
    m_bar = main->statusBar();
    m_bar->showMessage(ToQString(text));
  }
}

void ELongOperationFeedback::Hide() {
  if (!m_shown) return;
  m_shown = false;
  if (qApp) {
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
  }
  if (m_bar) m_bar->clearMessage();
  m_bar = nullptr;
}

bool ELongOperationFeedback::IsBreakRequested() {
  if (m_shown && qApp) QCoreApplication::processEvents();
  const bool requested = m_break;
  m_break = false;
  return requested;
}

bool ELongOperationFeedback::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      if (IsCtrlBreak(static_cast<QKeyEvent*>(event))) m_break = true;
      return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      return true;
    default:
      return QObject::eventFilter(watched, event);
  }
}
