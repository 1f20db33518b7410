#include "business/company/CIDCaisse.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <cstring>
#include <string>
#include <vector>

#include <filesystem>

#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/palvik/PCKey.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/business/company/OffscreenApp.h"
#include "tests/fixtures/ScopedEnv.h"

namespace {

std::string Text(const CIDCaisse& t, int offset, int size) {
  return std::string(static_cast<const char*>(t.GetBuffer()) + offset, size).c_str();
}
uint16_t Id(const CIDCaisse& t) {
  uint16_t id;
  std::memcpy(&id, static_cast<const char*>(t.GetBuffer()) + CIDCaisse::kIDCaisse, sizeof id);
  return id;
}

// A dossier whose settings (and so this workstation's station key) are
// the test's own.
class Tills : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_dossier.IsReady()); }
  void TearDown() override {
    EWistral::ResetCurrentUser();
    std::filesystem::remove_all(m_root);
  }

  void SetStation(const char* key) { ERegValue(ERegKey("Settings"), "PCKEY_CAISSE").Set(Chaine(key)); }

  // A till written as it is given; its position.
  long AddTill(const char* name, uint8_t active, const char* station, const char* former, const char* number = "") {
    CIDCaisse t;
    t.InitBuffer();
    auto* r = static_cast<char*>(t.GetBuffer());
    std::strcpy(r + CIDCaisse::kNom, name);
    r[CIDCaisse::kActive] = static_cast<char>(active);
    std::strncpy(r + CIDCaisse::kCleStation, station, CIDCaisse::kCleStationSize);
    std::strcpy(r + CIDCaisse::kAncienIdentifiant, former);
    std::strcpy(r + CIDCaisse::kNumCaisse, number);
    return t.Insert();
  }

  std::string m_root = [] {
    char name[] = "/tmp/tills-XXXXXX";
    return std::string(mkdtemp(name));
  }();
  ScopedEnv m_settings{"TRALON_SETTINGS_ROOT", m_root.c_str()};
  CatalogueDossier m_dossier;
};

TEST_F(Tills, TheFirstRegisterCreatesTillOneBoundToItsStation) {
  SetStation("POSTE-A-0123456789");  // longer than the field: kept on 14 bytes
  CIDCaisse caisses;
  const long pos = caisses.GetOrCreatePoste();
  ASSERT_GE(pos, 0);
  EXPECT_EQ(Id(caisses), 1);
  EXPECT_EQ(Text(caisses, CIDCaisse::kNom, CIDCaisse::kNomSize), "Caisse 1");
  EXPECT_EQ(caisses.GetNumCaisse(), "001");
  EXPECT_EQ(static_cast<const uint8_t*>(caisses.GetBuffer())[CIDCaisse::kActive], 1);
  EXPECT_EQ(std::string(static_cast<const char*>(caisses.GetBuffer()) + CIDCaisse::kCleStation, 14),
            "POSTE-A-012345");
  EXPECT_EQ(static_cast<const uint8_t*>(caisses.GetBuffer())[CIDCaisse::kAttribuee], 1);
  // Its depot (none) does not exist.
  EXPECT_FALSE(caisses.IsDepotValide());
  EXPECT_FALSE(caisses.IsInTransaction());

  // The same station finds it again; another one finds none and adds none.
  EXPECT_EQ(CIDCaisse().GetOrCreatePoste(), pos);
  SetStation("POSTE-B");
  CIDCaisse other;
  EXPECT_EQ(other.GetOrCreatePoste(), -1);
  EXPECT_EQ(other.GetNumCaisse(), "");
  EXPECT_EQ(other.GetNbDatas(true), 1);
}

TEST_F(Tills, TheStationKeyIsTheMachinesOrTheRemoteUsersUnlessSetByHand) {
  ScopedEnv noSsh{"SSH_CONNECTION", nullptr}, noClient{"SSH_CLIENT", nullptr}, noRdp{"XRDP_SESSION", nullptr};
  auto* societe = static_cast<uint8_t*>(m_dossier.Societe().GetBuffer());
  const struct {
    bool remote;
    uint8_t version2;
    Chaine expected;
  } cases[] = {
      {false, 0, PCKey::Local(0)},
      {false, 1, PCKey::Local(2)},
      {true, 0, PCKey::LocalUser(0)},
      {true, 1, PCKey::LocalUser(2)},
  };
  for (const auto& c : cases) {
    ScopedEnv remote{"SSH_CONNECTION", c.remote ? "10.0.0.2 5000 10.0.0.1 22" : nullptr};
    societe[CIDCaisse::kSocieteClesPosteV2] = c.version2;
    EXPECT_EQ(CIDCaisse::GetStationKey(), c.expected) << c.remote << int(c.version2);
  }
  EXPECT_NE(PCKey::Local(0), PCKey::LocalUser(0));
  // A value set by hand wins, as it is.
  SetStation("CAISSE-PARTAGEE-1");
  EXPECT_EQ(CIDCaisse::GetStationKey(), "CAISSE-PARTAGEE-1");
  societe[CIDCaisse::kSocieteClesPosteV2] = 0;
}

TEST_F(Tills, ADepotThatExistsKeepsTheTillValid) {
  ASSERT_GE(m_dossier.AddDepot("D2", "Annexe"), 0);
  SetStation("POSTE-A");
  ASSERT_GE(AddTill("Comptoir", 1, "POSTE-A", ""), 0);
  CIDCaisse caisses;
  ASSERT_GE(caisses.GetEqual(0, "\x01\x00", 2), 0);
  std::strcpy(static_cast<char*>(caisses.GetBuffer()) + CIDCaisse::kDepot, "D2");
  ASSERT_GE(caisses.Update(), 0);
  CIDCaisse found;
  EXPECT_GE(found.GetOrCreatePoste(), 0);
  EXPECT_TRUE(found.IsDepotValide());
}

TEST_F(Tills, IdsFollowOneAnotherWhateverTheNames) {
  for (const char* name : {"Avant", "Zinc", "Milieu"}) ASSERT_GE(AddTill(name, 1, "", ""), 0);
  CIDCaisse caisses;
  std::vector<uint16_t> ids;
  for (long p = caisses.GetFirst(0); p >= 0; p = caisses.GetNext()) ids.push_back(Id(caisses));
  EXPECT_EQ(ids, (std::vector<uint16_t>{1, 2, 3}));
}

TEST_F(Tills, BindingATillChecksTheRightOfTheUserWhoAsks) {
  SetStation("ICI");
  const struct {
    const char* what;
    uint8_t active;
    const char* station;
    const char* former;
    bool admin;
    bool bound;
  } cases[] = {
      {"free till", 1, "", "", false, true},
      {"already ours", 1, "ICI", "", false, true},
      {"inactive", 0, "", "", true, false},
      {"another station's, no right", 1, "LA-BAS", "", false, false},
      {"former identifier only, no right", 1, "", "ANCIEN-PC", false, false},
      {"another station's, right held", 1, "LA-BAS", "ANCIEN-PC", true, true},
  };
  for (const auto& c : cases) {
    const long pos = AddTill(c.what, c.active, c.station, c.former);
    ASSERT_GE(pos, 0) << c.what;
    EWistral::SetCurrentUser(c.admin ? "CHEF" : "VENDEUR", {1, 2}, c.admin);
    CIDCaisse caisses;
    EXPECT_EQ(caisses.AttribuerPoste(pos, nullptr) >= 0, c.bound) << c.what;
    EXPECT_FALSE(caisses.IsInTransaction()) << c.what;
    CIDCaisse stored;
    ASSERT_GE(stored.RePos(pos), 0);
    EXPECT_EQ(Text(stored, CIDCaisse::kCleStation, CIDCaisse::kCleStationSize), c.bound ? "ICI" : c.station)
        << c.what;
    EXPECT_EQ(Text(stored, CIDCaisse::kAncienIdentifiant, CIDCaisse::kAncienIdentifiantSize),
              c.bound ? "" : c.former)
        << c.what;
  }
}

TEST_F(Tills, ASecondRegisterOnTheSameTillIsRefusedItsLock) {
  SetStation("PARTAGE");
  const long pos = AddTill("Caisse 1", 1, "PARTAGE", "");
  ASSERT_GE(pos, 0);
  {
    OtherStation other(m_dossier.Folder(), [] {
      CIDCaisse caisses;
      const long found = caisses.GetOrCreatePoste();
      return found >= 0 && caisses.LockCaisse(found) >= 0;
    });
    ASSERT_TRUE(other.IsReady());
    CIDCaisse caisses;
    ASSERT_EQ(caisses.GetOrCreatePoste(), pos);
    EXPECT_EQ(caisses.LockCaisse(pos), -1);
  }
  CIDCaisse caisses;
  EXPECT_GE(caisses.LockCaisse(pos), 0);
  caisses.UnlockMultiple(-1);
}

TEST_F(Tills, CombosAndNumbersListTheTills) {
  OffscreenApp();
  QComboBox combo;
  combo.addItem("ancien");
  EXPECT_TRUE(CIDCaisse::RemplirComboCaisses(&combo, true));
  ASSERT_EQ(combo.count(), 1);
  EXPECT_EQ(combo.currentText(), "Toutes");
  EXPECT_EQ(combo.currentData().toLongLong(), -1);
  EXPECT_FALSE(CIDCaisse::RemplirComboCaisses(&combo, false));
  EXPECT_EQ(combo.count(), 0);
  EXPECT_TRUE(CIDCaisse::ListeNumerosCaisses().empty());

  const long first = AddTill("Entrée", 1, "", "", "001");
  AddTill("Réserve", 0, "", "", "002");
  AddTill("Terrasse", 1, "", "", "003");
  EXPECT_TRUE(CIDCaisse::RemplirComboCaisses(&combo, false));
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_EQ(FromQString(combo.itemText(0)), Chaine("Entrée"));
  EXPECT_EQ(combo.itemData(0).toLongLong(), first);
  EXPECT_EQ(CIDCaisse::ListeNumerosCaisses(), (std::vector<Chaine>{"001", "003"}));
}

}  // namespace
