#pragma once
// The report dialog of the monthly supplier statistics: the period page
// ("Général": the months, the order, the model), then the supplier page.
// The model family follows the period ("!sur 12 Mois" or "!Périodique").
#include "framework/orvasse/EDate.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/statistics/MonthlyStatDlg.h"

class COptionFournisseur;
class SPrintStatFourn;

class COptionPeriodeStatFrn : public COptionPeriodeMensuelle {
 public:
  enum { IDD = 4443 };
  explicit COptionPeriodeStatFrn(QWidget* parent = nullptr);
};

class CDlgPrintStatFourn : public CMonthlyStatDlg {
 public:
  explicit CDlgPrintStatFourn(SPrintStatFourn* provider, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  bool ApplyOptions() override;
  void OnPeriodeModified(intptr_t control) override;

  COptionPeriodeStatFrn* GetPeriodPage() const { return m_period; }
  COptionFournisseur* GetSupplierPage() const { return m_suppliers; }

 private:
  SPrintStatFourn* m_provider;
  COptionPeriodeStatFrn* m_period = nullptr;
  COptionFournisseur* m_suppliers = nullptr;
  EDate m_start, m_end;
};
