#pragma once
// EFormView: a form view that, at its first initial update, sizes its frame
// to the form and has the frame keep that size as its minimum (2339).
#include "ui/views/ERichEditFormView.h"

class EFormView : public ERichEditFormView {
 public:
  EFormView(unsigned templateId, QWidget* parent);
  virtual void OnInitialUpdate();

 private:
  bool m_firstUpdate = true;
};
