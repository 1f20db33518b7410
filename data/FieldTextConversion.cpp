// The text of record fields for the data-bound controls, through the
// field buffers, and the controls' messages, through the program's message
// function; installed when the record layer is loaded.
#include <memory>

#include "data/EAppServices.h"
#include "data/ErBuffer.h"
#include "data/ErBufferFactory.h"
#include "framework/orvasse/EFieldText.h"

namespace {

std::unique_ptr<ErBuffer> BufferOn(const EFieldDesc& field, const void* record) {
  std::unique_ptr<ErBuffer> buffer(CreateErBuffer(field.type, field.width, 0));
  if (buffer) buffer->SetDataPtr(static_cast<char*>(const_cast<void*>(record)) + field.offset);
  return buffer;
}

Chaine Read(const EFieldDesc& field, const void* record) {
  const auto buffer = BufferOn(field, record);
  return buffer ? buffer->GetText() : Chaine();
}

bool Write(const EFieldDesc& field, void* record, const Chaine& text) {
  const auto buffer = BufferOn(field, record);
  if (!buffer) return false;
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
