// The day entries of the due dates' open amounts, and their documents' open
// totals.
#include "business/documents/CGEcheance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "business/documents/CPiece.h"
#include "dict/StatEch.h"
#include "tests/business/catalogue/StationBeside.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace {

// An invoice's due date of `montant` on `jour`, written with its day entry;
// `rang`: its number within the invoice.
bool EcrireEcheance(int32_t numero, const EDate& jour, double montant, int32_t rang = 0) {
  CGEcheance echeances;
  echeances.InitBuffer();
  auto* e = DocumentsDossier::Record(echeances);
  e[CGEcheance::kTypePiece] = TypePiece::kFacture;
  e[CGEcheance::kPrefixePiece] = 'F';
  RecordPut<int32_t>(e, CGEcheance::kNumeroPiece, numero);
  RecordPut<int32_t>(e, CGEcheance::kNumEcheance, rang);
  std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeTiers), "C1");
  RecordPut<EDate>(e, CGEcheance::kDateEcheance, jour);
  RecordPut<double>(e, CGEcheance::kMontant, montant);
  return echeances.Insert() >= 0;
}

// The open amount of `jour`'s entry; 0 when it has none.
double EchTestOuvertDuJour(const EDate& jour) {
  GDataTable jours(dict::StatEch::kTableId);
  if (jours.GetEqual(0, &jour, sizeof jour) < 0) return 0;
  return RecordGet<double>(DocumentsDossier::Record(jours), dict::StatEch::TotalEch.offset);
}

// The open total of invoice F`numero`'s due dates.
double EchTestOuvertPiece(int32_t numero) {
  CPiece pieces;
  if (pieces.GetPiece(TypePiece::kFacture, "F", numero) < 0) return -1;
  return RecordGet<double>(DocumentsDossier::Record(pieces), CPiece::kResteEcheances);
}

}  // namespace

// A due date rewritten: its stored amount comes off its document's open
// total and off its day's entry, the new one goes on, across a year's end
// and from one document to another; a matching number below 0 leaves the
// document nothing open; an update given up leaves both as they were.
TEST(CGEcheance, UpdateMovesItsOpenAmountOnItsDocumentAndDay) {
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  for (int32_t numero : {1, 2}) {
    CPiece pieces;
    DocumentsDossier::NouvellePiece(pieces, TypePiece::kFacture, "F", numero);
    RecordPut<double>(DocumentsDossier::Record(pieces), CPiece::kNetAPayer, 100);
    ASSERT_GE(pieces.Insert(), 0);
  }
  const EDate fin(2026, 12, 31), debut(2027, 1, 1);
  ASSERT_TRUE(EcrireEcheance(1, fin, 60, 1));
  ASSERT_TRUE(EcrireEcheance(1, debut, 40, 2));
  EXPECT_DOUBLE_EQ(EchTestOuvertPiece(1), 100);
  CGEcheance echeances;
  const auto relire = [&](const EDate& jour) {
    uint8_t cle[CGEcheance::kTailleIdentite] = {TypePiece::kFacture, 'F'};
    RecordPut<int32_t>(cle, CGEcheance::kNumeroPiece, 1);
    echeances.SetKeyRange(CGEcheance::kCleDocument, cle, sizeof cle, nullptr, 0);
    for (long pos = echeances.GetFirst(CGEcheance::kCleDocument); pos >= 0; pos = echeances.GetNext())
      if (RecordGet<EDate>(DocumentsDossier::Record(echeances), CGEcheance::kDateEcheance) == jour) return pos;
    return -1L;
  };
  // Partly settled: 25 of the 60 off the document and off the day.
  long pos = relire(fin);
  ASSERT_GE(pos, 0);
  RecordPut<double>(DocumentsDossier::Record(echeances), CGEcheance::kMontantRegle, 25);
  ASSERT_GE(echeances.Update(pos), 0);
  EXPECT_DOUBLE_EQ(EchTestOuvertPiece(1), 75);
  EXPECT_DOUBLE_EQ(EchTestOuvertDuJour(fin), 35);
  // Moved over the year's end: the old day's entry goes, the new day's grows.
  ASSERT_GE(echeances.RePos(pos), 0);
  RecordPut<EDate>(DocumentsDossier::Record(echeances), CGEcheance::kDateEcheance, debut);
  ASSERT_GE(echeances.Update(pos), 0);
  EXPECT_DOUBLE_EQ(EchTestOuvertPiece(1), 75);
  EXPECT_DOUBLE_EQ(EchTestOuvertDuJour(fin), 0);
  EXPECT_DOUBLE_EQ(EchTestOuvertDuJour(debut), 75);
  // Given up inside a transaction: the document and the day as they were.
  ASSERT_TRUE(echeances.StartTransaction());
  ASSERT_GE(echeances.RePos(pos), 0);
  RecordPut<double>(DocumentsDossier::Record(echeances), CGEcheance::kMontantRegle, 60);
  ASSERT_GE(echeances.Update(pos), 0);
  EXPECT_DOUBLE_EQ(EchTestOuvertPiece(1), 40);
  echeances.AbortTransaction();
  EXPECT_DOUBLE_EQ(EchTestOuvertPiece(1), 75);
  EXPECT_DOUBLE_EQ(EchTestOuvertDuJour(debut), 75);
  // Onto the other invoice: off the first, onto the second.
  ASSERT_GE(echeances.RePos(pos), 0);
  RecordPut<int32_t>(DocumentsDossier::Record(echeances), CGEcheance::kNumeroPiece, 2);
  ASSERT_GE(echeances.Update(pos), 0);
  EXPECT_DOUBLE_EQ(EchTestOuvertPiece(1), 40);
  EXPECT_DOUBLE_EQ(EchTestOuvertPiece(2), 35);
  // Grouped without a payment (a matching number below 0): nothing open.
  ASSERT_GE(echeances.RePos(pos), 0);
  RecordPut<int32_t>(DocumentsDossier::Record(echeances), CGEcheance::kNumLettrage, -1);
  ASSERT_GE(echeances.Update(pos), 0);
  EXPECT_DOUBLE_EQ(EchTestOuvertPiece(2), 0);
  // Of a document that does not exist: written, no document made.
  ASSERT_GE(echeances.RePos(pos), 0);
  RecordPut<int32_t>(DocumentsDossier::Record(echeances), CGEcheance::kNumeroPiece, 9);
  RecordPut<int32_t>(DocumentsDossier::Record(echeances), CGEcheance::kNumLettrage, 0);
  ASSERT_GE(echeances.Update(pos), 0);
  EXPECT_DOUBLE_EQ(EchTestOuvertPiece(9), -1);
  EXPECT_DOUBLE_EQ(EchTestOuvertPiece(2), 0);
  EXPECT_DOUBLE_EQ(EchTestOuvertPiece(1), 40);
}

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
