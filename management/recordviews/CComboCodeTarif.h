#pragma once
// A code chosen from a fixed list in a cell of a price grid: the company's
// VAT rates or the rounding methods. The cell's field holds the code; the
// list shows its text.
#include "framework/orvasse/controls/EComboBox.h"

class CComboCodeTarif : public EComboBox {
 public:
  enum Liste { listeTVA, listeArrondi };
  CComboCodeTarif(int id, QWidget* parent, Liste liste);
  void UpdateFromRecord() override;
};
