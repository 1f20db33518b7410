#include "ui/controls/CComboSaisie.h"

#include "framework/qt/QtText.h"

CComboSaisie::CComboSaisie(int id, QWidget* parent) : GEditCombo(id, parent) {
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { OnUserChange(FromQString(text)); });
}
