#pragma once
// CPreviewEdit: the preview pane ("Aperçu"): the template as the register
// renders it, read-only, in 9-point "Courier New" on the window colour,
// scrolled both ways rather than wrapped. Its text is only ever replaced
// whole, by the document's preview.
#include <QPlainTextEdit>

class CPreviewEdit : public QPlainTextEdit {
 public:
  // The pane's number in the main window, its title's too.
  static constexpr int kPaneId = 4001;
  static constexpr unsigned kHelpId = 0x30002;

  explicit CPreviewEdit(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
