#pragma once
// EEdit: the data-bound edit field: one line showing its field's value as
// text, as long as the field allows for a text field.
#include <QLineEdit>

#include "framework/orvasse/controls/EControl.h"

class EEdit : public QLineEdit, public EControl {
 public:
  // The control numbered `id` (object name "ctl<id>").
  EEdit(int id, QWidget* parent);

  void UpdateFromRecord() override;
};
