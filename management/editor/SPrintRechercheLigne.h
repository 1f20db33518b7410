#pragma once
// SPrintRechercheLigne: the data of a print of the line search: a line
// table of its own with the search's key range, saved filter and order,
// and the lines selected in the list. The report's call-back walks them.
#include <memory>

#include "reports/framework/SPrintOption.h"
#include "ui/browse/COpenLigne.h"

class SPrintRechercheLigne : public SPrintOption {
 public:
  SPrintRechercheLigne();
  ~SPrintRechercheLigne() override;

  // The table printed (owned by the print run).
  COpenLigne& GetLignes() { return *m_lignes; }
  bool HasLignes() const { return m_lignes != nullptr; }
  // Keeps the saved filter's condition for as long as the table uses it.
  void KeepCondition(std::unique_ptr<CCondition> condition);

  // The report's call-back: section 0 for each line (the selected ones
  // when the selection is printed, in their order; a selected line that
  // is gone ends the walk), the report ended, the table let go. 0 when the
  // engine stopped the report.
  static int Callback(SReport* handle);

 private:
  std::unique_ptr<COpenLigne> m_lignes;
  std::unique_ptr<CCondition> m_kept;
};
