#pragma once
// The dialog of the shipping-cost history: the period page with its sort
// and model (no "Ne pas imprimer le détail..."), and the shipping-cost
// page with its box "Exclure les pièces non rattachées...". Its apply step
// copies the bounds into the provider and gives it the key range of the
// sort chosen: codes or designations, each bound as a key value.
#include "reports/framework/CPrintDlg.h"

class COptionFraisPort;
class COptionPeriodeJournalVente;
class SPrintHistoFraisPort;

class CDlgPrintHistoFraisPort : public CPrintDlg {
 public:
  enum { kStringImpression = 5545 };
  explicit CDlgPrintHistoFraisPort(SPrintHistoFraisPort* provider, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  bool ApplyOptions() override;

  COptionPeriodeJournalVente* GetGeneralPage() const { return m_general; }
  COptionFraisPort* GetFraisPortPage() const { return m_fraisPort; }

 private:
  SPrintHistoFraisPort* m_provider;
  COptionPeriodeJournalVente* m_general = nullptr;
  COptionFraisPort* m_fraisPort = nullptr;
};
