#pragma once
// The date fields of the forms. GDateEdit checks the date on leaving the
// field: a date outside the field's range is kept as typed while the main
// window's status bar says "Valeur en dehors des limites" for 1500 ms.
// CDateEdit adds the link to a period combo: a date changed by hand moves
// the combo to the entry of a free period. MonthYearEdit and YearEdit show
// a month and a year, or a year alone.
#include <QDateEdit>

#include "framework/orvasse/EDate.h"
#include "framework/orvasse/controls/EControl.h"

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

// CDateCellule: the date editor of a grid cell, bound to the row's date
// field. The date is typed day, month, year ("31/12/2026", the slashes
// optional) or picked in the drop-down calendar (French names, weeks from
// Monday; F4 opens it as its arrow does). A date picked goes into the row at once; one typed when the
// cell is left (TakeTypedValue), where a text that is no date (31/04) is
// refused with its text, the row keeping the date it had.
class CDateCellule : public CDateEdit, public EControl {
 public:
  CDateCellule(int id, QWidget* parent);
  // The drop-down calendar is at least `width` pixels wide.
  void SetLargeurCalendrier(int width);
  void UpdateFromRecord() override;
  void OnDatetimechange() override;
  bool TakeTypedValue(Chaine& refus) override;

 protected:
  // Entered by the keyboard, the day is selected: what is typed next
  // writes the date from its day on.
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // The date put into the row.
  void Ecrire();
  void OuvrirCalendrier();
  // A digit (or -1, the slash) typed into the day.
  void TaperJour(int chiffre);
  // Keys typed since the row's date was last shown or taken.
  bool m_tape = false;
  // The day meant: the one typed, else the one shown before typing.
  int m_jour = 0;
  // The first digit of a day of two being typed; -1 when none.
  int m_premierChiffre = -1;
};

class MonthYearEdit : public CDateEdit {
 public:
  MonthYearEdit(int id, QWidget* parent) : CDateEdit(id, parent) { setDisplayFormat(QStringLiteral("M/yyyy (MMMM)")); }
};

class YearEdit : public CDateEdit {
 public:
  YearEdit(int id, QWidget* parent) : CDateEdit(id, parent) { setDisplayFormat(QStringLiteral("yyyy")); }
};
