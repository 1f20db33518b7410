// The register's settings file: its defaults, its writers and the start-up
// check of its peripherals.
#include "register/settings/CRegisterSettings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/AppIdentity.h"
#include "base/ELoc.h"
#include "device/config/CDevicesConfiguration.h"
#include "register/settings/RegisterSettingsNames.h"
#include "tests/fixtures/QtWindows.h"

namespace {

namespace fs = std::filesystem;
using namespace register_settings;
using std::chrono::milliseconds;

class RegisterSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ELoc::Instance().SetLanguage(0x040C);
    char name[] = "/tmp/register-settings-XXXXXX";
    m_folder = mkdtemp(name);
    m_path = m_folder + "/Prefs001.ini";
  }
  void TearDown() override { fs::remove_all(m_folder); }
  void Write(const std::string& text) const { std::ofstream(m_path, std::ios::binary) << text; }
  std::string Read() const {
    std::ifstream in(m_path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The settings of register 1 over `text`.
  void OpenWith(const std::string& text) {
    Write(text);
    ASSERT_TRUE(m_settings.Open(Chaine(m_folder.c_str()), 1));
  }

  std::string m_folder, m_path;
  CRegisterSettings m_settings;
};

TEST_F(RegisterSettingsTest, FileOfTheRegisterInTheDataFolder) {
  EXPECT_STREQ(CRegisterSettings::FileName(7), "Prefs007.ini");
  EXPECT_STREQ(CRegisterSettings::PathIn("/d/Dossier", 7), "/d/Dossier/Prefs007.ini");
  EXPECT_STREQ(CRegisterSettings::PathIn("/d/Dossier/", 7), "/d/Dossier/Prefs007.ini");
  EXPECT_STREQ(CRegisterSettings::PathIn("C:\\Dossier\\", 12), "C:\\Dossier\\Prefs012.ini");
  ASSERT_TRUE(m_settings.Open(Chaine(m_folder.c_str()), 1));
  EXPECT_STREQ(m_settings.GetPath(), Chaine(m_path.c_str()));
  EXPECT_FALSE(fs::exists(m_path));  // created on the first write only
}

// A missing file, and keys missing from a file, give the defaults; the
// keys whose default is no empty value, 0 or false tell absent from empty.
TEST_F(RegisterSettingsTest, DefaultsOfMissingKeys) {
  ASSERT_TRUE(m_settings.Open(Chaine(m_folder.c_str()), 1));
  EXPECT_EQ(m_settings.GetSaisirCodeVendeur(), 0);
  EXPECT_EQ(m_settings.GetSleepDisplay(), milliseconds(250));
  EXPECT_EQ(m_settings.GetSleepLaunchBalExe(), milliseconds(15000));
  EXPECT_EQ(m_settings.GetSleepLaunchCashDroExe(), milliseconds(10000));
  EXPECT_EQ(m_settings.GetTimerVerrousEdv(), 120);
  EXPECT_TRUE(m_settings.GetModeImprimerTicket());
  EXPECT_FALSE(m_settings.GetSaisiePrixUnitaire());
  EXPECT_EQ(m_settings.GetNombreExemplaires(), 1);
  EXPECT_EQ(m_settings.GetNombreExemplairesAttente(), 1);
  EXPECT_EQ(m_settings.GetImpressionCheque(), 0);
  EXPECT_STREQ(m_settings.GetModeleBonAchat(), "Bon d'achat");
  EXPECT_FALSE(m_settings.GetImprimanteTicket().IsUsable());
  EXPECT_EQ(m_settings.GetFuturNoTicket(), 10001u);

  OpenWith(
      "[Ventes]\r\nSaisir Code Vendeur Ouverture=1\r\nTimer Verrous EDV=\r\nMode Imprimer Ticket=Non\r\n"
      "[OpenScale]\r\nSleepDisplay=0\r\nSleepLaunchBalExe=3\r\n[CashDro]\r\nSleepLaunchCashDroExe= 4 \r\n"
      "[Impressions]\r\nNombre d'exemplaires=\r\nNombre d'exemplaires Attente=3\r\n"
      "Imprimante Ticket Spécifique=Oui\r\nImprimante Ticket=4611686018435776512#TICKET\r\n");
  EXPECT_EQ(m_settings.GetSaisirCodeVendeur(), 0);  // [Ventes] without the key
  EXPECT_TRUE(m_settings.GetSaisirCodeVendeurOuverture());
  EXPECT_EQ(m_settings.GetTimerVerrousEdv(), 0);
  EXPECT_FALSE(m_settings.GetModeImprimerTicket());
  EXPECT_EQ(m_settings.GetSleepDisplay(), milliseconds(250));
  EXPECT_EQ(m_settings.GetSleepLaunchBalExe(), milliseconds(3000));
  EXPECT_EQ(m_settings.GetSleepLaunchCashDroExe(), milliseconds(4000));
  EXPECT_EQ(m_settings.GetNombreExemplaires(), 0);
  EXPECT_EQ(m_settings.GetNombreExemplairesAttente(), 3);
  // The pending ticket follows the ticket while its own keys are absent.
  EXPECT_TRUE(m_settings.GetImprimanteAttenteSpecifique());
  const DeviceKey ticket = m_settings.GetImprimanteTicket();
  EXPECT_EQ(ticket.deviceType, kDeviceKindSerial | kDeviceClassPosPrinter);
  EXPECT_STREQ(ticket.deviceName, "TICKET");
  EXPECT_EQ(m_settings.GetImprimanteAttente(), ticket);

  OpenWith("[Impressions]\r\nImprimante Ticket=4611686018435776512#TICKET\r\nImprimante Attente=\r\n"
           "Imprimante Attente Spécifique=Non\r\nImprimante Ticket Spécifique=Oui\r\n");
  EXPECT_FALSE(m_settings.GetImprimanteAttente().IsUsable());  // present but empty: no printer
  EXPECT_FALSE(m_settings.GetImprimanteAttenteSpecifique());
}

TEST_F(RegisterSettingsTest, BooleansAreTheTruthWordsOfTheBaseLibrary) {
  struct Case {
    const char* value;
    bool expected;
  } cases[] = {{"Oui", true},  {"Vrai", true},   {"yes", true},        {"true", true},  {"1", true},
               {"o", true},    {"Non", false},   {"Faux", false},      {"no", false},   {"0", false},
               {"", false},    {"2", false},     {"peut-être", false}, {"n", false}};
  for (const Case& c : cases) {
    OpenWith(std::string("[Caisse]\r\nTheme EDV=") + Chaine(c.value).GetString() + "\r\n");
    EXPECT_EQ(m_settings.GetThemeEdv(), c.expected) << c.value;
  }
  // "Theme EDV" is a key of [Caisse], not of [Ventes].
  OpenWith("[Ventes]\r\nTheme EDV=Oui\r\n");
  EXPECT_FALSE(m_settings.GetThemeEdv());
  // Flags are integers: "Oui" is no set flag, any other number than 0 is.
  OpenWith("[Ventes]\r\nClavier Tactile=Oui\r\nVerrous EDV= 2 \r\n[Caisse]\r\nDéclaration Montants=2\r\n");
  EXPECT_FALSE(m_settings.GetClavierTactile());
  EXPECT_TRUE(m_settings.GetVerrousEdv());
  EXPECT_FALSE(m_settings.GetDeclarationMontants());  // only 1 asks for the amounts
}

TEST_F(RegisterSettingsTest, ChequePrintingReadsNumbersOrTruthWords) {
  for (auto [value, expected] : {std::pair{"Oui", 1}, {"Non", 0}, {"2", 2}, {" 1 ", 1}, {"", 0}, {"x", 0}}) {
    OpenWith(std::string("[Impressions]\r\nImpression cheque=") + value + "\r\n");
    EXPECT_EQ(m_settings.GetImpressionCheque(), expected) << value;
  }
}

TEST_F(RegisterSettingsTest, TicketNumbers) {
  for (auto [value, expected] : {std::pair<const char*, uint64_t>{"5", 10001}, {"9999", 10001}, {"10000", 10000},
                                 {"4301010001", 4301010001u}, {"abc", 10001}}) {
    OpenWith(std::string("[Ventes]\r\nFutur No Ticket=") + value + "\r\n");
    EXPECT_EQ(m_settings.GetFuturNoTicket(), expected) << value;
  }
  const uint64_t day = 430101;  // 1 January 2043: past 32 bits
  EXPECT_EQ(CRegisterSettings::NextTicketNumber(day * 10000 + 9998), day * 10000 + 9999);
  EXPECT_EQ(CRegisterSettings::NextTicketNumber(day * 10000 + 9999), (day + 1) * 10000 + 1);
  EXPECT_EQ(CRegisterSettings::NextTicketNumber(day * 10000 + 1), day * 10000 + 2);

  ASSERT_TRUE(m_settings.StoreAfterTicket(day * 10000 + 9999));
  EXPECT_EQ(m_settings.GetFuturNoTicket(), (day + 1) * 10000 + 1);
  EXPECT_NE(Read().find("Futur No Ticket=4301020001"), std::string::npos);
  ASSERT_TRUE(m_settings.StoreTicketEntry(day * 10000 + 9999));  // no skip
  EXPECT_EQ(m_settings.GetFuturNoTicket(), (day + 1) * 10000);
}

// Each writer reads the file again before its change: the preferences and
// the ticket numbering written one after the other, and a key written by
// another object meanwhile, are all kept.
TEST_F(RegisterSettingsTest, WritersKeepEachOthersKeys) {
  OpenWith("; caisse 1\r\n[Ventes]\r\nClient par défaut=DIV001\r\n");
  {
    CRegisterSettings::Writer prefs(m_settings);
    ASSERT_TRUE(prefs.IsOpen());
    EXPECT_TRUE(prefs.SetFlag(kVentes, kClavierTactile, true));
    EXPECT_TRUE(prefs.SetBoolean(kReglements, kEspeces, true));
    EXPECT_TRUE(prefs.SetDevice(kPeripheriques, kTiroir, DeviceKey(kDeviceKindSerial | kDeviceClassCashDrawer, "T")));
    EXPECT_TRUE(prefs.SetDevice(kPeripheriques, kScanner, DeviceKey(0, "S")));
    EXPECT_TRUE(prefs.Commit());
  }
  {
    CRegisterSettings other;
    ASSERT_TRUE(other.Open(Chaine(m_path.c_str())));
    CRegisterSettings::Writer writer(other);
    EXPECT_TRUE(writer.Set(kCaisse, kModeReglementEspeces, "ES"));
    EXPECT_TRUE(writer.Commit());
  }
  ASSERT_TRUE(m_settings.StoreAfterTicket(20001));
  EXPECT_TRUE(m_settings.IsOpen());
  EXPECT_TRUE(m_settings.GetClavierTactile());
  EXPECT_TRUE(m_settings.GetOuvrirTiroirEspeces());
  EXPECT_STREQ(m_settings.GetModeReglementEspeces(), "ES");
  EXPECT_STREQ(m_settings.GetClientParDefaut(), "DIV001");
  EXPECT_EQ(m_settings.GetFuturNoTicket(), 20002u);
  EXPECT_EQ(m_settings.GetTiroir().deviceName, Chaine("T"));
  const std::string text = Read();
  EXPECT_EQ(text.rfind("; caisse 1\r\n", 0), 0u);
  EXPECT_NE(text.find("Especes=Oui\r\n"), std::string::npos);
  EXPECT_NE(text.find("Scanner=\r\n"), std::string::npos);  // a key naming no device is written empty
  EXPECT_NE(text.find("Tiroir=4611686018427387936#T\r\n"), std::string::npos);
}

TEST_F(RegisterSettingsTest, AWriterNotCommittedOrFailingLeavesTheFile) {
  OpenWith("[Ventes]\r\nSaisir Code Vendeur=1\r\n");
  const std::string before = Read();
  {
    CRegisterSettings::Writer writer(m_settings);
    EXPECT_TRUE(writer.SetNumber(kVentes, kSaisirCodeVendeur, 2));
  }
  EXPECT_EQ(Read(), before);
  EXPECT_TRUE(m_settings.IsOpen());
  EXPECT_EQ(m_settings.GetSaisirCodeVendeur(), 1);  // the change forgotten in memory too

  // A key the file could not read back is refused, and nothing is written.
  {
    CRegisterSettings::Writer writer(m_settings);
    EXPECT_FALSE(writer.Set(kVentes, "a=b", "1"));
    EXPECT_FALSE(writer.Set(kVentes, kSaisirCodeVendeur, "1\r\n[Caisse]"));
    EXPECT_TRUE(writer.Commit());
  }
  EXPECT_EQ(Read(), before);

  // A file that cannot be read is never written over.
  CRegisterSettings folder;
  fs::create_directory(m_folder + "/Prefs002.ini");
  EXPECT_FALSE(folder.Open(Chaine(m_folder.c_str()), 2));
  CRegisterSettings::Writer writer(folder);
  EXPECT_FALSE(writer.IsOpen());
  EXPECT_FALSE(writer.Set(kVentes, kSaisirCodeVendeur, "1"));
  EXPECT_FALSE(writer.Commit());
  EXPECT_TRUE(fs::is_directory(m_folder + "/Prefs002.ini"));
}

// A writer killed at any moment leaves the file of the write before or
// that of its own, whole.
TEST_F(RegisterSettingsTest, AWriterKilledLeavesAWholeFile) {
  const std::string big(4000, 'x');
  OpenWith("[Ventes]\r\nClient par défaut=A" + big + "\r\n");
  const std::string a = Read();
  m_settings.Close();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CRegisterSettings settings;
    settings.Open(Chaine(m_path.c_str()));
    for (int i = 0;; ++i) {
      CRegisterSettings::Writer writer(settings);
      writer.Set(kVentes, kClientParDefaut, Chaine((i % 2 ? "A" + big : "B" + big).c_str()));
      writer.Commit();
    }
  }
  usleep(50000);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  const std::string after = Read();
  std::string b = a;
  b[b.find("=A") + 1] = 'B';
  EXPECT_TRUE(after == a || after == b) << after.size();
  int files = 0;
  for (const auto& entry : fs::directory_iterator(m_folder)) files += entry.path().filename() == "Prefs001.ini";
  EXPECT_EQ(files, 1);
}

class StartUpDeviceCheck : public RegisterSettingsTest {
 protected:
  void SetUp() override {
    RegisterSettingsTest::SetUp();
    EnsureQt();
    setenv("TRALON_COMMON_APPDATA", m_folder.c_str(), 1);
    SetAppSocietyID("Zelk");
    SetAppName("Tessary");
    fs::create_directories(m_folder + "/Zelk/Tessary");
  }
  void TearDown() override {
    unsetenv("TRALON_COMMON_APPDATA");
    RegisterSettingsTest::TearDown();
  }
  static constexpr int64_t kDrawer = kDeviceKindSerial | kDeviceClassCashDrawer;
  static constexpr int64_t kPrinter = kDeviceKindSerial | kDeviceClassPosPrinter;
  static void Configure(CDevicesConfiguration& store, int64_t type, const Chaine& name) {
    store.SetDeviceVariable(type, name, "DeviceName", name);
    store.SetDeviceVariable(type, name, "DeviceType", EVariant(type));
  }
  const std::string kFile =
      "[Peripheriques]\r\nTiroir=4611686018427387936#Tiroir\r\nAfficheur=\r\nModele Afficheur=Accueil\r\n"
      "[Impressions]\r\nImprimante Ticket=4611686018435776512#TICKET\r\nImprimante Coupon=1#Ailleurs\r\n";
};

TEST_F(StartUpDeviceCheck, EmptiesOnlyTheKeysOfRemovedDevices) {
  OpenWith(kFile);
  {
    CDevicesConfiguration store(true);
    Configure(store, kPrinter, "TICKET");
    ASSERT_TRUE(store.Save());
  }
  CDevicesConfiguration store;
  ASSERT_TRUE(store.IsOpen());
  EXPECT_EQ(m_settings.RemoveMissingDevices(store), 1);
  EXPECT_FALSE(m_settings.GetTiroir().IsUsable());
  EXPECT_TRUE(m_settings.Exist(kPeripheriques, kTiroir));
  EXPECT_STREQ(m_settings.GetImprimanteTicket().deviceName, "TICKET");
  EXPECT_STREQ(m_settings.GetText(kImpressions, kImprimanteCoupon), "1#Ailleurs");  // not a checked key
  EXPECT_STREQ(m_settings.GetModeleAfficheur(), "Accueil");
  std::string expected = kFile;
  expected.replace(expected.find("Tiroir=") + 7, std::string("4611686018427387936#Tiroir").size(), "");
  EXPECT_EQ(Read(), expected);

  // Nothing missing: nothing written.
  const auto written = fs::last_write_time(m_path);
  Configure(store, kDrawer, "Tiroir");
  EXPECT_EQ(m_settings.RemoveMissingDevices(store), 0);
  EXPECT_EQ(fs::last_write_time(m_path), written);
}

TEST_F(StartUpDeviceCheck, AClosedStoreEmptiesNothing) {
  OpenWith(kFile);
  std::ofstream(m_folder + "/Zelk/Tessary/device.xml") << "<Device><Serial";
  CDevicesConfiguration store;
  ASSERT_FALSE(store.IsOpen());
  EXPECT_EQ(m_settings.RemoveMissingDevices(store), 0);
  EXPECT_EQ(Read(), kFile);
  EXPECT_STREQ(m_settings.GetTiroir().deviceName, "Tiroir");
}

}  // namespace
