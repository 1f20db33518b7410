#include "framework/orvasse/controls/EMaskEdit.h"

#include <QKeyEvent>

#include "framework/qt/QtText.h"

EMaskEdit::EMaskEdit(int id, QWidget* parent) : QLineEdit(parent), EControl(this) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  connect(this, &QLineEdit::editingFinished, this, [this] {
    if (!isModified()) return;
    setModified(false);
    OnModifyValue();
  });
}

bool EMaskEdit::IsPosition(int i) const {
  const char c = m_mask[i];
  return c == 'A' || c == '#';
}

void EMaskEdit::SetMask(const Chaine& mask) {
  m_mask = mask;
  // Qt's mask: a position takes any character (keyPressEvent filters them),
  // the rest is escaped; blanks are spaces.
  QString qt;
  const QString shown = ToQString(mask);
  for (int i = 0; i < mask.GetLength(); ++i) {
    if (IsPosition(i))
      qt += QLatin1Char('x');
    else
      qt += QLatin1Char('\\') + shown[i];
  }
  setInputMask(qt + QStringLiteral("; "));
}

Chaine EMaskEdit::GetMaskedChars() const {
  const Chaine shown = FromQString(displayText());
  Chaine chars;
  for (int i = 0; i < m_mask.GetLength(); ++i)
    if (IsPosition(i)) chars += i < shown.GetLength() ? shown[i] : ' ';
  return chars;
}

void EMaskEdit::SetMaskedChars(const Chaine& chars) {
  Chaine text;
  int n = 0;
  for (int i = 0; i < m_mask.GetLength(); ++i) {
    if (!IsPosition(i)) {
      text += m_mask[i];
      continue;
    }
    const char c = n < chars.GetLength() ? chars[n] : ' ';
    text += c ? c : ' ';
    ++n;
  }
  SetFilling(true);
  setText(ToQString(text));
  setModified(false);
  SetFilling(false);
}

void EMaskEdit::ValueInString(const Chaine& text) {
  Chaine chars;
  for (int i = 0; i < m_mask.GetLength(); ++i)
    if (IsPosition(i)) chars += i < text.GetLength() ? text[i] : ' ';
  SetMaskedChars(chars);
}

void EMaskEdit::OnModifyValue() { OnUserChange(GetMaskedChars()); }

void EMaskEdit::UpdateFromRecord() {
  if (IsBound() && GetOrigin()) SetMaskedChars(GetFieldText());
}

void EMaskEdit::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  const int at = cursorPosition();
  if (typed.size() == 1 && typed[0].isPrint() && at < m_mask.GetLength() && IsPosition(at)) {
    const QChar c = typed[0];
    const bool fits = m_mask[at] == 'A' ? c.isLetterOrNumber()
                                        : (c.isDigit() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('+'));
    if (!fits) {
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}
