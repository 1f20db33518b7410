#pragma once
// COptionRemiseBq: the general page of the bank remittance sheets:
// remittance numbers, remittance dates and the sort. The sheet always sorts
// by the remitted payments first, then by remittance number or date as the
// user's first sort field asks; the user's own choice is what is kept.
#include "reports/framework/COptionPeriode.h"

class EEditNoPiece;
class SPrintRemiseBanque;

class COptionRemiseBq : public COptionPeriode {
 public:
  enum { IDD = 4301, IDC_FROM = 25523, IDC_TO = 25524 };
  explicit COptionRemiseBq(QWidget* parent = nullptr);

  void SetProvider(SPrintRemiseBanque* provider) { m_provider = provider; }
  void OnInitDialog() override;
  int OnApplyPrintOptions() override;

  // The order the sheet is printed in for the user's `chosen` order: the
  // remittance segments first, then the chosen fields not already in it.
  // `byNumber`: the first chosen field is the remittance number.
  static EIxIndex ForcedIndex(const EIxIndex& chosen, bool byNumber);

  EEditNoPiece* GetFromEdit() const { return m_from; }
  EEditNoPiece* GetToEdit() const { return m_to; }

 private:
  SPrintRemiseBanque* m_provider = nullptr;
  EEditNoPiece* m_from = nullptr;
  EEditNoPiece* m_to = nullptr;
};
