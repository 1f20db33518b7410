#include "business/catalogue/CArtDepot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/business/catalogue/StationBeside.h"
#include "tests/fixtures/Engine.h"

TEST(CArtDepot, GetOrCreateFindsOrCreatesThePairUpToSixteenCharacters) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArtDepot presences;
  const Chaine seize("ABCDEFGHIJKLMNOP"), dixSept("ABCDEFGHIJKLMNOPQ");
  EXPECT_FALSE(presences.GetOrCreate(dixSept, "1", true));
  EXPECT_EQ(presences.GetNbTotalDatas(true), 0);
  EXPECT_FALSE(presences.GetOrCreate(seize, "1", false));
  EXPECT_TRUE(presences.GetOrCreate(seize, "1", true));
  ASSERT_EQ(presences.GetNbTotalDatas(true), 1);

  // An existing pair is found as it is, its other bytes untouched.
  ASSERT_GE(presences.GetFirst(0), 0);
  auto* r = static_cast<char*>(presences.GetBuffer());
  EXPECT_STREQ(r, "ABCDEFGHIJKLMNOP");
  EXPECT_STREQ(r + CArtDepot::kCodeDepot, "1");
  std::memset(r + CArtDepot::kKeySize, 0x5A, presences.GetSizeBuffer() - CArtDepot::kKeySize);
  ASSERT_GE(presences.Update(), 0);
  EXPECT_TRUE(presences.GetOrCreate(seize, "1", true));
  EXPECT_EQ(presences.GetNbTotalDatas(true), 1);
  ASSERT_GE(presences.GetFirst(0), 0);
  EXPECT_EQ(static_cast<const char*>(presences.GetBuffer())[64], 0x5A);
  // Another depot is another pair.
  EXPECT_TRUE(presences.GetOrCreate(seize, "2", true));
  EXPECT_EQ(presences.GetNbTotalDatas(true), 2);
}

TEST(CArtDepot, GetOrCreateAnswersFalseWhenTheTableCannotBeWritten) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  // Another workstation uses the table alone.
  OtherStation other(dossier.Folder(), [] {
    static EDataTable* held = new EDataTable(CArtDepot::kTableId, nullptr);
    return held->GetExclusiveCursor(false);
  });
  ASSERT_TRUE(other.IsReady());
  CArtDepot presences;
  EXPECT_FALSE(presences.GetOrCreate("ART", "1", true));
}

// A pair that a transaction beside this one makes at the same time: this
// one's insertion waits for it, then finds the record it made once it
// commits, or makes it once it rolls back; one record either way, and the
// transaction goes on.
TEST(CArtDepot, APairMadeBesideAnotherTransactionMakingItIsMadeOnce) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "the first commits" : "the first rolls back");
    const Chaine article = commit ? "K" : "R";
    StationBeside other(dossier.Folder(), {[&] {
                          CArtDepot theirs;
                          const bool made = theirs.StartConcurrentTransaction() &&
                                            theirs.GetOrCreate(article, "1", true) &&
                                            theirs.GetOrCreate(article, "2", true);
                          return theirs.CloseTransaction() && made;
                        }});
    ASSERT_TRUE(other.IsReady());
    CArtDepot mine;
    ASSERT_TRUE(mine.StartConcurrentTransaction());
    ASSERT_TRUE(mine.GetOrCreate(article, "1", true));
    other.Next();
    EXPECT_FALSE(other.Done(1, std::chrono::milliseconds(300)));
    ASSERT_TRUE(commit ? mine.CloseTransaction() : mine.AbortTransaction());
    EXPECT_TRUE(other.Done(1));
    EXPECT_TRUE(mine.GetOrCreate(article, "1", false));
    EXPECT_TRUE(mine.GetOrCreate(article, "2", false));
  }
  CArtDepot presences;
  EXPECT_EQ(presences.GetNbTotalDatas(true), 4);
}
