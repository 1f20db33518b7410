#include "business/company/CConnexions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "business/company/CHistUser.h"
#include "framework/wistral/EWistral.h"
#include "tests/business/company/CompanyDossier.h"

namespace {

// The connections of a computer whose name the test gives.
class Poste : public CConnexions {
 public:
  explicit Poste(const char* name) : m_name(name) {}

 protected:
  Chaine NomPoste() const override { return m_name; }

 private:
  Chaine m_name;
};

int16_t Count(const char* computer) {
  CConnexions table;
  char key[CConnexions::kNomPosteSize] = {};
  std::strncpy(key, computer, sizeof key - 1);
  if (table.GetEqual(0, key, sizeof key) < 0) return -1;
  int16_t count;
  std::memcpy(&count, static_cast<const char*>(table.GetBuffer()) + CConnexions::kNbConnexions, sizeof count);
  return count;
}

// The history as "<computer>/<user>/<1 or 0>" in the order written.
std::vector<std::string> History() {
  std::vector<std::string> events;
  CHistUser history;  // no key: read by position, in the order written
  for (long p = 1; history.RePos(p) >= 0; ++p) {
    const auto* r = static_cast<const char*>(history.GetBuffer());
    events.push_back(std::string(r + CHistUser::kNomPoste) + "/" + (r + CHistUser::kCodeUtilisateur) + "/" +
                     std::to_string(r[CHistUser::kConnexion]));
  }
  return events;
}

TEST(CConnexions, CountsTheConnectionsOfAComputerAndLogsEachOne) {
  CompanyDossier dossier;
  EWistral::SetCurrentUser("MARIE", {}, false);
  Poste caisse("COMPTOIR");
  EXPECT_GE(caisse.Connecter(), 0);
  EXPECT_GE(caisse.Connecter(), 0);
  EXPECT_EQ(Count("COMPTOIR"), 2);
  EXPECT_GE(caisse.Deconnecter(), 0);
  EXPECT_EQ(Count("COMPTOIR"), 1);
  EXPECT_GE(caisse.Deconnecter(), 0);
  EXPECT_EQ(Count("COMPTOIR"), -1);  // the record went with the last one
  EXPECT_EQ(History(), (std::vector<std::string>{"COMPTOIR/MARIE/1", "COMPTOIR/MARIE/1", "COMPTOIR/MARIE/0",
                                                 "COMPTOIR/MARIE/0"}));
  EXPECT_FALSE(caisse.IsInTransaction());
  EWistral::ResetCurrentUser();
}

TEST(CConnexions, WritesNothingWithoutAComputerOrAConnection) {
  CompanyDossier dossier;
  Poste anonyme("");
  EXPECT_EQ(anonyme.Connecter(), -1);
  EXPECT_EQ(anonyme.Deconnecter(), -1);
  // A computer never connected: nothing to end.
  Poste inconnu("BUREAU");
  EXPECT_EQ(inconnu.Deconnecter(), -1);
  EXPECT_FALSE(inconnu.IsInTransaction());
  EXPECT_EQ(CConnexions().GetNbDatas(true), 0);
  EXPECT_TRUE(History().empty());
}

TEST(CConnexions, ALongComputerNameIsCutToItsKey) {
  CompanyDossier dossier;
  Poste poste("UN-NOM-DE-MACHINE-TRES-LONG");
  ASSERT_GE(poste.Connecter(), 0);
  EXPECT_EQ(Count("UN-NOM-DE-MACHINE-TR"), 1);
  EXPECT_GE(poste.Deconnecter(), 0);
  EXPECT_EQ(CConnexions().GetNbDatas(true), 0);
}

}  // namespace
