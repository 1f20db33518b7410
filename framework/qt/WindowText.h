#pragma once
// The text of windows and controls as Chaine, and the data exchange between
// a dialog's controls and its values. Controls are found by the object name
// "ctl<number>" that each numbered control carries.
#include <initializer_list>

#include "base/Chaine.h"

class QComboBox;
class QWidget;

// The text a control shows: the text of an edit, button, label or combo box,
// the plain text of a text edit, else the window title.
Chaine GetWindowText(const QWidget* window);
void SetWindowText(QWidget* window, const Chaine& text);

// The text of item `index` of a combo box; -1 the current item, or the edit
// text when none is current. Empty for an empty item or a bad index.
Chaine GetComboText(const QComboBox* combo, int index);

// The control numbered `id` among the children of `window`, or null.
QWidget* GetDlgItemHandle(QWidget* window, int id);

// One exchange between a dialog and its values: `saveAndValidate` reads the
// controls into the values, otherwise the values go into the controls. A
// failed check sets `failed` and leaves the focus on the control.
struct EDataExchange {
  QWidget* dialog = nullptr;
  bool saveAndValidate = false;
  bool failed = false;
  QWidget* lastControl = nullptr;  // the control of the last exchange
};

// Edit control: on load, the text is replaced only when it differs (the
// caret and selection stay otherwise).
void DDX_Chaine(EDataExchange& dx, int id, Chaine& value);
// Combo box: on load, the first entry beginning with the value (case
// ignored) becomes current, else the edit text is set when it differs.
void DDX_ComboChaine(EDataExchange& dx, int id, Chaine& value);
// List box: on load, the first entry beginning with the value is selected;
// on save, the selected entry's text, empty when none is.
void DDX_ListChaine(EDataExchange& dx, int id, Chaine& value);
// Check box: checked exactly when the value is true.
void DDX_Check(EDataExchange& dx, int id, bool& value);
// Slider: on load the slider takes the value, brought into its range; on
// save the slider's position.
void DDX_Slider(EDataExchange& dx, int id, int& value);
// On save, a text longer than `maxChars` is refused with a warning and the
// exchange fails; otherwise the last edit control takes that limit.
void DDV_MaxCharsChaine(EDataExchange& dx, int maxChars, const Chaine& value);
// Edit control holding a whole number; on save a text that is none is
// refused with a warning and the exchange fails.
void DDX_Int(EDataExchange& dx, int id, int& value);
// Radio buttons `ids`, in their order: the value is the index of the one
// checked (-1: none).
void DDX_Radio(EDataExchange& dx, std::initializer_list<int> ids, int& value);
// On save, a value outside [lower, upper] is refused with a warning and
// the exchange fails, the focus left on the last control.
void DDV_MinMaxInt(EDataExchange& dx, int value, int lower, int upper);
