// The accounting cumulatives: the months of a period bounded by (year,
// month) pairs, counts and totals added, balances derived.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CCumul.h"
#include "dict/Cumul.h"
#include "tests/business/company/CompanyDossier.h"

namespace c_cumul_test {

namespace {

namespace K = dict::Cumul;

// A month of account `compte`: one debit entry of `debit` and two credit
// entries of `credit` in all.
void Mois(const char* compte, int annee, int mois, double debit, double credit, int kind = 2) {
  CCumul cumuls;
  cumuls.InitBuffer();
  auto* r = static_cast<uint8_t*>(cumuls.GetBuffer());
  RecordPut<int32_t>(r, K::Type.offset, kind);
  RecordPutText(r, K::Compte.offset, K::Compte.width, compte);
  RecordPut<int16_t>(r, K::Annee.offset, static_cast<int16_t>(annee));
  RecordPut<int16_t>(r, K::Mois.offset, static_cast<int16_t>(mois));
  RecordPut<int32_t>(r, K::NbDebit.offset, 1);
  RecordPut<int32_t>(r, K::NbCredit.offset, 2);
  RecordPut(r, K::TotalDebit.offset, debit);
  RecordPut(r, K::TotalCredit.offset, credit);
  ASSERT_GE(cumuls.Insert(), 0);
}

struct Somme {
  int mois;
  int32_t nbDebit, nbCredit, nbTotal;
  double debit, credit, solde, soldeDebiteur, soldeCrediteur;
};
Somme Sommer(const char* compte, const EDate& du, const EDate& au) {
  std::vector<uint8_t> a(CCumul::kTailleBloc, 0);
  CCumul cumuls;
  Somme s{};
  s.mois = cumuls.Cumuler(2, compte, du, au, a.data());
  s.nbDebit = RecordGet<int32_t>(a.data(), CCumul::kNbDebit);
  s.nbCredit = RecordGet<int32_t>(a.data(), CCumul::kNbCredit);
  s.nbTotal = RecordGet<int32_t>(a.data(), CCumul::kNbTotal);
  s.debit = RecordGet<double>(a.data(), CCumul::kDebit);
  s.credit = RecordGet<double>(a.data(), CCumul::kCredit);
  s.solde = RecordGet<double>(a.data(), CCumul::kSolde);
  s.soldeDebiteur = RecordGet<double>(a.data(), CCumul::kSoldeDebiteur);
  s.soldeCrediteur = RecordGet<double>(a.data(), CCumul::kSoldeCrediteur);
  return s;
}

}  // namespace

// Every month from March 2023 to June 2025 of account 411, 10 debited and 4
// credited each; a period across a year end takes the months of both years,
// and a period of sixteen months sixteen. Another kind and another account
// count nothing; an account without records leaves the sum at zero; more
// credit than debit ends in the credit balance.
TEST(CCumul, MonthsBoundedByYearAndMonth) {
  CompanyDossier dossier;
  ASSERT_TRUE(dossier.IsOpen());
  for (int rang = 2023 * 12 + 2; rang <= 2025 * 12 + 5; ++rang) Mois("411", rang / 12, rang % 12 + 1, 10, 4);
  Mois("411", 2024, 12, 1000, 0, 1);
  Mois("4110", 2024, 12, 1000, 0);
  Mois("512", 2025, 1, 3, 7.5);
  struct Cas {
    const char* nom;
    EDate du, au;
    int mois;
  };
  for (const Cas& c : {Cas{"11/2024-02/2025", EDate(2024, 11, 15), EDate(2025, 2, 3), 4},
                       Cas{"03/2023-06/2024", EDate(2023, 3, 1), EDate(2024, 6, 30), 16},
                       Cas{"one month", EDate(2025, 6, 1), EDate(2025, 6, 30), 1},
                       Cas{"before the first", EDate(2020, 1, 1), EDate(2023, 2, 28), 0},
                       Cas{"end before start", EDate(2025, 2, 1), EDate(2024, 11, 1), 0}}) {
    SCOPED_TRACE(c.nom);
    const Somme s = Sommer("411", c.du, c.au);
    EXPECT_EQ(s.mois, c.mois);
    EXPECT_EQ(s.nbDebit, c.mois);
    EXPECT_EQ(s.nbCredit, 2 * c.mois);
    EXPECT_EQ(s.nbTotal, 3 * c.mois);
    EXPECT_EQ(s.debit, 10.0 * c.mois);
    EXPECT_EQ(s.credit, 4.0 * c.mois);
    EXPECT_EQ(s.solde, 6.0 * c.mois);
    EXPECT_EQ(s.soldeDebiteur, 6.0 * c.mois);
    EXPECT_EQ(s.soldeCrediteur, 0);
  }
  const Somme credit = Sommer("512", EDate(2025, 1, 1), EDate(2025, 1, 31));
  EXPECT_EQ(credit.solde, -4.5);
  EXPECT_EQ(credit.soldeDebiteur, 0);
  EXPECT_EQ(credit.soldeCrediteur, 4.5);
  EXPECT_EQ(Sommer("401", EDate(2023, 1, 1), EDate(2025, 12, 31)).nbTotal, 0);
}

}  // namespace c_cumul_test
