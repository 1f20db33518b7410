// The message loop of the application: idle work between messages, the
// commands let through during the start, the wait cursor, the end on
// request.
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <vector>

#include "management/app/CTralonApp.h"

namespace {

// Calls the application's idle work while the queue is empty: from the
// first message-free moment after user input, until OnIdle wants no more.
class IdleDriver : public QObject {
 public:
  explicit IdleDriver(CTralonApp& app) : m_app(app) {
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
      if (!m_app.OnIdle(m_count++)) m_timer.stop();
    });
    qApp->installEventFilter(this);
    Wake();
  }
  ~IdleDriver() override {
    if (qApp) qApp->removeEventFilter(this);
  }
  void Wake() {
    m_count = 0;
    if (!m_timer.isActive()) m_timer.start();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::MouseButtonPress:
      case QEvent::Wheel:
      case QEvent::WindowActivate:
        Wake();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  CTralonApp& m_app;
  QTimer m_timer;
  unsigned m_count = 0;
};

}  // namespace

int CTralonApp::Run() {
  m_idleDriver = std::make_unique<IdleDriver>(*this);
  m_inMainLoop = true;
  const int result = QApplication::exec();
  m_inMainLoop = false;
  StopIdle();
  return result;
}

void CTralonApp::RequestTermination() {
  m_terminationRequested = true;
  // Each modal window runs a loop of its own: ended here, it returns to its
  // caller as cancelled, and the caller sees the request. Closing one may
  // close others, hence the guarded list.
  std::vector<QPointer<QWidget>> modal;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->isModal()) modal.emplace_back(window);
  for (const QPointer<QWidget>& window : modal) {
    if (!window || !window->isVisible()) continue;
    if (auto* dialog = qobject_cast<QDialog*>(window.data()))
      dialog->done(QDialog::Rejected);
    else
      window->close();
  }
  // During the start QCoreApplication::quit would do nothing: the start
  // checks the request after each of its steps instead.
  if (!m_inMainLoop) return;
  // A main window refusing to close (its documents' questions answered
  // Cancel) keeps the program; a hidden one, or one Qt takes for closing
  // already, gets no close event, and the loop is ended here.
  QMainWindow* frame = GetMainWnd();
  if (frame && frame->isVisible() && !frame->close()) return;
  EndMainLoop();
}

void CTralonApp::EndMainLoop() {
  // Qt cancels its quit when a window refuses to close. Outside the loop
  // (a window closed before it runs) there is nothing to end.
  QCoreApplication::quit();
  if (m_inMainLoop) QCoreApplication::exit(0);
}

void CTralonApp::StopIdle() { m_idleDriver.reset(); }

bool CTralonApp::OnIdle(unsigned count) {
  bool more = count < 7;
  // A server gone away, seen by work that showed no message of its own:
  // said once, between messages, the windows left as they are.
  if (count == 0 && !qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
    EAppServices::TellConnectionLost(nullptr);
  const unsigned task = m_idleCounter++ % 6;
  // The register program has no batch printing and no dossier background
  // work.
  if (m_frontOffice && (task == 3 || task == 4)) return more;
  const std::function<bool()>& step = m_idleTasks[task];
  if (!step || (task == 4 && !IsDossierOpen())) return more;
  if (step() && task == 4) more = true;
  return more;
}

void CTralonApp::SetIdleTask(int task, std::function<bool()> step) {
  if (task >= 0 && task < 6) m_idleTasks[task] = std::move(step);
}

bool CTralonApp::CanRouteCommand(int id) const {
  if (m_startLevel != 0) return true;
  static const int kAlways[] = {6112,  6880,  7222,  7293,  57634, 57635, 57637, 61440, 61455, 61456, 61504,
                                61520, 61552, 61568, 61584, 61696, 61712, 61728, 61744, 61760, 61776, 61808, 61824};
  if (id >= 57664 && id <= 57671) return true;
  for (int always : kAlways)
    if (always == id) return true;
  return false;
}

void CTralonApp::DoWaitCursor(int code) {
  if (!qApp) return;
  if (code > 0) {
    if (m_waitCursorCount++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (code < 0) {
    if (m_waitCursorCount > 0 && --m_waitCursorCount == 0) QApplication::restoreOverrideCursor();
  } else if (m_waitCursorCount > 0) {
    QApplication::changeOverrideCursor(Qt::WaitCursor);
  }
}
