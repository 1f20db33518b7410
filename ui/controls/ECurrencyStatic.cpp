#include "ui/controls/ECurrencyStatic.h"

#include "framework/qt/QtText.h"

ECurrencyStatic::ECurrencyStatic(int id, QWidget* parent) : QLabel(parent), EControl(this) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
}

void ECurrencyStatic::UpdateFromRecord() {
  if (!IsBound()) return;
  Chaine text = GetFieldText();
  if (m_suffix && !text.IsEmpty()) text = text + Chaine(" ") + Chaine(m_suffix);
  setText(ToQString(text));
}
