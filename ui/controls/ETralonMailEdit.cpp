#include "ui/controls/ETralonMailEdit.h"

#include <QCompleter>
#include <QRegularExpression>
#include <QStringListModel>

#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/EAppMessages.h"
#include "framework/qt/QtText.h"

ETralonMailEdit::ETralonMailEdit(int id, QWidget* parent) : QLineEdit(parent) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  auto* completer = new QCompleter(new QStringListModel(this), this);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  setCompleter(completer);
  connect(this, &QLineEdit::editingFinished, this, [this] { Validate(FromQString(text())); });
}

bool ETralonMailEdit::IsValidAddressList(const Chaine& text) {
  static const QRegularExpression address(QStringLiteral("^[^@\\s<>()\\[\\]\\\\,;:\"]+@[^@\\s<>()\\[\\]\\\\,;:\"]+\\.[^@\\s.<>()\\[\\]\\\\,;:\"]+$"));
  const QStringList parts = ToQString(text).split(QRegularExpression(QStringLiteral("[;,]")));
  for (const QString& part : parts) {
    const QString one = part.trimmed();
    if (one.isEmpty()) continue;
    if (!address.match(one).hasMatch()) return false;
  }
  return true;
}

bool ETralonMailEdit::Validate(const Chaine& text) {
  const bool valid = IsValidAddressList(text);
  if (valid && !text.IsEmpty()) {
    // Known addresses complete the next ones typed.
    if (auto* model = qobject_cast<QStringListModel*>(completer()->model())) {
      QStringList known = model->stringList();
      if (!known.contains(ToQString(text))) model->setStringList(known << ToQString(text));
    }
  }
  if (!m_inValidate) {
    m_inValidate = true;
    emit EAppMessages::Instance().validated(GetOwnerWindow(this), GetControlId(this), text.IsEmpty() ? nullptr : &text);
    m_inValidate = false;
  }
  return valid;
}
