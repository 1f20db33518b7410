#pragma once
// The option pages of the sales and purchase journals: a period page with
// the journal's sort combo, whose fixed prefix sorts by document type, then
// currency (when the local-currency box of the currencies page is off),
// then depot (when a range of depots is chosen), and an "Options" page with
// the document number range and the subtotal breaks.
#include "reports/framework/COptionPeriode.h"
#include "ui/controls/EEditNoPiece.h"

class EEditNoPiece;

// The journals' sort: document type, currency, depot, then the chosen one.
class CTriVariableComboPrintJournal : public CTriVariableComboPrint {
 public:
  enum { kFieldType = 17410, kFieldCurrency = 17436, kFieldDepot = 23876 };
  explicit CTriVariableComboPrintJournal(QWidget* parent) : CTriVariableComboPrint(false, parent) {}
  void BuildDefaultIndex() override;
};

class COptionPeriodeJournalVente : public COptionPeriode {
 public:
  enum { IDD = 4311, IDC_NO_DETAIL = 27588 };
  explicit COptionPeriodeJournalVente(QWidget* parent = nullptr);
  COptionPeriodeJournalVente(unsigned templateId, QWidget* parent);
  void OnInitDialog() override;
  // Before the page is shown: no "Ne pas imprimer le détail...".
  void HideDetailChoice(bool hide) { m_hideDetail = hide; }
  // The detail lines are printed when the box is off.
  bool PrintsDetail() const;

 private:
  bool m_hideDetail = false;
  QCheckBox* m_noDetail = nullptr;
};

class COptionPeriodeJournalAchat : public COptionPeriodeJournalVente {
 public:
  enum { IDD = 4312 };
  explicit COptionPeriodeJournalAchat(QWidget* parent = nullptr);

 protected:
  // The purchase filters.
  std::unique_ptr<EFilters> NewFilterTable() const override;
};

// What the "Options" page reads from and the dialog writes back into the
// journal's provider.
struct SJournalBreaks {
  enum { modeDate = 1, modeParty = 2, modeRepresentative = 3 };
  int mode = modeDate;
  int weekDay = 7;  // 1 Monday to 7 Sunday
  bool byDay = false;
  bool byWeek = false;
  bool byMonth = false;
  bool byParty = false;
  bool byRepresentative = false;
  SNoPiece first;
  SNoPiece last;
};

class COptionPieceVente : public CPrintDefaultPage {
 public:
  enum { IDD = 4268, IDC_FROM = 25523, IDC_TO = 25524, IDC_DAY = 25186, IDC_WEEK = 25187, IDC_WEEKDAY = 25192,
         IDC_MONTH = 25188, IDC_CUSTOMER = 25189, IDC_REPRESENTATIVE = 25190, IDC_SUPPLIER = 25519 };
  enum { kFieldDate = 17414, kFieldParty = 17416, kFieldRepresentative = 17440 };
  explicit COptionPieceVente(QWidget* parent = nullptr) : COptionPieceVente(IDD, true, parent) {}
  void SetProvider(SJournalBreaks* breaks) { m_breaks = breaks; }
  void OnInitDialog() override;
  void SetSortKey(int fieldId) override;
  // The dialog's reading of the page after apply.
  void ReadInto(SJournalBreaks& breaks) const;
  QCheckBox* Box(int id) const;
  QComboBox* GetWeekDayCombo() const { return m_weekDay; }

 protected:
  COptionPieceVente(unsigned templateId, bool sales, QWidget* parent);
  void ApplyMode(int mode);

 private:
  bool m_sales;
  int m_sortKey = 0;
  SJournalBreaks* m_breaks = nullptr;
  QComboBox* m_weekDay = nullptr;
  EEditNoPiece* m_from = nullptr;
  EEditNoPiece* m_to = nullptr;
};

class COptionPiecesAchat : public COptionPieceVente {
 public:
  enum { IDD = 4269 };
  explicit COptionPiecesAchat(QWidget* parent = nullptr) : COptionPieceVente(IDD, false, parent) {}
};
