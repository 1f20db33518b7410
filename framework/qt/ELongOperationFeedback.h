#pragma once
// ELongOperationFeedback: what the user sees while a long operation runs:
// a text in the status bar of the active main window and the wait cursor.
// While it shows, user input is held back from the windows, except
// Ctrl+Break (Ctrl+Pause), which asks the operation to stop.
// User-interface thread only.
#include <QObject>
#include <QPointer>

#include "base/Chaine.h"

class QStatusBar;

class ELongOperationFeedback : public QObject {
 public:
  ELongOperationFeedback() = default;
  ~ELongOperationFeedback() override;

  void Show(const Chaine& text);
  // Restores the cursor and the status bar.
  void Hide();
  bool IsShown() const { return m_shown; }
  // Delivers the pending events; true when Ctrl+Break came since the last
  // call.
  bool IsBreakRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool m_shown = false;
  bool m_break = false;
  QPointer<QStatusBar> m_bar;
};
