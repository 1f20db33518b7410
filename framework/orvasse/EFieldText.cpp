#include "framework/orvasse/EFieldText.h"

#include <atomic>
#include <cstring>

#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"

namespace {

Chaine RawRead(const EFieldDesc& field, const void* record) {
  return Chaine(static_cast<const char*>(record) + field.offset, field.width, true);
}

bool RawWrite(const EFieldDesc& field, void* record, const Chaine& text) {
  text.CopyToField(static_cast<char*>(record) + field.offset, field.width);
  return true;
}

std::atomic<EFieldTextReader> g_reader{&RawRead};
std::atomic<EFieldTextWriter> g_writer{&RawWrite};
std::atomic<EFieldMessage> g_message{nullptr};

}  // namespace

EFieldDesc FieldDesc(const DFieldLayout& field) {
  EFieldDesc desc{field.type, field.offset, field.width, field.decimals};
  if (field.category && *field.category) {
    const ESchema* schema = ESchema::GetCurrent();
    if (const DDicoHandler* dico = schema ? schema->GetDico() : nullptr)
      desc.decimals = dico->GetShownPrecision(Chaine(field.category));
  }
  return desc;
}

void SetFieldTextConversion(EFieldTextReader reader, EFieldTextWriter writer) {
  g_reader = reader ? reader : &RawRead;
  g_writer = writer ? writer : &RawWrite;
}

Chaine ReadFieldText(const EFieldDesc& field, const void* record) {
  if (!record || field.width <= 0) return Chaine();
  return g_reader.load()(field, record);
}

bool ReadFieldTextBytes(const EFieldDesc& field, const void* record, std::string_view& text) {
  if (!record || field.width <= 0 || (field.type != 0 && field.type != 7 && field.type != 9)) return false;
  const char* bytes = static_cast<const char*>(record) + field.offset;
  text = std::string_view(bytes, strnlen(bytes, static_cast<size_t>(field.width)));
  return true;
}

bool WriteFieldText(const EFieldDesc& field, void* record, const Chaine& text) {
  if (!record || field.width <= 0) return false;
  return g_writer.load()(field, record, text);
}

Chaine NumberFieldText(double value, int decimals) {
  constexpr int16_t kTypeDouble = 2;
  return ReadFieldText({kTypeDouble, 0, sizeof value, decimals}, &value);
}

void SetFieldMessage(EFieldMessage message) { g_message = message; }

bool ShowFieldMessage(QWidget* parent, const Chaine& text) {
  const EFieldMessage message = g_message.load();
  if (!message) return false;
  message(parent, text);
  return true;
}
