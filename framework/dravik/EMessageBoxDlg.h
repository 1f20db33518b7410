#pragma once
// EMessageBoxDlg: the program's own message box, a dialog the caller fills
// before running it: the message, the caption, an optional second text
// under the message, the button set with the icon, the default button and
// texts in place of the standard captions. The result of exec() is the
// number of the button pressed: 1 OK, 2 Cancel, 6 Yes, 7 No.
//
// Enter presses the default button, Escape the Cancel button (OK in a box
// with OK alone); a Yes-No box without Cancel stays open on Escape.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class QAbstractButton;
class QBoxLayout;
class QLabel;

class EMessageBoxDlg : public QDialog {
  Q_OBJECT

 public:
  // Controls: the message, the second text and the icon.
  enum { ctlMessage = 54000, ctlSecond = 54001, ctlIcon = 54002 };
  // Button sets (low four bits of the type).
  static constexpr int kOk = 0, kOkCancel = 1, kYesNoCancel = 3, kYesNo = 4;
  // Icons (next four bits of the type).
  static constexpr int kIconError = 0x10, kIconQuestion = 0x20, kIconWarning = 0x30, kIconInformation = 0x40;
  // Answers.
  enum { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

  explicit EMessageBoxDlg(QWidget* parent);

  QString m_message;
  QString m_caption;
  QString m_second;
  int m_type = kOk;
  // Index of the default button in the set, from the left.
  int m_defaultButton = 0;
  // Captions in place of the standard ones, from the left; empty ones
  // keep the standard caption.
  QStringList m_buttonTexts;

  // Builds the box from the members (once) and runs it modally.
  int DoModal();
  // Builds the box from the members without running it; the dialog's
  // controls exist after it. Returns false when it was built already.
  bool Build();

  // The buttons of the box, from the left, and their answers.
  const std::vector<QAbstractButton*>& Buttons() const { return m_buttons; }
  static std::vector<int> AnswersOf(int type);

 protected:
  // Called once the controls exist; derived boxes take over controls here.
  virtual void DoDataExchange() {}
  // Called after DoDataExchange, before the box shows.
  virtual bool OnInitDialog() { return true; }

  void keyPressEvent(QKeyEvent* event) override;

  // Ends the box with `answer`.
  void Answer(int answer) { done(answer); }
  // Puts `button` in place of the button at `index` (which it deletes),
  // in the same place of the layout, answering the same.
  void ReplaceButton(size_t index, QAbstractButton* button);

  std::vector<QAbstractButton*> m_buttons;

 private:
  bool m_built = false;
  QBoxLayout* m_buttonRow = nullptr;
};
