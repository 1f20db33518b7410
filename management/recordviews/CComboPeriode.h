#pragma once
// CComboPeriode: the months of the company's fiscal year, from its first
// day, each item a month whose data is the day number of its first day.
// A month ends the day before the next one starts; the last one at the
// fiscal year's end. Nothing is listed without the accounting-link record.
#include <QComboBox>
#include <vector>

#include "business/company/CDossier.h"
#include "framework/orvasse/EDate.h"

class CComboPeriode : public QComboBox {
 public:
  explicit CComboPeriode(int id, QWidget* parent = nullptr);

  // Lists the months again from the record as stored now.
  void Remplir();
  // The first and last days of item `item` (-1: the one selected); empty
  // dates for no item.
  EDate GetDateDebut(int item = -1) const;
  EDate GetDateFin(int item = -1) const;
  // Brings `date` into the fiscal year and selects the last month that
  // holds it.
  void SelectDate(const EDate& date);

  // The fiscal year as the record gives it (empty dates without one).
  EDate GetDebutExercice() const;
  EDate GetFinExercice() const;
  EDate GetDateReport() const;
  // Tests: the day that stands for today.
  void SetToday(const EDate& today) { m_today = today; }

 private:
  // Reads the record again; false without one.
  bool Lire() const;
  EDate Date(int offset) const;

  mutable CDossier m_dossier;
  long m_position = -1;
  std::vector<EDate> m_debuts;  // the first day of each item
  EDate m_today;
};
