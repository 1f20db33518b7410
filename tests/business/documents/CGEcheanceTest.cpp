// The day entries of the due dates' open amounts.
#include "business/documents/CGEcheance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "dict/StatEch.h"
#include "tests/business/catalogue/StationBeside.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace {

// An invoice's due date of `montant` on `jour`, written with its day entry.
bool EcrireEcheance(int32_t numero, const EDate& jour, double montant) {
  CGEcheance echeances;
  echeances.InitBuffer();
  auto* e = DocumentsDossier::Record(echeances);
  e[CGEcheance::kTypePiece] = TypePiece::kFacture;
  e[CGEcheance::kPrefixePiece] = 'F';
  RecordPut<int32_t>(e, CGEcheance::kNumeroPiece, numero);
  std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeTiers), "C1");
  RecordPut<EDate>(e, CGEcheance::kDateEcheance, jour);
  RecordPut<double>(e, CGEcheance::kMontant, montant);
  return echeances.Insert() >= 0;
}

}  // namespace

// Two stations writing due dates of one day beside each other, the day
// with or without its entry: the second one's entry waits for the first,
// then takes the first's and adds to it. One entry, every amount open.
TEST(CGEcheance, DueDatesOfOneDayWrittenBesideEachOtherAddUpInOneEntry) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  int32_t numero = 1;
  for (const bool entree : {false, true}) {
    SCOPED_TRACE(entree ? "the day with its entry" : "the day without");
    const EDate jour(2026, 5, entree ? 5 : 4);
    if (entree) {
      ASSERT_TRUE(EcrireEcheance(numero++, jour, 100));
    }
    const int32_t leur = numero++;
    StationBeside other(dossier.Folder(), {[&] {
                          CGEcheance theirs;
                          const bool ok = theirs.StartConcurrentTransaction() && EcrireEcheance(leur, jour, 15);
                          return theirs.CloseTransaction() && ok;
                        }});
    ASSERT_TRUE(other.IsReady());
    CGEcheance mine;
    ASSERT_TRUE(mine.StartConcurrentTransaction());
    ASSERT_TRUE(EcrireEcheance(numero++, jour, 40));
    other.Next();
    EXPECT_FALSE(other.Done(1, std::chrono::milliseconds(300)));
    ASSERT_TRUE(mine.CloseTransaction());
    EXPECT_TRUE(other.Done(1));
    GDataTable jours(dict::StatEch::kTableId);
    ASSERT_GE(jours.GetEqual(0, &jour, sizeof jour), 0);
    EXPECT_DOUBLE_EQ(RecordGet<double>(DocumentsDossier::Record(jours), dict::StatEch::TotalEch.offset),
                     entree ? 155 : 55);
  }
  GDataTable jours(dict::StatEch::kTableId);
  EXPECT_EQ(jours.GetNbTotalDatas(true), 2);
}
