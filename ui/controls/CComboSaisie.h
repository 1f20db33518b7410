#pragma once
// CComboSaisie: a code cell of an editable grid looked up in a table: the
// code typed is the row's at once, and a record found for it on leaving
// the cell becomes its value.
#include "ui/controls/GEditCombo.h"

class CComboSaisie : public GEditCombo {
 public:
  CComboSaisie(int id, QWidget* parent);
};
