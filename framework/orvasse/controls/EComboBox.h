#pragma once
// EComboBox: the data-bound combo box. It shows its field's value as its
// text (an editable combo shows it even when no item matches); a text the
// user types or an item the user picks goes into the record at once.
#include <QComboBox>

#include "framework/orvasse/controls/EControl.h"

class EComboBox : public QComboBox, public EControl {
 public:
  // The control numbered `id` (object name "ctl<id>").
  EComboBox(int id, QWidget* parent);

  // The field's value as the combo's text; nothing for a field of raw bytes.
  void UpdateFromRecord() override;

 protected:
  // The shown text becomes the field's value, and the selection it was
  // taken at is the one recorded.
  void OnModifyValue();
  // The selection at the last value taken or shown.
  int GetRecordedSelection() const { return m_recordedSelection; }

 private:
  int m_recordedSelection = -1;
};
