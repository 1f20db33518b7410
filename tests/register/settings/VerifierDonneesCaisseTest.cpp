// The register's check of the dossier's default records and of the default
// keys of its settings file.
#include "register/settings/VerifierDonneesCaisse.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "business/company/CSociete.h"
#include "business/documents/CModeRegl.h"
#include "business/parties/CClient.h"
#include "business/parties/CRepresentant.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "tests/business/company/CSocieteDuJour.h"
#include "tests/business/company/CompanyDossier.h"

namespace {

namespace fs = std::filesystem;
using namespace register_settings;

const EDate kJour(2024, 3, 15);

int Count(GDataTable& table) {
  int n = 0;
  for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) ++n;
  return n;
}

std::string Field(GDataTable& table, int offset) { return static_cast<const char*>(table.GetBuffer()) + offset; }

void AddMode(const char* code, uint8_t nature) {
  CModeRegl modes;
  modes.InitBuffer();
  auto* r = static_cast<char*>(modes.GetBuffer());
  std::strcpy(r + CModeRegl::kCode, code);
  std::strcpy(r + CModeRegl::kLibelle, code);
  r[CModeRegl::kNature] = static_cast<char>(nature);
  r[CModeRegl::kPourcentage] = 100;
  ASSERT_GE(modes.Insert(), 0);
}

void AddClient(const char* code) {
  CClient clients;
  clients.InitBuffer();
  std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kCode, code);
  std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kNom, code);
  ASSERT_GE(clients.Insert(), 0);
}

class VerifierDonneesCaisseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsOpen());
    m_folder = m_dossier.Folder();
    ASSERT_TRUE(m_settings.Open(Chaine(m_folder.c_str()), 1));
  }
  long Verifier() {
    CSocieteDuJour societe(kJour);
    return VerifierDonneesCaisse(societe, &m_settings, nullptr);
  }

  CompanyDossier m_dossier;
  std::string m_folder;
  CRegisterSettings m_settings;
};

TEST_F(VerifierDonneesCaisseTest, ANewDossierGetsEveryDefaultOnce) {
  ASSERT_GE(Verifier(), 0);
  CClient clients;
  CModeRegl modes;
  CRepresentant vendeurs;
  ASSERT_EQ(Count(clients), 1);
  ASSERT_GE(clients.GetFirst(0), 0);
  EXPECT_EQ(Field(clients, CClient::kCode), "DIV001");
  EXPECT_EQ(Field(clients, CClient::kNom), "Divers");
  const char* codes[] = {"CB", "CHQ", "ES"};  // in the order of key 0
  const uint8_t natures[] = {3, 0, 4};
  int i = 0;
  for (long p = modes.GetFirst(0); p >= 0; p = modes.GetNext(), ++i) {
    ASSERT_LT(i, 3);
    const auto* r = static_cast<const uint8_t*>(modes.GetBuffer());
    EXPECT_EQ(Field(modes, CModeRegl::kCode), codes[i]);
    EXPECT_EQ(r[CModeRegl::kNature], natures[i]);
    EXPECT_EQ(r[CModeRegl::kPourcentage], 100);
    EXPECT_EQ(r[CModeRegl::kRegleTerme], 0);
    int16_t delai;
    std::memcpy(&delai, r + CModeRegl::kDelai, sizeof delai);
    EXPECT_EQ(delai, 0);
  }
  EXPECT_EQ(i, 3);
  ASSERT_EQ(Count(vendeurs), 1);
  ASSERT_GE(vendeurs.GetFirst(0), 0);
  EXPECT_EQ(Field(vendeurs, CRepresentant::kCode), "VD");
  EXPECT_STREQ(m_settings.GetClientParDefaut(), "DIV001");
  EXPECT_STREQ(m_settings.GetModeReglementEspeces(), "ES");
  EXPECT_FALSE(m_settings.GetImprimanteTicket().IsUsable());
  EXPECT_TRUE(m_settings.IsOpen());
  EXPECT_FALSE(clients.IsInTransaction());

  // A second call creates nothing.
  ASSERT_GE(Verifier(), 0);
  EXPECT_EQ(Count(clients), 1);
  EXPECT_EQ(Count(modes), 3);
  EXPECT_EQ(Count(vendeurs), 1);
}

TEST_F(VerifierDonneesCaisseTest, CashModeIsTheFirstOfTheCashNature) {
  struct Case {
    std::vector<std::pair<const char*, uint8_t>> modes;
    const char* expected;
  } cases[] = {
      {{{"CB", 3}, {"LIQ", 4}, {"ESP", 4}}, "ESP"},  // no "ES": the first of nature 4 in key order
      {{{"CB", 3}, {"CHQ", 0}}, ""},                 // none of nature 4: the key stays empty
      {{{"LIQ", 4}, {"ES", 4}}, "ES"},
  };
  for (const Case& c : cases) {
    CompanyDossier dossier;
    CRegisterSettings settings;
    ASSERT_TRUE(settings.Open(Chaine(dossier.Folder().c_str()), 1));
    for (const auto& [code, nature] : c.modes) AddMode(code, nature);
    CSocieteDuJour societe(kJour);
    ASSERT_GE(VerifierDonneesCaisse(societe, &settings, nullptr), 0);
    EXPECT_STREQ(settings.GetModeReglementEspeces(), c.expected) << c.expected;
    CModeRegl modes;
    EXPECT_EQ(Count(modes), static_cast<int>(c.modes.size()));  // the table was not empty
  }
}

TEST_F(VerifierDonneesCaisseTest, OtherCustomersButNoDefaultOne) {
  AddClient("DUPONT");
  ASSERT_GE(Verifier(), 0);
  CClient clients;
  EXPECT_EQ(Count(clients), 1);
  EXPECT_STREQ(m_settings.GetClientParDefaut(), "");
  EXPECT_STREQ(m_settings.GetModeReglementEspeces(), "ES");  // the empty tables were still filled
}

TEST_F(VerifierDonneesCaisseTest, KeysAlreadySetStay) {
  AddClient("DUPONT");
  {
    CRegisterSettings::Writer writer(m_settings);
    writer.Set(kVentes, kClientParDefaut, "DUPONT");
    writer.Set(kCaisse, kModeReglementEspeces, "CHQ");
    writer.Set(kImpressions, kImprimanteTicket, "1#T");
    ASSERT_TRUE(writer.Commit());
  }
  const auto written = fs::last_write_time(m_settings.GetPath().GetString());
  ASSERT_GE(Verifier(), 0);
  EXPECT_STREQ(m_settings.GetClientParDefaut(), "DUPONT");
  EXPECT_STREQ(m_settings.GetModeReglementEspeces(), "CHQ");
  EXPECT_EQ(fs::last_write_time(m_settings.GetPath().GetString()), written);  // nothing to write
}

TEST_F(VerifierDonneesCaisseTest, TheDefaultCustomerLeavesTheLoyaltySchemeAtEveryCall) {
  ASSERT_GE(Verifier(), 0);
  for (int call = 0; call < 2; ++call) {
    CClient clients;
    const long pos = clients.GetFirst(0);
    ASSERT_GE(pos, 0);
    ASSERT_GE(clients.Lock(pos, true), 0);
    static_cast<char*>(clients.GetBuffer())[CClient::kFidelite] = 1;
    ASSERT_GE(clients.Update(pos), 0);
    clients.Unlock();

    ASSERT_GE(Verifier(), 0);
    CClient stored;
    ASSERT_GE(stored.GetFirst(0), 0);
    EXPECT_EQ(static_cast<const char*>(stored.GetBuffer())[CClient::kFidelite], 0) << call;
  }
}

// A scheduled change of the invoice numbering dated today.
TEST_F(VerifierDonneesCaisseTest, ScheduledInvoiceNumbering) {
  for (bool used : {false, true}) {
    CompanyDossier dossier;
    CRegisterSettings settings;
    CSocieteDuJour societe(kJour);
    const long pos = VerifierDonneesCaisse(societe, &settings, nullptr);
    ASSERT_GE(pos, 0);
    if (used) {
      EDataTable pieces(2005, dossier.Schema());
      pieces.InitBuffer();
      auto* record = static_cast<char*>(pieces.GetBuffer());
      record[0] = 23;
      std::strcpy(record + 1, "FA");
      const int32_t number = 205;
      std::memcpy(record + 5, &number, 4);
      ASSERT_GE(pieces.Insert(), 0);
    }
    ASSERT_GE(societe.Lock(pos, true), 0);
    auto* r = static_cast<char*>(societe.GetBuffer());
    std::memcpy(r + CSociete::kChgtNum, &kJour, sizeof kJour);
    std::memset(r + CSociete::kChgtNum + 4, 0, 4);
    std::strcpy(r + CSociete::kChgtNum + 4, "FA");
    const int32_t scheduled = 200;
    std::memcpy(r + CSociete::kChgtNum + 8, &scheduled, 4);
    ASSERT_GE(societe.Update(pos), 0);
    societe.Unlock();

    CSocieteDuJour opened(kJour);
    ASSERT_EQ(VerifierDonneesCaisse(opened, &settings, nullptr), pos);
    CSociete stored;
    ASSERT_GE(stored.GetEqual(0, &CSociete::kNumero, 2), 0);
    const auto* s = static_cast<const char*>(stored.GetBuffer());
    int32_t counter;
    std::memcpy(&counter, s + 1906, 4);
    EXPECT_EQ(std::string(s + 1902), used ? "FC" : "FA") << used;
    EXPECT_EQ(counter, used ? 0 : 200) << used;
  }
}

TEST_F(VerifierDonneesCaisseTest, InconsistentVariantsCreateNothing) {
  {
    CSocieteDuJour societe(kJour);
    const long pos = societe.VerifierSociete();
    ASSERT_GE(pos, 0);
    ASSERT_GE(societe.Lock(pos, true), 0);
    const int16_t lengths[] = {4, 4, 0};
    std::memcpy(static_cast<char*>(societe.GetBuffer()) + CSociete::kLgGamme, lengths, sizeof lengths);
    ASSERT_GE(societe.Update(pos), 0);
    societe.Unlock();
  }
  EXPECT_EQ(Verifier(), -1);
  CClient clients;
  CModeRegl modes;
  EXPECT_EQ(Count(clients), 0);
  EXPECT_EQ(Count(modes), 0);
  EXPECT_FALSE(fs::exists(m_settings.GetPath().GetString()));
}

// A settings file that cannot be read is left alone; the records are made.
TEST_F(VerifierDonneesCaisseTest, AnUnreadableSettingsFileIsLeftAlone) {
  const std::string path = m_folder + "/Prefs002.ini";
  fs::create_directory(path);
  CRegisterSettings settings;
  EXPECT_FALSE(settings.Open(Chaine(m_folder.c_str()), 2));
  CSocieteDuJour societe(kJour);
  ASSERT_GE(VerifierDonneesCaisse(societe, &settings, nullptr), 0);
  EXPECT_TRUE(fs::is_directory(path));
  CClient clients;
  EXPECT_EQ(Count(clients), 1);
}

}  // namespace
