// Workstations saving invoices at once on one dossier on a server, each
// from a data folder of its own: every invoice whole, each with a number of
// its own and no gap between them, the stock moved once by each line. It
// needs the server that tools/test.sh starts for its second run.
#include <gtest/gtest.h>

#include "tests/business/parties/PartiesDossier.h"
#include "tests/fixtures/Engine.h"
#include "tests/fixtures/StationSaves.h"

namespace {

TEST(EngineStationSaves, StationsSavingAtOnceNumberEachInvoiceOnceAndMoveTheStockOnce) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  essai::StationSaves s;
  s.stations = 4;
  s.invoices = 12;
  s.lines = 6;
  s.articles = 4;
  s.dictionary = TRALON_DIC;
  ASSERT_TRUE(essai::PrepareStationDossier(s));
  ASSERT_GE(essai::SaveAtOnce(dossier.Folder(), s), 0);
  EXPECT_EQ(essai::CheckStationSaves(s, s.stations * s.invoices), "");
  // And once more on top: the numbers go on where they stopped.
  s.stations = 2;
  ASSERT_GE(essai::SaveAtOnce(dossier.Folder(), s), 0);
  EXPECT_EQ(essai::CheckStationSaves(s, 6 * s.invoices), "");
}

}  // namespace
