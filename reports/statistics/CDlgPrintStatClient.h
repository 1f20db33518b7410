#pragma once
// The report dialog of the monthly customer statistics: the period page
// with the ranking choice ("Général"), then the customer page. The model
// family follows the period ("!sur 12 Mois" or "!Périodique"). The
// register program's form has no post-code range and no advanced export.
#include "framework/orvasse/EDate.h"
#include "reports/framework/CPrintDlg.h"

class COperiodeMensuelleClient;
class COptionClient;
class SPrintStatClient;

class CDlgPrintStatClient : public CPrintDlg {
 public:
  explicit CDlgPrintStatClient(SPrintStatClient* provider, QWidget* parent = nullptr, bool registerProgram = false);

  bool OnInitDialog() override;
  bool ApplyOptions() override;
  // A period control changed: the model family follows.
  void OnPeriodeModified(intptr_t control);

  COperiodeMensuelleClient* GetPeriodPage() const { return m_period; }
  COptionClient* GetCustomerPage() const { return m_customers; }

 protected:
  bool event(QEvent* event) override;

 private:
  SPrintStatClient* m_provider;
  COperiodeMensuelleClient* m_period = nullptr;
  COptionClient* m_customers = nullptr;
  EDate m_start, m_end;
  bool m_register;
};
