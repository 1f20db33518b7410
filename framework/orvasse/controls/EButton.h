#pragma once
// EButton: the data-bound check box: ticked while its field holds a value
// other than 0; a click stores 1 or 0 into the record and tells the owner.
#include <QCheckBox>

#include "framework/orvasse/controls/EControl.h"

class EButton : public QCheckBox, public EControl {
 public:
  // The control numbered `id` (object name "ctl<id>").
  EButton(int id, const QString& text, QWidget* parent);

  void UpdateFromRecord() override;
};
