#include "framework/orvasse/controls/EButton.h"

EButton::EButton(int id, const QString& text, QWidget* parent) : QCheckBox(text, parent), EControl(this) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  connect(this, &QCheckBox::clicked, this, [this](bool on) { OnUserChange(on ? "1" : "0"); });
}

void EButton::UpdateFromRecord() {
  SetFilling(true);
  const Chaine text = GetFieldText();
  setChecked(!text.IsEmpty() && text.ToInt() != 0);
  SetFilling(false);
}
