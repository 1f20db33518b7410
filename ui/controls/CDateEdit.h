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

  // Leaving the field: the range check; `focus` takes the focus. As the
  // cell editor of a grid (SetInGrid), leaving the grid tells the grid
  // (2131), and a date out of range is refused: the focus stays and the
  // grid hears of it (2130 with the control number).
  virtual void OnKillFocus(QWidget* focus);
  enum { WM_CELL_REFUSED = 2130, WM_CELL_LEFT_GRID = 2131 };
  void SetInGrid(bool inGrid) { m_inGrid = inGrid; }
  bool IsInGrid() const { return m_inGrid; }
  // While set, leaving the field checks nothing (the date is being set
  // by the program, or the field is being torn down).
  void SetSkipKillFocus(bool skip) { m_skip = skip; }

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  bool IsFilling() const { return m_filling; }

 private:
  EDate m_min, m_max;
  bool m_filling = false;
  bool m_inGrid = false;
  bool m_skip = false;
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
