#pragma once
// CCumul: the monthly cumulatives of the accounting entries, one record per
// kind, account, year and month: the numbers of debit and credit entries
// and their totals. The accounting consultation sums the records of an
// account over a period.
// User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/Cumul.h"
#include "framework/orvasse/EDate.h"

class CCumul : public GDataTable {
 public:
  static constexpr int kTableId = dict::Cumul::kTableId;
  // The cumulative block of a record, and of the accumulator a sum fills
  // (same layout, from offset 0 of its own).
  static constexpr int kBloc = dict::Cumul::NbDebit.offset;
  static constexpr int kTailleBloc = dict::Cumul::SoldeCrediteur.End() - kBloc;
  static constexpr int kNbDebit = 0, kNbCredit = 4, kNbTotal = 8, kDebit = 12, kCredit = 20, kSolde = 28,
                       kSoldeDebiteur = 36, kSoldeCrediteur = 44;

  CCumul();

  // Restricts key 0 to the records of `kind` and `compte` whose (year,
  // month) lies from the month of `du` to the month of `au`: November 2024
  // to February 2025 is four months.
  void SetRangeCompte(int kind, const Chaine& compte, const EDate& du, const EDate& au);
  // Adds the blocks of those records into `accumulateur` (kTailleBloc
  // bytes): counts and totals added, the amounts rounded to the dossier's
  // decimals, then its total count, balance and debit or credit balance
  // derived. The number of records added.
  int Cumuler(int kind, const Chaine& compte, const EDate& du, const EDate& au, uint8_t* accumulateur);
  // Adds one block into an accumulator.
  static void CumulAdd(uint8_t* accumulateur, const uint8_t* bloc);
};
