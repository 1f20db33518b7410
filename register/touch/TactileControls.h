#pragma once
// The touch entry controls: each joins an entry control with CTactileCtrl.
// The edits and the search edit open no keyboard while read-only (nothing
// could be typed); the combo box and the edit-combos open it even then,
// since their list still takes a typed code. Leaving runs the control's own
// handling after the keyboard is hidden: the edit's bounds check, the
// edit-combo's lookup.
#include <QFocusEvent>
#include <QLineEdit>
#include <utility>

#include "framework/orvasse/controls/EComboBox.h"
#include "framework/orvasse/controls/EEdit.h"
#include "register/touch/CTactileCtrl.h"
#include "ui/controls/EEditComboScoped.h"
#include "ui/controls/EEditSearch.h"
#include "ui/controls/GEditCombo.h"

// `Base` with the keyboard: opened on the focus (unless read-only, for a
// `kEdit`), the caret then put at the end of the text with `kCaretToEnd`;
// hidden on leaving, before the base's own handling.
template <class Base, bool kEdit, bool kCaretToEnd>
class TactileControl : public Base, public CTactileCtrl {
 public:
  template <class... Args>
  explicit TactileControl(Args&&... args) : Base(std::forward<Args>(args)...), CTactileCtrl(this) {}

 protected:
  void focusInEvent(QFocusEvent* event) override {
    bool open = true;
    if constexpr (kEdit) open = !this->isReadOnly();
    if (open) OpenKeyboard();
    Base::focusInEvent(event);
    if constexpr (kCaretToEnd) this->end(false);
  }
  void focusOutEvent(QFocusEvent* event) override {
    CloseKeyboard();
    Base::focusOutEvent(event);
  }
};

// A plain line edit.
class CTactileEdit : public TactileControl<QLineEdit, true, false> {
 public:
  explicit CTactileEdit(QWidget* parent = nullptr) : TactileControl(parent) {}
};

// The data-bound edit.
class ETactileEdit : public TactileControl<EEdit, true, false> {
 public:
  ETactileEdit(int id, QWidget* parent) : TactileControl(id, parent) {}
};

// The data-bound combo box.
class ETactileComboBox : public TactileControl<EComboBox, false, false> {
 public:
  ETactileComboBox(int id, QWidget* parent) : TactileControl(id, parent) {}
};

// The table-bound code field.
class ETactileEditCombo : public TactileControl<GEditCombo, false, true> {
 public:
  ETactileEditCombo(int id, QWidget* parent) : TactileControl(id, parent) {}
};

// The postcode field.
class ETactileEditComboCP : public TactileControl<EEditComboCP, false, true> {
 public:
  ETactileEditComboCP(int id, QWidget* parent) : TactileControl(id, parent) {}
};

// The search edit of a record list.
class TactileEditSearch : public TactileControl<EEditSearch, true, false> {
 public:
  TactileEditSearch(int id, QWidget* parent) : TactileControl(id, parent) {}
};
