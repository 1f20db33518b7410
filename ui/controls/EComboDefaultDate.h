#pragma once
// The period combos that fill a start and an end date: "Toutes" (bound to
// a table), "Aujourd'hui", "Hier", "Douze derniers mois", "Année en cours",
// the last twelve months (item data: the month number), "Personnalisée",
// and "Dernier Inventaire" when offered. EComboDefaultMonth leaves out the
// first three and gives months: both dates fall on the 1st.
#include <QComboBox>

#include "framework/orvasse/EDate.h"

class GDateEdit;

class EComboDefaultDate : public QComboBox {
 public:
  EComboDefaultDate(int id, QWidget* parent);

  // Fills the entries for `today`; the start and end dates are written to
  // `start` and `end` and shown in the two edits. `inventory` the last
  // inventory date of the default depot: "Dernier Inventaire" is offered
  // when asked and that date is valid.
  void Init(GDateEdit* startEdit, GDateEdit* endEdit, EDate* start, EDate* end, bool boundToTable,
            bool offerInventory, const EDate& inventory, const EDate& today);

  int GetCurrentPeriod() const { return m_period; }
  void SetCurrentPeriod(int period) { m_period = period; }
  bool OffersInventory() const { return m_offersInventory; }
  const EDate& GetInventoryDate() const { return m_inventory; }
  // Shows entry `index` without running its period logic.
  void ShowPeriod(int index);

 protected:
  bool m_skipLeading = false;
  GDateEdit* m_startEdit = nullptr;
  GDateEdit* m_endEdit = nullptr;
  EDate* m_start = nullptr;
  EDate* m_end = nullptr;
  EDate m_today;
  EDate m_inventory;
  int m_period = -1;
  bool m_offersInventory = false;
  bool m_filling = false;
};

class EComboDefaultMonth : public EComboDefaultDate {
 public:
  enum { kDouzeMois = 0, kAnnee = 1, kPersonnalisee = 14 };
  EComboDefaultMonth(int id, QWidget* parent);
  // A new choice: the dates of the period, on the 1st of their months.
  void OnSelchange();
};
