#include "reports/statistics/MonthlyStatDlg.h"

#include "framework/orvasse/controls/EWindowMessage.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/CPrintDefaultPage.h"

bool CMonthlyStatDlg::event(QEvent* e) {
  if (EWindowMessage* message = EWindowMessage::From(e)) {
    if (message->message == CPrintDefaultPage::WM_VALUE_CHANGED) {
      const intptr_t control = message->wParam;
      if (control == COptionPeriode::IDC_START || control == COptionPeriode::IDC_END ||
          control == COptionPeriode::IDC_PERIOD)
        OnPeriodeModified(control);
      return true;
    }
  }
  return CPrintDlg::event(e);
}
