#include "framework/qt/WindowText.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "framework/qt/QtText.h"

namespace {

QWidget* Prepare(EDataExchange& dx, int id) {
  QWidget* control = GetDlgItemHandle(dx.dialog, id);
  dx.lastControl = control;
  return control;
}

// Refuses the exchange with `message`, the focus left on the last control.
void Refuse(EDataExchange& dx, const Chaine& message) {
  QMessageBox::warning(dx.dialog, dx.dialog ? dx.dialog->windowTitle() : QString(), ToQString(message));
  if (dx.lastControl) dx.lastControl->setFocus();
  dx.failed = true;
}

// The first entry of `count` that begins with `prefix`, case ignored; -1.
template <class TextAt>
int FindPrefix(int count, const QString& prefix, TextAt textAt) {
  for (int i = 0; i < count; ++i)
    if (textAt(i).startsWith(prefix, Qt::CaseInsensitive)) return i;
  return -1;
}

}  // namespace

Chaine GetWindowText(const QWidget* window) {
  if (!window) return Chaine();
  if (auto* edit = qobject_cast<const QLineEdit*>(window)) return FromQString(edit->text());
  if (auto* text = qobject_cast<const QTextEdit*>(window)) return FromQString(text->toPlainText());
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(window)) return FromQString(plain->toPlainText());
  if (auto* combo = qobject_cast<const QComboBox*>(window)) return FromQString(combo->currentText());
  if (auto* button = qobject_cast<const QAbstractButton*>(window)) return FromQString(button->text());
  if (auto* label = qobject_cast<const QLabel*>(window)) return FromQString(label->text());
  return FromQString(window->windowTitle());
}

void SetWindowText(QWidget* window, const Chaine& value) {
  if (!window) return;
  const QString text = ToQString(value);
  if (auto* edit = qobject_cast<QLineEdit*>(window)) edit->setText(text);
  else if (auto* rich = qobject_cast<QTextEdit*>(window)) rich->setPlainText(text);
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(window)) plain->setPlainText(text);
  else if (auto* combo = qobject_cast<QComboBox*>(window)) combo->setCurrentText(text);
  else if (auto* button = qobject_cast<QAbstractButton*>(window)) button->setText(text);
  else if (auto* label = qobject_cast<QLabel*>(window)) label->setText(text);
  else window->setWindowTitle(text);
}

Chaine GetComboText(const QComboBox* combo, int index) {
  if (!combo) return Chaine();
  if (index == -1) {
    index = combo->currentIndex();
    if (index < 0) return FromQString(combo->currentText());
  }
  if (index < 0 || index >= combo->count()) return Chaine();
  return FromQString(combo->itemText(index));
}

QWidget* GetDlgItemHandle(QWidget* window, int id) {
  if (!window) return nullptr;
  return window->findChild<QWidget*>(QStringLiteral("ctl%1").arg(id));
}

void DDX_Chaine(EDataExchange& dx, int id, Chaine& value) {
  QWidget* control = Prepare(dx, id);
  if (!control) return;
  if (dx.saveAndValidate) {
    value = GetWindowText(control);
  } else if (GetWindowText(control) != value) {
    SetWindowText(control, value);
  }
}

void DDX_ComboChaine(EDataExchange& dx, int id, Chaine& value) {
  auto* combo = qobject_cast<QComboBox*>(Prepare(dx, id));
  if (!combo) return;
  if (dx.saveAndValidate) {
    value = FromQString(combo->currentText());
    return;
  }
  const QString text = ToQString(value);
  const int found = FindPrefix(combo->count(), text, [combo](int i) { return combo->itemText(i); });
  if (found >= 0) combo->setCurrentIndex(found);
  else if (combo->isEditable() && combo->currentText() != text) combo->setEditText(text);
}

void DDX_ListChaine(EDataExchange& dx, int id, Chaine& value) {
  auto* list = qobject_cast<QListWidget*>(Prepare(dx, id));
  if (!list) return;
  if (dx.saveAndValidate) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    value = selected.isEmpty() ? Chaine() : FromQString(selected.first()->text());
    return;
  }
  const int found = FindPrefix(list->count(), ToQString(value), [list](int i) { return list->item(i)->text(); });
  if (found >= 0) list->setCurrentRow(found);
}

void DDX_Check(EDataExchange& dx, int id, bool& value) {
  auto* check = qobject_cast<QAbstractButton*>(Prepare(dx, id));
  if (!check) return;
  if (dx.saveAndValidate)
    value = check->isChecked();
  else
    check->setChecked(value);
}

void DDX_Slider(EDataExchange& dx, int id, int& value) {
  auto* slider = qobject_cast<QAbstractSlider*>(Prepare(dx, id));
  if (!slider) return;
  if (dx.saveAndValidate)
    value = slider->value();
  else
    slider->setValue(value);
}

void DDV_MaxCharsChaine(EDataExchange& dx, int maxChars, const Chaine& value) {
  if (dx.saveAndValidate) {
    if (value.GetLength() <= maxChars) return;
    Chaine message;
    message.FormatMessageId(61716, QString::number(maxChars).toLatin1().constData());
    Refuse(dx, message);
  } else if (auto* edit = qobject_cast<QLineEdit*>(dx.lastControl)) {
    edit->setMaxLength(maxChars);
  }
}

void DDX_Int(EDataExchange& dx, int id, int& value) {
  auto* edit = qobject_cast<QLineEdit*>(Prepare(dx, id));
  if (!edit) return;
  if (!dx.saveAndValidate) {
    const QString text = QString::number(value);
    if (edit->text() != text) edit->setText(text);
    return;
  }
  bool ok = false;
  const int read = edit->text().trimmed().toInt(&ok);
  if (!ok) {
    Chaine message;
    message.LoadString(61712);
    return Refuse(dx, message);
  }
  value = read;
}

void DDX_Radio(EDataExchange& dx, std::initializer_list<int> ids, int& value) {
  int index = 0;
  if (dx.saveAndValidate) value = -1;
  for (int id : ids) {
    if (auto* radio = qobject_cast<QAbstractButton*>(Prepare(dx, id))) {
      if (dx.saveAndValidate) {
        if (radio->isChecked() && value < 0) value = index;
      } else {
        radio->setChecked(index == value);
      }
    }
    ++index;
  }
}

void DDV_MinMaxInt(EDataExchange& dx, int value, int lower, int upper) {
  if (!dx.saveAndValidate || (value >= lower && value <= upper)) return;
  Chaine message;
  message.FormatMessageId(61714, QString::number(lower).toLatin1().constData(),
                          QString::number(upper).toLatin1().constData());
  Refuse(dx, message);
}
