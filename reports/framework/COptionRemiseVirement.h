#pragma once
// The general pages of the disbursement sheets (COptionRemiseVirement), of
// the supplier cheque letters (COptionRemiseLettreCheque) and of the bills
// of exchange (COptionTraite): a number range bound to the caller's pair of
// bounds, the period and the sort.
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/CPrintDefaultPage.h"

class EEditNoPiece;
struct SNoPiece;

class COptionRemiseVirement : public COptionPeriode {
 public:
  enum { IDD = 4382, IDC_FROM = 25523, IDC_TO = 25524 };
  explicit COptionRemiseVirement(QWidget* parent = nullptr);
  COptionRemiseVirement(unsigned templateId, QWidget* parent = nullptr);

  // Before the first showing: the bounds the number edits write into.
  void SetNumeros(SNoPiece* from, SNoPiece* to);
  // The sort starts on the payments' party kind.
  void OnInitDialog() override;
  // The sheets sort on the remittance keys only (6 and 7).
  void InitSortKeys() override;

  EEditNoPiece* GetFromEdit() const { return m_from; }
  EEditNoPiece* GetToEdit() const { return m_to; }

 private:
  SNoPiece* m_fromBound = nullptr;
  SNoPiece* m_toBound = nullptr;
  EEditNoPiece* m_from = nullptr;
  EEditNoPiece* m_to = nullptr;
};

class COptionRemiseLettreCheque : public COptionRemiseVirement {
 public:
  enum { IDD = 4445 };
  explicit COptionRemiseLettreCheque(QWidget* parent = nullptr) : COptionRemiseVirement(IDD, parent) {}
};

// The sort combo of the bills: the due dates' party kind sorts by key 4
// (party kind, party, amount).
class CTriVariableComboPrintTraite : public CTriVariableComboPrint {
 public:
  enum { kPartyKind = 10535, kPartyKindKey = 4 };
  using CTriVariableComboPrint::CTriVariableComboPrint;

 protected:
  bool AddSortVariable(const DVariable& variable) override;
};

class COptionTraite : public COptionPeriode {
 public:
  enum { IDD = 4416 };
  explicit COptionTraite(QWidget* parent = nullptr);
  void OnInitDialog() override;
  // The bills sort on the table's keys 0, 1 and 2.
  void InitSortKeys() override;
};
