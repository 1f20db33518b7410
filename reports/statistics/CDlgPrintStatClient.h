#pragma once
// The report dialog of the monthly customer statistics: the period page
// with the ranking choice ("Général"), then the customer page. The model
// family follows the period ("!sur 12 Mois" or "!Périodique"). The
// register program's form has no post-code range and no advanced export.
#include "framework/orvasse/EDate.h"
#include "reports/statistics/MonthlyStatDlg.h"

class COperiodeMensuelleClient;
class COptionClient;
class SPrintStatClient;

class CDlgPrintStatClient : public CMonthlyStatDlg {
 public:
  explicit CDlgPrintStatClient(SPrintStatClient* provider, QWidget* parent = nullptr, bool registerProgram = false);

  bool OnInitDialog() override;
  bool ApplyOptions() override;
  void OnPeriodeModified(intptr_t control) override;

  COperiodeMensuelleClient* GetPeriodPage() const { return m_period; }
  COptionClient* GetCustomerPage() const { return m_customers; }

 private:
  SPrintStatClient* m_provider;
  COperiodeMensuelleClient* m_period = nullptr;
  COptionClient* m_customers = nullptr;
  EDate m_start, m_end;
  bool m_register;
};
