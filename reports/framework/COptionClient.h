#pragma once
// The customer pages of the report dialogs: COptionClient (ranges of
// codes, company names, families, post codes and sales representatives,
// and the customer classification), COptionFactureClient (the same with
// a filter on the invoice date), COptionCourrierClient (the same without
// the classification) and COperiodeMensuelleClient (a monthly period with
// a ranking of the customers by turnover or margin).
//
// The ranges stay in the combos: the report dialog reads their records
// after the apply message. The post-code range starts empty at both ends
// and is looked up within the company's country.
#include "business/parties/CClient.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/COptionRanges.h"
#include "ui/controls/EEditComboScoped.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QSpinBox;

// The lookup combos of the customer ranges, one class per range field.
class EEditCodeCli : public GEditCombo {
 public:
  EEditCodeCli(int id, QWidget* parent) : GEditCombo(id, parent) {}
};
class EEditRsCli : public GEditCombo {
 public:
  EEditRsCli(int id, QWidget* parent) : GEditCombo(id, parent) {}
};
class EEditFamCliCode : public GEditCombo {
 public:
  EEditFamCliCode(int id, QWidget* parent) : GEditCombo(id, parent) {}
};
class EEditCodeRepr : public GEditCombo {
 public:
  EEditCodeRepr(int id, QWidget* parent) : GEditCombo(id, parent) {}
};
class EEditCP : public EEditComboCP {
 public:
  EEditCP(int id, QWidget* parent) : EEditComboCP(id, parent) {}
};

// The sort combo of the monthly customer statistics: the customer status
// first when one is chosen.
class CTriVariableComboPrintStatClient : public CTriVariableComboPrint {
 public:
  enum { kFieldStatus = 15841 };
  explicit CTriVariableComboPrintStatClient(QWidget* parent) : CTriVariableComboPrint(false, parent) {}
  void BuildDefaultIndex() override;
};

class COptionClient : public CPrintDefaultPage {
 public:
  enum {
    IDD = 4248,
    IDC_CODE_FROM = 25067,
    IDC_CODE_TO = 25068,
    IDC_NAME_FROM = 25070,
    IDC_NAME_TO = 25073,
    IDC_FAMILY_FROM = 25535,
    IDC_FAMILY_TO = 25536,
    IDC_POST_FROM = 25077,
    IDC_POST_TO = 25081,
    IDC_REP_FROM = 25248,
    IDC_REP_TO = 25249,
    IDC_STATUS_LABEL = 26461,
    IDC_STATUS = 26236,
  };
  enum { kCustomerTable = 1190, kFamilyTable = 4761, kPostCodeTable = 2145, kRepTable = 2118 };
  // The ranges of the page, by its from control.
  enum Range { rangeCode, rangeName, rangeFamily, rangePostCode, rangeRep, rangeCount };

  explicit COptionClient(QWidget* parent = nullptr);
  // A page on another layout: `ranges` the ranges it holds (bits of
  // Range), `classification` whether it has the classification controls.
  COptionClient(unsigned templateId, unsigned ranges, bool classification, QWidget* parent = nullptr);

  DRubricTable* GetDicoTable() const override;
  void OnInitDialog() override;
  int OnApplyPrintOptions() override;
  // The classification changed: the sort of the dialog's first page
  // follows it; the page's own status changes on apply only.
  void OnSelchangeStatut();

  bool HasRange(Range range) const { return m_from[range] != nullptr; }
  GEditCombo* GetFrom(Range range) const { return m_from[range]; }
  GEditCombo* GetTo(Range range) const { return m_to[range]; }
  // The value a combo's record shows (the code, the company name or the
  // post code); empty when it holds none.
  Chaine GetBound(Range range, bool to) const { return COptionRanges::GetBound(to ? m_to[range] : m_from[range]); }
  // The chosen status as of the last apply: 0 all statuses.
  int16_t GetStatut() const { return m_statut; }
  // The customer table's filter of the page's ranges and status as of the
  // last apply.
  ClientFilter GetFilter() const;
  QComboBox* GetStatusCombo() const { return m_statusCombo; }
  QLabel* GetStatusLabel() const { return m_statusLabel; }

 protected:
  static bool StatusesEnabled();

 private:
  GEditCombo* m_from[rangeCount] = {};
  GEditCombo* m_to[rangeCount] = {};
  QLabel* m_statusLabel = nullptr;
  QComboBox* m_statusCombo = nullptr;
  int16_t m_country = 0;
  int16_t m_statut = 0;
};

// The customer page of the customer lists: a filter on the invoice date,
// kept under the report key ("Date Début", "Date Fin", "Filtre Date").
class COptionFactureClient : public COptionClient {
 public:
  enum { IDD = 28236, IDC_DATE_FILTER = 28395, kStringDefaultKey = 64448 };
  explicit COptionFactureClient(QWidget* parent = nullptr);
  void OnInitDialog() override;
  int OnApplyPrintOptions() override;
  // The date filter box was clicked.
  void OnFiltreDate();

  const EDate& GetStart() const { return m_start; }
  const EDate& GetEnd() const { return m_end; }
  bool IsDateFilterOn() const;
  QCheckBox* GetDateFilterBox() const { return m_filterBox; }
  EComboDefaultDate* GetPeriodCombo() const { return m_period; }
  CDateEdit* GetStartEdit() const { return m_startEdit; }
  CDateEdit* GetEndEdit() const { return m_endEdit; }

 private:
  EComboDefaultDate* m_period = nullptr;
  CDateEdit* m_startEdit = nullptr;
  CDateEdit* m_endEdit = nullptr;
  QCheckBox* m_filterBox = nullptr;
  EDate m_start;
  EDate m_end;
};

// A customer page without the classification.
class COptionCourrierClient : public COptionClient {
 public:
  enum { IDD = 4253 };
  explicit COptionCourrierClient(QWidget* parent = nullptr);
};

// The general page of the monthly customer statistics: the monthly period
// and a ranking by turnover or margin of the first N customers.
class COperiodeMensuelleClient : public COptionPeriodeMensuelle {
 public:
  enum { IDD = 4304, IDC_NONE = 25594, IDC_TURNOVER = 25603, IDC_MARGIN = 25614, IDC_COUNT = 26125, IDC_SPIN = 26785 };
  enum { kMaxCount = 1000 };
  explicit COperiodeMensuelleClient(QWidget* parent = nullptr);
  void OnInitDialog() override;
  void OnTriAucun();
  void OnTriChiffreAffaires();
  void OnTriMarge();
  // The count edit changed (its text read as leading decimal digits).
  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;

  bool IsByTurnover() const { return m_byTurnover; }
  bool IsByMargin() const { return m_byMargin; }
  int GetCount() const { return m_count; }
  QRadioButton* Choice(int id) const;
  QSpinBox* GetCountEdit() const { return m_countEdit; }

 private:
  void SetRanking(bool turnover, bool margin);

  QRadioButton* m_none = nullptr;
  QRadioButton* m_turnover = nullptr;
  QRadioButton* m_margin = nullptr;
  QSpinBox* m_countEdit = nullptr;
  bool m_byTurnover = false;
  bool m_byMargin = false;
  int m_count = 0;
};
