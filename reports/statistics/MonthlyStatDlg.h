#pragma once
// The base of the report dialogs of the monthly statistics, whose model
// family follows the period: a change of the period combo or of either
// date, which the period page sends to the dialog (message 2125), calls
// OnPeriodeModified.
#include <cstdint>

#include "reports/framework/CPrintDlg.h"

class CMonthlyStatDlg : public CPrintDlg {
 public:
  using CPrintDlg::CPrintDlg;
  // The period control `control` changed (its start, its end or its
  // combo): the provider's dates and model family follow.
  virtual void OnPeriodeModified(intptr_t control) = 0;

 protected:
  bool event(QEvent* event) override;
};
