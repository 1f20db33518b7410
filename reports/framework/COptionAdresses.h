#pragma once
// COptionAdresses: the general page of the address list: selection, sort
// and model. Printing the selection only turns the sort off; the other
// pages and the filter stay as they are.
#include "reports/framework/CPrintDefaultPage.h"

class COptionAdresses : public CPrintDefaultPage {
 public:
  enum { IDD = 4757 };
  explicit COptionAdresses(QWidget* parent = nullptr);
  void OnPrintSelection() override;
};
