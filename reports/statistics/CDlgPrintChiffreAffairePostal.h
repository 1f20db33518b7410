#pragma once
// The dialog of the turnover by postal code: the monthly period page alone,
// its model choice and no saved filter. Its apply step gives the provider
// the tickets of the period.
#include "reports/framework/CPrintDlg.h"

class COptionPeriodeMensuelle;
class SPrintChiffreAffairePostal;

class CDlgPrintChiffreAffairePostal : public CPrintDlg {
 public:
  explicit CDlgPrintChiffreAffairePostal(SPrintChiffreAffairePostal* provider, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  bool ApplyOptions() override;

  COptionPeriodeMensuelle* GetPeriodPage() const { return m_periode; }

 private:
  SPrintChiffreAffairePostal* m_provider;
  COptionPeriodeMensuelle* m_periode = nullptr;
};
