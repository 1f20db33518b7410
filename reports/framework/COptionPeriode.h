#pragma once
// The period pages of the report dialogs: COptionPeriode (a period of
// days, the general page of every dated report), COptionDefault (the
// general page of the lists of reference records), COptionPeriodeMensuelle
// (whole months), COptionPeriode1 (period and model), COptionPeriodeJalCaisse
// (the till journal) and COptionPeriodeAnniv (the anniversary range of the
// customer letters). The dates are kept under the report key as "Date
// Début" and "Date Fin" (dd/mm/yyyy), the period combo's choice as
// "Période".
#include "framework/orvasse/EDate.h"
#include "reports/framework/CPrintDefaultPage.h"

class CDateEdit;
class QAbstractButton;
class EComboDefaultDate;
class EComboDefaultMonth;
class MonthYearEdit;

// Reads a saved date of `key`: false when the value is missing or empty,
// `date` then unchanged; a text that is no date gives today.
bool ReadReportDate(const Chaine& key, const Chaine& value, EDate& date);
void WriteReportDate(const Chaine& key, const Chaine& value, const EDate& date);
// Selects the period combo's choice saved as `valueName` of `key`; one that
// is none of its entries reads as the first.
void RestorePeriodChoice(EComboDefaultDate* combo, const Chaine& key, const Chaine& valueName = "Période");
// Shows the two dates in the edits and links the edits and the combo; the
// combo keeps its choice under `key` (none when empty), applies it to the
// dates once the page is set up and saves it with the dates when it goes.
void BindPeriodEdits(EComboDefaultDate* combo, CDateEdit* startEdit, CDateEdit* endEdit, EDate* start, EDate* end,
                     const Chaine& key, bool offerInventory = false);
// Reads the two edits into the dates and keeps them under `key`.
void SavePeriodEdits(const CDateEdit* startEdit, const CDateEdit* endEdit, EDate& start, EDate& end,
                     const Chaine& key);

class COptionDefault : public CPrintDefaultPage {
 public:
  enum { IDD = 4249 };
  COptionDefault(QWidget* parent = nullptr);
  COptionDefault(unsigned templateId, const QString& caption, unsigned controls, QWidget* parent = nullptr);
};

class COptionPeriode : public CPrintDefaultPage {
 public:
  enum { IDD = 4031, IDC_PERIOD = 25379, IDC_START = 25265, IDC_END = 25267 };
  COptionPeriode(QWidget* parent = nullptr);
  COptionPeriode(unsigned templateId, const QString& caption, unsigned controls, QWidget* parent = nullptr);

  // Binds the pickers to the provider's two dates, read first from the
  // report key (an empty key reads and writes nothing).
  virtual void SetPeriode(EDate* start, EDate* end, const Chaine& key, bool offerInventory = false);
  int OnApplyPrintOptions() override;
  // A period control changed: the report dialog is told.
  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;
  EComboDefaultDate* GetPeriodCombo() const { return m_period; }
  CDateEdit* GetStartEdit() const { return m_startEdit; }
  CDateEdit* GetEndEdit() const { return m_endEdit; }

 protected:
  EComboDefaultDate* m_period = nullptr;
  CDateEdit* m_startEdit = nullptr;
  CDateEdit* m_endEdit = nullptr;
  EDate* m_start = nullptr;
  EDate* m_end = nullptr;
};

class COptionPeriodeMensuelle : public CPrintDefaultPage {
 public:
  enum { IDD = 4251 };
  COptionPeriodeMensuelle(QWidget* parent = nullptr);
  COptionPeriodeMensuelle(unsigned templateId, const QString& caption, QWidget* parent = nullptr,
                          unsigned controls = hasFilter | hasModel);

  void SetPeriode(EDate* start, EDate* end, const Chaine& key);
  int OnApplyPrintOptions() override;
  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;
  EComboDefaultMonth* GetMonthCombo() const { return m_months; }
  MonthYearEdit* GetStartEdit() const { return m_startEdit; }
  MonthYearEdit* GetEndEdit() const { return m_endEdit; }
  // The dates bound by SetPeriode; null before.
  EDate* GetStartDate() const { return m_start; }
  EDate* GetEndDate() const { return m_end; }

 protected:
  // Shows the bound dates again and sets the month combo up anew on them,
  // without reading the report key.
  void RebindMonths();

 private:
  EComboDefaultMonth* m_months = nullptr;
  MonthYearEdit* m_startEdit = nullptr;
  MonthYearEdit* m_endEdit = nullptr;
  EDate* m_start = nullptr;
  EDate* m_end = nullptr;
};

class COptionPeriode1 : public COptionPeriode {
 public:
  enum { IDD = 4283 };
  COptionPeriode1(QWidget* parent = nullptr);
  COptionPeriode1(unsigned templateId, QWidget* parent = nullptr);
};

class COptionPeriodeJalCaisse : public COptionPeriode1 {
 public:
  enum { IDD = 20474, IDC_BY_PAYMENT_MODE = 28149 };
  COptionPeriodeJalCaisse(QWidget* parent = nullptr);
  void OnInitDialog() override;
  bool IsSortedByPaymentMode() const { return m_byPaymentMode; }

 private:
  bool m_byPaymentMode = false;
  QCheckBox* m_box = nullptr;
};

class COptionPeriodeAnniv : public CPrintDefaultPage {
 public:
  enum { IDD = 4780 };
  COptionPeriodeAnniv(QWidget* parent = nullptr);
  void OnInitDialog() override;
  int OnApplyPrintOptions() override;
  const EDate& GetStart() const { return m_start; }
  const EDate& GetEnd() const { return m_end; }

 private:
  EDate m_start;
  EDate m_end;
  EComboDefaultDate* m_period = nullptr;
  CDateEdit* m_startEdit = nullptr;
  CDateEdit* m_endEdit = nullptr;
};

// The general page of the stock availability report: the planned delivery
// date (kept as "Date Fin" under the report key) and the sort.
class COptionStockDispo : public CPrintDefaultPage {
 public:
  enum { IDD = 4330, IDC_DATE = 25267 };
  COptionStockDispo(QWidget* parent = nullptr);
  // Binds the edit to the provider's date, read first from the report key
  // (an empty key reads and writes nothing).
  void SetDateLivraison(EDate* date, const Chaine& key);
  int OnApplyPrintOptions() override;
  CDateEdit* GetDateEdit() const { return m_edit; }

 private:
  EDate* m_date = nullptr;
  CDateEdit* m_edit = nullptr;
};

// The general page of the reorder report: which stock to take into
// account, the sales period (whole months, enabled by "des &Ventes pour la
// période :"), dormant and non-invoiceable articles.
class COptionReappro : public COptionDefault {
 public:
  enum { IDD = 4261, IDC_VIRTUAL = 25528, IDC_CUSTOMER_ORDERS = 25529, IDC_SUPPLIER_ORDERS = 25530,
         IDC_CURRENT = 25531, IDC_SALES = 27519, IDC_DORMANT = 27517, IDC_NOT_INVOICEABLE = 26540 };
  explicit COptionReappro(QWidget* parent = nullptr);
  void OnInitDialog() override;
  // The checked stock choice (25528 to 25531).
  int GetStockChoice() const;
  QAbstractButton* Control(int id) const;
  const EDate& GetStart() const { return m_start; }
  const EDate& GetEnd() const { return m_end; }
  void SetPeriodEnabled(bool enabled);
  bool IsPeriodEnabled() const;

 private:
  EDate m_start;
  EDate m_end;
  EComboDefaultMonth* m_months = nullptr;
  MonthYearEdit* m_startEdit = nullptr;
  MonthYearEdit* m_endEdit = nullptr;
};
