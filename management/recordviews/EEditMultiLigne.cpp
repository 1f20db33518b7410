#include "management/recordviews/EEditMultiLigne.h"

#include "framework/qt/QtText.h"

namespace {
// Characters the bound field holds: a zero-terminated text keeps its last
// byte for the zero.
int Capacite(const EFieldDesc& field) { return field.type == 0 ? field.width - 1 : field.width; }
}  // namespace

EEditMultiLigne::EEditMultiLigne(int id, QWidget* parent) : QPlainTextEdit(parent), EControl(this) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  setTabChangesFocus(true);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (IsFilling()) return;
    const Chaine text = VersRecord(toPlainText());
    if (IsBound() && text.GetLength() > Capacite(GetField())) {
      UpdateFromRecord();
      return;
    }
    OnUserChange(text);
  });
}

void EEditMultiLigne::UpdateFromRecord() {
  SetFilling(true);
  const QString text = VersEdition(GetFieldText());
  if (text != toPlainText()) setPlainText(text);
  SetFilling(false);
}

QString EEditMultiLigne::VersEdition(const Chaine& text) {
  QString shown = ToQString(text);
  shown.remove(QLatin1Char('\r'));
  return shown;
}

Chaine EEditMultiLigne::VersRecord(const QString& text) {
  QString stored = text;
  stored.remove(QLatin1Char('\r'));
  stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return FromQString(stored);
}
