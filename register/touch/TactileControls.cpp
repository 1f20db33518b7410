#include "register/touch/TactileControls.h"

#include <QFocusEvent>

CTactileEdit::CTactileEdit(QWidget* parent) : QLineEdit(parent), CTactileCtrl(this) {}

void CTactileEdit::focusInEvent(QFocusEvent* event) {
  if (!isReadOnly()) OpenKeyboard();
  QLineEdit::focusInEvent(event);
}

void CTactileEdit::focusOutEvent(QFocusEvent* event) {
  CloseKeyboard();
  QLineEdit::focusOutEvent(event);
}

ETactileEdit::ETactileEdit(int id, QWidget* parent) : EEdit(id, parent), CTactileCtrl(this) {}

void ETactileEdit::focusInEvent(QFocusEvent* event) {
  if (!isReadOnly()) OpenKeyboard();
  EEdit::focusInEvent(event);
}

void ETactileEdit::focusOutEvent(QFocusEvent* event) {
  CloseKeyboard();
  EEdit::focusOutEvent(event);
}

ETactileComboBox::ETactileComboBox(int id, QWidget* parent) : EComboBox(id, parent), CTactileCtrl(this) {}

void ETactileComboBox::focusInEvent(QFocusEvent* event) {
  OpenKeyboard();
  EComboBox::focusInEvent(event);
}

void ETactileComboBox::focusOutEvent(QFocusEvent* event) {
  CloseKeyboard();
  EComboBox::focusOutEvent(event);
}

ETactileEditCombo::ETactileEditCombo(int id, QWidget* parent) : GEditCombo(id, parent), CTactileCtrl(this) {}

void ETactileEditCombo::focusInEvent(QFocusEvent* event) {
  OpenKeyboard();
  GEditCombo::focusInEvent(event);
  end(false);
}

void ETactileEditCombo::focusOutEvent(QFocusEvent* event) {
  CloseKeyboard();
  GEditCombo::focusOutEvent(event);
}

ETactileEditComboCP::ETactileEditComboCP(int id, QWidget* parent) : EEditComboCP(id, parent), CTactileCtrl(this) {}

void ETactileEditComboCP::focusInEvent(QFocusEvent* event) {
  OpenKeyboard();
  EEditComboCP::focusInEvent(event);
  end(false);
}

void ETactileEditComboCP::focusOutEvent(QFocusEvent* event) {
  CloseKeyboard();
  EEditComboCP::focusOutEvent(event);
}

TactileEditSearch::TactileEditSearch(int id, QWidget* parent) : EEditSearch(id, parent), CTactileCtrl(this) {}

void TactileEditSearch::focusInEvent(QFocusEvent* event) {
  if (!isReadOnly()) OpenKeyboard();
  EEditSearch::focusInEvent(event);
}

void TactileEditSearch::focusOutEvent(QFocusEvent* event) {
  CloseKeyboard();
  EEditSearch::focusOutEvent(event);
}
