#pragma once
// The dialog of the sales by tariff: the period, the range of tariffs and
// the register; and the menu command that runs it.
#include "reports/framework/CPrintDlg.h"

class COptionCaisses;
class COptionPeriode1;
class COptionTarifs;
class SStatParTarif;

class CPrintStatParTarif : public CPrintDlg {
 public:
  explicit CPrintStatParTarif(SStatParTarif* provider, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  // The period, the tariffs (all five when the page was never shown) and
  // the register into the provider.
  bool ApplyOptions() override;

  COptionPeriode1* GetPeriode() const { return m_periode; }
  COptionTarifs* GetTarifs() const { return m_tarifs; }
  COptionCaisses* GetCaisses() const { return m_caisses; }

 private:
  SStatParTarif* m_provider;
  COptionPeriode1* m_periode;
  COptionTarifs* m_tarifs;
  COptionCaisses* m_caisses;
};

// "&Statistiques de vente par tarif..." (20329), under the right of that
// number: the dialog, then the computation and the report.
inline constexpr int kCommandeStatParTarif = 20329;
void RunStatParTarif(QWidget* parent);
