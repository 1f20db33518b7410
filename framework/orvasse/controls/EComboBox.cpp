#include "framework/orvasse/controls/EComboBox.h"

#include <QLineEdit>

#include "framework/qt/QtText.h"

namespace {
// The field-buffer type of raw bytes, which no text shows.
constexpr int16_t kRawBytes = -1;
}  // namespace

EComboBox::EComboBox(int id, QWidget* parent) : QComboBox(parent), EControl(this) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  // Only what the user does: typing in the edit part, or picking an item.
  connect(this, &QComboBox::editTextChanged, this, [this] {
    if (!IsFilling() && lineEdit() && lineEdit()->hasFocus()) OnModifyValue();
  });
  connect(this, &QComboBox::activated, this, [this] {
    if (!IsFilling()) OnModifyValue();
  });
}

void EComboBox::UpdateFromRecord() {
  if (GetField().type == kRawBytes) return;
  SetFilling(true);
  const QString text = ToQString(GetFieldText());
  if (isEditable()) {
    const int item = findText(text);
    if (item >= 0) setCurrentIndex(item);
    setEditText(text);
  } else {
    setCurrentIndex(findText(text));
  }
  m_recordedSelection = currentIndex();
  SetFilling(false);
}

void EComboBox::OnModifyValue() {
  m_recordedSelection = currentIndex();
  OnUserChange(FromQString(currentText()));
}
