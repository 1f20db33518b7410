#pragma once
// CSearchDateDlg: the "Date" page of the search panels: the period combo
// and the two dates it fills ("Du :", "Au :"). The period is restored
// under the list's key; a new period tells the list view (2125 with the
// start date's number, through the panel).
#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "ui/browse/CSearchPanel.h"

class CDateEdit;
class EComboDefaultDate;

class CSearchDateDlg : public CSearchPanelDlg {
 public:
  enum { IDD = 4700, IDC_PERIODE = 25379, IDC_DEBUT = 25265, IDC_FIN = 25267 };
  explicit CSearchDateDlg(CSearchPanel* panel);

  // Builds the page for the list of `registryPath` (empty: nothing kept)
  // listing the table `tableId`; `today` empty: the clock's.
  bool Create(const Chaine& registryPath, int tableId, uint8_t type, const EDate& today = EDate());

  EComboDefaultDate* GetCombo() const { return m_combo; }
  CDateEdit* GetStartEdit() const { return m_start; }
  CDateEdit* GetEndEdit() const { return m_end; }
  // The period shown; the list view reads it.
  EDate m_debut, m_fin;

 private:
  EComboDefaultDate* m_combo;
  CDateEdit* m_start;
  CDateEdit* m_end;
  Chaine m_registryPath;
};
