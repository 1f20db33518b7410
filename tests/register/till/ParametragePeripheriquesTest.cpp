#include "register/till/ParametragePeripheriques.h"

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "device/config/CDevicesConfiguration.h"
#include "register/till/CommandesCaisse.h"
#include "register/till/DevicesCaisse.h"
#include "register/till/TQLineDisplay.h"
#include "tests/register/till/TillDevices.h"

namespace {

// A device store of its own in the settings file's folder.
class ParametragePeripheriquesTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTillDevices(); }
  void TearDown() override {
    CDeviceFactory::GetFactory().Get()->Clean();
    unsetenv("TRALON_COMMON_APPDATA");
  }
  void Configure(TillSettingsFile& file, std::initializer_list<std::pair<int64_t, const char*>> devices) {
    setenv("TRALON_COMMON_APPDATA", file.folder.c_str(), 1);
    CDevicesConfiguration store(true);
    for (const auto& [type, name] : devices) {
      store.SetDeviceVariable(type, name, "DeviceName", EVariant(Chaine(name)));
      Chaine typeText;
      typeText.SetInt64(type);
      store.SetDeviceVariable(type, name, "DeviceType", EVariant(typeText));
    }
    std::filesystem::create_directories(std::filesystem::path(static_cast<const char*>(store.GetPath())).parent_path());
    ASSERT_TRUE(store.Save());
  }
};

TEST_F(ParametragePeripheriquesTest, CheckEmptiesTheEightSettingsOfRemovedDevices) {
  const std::string gone = KeyText(kEssaiPrinter, "Retiree");
  TillSettingsFile file("[Peripheriques]\r\nAfficheur=" + gone + "\r\nTiroir=" + KeyText(kEssaiDrawer, "T") +
                        "\r\nScanner=" + gone + "\r\nMSR=" + gone + "\r\nTPE=" + gone +
                        "\r\n[Impressions]\r\nImprimante Ticket=" + gone + "\r\nImprimante Facture=" + gone +
                        "\r\nImprimante Cheque=" + gone + "\r\nImprimante Coupon=" + gone + "\r\n");
  Configure(file, {{kEssaiDrawer, "T"}});
  EXPECT_EQ(VerifierPeripheriques(file.settings), 7);
  for (const auto& [section, key] : CRegisterSettings::kCheckedDevices)
    if (Chaine(key) != "Tiroir") { EXPECT_TRUE(file.settings.GetText(section, key).IsEmpty()) << key; }
  EXPECT_EQ(file.settings.GetText("Peripheriques", "Tiroir"), Chaine(KeyText(kEssaiDrawer, "T").c_str()));
  EXPECT_EQ(file.settings.GetText("Impressions", "Imprimante Coupon"), Chaine(gone.c_str()));  // not checked
}

TEST_F(ParametragePeripheriquesTest, CheckReadsTheFileAgain) {
  TillSettingsFile file("[Peripheriques]\r\n");
  Configure(file, {});
  // Another writer names a removed drawer after the file was opened.
  std::ofstream(file.path, std::ios::binary) << "[Peripheriques]\r\nTiroir=" << KeyText(kEssaiDrawer, "T") << "\r\n";
  EXPECT_EQ(VerifierPeripheriques(file.settings), 1);
  EXPECT_TRUE(file.settings.GetText("Peripheriques", "Tiroir").IsEmpty());
}

TEST_F(ParametragePeripheriquesTest, ConfigurationOkChecksAndEmptiesTheFactories) {
  TillSettingsFile file("[Peripheriques]\r\nAfficheur=" + KeyText(kEssaiDisplay, "A") + "\r\nScanner=" +
                        KeyText(kEssaiScanner, "S") + "\r\n");
  Configure(file, {{kEssaiDisplay, "A"}, {kEssaiScanner, "S"}});
  auto* before = static_cast<TillDisplay*>(GetLineDisplay(file.settings, true));
  ASSERT_NE(before, nullptr);
  TQLineDisplay(file.settings).AfficherBienvenue();
  EXPECT_EQ(before->shown, 1);
  int cachedWhileShown = -1;
  const int result = ParametragePeripheriques(file.settings, [&] {
    cachedWhileShown = CDeviceFactory::GetFactory().Get()->GetCachedCount();
    Configure(file, {{kEssaiScanner, "S"}});  // the display deleted in the dialog
    return 1;
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(cachedWhileShown, 0);
  EXPECT_EQ(CDeviceFactory::GetFactory().Get()->GetCachedCount(), 0);
  EXPECT_TRUE(file.settings.GetText("Peripheriques", "Afficheur").IsEmpty());
  EXPECT_TRUE(file.Read().find("Afficheur=\r\n") != std::string::npos);  // written
  const int built = g_till.built;
  TQLineDisplay(file.settings).AfficherBienvenue();
  EXPECT_EQ(g_till.built, built);  // no display to show anything on
  EXPECT_NE(GetScanner(file.settings, true), nullptr);
}

TEST_F(ParametragePeripheriquesTest, ConfigurationCancelChangesNoSettingButRebuildsDevices) {
  const std::string content = "[Peripheriques]\r\nTiroir=" + KeyText(kEssaiDrawer, "T") + "\r\n";
  TillSettingsFile file(content);
  Configure(file, {{kEssaiDrawer, "T"}});
  g_till.failing.insert("T");
  EXPECT_EQ(GetCashDrawer(file.settings, true), nullptr);  // failed, remembered
  const int result = ParametragePeripheriques(file.settings, [&] {
    Configure(file, {});  // deleted, then cancelled
    return 2;
  });
  EXPECT_EQ(result, 2);
  EXPECT_EQ(file.Read(), content);
  EXPECT_EQ(CDeviceFactory::GetFactory().Get()->GetFailedCount(), 0);
  g_till.failing.clear();
  const int built = g_till.built;
  EXPECT_NE(GetCashDrawer(file.settings, true), nullptr);
  EXPECT_EQ(g_till.built, built + 1);
}

// The menu's peripheral command runs the same configuration: the settings
// checked after OK; a command of another program, or no settings file,
// runs nothing.
TEST_F(ParametragePeripheriquesTest, TheMenuCommandChecksTheSettingsAfterOk) {
  TillSettingsFile file("[Peripheriques]\r\nAfficheur=" + KeyText(kEssaiDisplay, "A") + "\r\n");
  Configure(file, {{kEssaiDisplay, "A"}});
  int shown = 0;
  commandes_caisse::SContexte contexte;
  contexte.configuration = [&] {
    ++shown;
    Configure(file, {});
    return 1;
  };
  EXPECT_FALSE(commandes_caisse::Executer(commandes_caisse::kParametragePeripheriques, contexte));
  EXPECT_FALSE(commandes_caisse::EstCommande(20271));
  contexte.settings = &file.settings;
  EXPECT_FALSE(commandes_caisse::Executer(20271, contexte));
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(commandes_caisse::Executer(commandes_caisse::kParametragePeripheriques, contexte));
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(file.settings.GetText("Peripheriques", "Afficheur").IsEmpty());
}

}  // namespace
