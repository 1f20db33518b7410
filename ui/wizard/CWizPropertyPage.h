#pragma once
// CWizPropertyPage: the base of the program's wizard pages (the sheet and
// the walk are CWizPropertySheet's, framework/qt): the help of a page (F1
// or the Help button: topic 0x20000 + its layout number) and the modal
// chooser that a table-bound code field of the page asks for (message
// 2128; the field gets the chosen record, and keeps its value when the
// chooser is cancelled). User-interface thread.
#include <cstdint>

#include "framework/qt/CWizPropertySheet.h"

class CWizPropertyPage : public EWizardPage {
 public:
  using EWizardPage::EWizardPage;

  // The help topic's number: the page's layout number.
  unsigned GetHelpId() const { return GetTemplateId(); }
  void OnHelp() override;
  // A code field of the page asks for its table's list (message 2128;
  // `lParam` the field): the chooser, modal. Always -1.
  virtual intptr_t OnOpenListe(intptr_t wParam, intptr_t lParam);

 protected:
  bool event(QEvent* event) override;
};
