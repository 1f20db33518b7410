// The services the application hands the reports while it runs: its table
// classes, the open dossier and the exclusive use of its database.
#include <gtest/gtest.h>

#include "business/catalogue/CDepot.h"
#include "reports/framework/ReportAppServices.h"
#include "tests/management/app/DossierFixture.h"

namespace {

using ReportServices = dossier_fixture::Dossier;

TEST_F(ReportServices, GivenWhileTheApplicationRunsAndWithdrawnWhenItGoes) {
  ReportAppServices* services = ReportAppServices::Get();
  ASSERT_NE(services, nullptr);
  EXPECT_FALSE(services->IsDossierOpen());
  EXPECT_FALSE(services->SetDossierExclusive(true));
  EXPECT_EQ(services->GetStatusBar(), nullptr);

  ASSERT_TRUE(Open());
  EXPECT_TRUE(services->IsDossierOpen());
  EXPECT_STREQ(services->GetCurrentDossier().GetString(), m_path.c_str());
  std::unique_ptr<EDataTable> depots = services->AllocTable(CDepot::kTableId);
  EXPECT_NE(dynamic_cast<CDepot*>(depots.get()), nullptr);
  depots.reset();
  EXPECT_TRUE(services->SetDossierExclusive(true));
  EXPECT_TRUE(services->SetDossierExclusive(false));

  m_app.reset();
  EXPECT_EQ(ReportAppServices::Get(), nullptr);
}

}  // namespace
