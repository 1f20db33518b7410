// The connections of the back office to its dossier: counted at the
// opening, given back at the closing, and passed on at a change of user.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "business/company/CConnexions.h"
#include "business/company/CHistUser.h"
#include "framework/orvasse/ESchema.h"
#include "framework/wistral/EWistral.h"
#include "tests/management/app/DossierFixture.h"

namespace {

using Connections = dossier_fixture::Dossier;

Chaine ThisComputer() {
  Chaine name;
  name.GetComputerName();
  return name.Left(CConnexions::kNomPosteSize - 1);
}

int16_t Count() {
  CConnexions table;
  char key[CConnexions::kNomPosteSize] = {};
  const Chaine name = ThisComputer();
  std::memcpy(key, name.GetString(), name.GetLength());
  if (table.GetEqual(0, key, sizeof key) < 0) return 0;
  int16_t count;
  std::memcpy(&count, static_cast<const char*>(table.GetBuffer()) + CConnexions::kNbConnexions, sizeof count);
  return count;
}

// "<user>/<1 or 0>" for each event, in the order written.
std::vector<std::string> History() {
  std::vector<std::string> events;
  CHistUser history;
  for (long p = 1; history.RePos(p) >= 0; ++p) {
    const auto* r = static_cast<const char*>(history.GetBuffer());
    events.push_back(std::string(r + CHistUser::kCodeUtilisateur) + "/" + std::to_string(r[CHistUser::kConnexion]));
  }
  return events;
}

TEST_F(Connections, OpeningCountsAndClosingGivesBack) {
  if (ThisComputer().IsEmpty()) GTEST_SKIP() << "this machine gives no computer name";
  ASSERT_TRUE(Open());
  EXPECT_EQ(Count(), 1);
  m_app->CloseAllFiles();
  ASSERT_TRUE(Open());
  // The closing deleted the record; the new opening made it again.
  EXPECT_EQ(Count(), 1);
  const std::string user = EWistral::GetCurrentUserCode().GetString();
  EXPECT_EQ(History(), (std::vector<std::string>{user + "/1", user + "/0", user + "/1"}));

  // A change of user ends the connection and opens the next one; the
  // count stays.
  ASSERT_TRUE(m_app->ExecuteCommand(6285));
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(History().size(), 5u);
  EXPECT_EQ(History().back(), EWistral::GetCurrentUserCode().GetString() + std::string("/1"));
}

}  // namespace
