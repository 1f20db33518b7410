#pragma once
// The date fields of the forms. GDateEdit checks the date on leaving the
// field: a date outside the field's range is kept as typed while the main
// window's status bar says "Valeur en dehors des limites" for 1500 ms.
// CDateEdit adds the link to a period combo: a date changed by hand moves
// the combo to the entry of a free period. MonthYearEdit and YearEdit show
// a month and a year, or a year alone.
#include <QDateEdit>

#include "framework/orvasse/EDate.h"

class EComboDefaultDate;

class GDateEdit : public QDateEdit {
 public:
  enum { kRangeMessageMs = 1500 };
  GDateEdit(int id, QWidget* parent);

  // The shown date; empty when none is shown.
  EDate GetDate() const;
  // Shows `date` (empty: none) without counting as the user's change.
  void SetDate(const EDate& date);
  // The dates the field accepts; empty bounds accept any date.
  void SetLimits(const EDate& min, const EDate& max);
  bool IsInMinMax() const;

  // Leaving the field: the range check; `focus` takes the focus.
  virtual void OnKillFocus(QWidget* focus);

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  bool IsFilling() const { return m_filling; }

 private:
  EDate m_min, m_max;
  bool m_filling = false;
};

class CDateEdit : public GDateEdit {
 public:
  CDateEdit(int id, QWidget* parent);
  void SetPeriodCombo(EComboDefaultDate* combo) { m_combo = combo; }
  // The user changed the date: the linked combo follows, the parent hears
  // of it (2125, posted).
  virtual void OnDatetimechange();

 private:
  EComboDefaultDate* m_combo = nullptr;
};

class MonthYearEdit : public CDateEdit {
 public:
  MonthYearEdit(int id, QWidget* parent) : CDateEdit(id, parent) { setDisplayFormat(QStringLiteral("M/yyyy (MMMM)")); }
};

class YearEdit : public CDateEdit {
 public:
  YearEdit(int id, QWidget* parent) : CDateEdit(id, parent) { setDisplayFormat(QStringLiteral("yyyy")); }
};
