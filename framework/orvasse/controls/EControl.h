#pragma once
// EControl: what every data-bound control of a form has: the record field
// it shows, and the record it shows it from (its origin). A form keeps one
// record buffer and makes it the origin of its controls (SetOrigin), which
// then show that record; a value the user changes goes into the record at
// once, and the control tells its owner window with message 2125.
#include <cstdint>

#include "base/Chaine.h"
#include "framework/orvasse/EFieldText.h"

class DVariable;
class QWidget;

class EControl {
 public:
  // Sent to the owner window after the user changed the value: wParam the
  // control's number (its object name "ctl<number>"), lParam 0.
  enum { WM_CONTROL_MODIFIED = 2125 };

  explicit EControl(QWidget* widget);
  virtual ~EControl();
  EControl(const EControl&) = delete;
  EControl& operator=(const EControl&) = delete;

  // The field the control shows.
  void Bind(const EFieldDesc& field);
  // The variable's field; false (nothing bound) for a value kept outside
  // the record.
  bool Bind(const DVariable& variable);
  const EFieldDesc& GetField() const { return m_field; }
  bool IsBound() const { return m_field.width > 0; }

  // Every data-bound control of `form` (the form included) takes `record`
  // as its origin and shows its value. Null: the controls show nothing.
  static void SetOrigin(QWidget* form, void* record);
  void* GetOrigin() const { return m_origin; }
  // The data-bound control that `widget` is; null when it is none.
  static EControl* Of(QWidget* widget);

  // The field's value in the origin as text; empty without an origin.
  Chaine GetFieldText() const;
  // Shows the origin's value again.
  virtual void UpdateFromRecord() = 0;
  // The control is being left (a grid's cell editor its cell): one that
  // holds what was typed until then hands it into the record now. False,
  // with the reason in `refus`, when the text is no value of the field;
  // the record is then as it was.
  virtual bool TakeTypedValue(Chaine& refus);

  QWidget* GetWidget() const { return m_widget; }

 protected:
  // The user changed the shown value to `text`: into the record, then the
  // owner is told. Nothing while the control is being filled.
  void OnUserChange(const Chaine& text);
  // True while UpdateFromRecord fills the control.
  bool IsFilling() const { return m_filling; }
  void SetFilling(bool filling) { m_filling = filling; }

 private:
  QWidget* m_widget;
  EFieldDesc m_field;
  void* m_origin = nullptr;
  bool m_filling = false;
};
