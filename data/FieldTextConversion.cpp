// The text of record fields for the data-bound controls, through the
// field buffers, and the controls' messages, through the program's message
// function; installed when the record layer is loaded.
#include <memory>

#include "data/EAppServices.h"
#include "data/ErBuffer.h"
#include "data/ErBufferFactory.h"
#include "data/ErBufferInteger.h"
#include "data/ErBufferNumber.h"
#include "framework/orvasse/EFieldText.h"

namespace {

std::unique_ptr<ErBuffer> BufferOn(const EFieldDesc& field, const void* record) {
  std::unique_ptr<ErBuffer> buffer(CreateErBuffer(field.type, field.width, 0));
  if (buffer) buffer->SetDataPtr(static_cast<char*>(const_cast<void*>(record)) + field.offset);
  return buffer;
}

// Floating point, fixed-point decimals and amounts.
bool IsNumberWithDecimals(const EFieldDesc& field) {
  switch (field.type) {
    case 2: case 23: case 12: case 20: case 29: return field.decimals > 0;
    default: return false;
  }
}

// The text of a field whose buffer class is `Buffer`, with the buffer on
// the stack: the reports read the plain numbers on every section played.
template <class Buffer>
Chaine FieldTextOfStackBuffer(const EFieldDesc& field, const void* record) {
  Buffer buffer(field.width, 0);
  buffer.SetDataPtr(static_cast<char*>(const_cast<void*>(record)) + field.offset);
  return buffer.GetText();
}

// A number with decimals reads as the user sees it: rounded to them, after
// the locale's decimal separator, without digit groups (so that an edit
// takes the text back as it is); the record keeps every digit it holds.
Chaine Read(const EFieldDesc& field, const void* record) {
  if (!IsNumberWithDecimals(field)) {
    if (field.type == 2) return FieldTextOfStackBuffer<ErBufferDouble>(field, record);
    if (field.type == 1) return FieldTextOfStackBuffer<ErBufferInt32>(field, record);
  } else if (field.type == 2) {
    // The amounts of the lists and grids: on a stack buffer too.
    ErBufferDouble buffer(field.width, 0);
    buffer.SetDataPtr(static_cast<char*>(const_cast<void*>(record)) + field.offset);
    Chaine text;
    buffer.Format(text, 32, field.decimals, ErBuffer::kNoGrouping);
    return text;
  }
  const auto buffer = BufferOn(field, record);
  if (!buffer) return Chaine();
  if (!IsNumberWithDecimals(field)) return buffer->GetText();
  Chaine text;
  buffer->Format(text, 32, field.decimals, ErBuffer::kNoGrouping);
  return text;
}

bool Write(const EFieldDesc& field, void* record, const Chaine& text) {
  const auto buffer = BufferOn(field, record);
  if (!buffer) return false;
  // A value past the field's integer type is refused, the record left as it
  // was, never stored wrapped to the width.
  if (!IntegerTextFits(field.type, text)) return false;
  buffer->SetText(text);
  return true;
}

void Inform(QWidget* parent, const Chaine& text) {
  EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconInformation, 0);
}

struct Installer {
  Installer() {
    SetFieldTextConversion(&Read, &Write);
    SetFieldMessage(&Inform);
  }
  ~Installer() {
    SetFieldTextConversion(nullptr, nullptr);
    SetFieldMessage(nullptr);
  }
} g_installer;

}  // namespace
