#pragma once
// CTralonPhoneEdit: the program's phone-number edit, bound to a text field
// of a record buffer: it shows the field's text and, on validation, writes
// the text back into the field.
#include <QLineEdit>
#include <cstdint>

#include "base/Chaine.h"

class CTralonPhoneEdit : public QLineEdit {
 public:
  explicit CTralonPhoneEdit(QWidget* parent = nullptr);

  // Binds the field at `field` of `size` bytes (null or 0: unbound). A
  // bound field's text (up to its first zero byte) becomes the control's,
  // limited to size - 1 characters.
  void AttachField(char* field, int size);
  // Binds the field of dictionary id `id` in `buffer`; nothing when the
  // dictionary of the open dossier has no such field.
  void AttachDicoField(uint32_t id, void* buffer);

  // Copies `text` into the bound field (at most size - 1 characters, the
  // rest zero bytes), then answers whether the control accepts the text.
  bool Validate(const Chaine& text);

  char* GetField() const { return m_field; }
  int GetFieldSize() const { return m_size; }

 private:
  char* m_field = nullptr;
  int m_size = 0;
};
