#pragma once
// CDevisesFiche: the rate history of the currency record view without its
// windows. The rates are edited in a working copy (a temporary table) and
// written back when the currency is saved, after the currency record and
// in its transaction: the stored history is replaced by the working one,
// all or nothing. The currency's current rate is the first entry's, 0
// without history. User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "business/company/CHistDev.h"
#include "framework/orvasse/EDate.h"

class CDevisesFiche {
 public:
  CDevisesFiche() = default;

  // The working copy of `code`'s history replaced by the stored one.
  void Charger(const Chaine& code);
  // Writes `rate` at `date` in the working copy (over that day's entry or
  // as a new one): its position, or -1 for an empty code or a rate that is
  // not above 0.
  long SaisirTaux(const Chaine& code, const EDate& date, double rate);
  // The working rate of `code` at exactly `date`; 0 without an entry.
  double TauxA(const Chaine& code, const EDate& date, long* position = nullptr);
  // Deletes the working entry at `position`; false when it is gone.
  bool Supprimer(long position);
  // The first working entry of `code` (its rate and date); false, rate 0
  // and an empty date, when the history is empty.
  bool Premier(const Chaine& code, double& rate, EDate& date);
  // The working entries of `code`.
  int NbEntrees(const Chaine& code);
  // The stored history of `code` replaced by the working one; false, with
  // the caller's transaction to undo, on the first failed write.
  bool Enregistrer(const Chaine& code);

  CHistDevTemp& GetTravail() { return m_travail; }

 private:
  CHistDevTemp m_travail;
};
