#include "management/app/CTralonApp.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

#include "base/AppIdentity.h"
#include "framework/qt/DesktopOpen.h"
#include "framework/qt/ELongOperationFeedback.h"
#include "framework/qt/QtText.h"

namespace {
CTralonApp* g_app = nullptr;
}

CTralonApp::CTralonApp() : m_feedback(std::make_unique<ELongOperationFeedback>()) {
  g_app = this;
  EAppServices::Register(this);
}

CTralonApp::~CTralonApp() {
  if (EAppServices::Get() == this) EAppServices::Register(nullptr);
  if (g_app == this) g_app = nullptr;
}

CTralonApp* CTralonApp::GetApp() { return g_app; }

void CTralonApp::TransactionStarted() { ++m_transactions; }

void CTralonApp::TransactionEnded() {
  if (m_transactions > 0) --m_transactions;
}

bool CTralonApp::IsShiftKeyDown() const {
  return qGuiApp && QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void CTralonApp::ShowLongOperation(const Chaine& text) { m_feedback->Show(text); }
void CTralonApp::HideLongOperation() { m_feedback->Hide(); }
bool CTralonApp::IsBreakRequested() { return m_feedback->IsBreakRequested(); }

void CTralonApp::CloseAllFiles() {
  m_transactions = 0;
  SetDossierOpen(false);
}

int CTralonApp::OpenWithDesktop(const Chaine& target) { return DesktopOpen(target, "open"); }

int CTralonApp::TaskMessageBox(QWidget* parent, const Chaine& instruction, int buttons, const Chaine& content,
                               int icon, int defaultButton) {
  const Chaine shownContent = content.IsEmpty() ? instruction : content;
  const Chaine shownInstruction = content.IsEmpty() ? Chaine() : instruction;
  if (m_runMode != 0) {
    std::fprintf(stderr, "%s\n", ToQString(shownContent).toUtf8().constData());
    return EMessageRecorder::DefaultAnswer(buttons, defaultButton);
  }
  if (!parent) parent = QApplication::activeWindow();
  QMessageBox box(parent);
  box.setWindowTitle(ToQString(GetAppName()));
  if (!shownInstruction.IsEmpty()) {
    box.setText(ToQString(shownInstruction));
    box.setInformativeText(ToQString(shownContent));
  } else {
    box.setText(ToQString(shownContent));
  }
  switch (icon) {
    case kTaskIconError: box.setIcon(QMessageBox::Critical); break;
    case kTaskIconWarning: box.setIcon(QMessageBox::Warning); break;
    case kTaskIconInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct Choice {
    int flag;
    QMessageBox::StandardButton button;
    int id;
  };
  const Choice choices[] = {{kTaskButtonOk, QMessageBox::Ok, kIdOk},
                            {kTaskButtonYes, QMessageBox::Yes, kIdYes},
                            {kTaskButtonNo, QMessageBox::No, kIdNo},
                            {kTaskButtonCancel, QMessageBox::Cancel, kIdCancel}};
  if (buttons == 0) buttons = kTaskButtonOk;
  for (const Choice& choice : choices)
    if (buttons & choice.flag) box.addButton(choice.button);
  const int answer = EMessageRecorder::DefaultAnswer(buttons, defaultButton);
  for (const Choice& choice : choices)
    if (choice.id == answer && (buttons & choice.flag)) box.setDefaultButton(choice.button);
  // Escape: Cancel when there is one, No on a Yes/No message.
  if (buttons & kTaskButtonCancel)
    box.setEscapeButton(QMessageBox::Cancel);
  else if (buttons & kTaskButtonNo)
    box.setEscapeButton(QMessageBox::No);
  box.exec();
  const QAbstractButton* clicked = box.clickedButton();
  for (const Choice& choice : choices)
    if (clicked && clicked == box.button(choice.button)) return choice.id;
  return (buttons & kTaskButtonCancel) ? kIdCancel : (buttons & kTaskButtonNo) ? kIdNo : kIdOk;
}
