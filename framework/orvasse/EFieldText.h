#pragma once
// The text of one record field, as the data-bound controls show and take
// it. The record layer, which knows every field type, installs the
// conversion once per process; until then a field reads as its bytes up to
// the first zero and takes a text cut to its width.
#include <cstdint>
#include <string_view>

#include "base/Chaine.h"
#include "framework/ketrine/DLayout.h"
#include "framework/ketrine/DVariable.h"

struct EFieldDesc {
  int16_t type = 0;  // the field-buffer type id
  int offset = 0;
  int width = 0;
  // The decimals a number field is shown with, after the locale's decimal
  // separator and without digit groups; 0 shows its canonical text ('.' as
  // decimal mark, every digit it holds), as for a field that is no number.
  int decimals = 0;
};

// The description of a field the dictionary lays out: a field of a number
// category takes the category's decimals in the open dossier, any other
// field its own.
EFieldDesc FieldDesc(const DFieldLayout& field);
// The description of a variable of the open dictionary, at occurrence
// `occurrence`: its decimals are those it is shown with (its category's
// in the dossier).
inline EFieldDesc FieldDesc(const DVariable& variable, int occurrence = 0) {
  return {variable.GetType(), variable.GetOffset() + occurrence * variable.GetSize(), variable.GetSize(),
          variable.GetPrecision(nullptr, 0)};
}

using EFieldTextReader = Chaine (*)(const EFieldDesc& field, const void* record);
// False when the text could not be stored.
using EFieldTextWriter = bool (*)(const EFieldDesc& field, void* record, const Chaine& text);

void SetFieldTextConversion(EFieldTextReader reader, EFieldTextWriter writer);

// How a control tells the user that a value is refused: an information
// message over `parent`. The program installs its message function with
// the conversion; ShowFieldMessage is false, and shows nothing, until then.
class QWidget;
using EFieldMessage = void (*)(QWidget* parent, const Chaine& text);
void SetFieldMessage(EFieldMessage message);
bool ShowFieldMessage(QWidget* parent, const Chaine& text);
Chaine ReadFieldText(const EFieldDesc& field, const void* record);
bool WriteFieldText(const EFieldDesc& field, void* record, const Chaine& text);
// The text of a text field held in the record (types 0, 7 and 9) with no
// copy: its bytes up to the first zero (or its width), as ReadFieldText gives them. False, and
// nothing set, for any other field: only ReadFieldText gives their text.
bool ReadFieldTextBytes(const EFieldDesc& field, const void* record, std::string_view& text);
// A number as a field of `decimals` decimals shows it.
Chaine NumberFieldText(double value, int decimals);
