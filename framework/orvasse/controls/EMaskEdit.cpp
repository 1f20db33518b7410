#include "framework/orvasse/controls/EMaskEdit.h"

#include <QMouseEvent>
#include <QValidator>

#include "framework/qt/QtText.h"

// Every change of the text passes here, whatever made it; the line edit
// undoes one that leaves a position holding what it does not take.
class EMaskEdit::Validator : public QValidator {
 public:
  explicit Validator(EMaskEdit* edit) : QValidator(edit), m_edit(edit) {}
  State validate(QString& input, int&) const override {
    for (int i = 0; i < input.size(); ++i)
      if (!m_edit->Fits(i, input[i])) return Invalid;
    return Acceptable;
  }

 private:
  EMaskEdit* m_edit;
};

EMaskEdit::EMaskEdit(int id, QWidget* parent) : QLineEdit(parent), EControl(this) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  setValidator(new Validator(this));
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

bool EMaskEdit::Fits(int i, QChar c) const {
  if (i >= m_mask.GetLength() || !IsPosition(i) || c == QLatin1Char(' ')) return true;
  if (m_mask[i] == 'A') return c.isLetterOrNumber();
  return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+');
}

void EMaskEdit::SetMask(const Chaine& mask) {
  m_mask = mask;
  // Qt's mask: a position takes any character (the validator filters
  // them), the rest is escaped; blanks are spaces.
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

void EMaskEdit::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  if (event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier || hasSelectedText()) return;
  // The first position, and the last one that holds a character.
  const QString shown = displayText();
  int first = -1, last = -1;
  for (int i = 0; i < m_mask.GetLength(); ++i) {
    if (!IsPosition(i)) continue;
    if (first < 0) first = i;
    if (i < shown.size() && shown[i] != QLatin1Char(' ')) last = i;
  }
  // Typing goes on at the position after the last one filled.
  int to = last < 0 ? first : -1;
  for (int i = last + 1; last >= 0 && i < m_mask.GetLength() && to < 0; ++i)
    if (IsPosition(i)) to = i;
  if (to >= 0 && cursorPosition() > to) setCursorPosition(to);
}
