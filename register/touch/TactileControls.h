#pragma once
// The touch entry controls: each joins an entry control with CTactileCtrl.
// The edits and the search edit open no keyboard while read-only (nothing
// could be typed); the edit-combos open it even then, since their list
// still takes a typed code. Leaving runs the control's own handling after
// the keyboard is hidden: the edit's bounds check, the edit-combo's lookup.
#include <QLineEdit>

#include "framework/orvasse/controls/EComboBox.h"
#include "framework/orvasse/controls/EEdit.h"
#include "register/touch/CTactileCtrl.h"
#include "ui/controls/EEditComboScoped.h"
#include "ui/controls/EEditSearch.h"
#include "ui/controls/GEditCombo.h"

// A plain line edit.
class CTactileEdit : public QLineEdit, public CTactileCtrl {
 public:
  explicit CTactileEdit(QWidget* parent = nullptr);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// The data-bound edit.
class ETactileEdit : public EEdit, public CTactileCtrl {
 public:
  ETactileEdit(int id, QWidget* parent);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// The data-bound combo box.
class ETactileComboBox : public EComboBox, public CTactileCtrl {
 public:
  ETactileComboBox(int id, QWidget* parent);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// The table-bound code field; the caret goes to the end of the text on
// the focus.
class ETactileEditCombo : public GEditCombo, public CTactileCtrl {
 public:
  ETactileEditCombo(int id, QWidget* parent);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// The postcode field.
class ETactileEditComboCP : public EEditComboCP, public CTactileCtrl {
 public:
  ETactileEditComboCP(int id, QWidget* parent);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// The search edit of a record list.
class TactileEditSearch : public EEditSearch, public CTactileCtrl {
 public:
  TactileEditSearch(int id, QWidget* parent);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};
