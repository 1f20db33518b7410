#pragma once
// EDocumentChildWnd: the window of one open document (a document of the
// editor, a stock document). Its keys are offered to PreTranslateKey before
// the focused control of the window sees them, and its closing asks
// CanClose first unless the document was closed already.
#include <Qt>

#include "ui/views/EMDIChildWnd.h"

class EDocumentChildWnd : public EMDIChildWnd {
 public:
  explicit EDocumentChildWnd(QWidget* parent = nullptr);
  ~EDocumentChildWnd() override;

  // A key pressed in the window; true when handled (the control then does
  // not see it).
  virtual bool PreTranslateKey(int key, Qt::KeyboardModifiers modifiers) = 0;
  // Closes without asking (the document was closed already).
  void CloseWithoutAsking();

 protected:
  // Whether the window may close: its document saved or dropped.
  virtual bool CanClose() = 0;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool m_sansQuestion = false;
};
