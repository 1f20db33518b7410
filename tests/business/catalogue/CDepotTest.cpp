#include "business/catalogue/CDepot.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/orvasse/EDataTable.h"
#include "tests/data/TralonDossier.h"

namespace {

constexpr int kDepots = 1362;

void PutDepot(EDataTable& depots, const char* code, const char* name, bool main) {
  depots.InitBuffer();
  auto* record = static_cast<char*>(depots.GetBuffer());
  std::strcpy(record + CDepot::kCode, code);
  std::strcpy(record + CDepot::kLibelle, name);
  record[CDepot::kDepotPrincipal] = main ? 1 : 0;
  ASSERT_GE(depots.Insert(), 0);
}

}  // namespace

TEST(CDepot, CreerDepotPrincipalInsertsDepotOneWhenMissing) {
  TralonDossier dossier;
  ASSERT_TRUE(dossier.IsOpen());
  EDataTable depots(kDepots, dossier.Schema());
  // Another depot does not stand for depot "1".
  PutDepot(depots, "2", "Réserve", false);

  CDepot::CreerDepotPrincipal(&depots);

  EXPECT_EQ(depots.GetNbDatas(true), 2);
  ASSERT_GE(depots.GetEqual(0, "1", CDepot::kCodeSize), 0);
  const auto* record = static_cast<const char*>(depots.GetBuffer());
  EXPECT_STREQ(record + CDepot::kLibelle, "Dépôt principal");
  EXPECT_EQ(record[CDepot::kDepotPrincipal], 1);
}

TEST(CDepot, CreerDepotPrincipalLeavesAnExistingDepotOneAlone) {
  TralonDossier dossier;
  ASSERT_TRUE(dossier.IsOpen());
  EDataTable depots(kDepots, dossier.Schema());
  PutDepot(depots, "1", "Magasin", false);

  CDepot::CreerDepotPrincipal(&depots);

  EXPECT_EQ(depots.GetNbDatas(true), 1);
  ASSERT_GE(depots.GetEqual(0, "1", CDepot::kCodeSize), 0);
  const auto* record = static_cast<const char*>(depots.GetBuffer());
  EXPECT_STREQ(record + CDepot::kLibelle, "Magasin");
  EXPECT_EQ(record[CDepot::kDepotPrincipal], 0);
}
