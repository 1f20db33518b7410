#pragma once
// GResizablePage: the page base of the record views' tabs: a page that
// follows the size of its sheet and passes its controls' messages and the
// user's keys on to the record view that owns it, as EPropertyPage does.
// Ctrl+S there saves the record; F2 goes to the record view only.
#include "ui/views/EPropertyPage.h"

class GResizablePage : public EPropertyPage {
 public:
  GResizablePage(unsigned templateId, QWidget* parent = nullptr);

 protected:
  bool PreTranslateKey(QKeyEvent* event) override;
};
