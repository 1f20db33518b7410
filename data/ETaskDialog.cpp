#include "data/ETaskDialog.h"

#include <QKeyEvent>
#include <QMessageBox>

#include "data/EAppServices.h"
#include "framework/qt/QtText.h"

namespace {

// Ends a message box on Escape or its close box, and says so.
class TaskDialogEscape : public QObject {
 public:
  bool escaped = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool escape = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    if (!escape && event->type() != QEvent::Close) return false;
    escaped = true;
    static_cast<QDialog*>(watched)->done(0);
    return true;
  }
};

}  // namespace

int ShowTaskDialog(QWidget* parent, const Chaine& title, const Chaine& instruction, int buttons,
                   const Chaine& content, int icon, int defaultButton) {
  using S = EAppServices;
  const Chaine shownContent = content.IsEmpty() ? instruction : content;
  const Chaine shownInstruction = content.IsEmpty() ? Chaine() : instruction;
  if (buttons == 0) buttons = S::kTaskButtonOk;
  const int cancelled = (buttons & S::kTaskButtonYes) && (buttons & S::kTaskButtonNo) &&
                                !(buttons & S::kTaskButtonCancel)
                            ? S::kIdNo
                            : S::kIdCancel;
  // The box lives on this stack while its loop runs: it is a child of the
  // parent's window, not of a widget inside it, which that loop may close
  // (a list's frame) and whose children it would delete.
  QMessageBox box(parent ? parent->window() : nullptr);
  box.setWindowTitle(ToQString(title));
  if (!shownInstruction.IsEmpty()) {
    box.setText(ToQString(shownInstruction));
    box.setInformativeText(ToQString(shownContent));
  } else {
    box.setText(ToQString(shownContent));
  }
  switch (icon) {
    case S::kTaskIconError: box.setIcon(QMessageBox::Critical); break;
    case S::kTaskIconWarning: box.setIcon(QMessageBox::Warning); break;
    case S::kTaskIconInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct Choice {
    int flag;
    QMessageBox::StandardButton button;
    int id;
  };
  const Choice choices[] = {{S::kTaskButtonOk, QMessageBox::Ok, S::kIdOk},
                            {S::kTaskButtonYes, QMessageBox::Yes, S::kIdYes},
                            {S::kTaskButtonNo, QMessageBox::No, S::kIdNo},
                            {S::kTaskButtonCancel, QMessageBox::Cancel, S::kIdCancel},
                            {S::kTaskButtonRetry, QMessageBox::Retry, S::kIdRetry},
                            {S::kTaskButtonClose, QMessageBox::Close, S::kIdClose}};
  for (const Choice& choice : choices)
    if (buttons & choice.flag) box.addButton(choice.button);
  // Only No and Cancel are chosen as default; otherwise the box's own.
  if (defaultButton == S::kTaskButtonNo && (buttons & S::kTaskButtonNo)) box.setDefaultButton(QMessageBox::No);
  if (defaultButton == S::kTaskButtonCancel && (buttons & S::kTaskButtonCancel))
    box.setDefaultButton(QMessageBox::Cancel);
  // Escape and the close box end the message with Cancel, whatever its
  // buttons; the box's own handling would press its only button instead.
  TaskDialogEscape escape;
  box.installEventFilter(&escape);
  box.exec();
  const QAbstractButton* clicked = box.clickedButton();
  if (!escape.escaped)
    for (const Choice& choice : choices)
      if (clicked && clicked == box.button(choice.button)) return choice.id;
  return cancelled;
}
