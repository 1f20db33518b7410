#include "register/touch/COSKController.h"

#include <QCoreApplication>
#include <QThread>
#include <QWindow>

#include "register/touch/COSKDlg.h"
#include "register/touch/CTactileCtrl.h"

namespace {

// Written on the user-interface thread only.
struct KeyboardState {
  QPointer<COSKDlg> keyboard;
  QPointer<QWidget> target;
  const CRegisterSettings* settings = nullptr;
  int controls = 0;
  bool focusLeaving = false;
};

KeyboardState& State() {
  Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
  static KeyboardState state;
  return state;
}

}  // namespace

void COSKController::SetRegisterSettings(const CRegisterSettings* settings) { State().settings = settings; }
const CRegisterSettings* COSKController::RegisterSettings() { return State().settings; }

COSKDlg* COSKController::ShowKeyboard(QWidget* control) {
  KeyboardState& state = State();
  if (!state.keyboard) state.keyboard = new COSKDlg;
  if (QWidget* owner = control ? control->window() : nullptr; owner && owner != state.keyboard.data()) {
    state.keyboard->winId();  // makes its native window
    if (QWindow* ownerWindow = owner->windowHandle()) state.keyboard->windowHandle()->setTransientParent(ownerWindow);
  }
  state.keyboard->show();
  return state.keyboard;
}

void COSKController::HideKeyboard() {
  if (COSKDlg* keyboard = State().keyboard) keyboard->hide();
}

COSKDlg* COSKController::GetKeyboardWindow() { return State().keyboard; }

void COSKController::QuitKeyboard() {
  KeyboardState& state = State();
  COSKDlg* keyboard = state.keyboard;
  state.keyboard = nullptr;
  if (!keyboard) return;
  // Hidden now, its position kept; the window goes once the events queued
  // for it are handled.
  keyboard->ReleaseModifiers();
  keyboard->hide();
  keyboard->deleteLater();
}

void COSKController::SetTarget(QWidget* control) {
  if (!control || !dynamic_cast<CTactileCtrl*>(control)) return;
  KeyboardState& state = State();
  state.target = control;
  state.focusLeaving = false;
}

QWidget* COSKController::Target() { return State().target; }
bool COSKController::FocusLeaving() { return State().focusLeaving; }
void COSKController::SetFocusLeaving(bool leaving) { State().focusLeaving = leaving; }

void COSKController::AddControl() { ++State().controls; }

void COSKController::ReleaseControl() {
  KeyboardState& state = State();
  const int before = state.controls;
  if (state.controls > 0) --state.controls;
  if (before <= 1) QuitKeyboard();
}

int COSKController::ControlCount() { return State().controls; }
