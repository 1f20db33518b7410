#pragma once
// The figures of the accounting-entry consultation of one account, without
// a window: the entries of the range (key 1: account, date), chosen by the
// lettering state, each with the account's balance after it, the totals of
// the lettered, unlettered and all entries, the opening totals before the
// first month shown, and the open balance split into overdue and not yet
// due. The balances are kept here, by entry position: reading the entries
// writes nothing.
#include <cstdint>
#include <functional>
#include <map>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "framework/orvasse/EDate.h"

// The totals of a set of entries.
struct STotauxCompta {
  int32_t nbDebit = 0;
  int32_t nbCredit = 0;
  int32_t nbTotal = 0;
  double debit = 0;
  double credit = 0;
  double solde = 0;
  double soldeDebiteur = 0;
  double soldeCrediteur = 0;
  // Counts a debit and a credit (each when not 0), rounded to `decimals`.
  void Ajouter(double debitEcriture, double creditEcriture, int decimals);
  void Ajouter(const STotauxCompta& autre, int decimals);
};

// The entries of one account, filtered by their lettering state.
class CEcritureConsult : public GDataTable {
 public:
  enum Lettrage { toutes, lettrees, nonLettrees };
  CEcritureConsult();
  void SetLettrage(Lettrage lettrage) { m_lettrage = lettrage; }
  Lettrage GetLettrage() const { return m_lettrage; }
  // Entries dated before `debut` met since the last ResetAvant.
  void SetDebutExercice(const EDate& debut) { m_debutExercice = debut; }
  void ResetAvant() { m_avant = false; }
  bool HasAvant() const { return m_avant; }
  bool IsInFilter() override;

 private:
  Lettrage m_lettrage = toutes;
  EDate m_debutExercice;
  bool m_avant = false;
};

class CConsulteCptaCalc {
 public:
  // Dates of the accounting-link record.
  struct Exercice {
    EDate debut, report, fin;
  };

  // The entries of account `compte` up to `fin` (the end of the last
  // month), `debutMois` the first day of the first month; the opening
  // totals when `ouverture`; `etape` is told every hundred entries.
  void Calculer(CEcritureConsult& ecritures, const Chaine& compte, const Exercice& exercice, const EDate& debutMois,
                const EDate& fin, bool ouverture, const std::function<void()>& etape);
  // The balance of the account after the entry at `position`; 0 for an
  // entry not read.
  double GetSolde(long position) const;

  STotauxCompta m_lettrees, m_nonLettrees, m_toutes, m_ouverture, m_cloture;
  double m_echu = 0;
  double m_aEchoir = 0;
  double m_total = 0;
  // Tests: the day that stands for today.
  EDate m_today;

 private:
  std::map<long, double> m_soldes;
};
