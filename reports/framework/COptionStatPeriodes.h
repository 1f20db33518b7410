#pragma once
// The pages of the statistics that take four periods at once, each with
// its own combo and its own key: COptionStatComparatives (the comparative
// statistics, with a turnover range) and COptionStatCollection (the
// purchases and sales by collection: a reception period and three sales
// periods). The edits are bound to the provider's dates; apply keeps each
// period under its key ("Date Début", "Date Fin").
#include "framework/orvasse/EDate.h"
#include "reports/framework/CPrintDefaultPage.h"

class CDateEdit;
class EComboDefaultDate;
class QDoubleSpinBox;

class COptionStatPeriodes : public CPrintDefaultPage {
 public:
  enum { kPeriodCount = 4 };
  struct Period {
    EComboDefaultDate* combo = nullptr;
    CDateEdit* startEdit = nullptr;
    CDateEdit* endEdit = nullptr;
    EDate* start = nullptr;
    EDate* end = nullptr;
    Chaine key;
  };
  struct Layout {
    int combo, start, end;
    const char* group;
  };

  // The periods in the order the report gives them.
  COptionStatPeriodes(unsigned templateId, const QString& caption, unsigned controls, const Layout (&layout)[kPeriodCount],
                      QWidget* parent = nullptr);

  void OnInitDialog() override;
  int OnApplyPrintOptions() override;
  const Period& GetPeriod(int n) const { return m_periods[n]; }

 protected:
  // Binds period `n` to the two dates, read first from `key` (a missing or
  // empty value keeps the date); null dates leave it unbound.
  void BindPeriod(int n, EDate* start, EDate* end, const Chaine& key);

 private:
  Period m_periods[kPeriodCount];
};

class COptionStatComparatives : public COptionStatPeriodes {
 public:
  enum { IDD = 4043, IDC_TURNOVER_LABEL = 25285, IDC_TURNOVER_FROM = 25086, IDC_TURNOVER_TO = 25088 };
  explicit COptionStatComparatives(QWidget* parent = nullptr);
  void SetPeriodes(EDate* start1, EDate* end1, const Chaine& key1, EDate* start2, EDate* end2, const Chaine& key2,
                   EDate* start3, EDate* end3, const Chaine& key3, EDate* start4, EDate* end4, const Chaine& key4,
                   double* turnoverFrom, double* turnoverTo);
  QDoubleSpinBox* GetTurnoverFrom() const { return m_from; }
  QDoubleSpinBox* GetTurnoverTo() const { return m_to; }

 private:
  QDoubleSpinBox* m_from = nullptr;
  QDoubleSpinBox* m_to = nullptr;
};

class COptionStatCollection : public COptionStatPeriodes {
 public:
  enum { IDD = 4727 };
  enum { periodReception = 3 };
  explicit COptionStatCollection(QWidget* parent = nullptr);
  void SetPeriodes(EDate* start1, EDate* end1, EDate* start2, EDate* end2, EDate* start3, EDate* end3,
                   EDate* receptionStart, EDate* receptionEnd, const Chaine& key1, const Chaine& key2,
                   const Chaine& key3, const Chaine& receptionKey);
};
