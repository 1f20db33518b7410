#include "framework/orvasse/controls/EEdit.h"

#include "framework/qt/QtText.h"

namespace {

// Characters a text field holds: a zero-terminated one keeps its last byte
// for the zero.
int TextCapacity(const EFieldDesc& field) {
  switch (field.type) {
    case 0: return field.width - 1;
    case 7: case 21: return field.width;
    default: return 32767;
  }
}

}  // namespace

EEdit::EEdit(int id, QWidget* parent) : QLineEdit(parent), EControl(this) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { OnUserChange(FromQString(text)); });
}

void EEdit::UpdateFromRecord() {
  SetFilling(true);
  if (IsBound()) setMaxLength(TextCapacity(GetField()) > 0 ? TextCapacity(GetField()) : 32767);
  const QString text = ToQString(GetFieldText());
  if (text != this->text()) setText(text);
  SetFilling(false);
}
