#pragma once
// GDialog: the base of the program's dialogs. The controls are made by the
// derived dialog; OnInitDialog runs once, when the dialog is first shown,
// and the data exchange runs at the start (into the controls) and on OK
// (back from them). OK and Cancel, from a button or a key, end in OnOK and
// OnCancel. F1 asks for the dialog's help.
#include <QDialog>

#include "framework/qt/WindowText.h"

class GDialog : public QDialog {
 public:
  // `templateId` is the number of the dialog's layout; the dialog's object
  // name is "dlg<templateId>".
  GDialog(unsigned templateId, QWidget* parent);

  unsigned GetTemplateId() const { return m_templateId; }

  // One data exchange; false when a check of the values failed.
  bool UpdateData(bool saveAndValidate = true);

  // Help on the dialog (F1, or the Help command): topic 0x20000 + its
  // template number.
  virtual void OnHelp();

  // Ending the dialog goes through OnOK and OnCancel.
  void accept() override;
  void reject() override;

 protected:
  // Fills the controls from the values; returns true (the focus left to
  // the dialog).
  virtual bool OnInitDialog();
  virtual void DoDataExchange(EDataExchange& dx);
  // Reads the values back and closes the dialog with OK unless a check
  // failed.
  virtual void OnOK();
  virtual void OnCancel();

  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  unsigned m_templateId;
  bool m_initialised = false;
};
