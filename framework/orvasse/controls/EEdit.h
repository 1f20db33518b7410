#pragma once
// EEdit: the data-bound edit field: one line showing its field's value as
// text, as long as the field allows for a text field.
//
// An integer (type 1) or decimal (type 2) field may bound its value: while
// the text holds a value outside the bounds, the record keeps the value it
// had when the edit last showed it, and leaving the edit after typing such
// a value is refused with the standard text "out of range" (ELoc message
// 1), the text put back to that value and the focus kept.
#include <QLineEdit>
#include <string>

#include "framework/orvasse/controls/EControl.h"

class EEdit : public QLineEdit, public EControl {
 public:
  // The control numbered `id` (object name "ctl<id>").
  EEdit(int id, QWidget* parent);

  void UpdateFromRecord() override;

  void SetMinMax(double min, double max);
  void ClearMinMax();
  bool HasMinMax() const { return m_bounded; }
  // True when the text holds a value within the bounds, and always without
  // bounds or for a field of another type; false for a text the field's
  // type cannot hold (an integer past its width), bounds or not.
  bool IsInMinMax() const;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void OnTextEdited(const QString& text);
  // The field's bytes in the origin, taken as the value to go back to.
  void KeepAccepted();
  bool IsBoundedField() const;

  bool m_bounded = false;
  double m_min = 0;
  double m_max = 0;
  std::string m_accepted;
};
