#include "device/config/CDevicesConfiguration.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "base/AppIdentity.h"
#include "tests/device/FakeDevices.h"
#include "tests/device/InstalledOpos.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/XmlLint.h"

namespace {

namespace fs = std::filesystem;


constexpr int64_t kSerialDisplay = kDeviceKindSerial | kDeviceClassLineDisplay;

class DevicesConfigurationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    g_fakes = {};
    char pattern[] = "/tmp/device-config-XXXXXX";
    m_root = mkdtemp(pattern);
    setenv("TRALON_COMMON_APPDATA", m_root.c_str(), 1);
    SetAppSocietyID("Zelk");
    SetAppName("Tessary");
    m_folder = m_root + "/Zelk/Tessary";
    fs::create_directories(m_folder);
    m_file = m_folder + "/device.xml";
    UseOpos({kDeviceClassPosPrinter, kDeviceClassLineDisplay});
  }
  void TearDown() override {
    CDevicesConfiguration::SetProbeFactory(nullptr);
    unsetenv("TRALON_COMMON_APPDATA");
    fs::remove_all(m_root);
    EXPECT_EQ(g_fakes.alive, 0) << "a device outlived the test";
    EXPECT_EQ(InstalledOposFactory::alive, 0) << "a probe outlived its question";
  }
  void UseOpos(std::initializer_list<int64_t> classes) {
    m_factory = std::make_unique<InstalledOposFactory>(classes);
    CDevicesConfiguration::SetProbeFactory(m_factory.get());
  }
  std::string ReadFile() const {
    std::ifstream in(m_file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void WriteFile(const std::string& text) const { std::ofstream(m_file, std::ios::binary) << text; }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  // A configured device as the device pages write it.
  static void Configure(CDevicesConfiguration& store, int64_t type, const Chaine& name, const Chaine& driver = "") {
    store.SetDeviceVariable(type, name, "DeviceName", name);
    store.SetDeviceVariable(type, name, "DeviceType", EVariant(type));
    if (!driver.IsEmpty()) store.SetDeviceVariable(type, name, "Driver", driver);
  }

  std::string m_root, m_folder, m_file;
  std::unique_ptr<InstalledOposFactory> m_factory;
};

TEST_F(DevicesConfigurationTest, Vocabulary) {
  EXPECT_STREQ(CDevicesConfiguration::GetDeviceClassName(0x8000 | 0x40), "Afficheur client");
  EXPECT_STREQ(CDevicesConfiguration::GetDeviceClassName(0x40), "Terminal de paiement électronique");
  EXPECT_STREQ(CDevicesConfiguration::GetDeviceClassName(0x10), "");
  EXPECT_STREQ(CDevicesConfiguration::GetDeviceTypeName(kDeviceKindOpos | kDeviceKindSerial), "Périphérique OPOS");
  EXPECT_STREQ(CDevicesConfiguration::GetDeviceTypeName(0x1000000000000000LL | 0x20), "");

  const PTableau<int64_t> classes = CDevicesConfiguration::GetSupportedDeviceClasses();
  ASSERT_EQ(classes.GetSize(), 6);
  const int64_t order[] = {0x20, 0x40, 0x8000, 0x40000, 0x800000, 0x4000000};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(classes[i], order[i]);
  const PTableau<int64_t> outputs = CDevicesConfiguration::GetOutputDevices();
  ASSERT_EQ(outputs.GetSize(), 2);
  EXPECT_EQ(outputs[0], 0x8000);
  EXPECT_EQ(outputs[1], 0x800000);

  const auto names = [](int64_t type, bool forTemplate) {
    std::string all;
    const PTableau<Chaine> commands = CDevicesConfiguration::GetSupportedCommands(type, forTemplate);
    for (int i = 0; i < commands.GetSize(); ++i) all += std::string(i ? "," : "") + commands[i].GetString();
    return all;
  };
  EXPECT_EQ(names(0x20, false), "Init,CodePage,Tiroir");
  EXPECT_EQ(names(0x20, true), "");
  EXPECT_EQ(names(0x8000, true), "AffichageNormal,AffichageClignotant,AffichageInverse,AffichageClignotantInverse");
  const PTableau<Chaine> printer = CDevicesConfiguration::GetSupportedCommands(0x800000, false);
  ASSERT_EQ(printer.GetSize(), 52);
  EXPECT_STREQ(printer[0], "Init");
  EXPECT_STREQ(printer[2], "Police1");
  EXPECT_STREQ(printer[51], "Tiroir");
  for (int i = 0; i < printer.GetSize(); ++i) EXPECT_FALSE(printer[i].IsEmpty()) << i;
}

TEST_F(DevicesConfigurationTest, DriverKindsFollowTheInstalledControls) {
  const auto kinds = [](int64_t type) {
    std::vector<int64_t> all;
    const PTableau<int64_t> list = CDevicesConfiguration::GetSupportedDeviceTypes(type);
    for (int i = 0; i < list.GetSize(); ++i) all.push_back(list[i]);
    return all;
  };
  UseOpos({kDeviceClassPaymentTerminal, kDeviceClassPosPrinter});
  EXPECT_EQ(kinds(0x40), std::vector<int64_t>{kDeviceKindSerial});
  EXPECT_EQ(kinds(0x800000), (std::vector<int64_t>{kDeviceKindOpos, kDeviceKindSerial}));
  EXPECT_EQ(kinds(0x4000000), std::vector<int64_t>{});
  EXPECT_EQ(kinds(0x40000), std::vector<int64_t>{});
  UseOpos({kDeviceClassScanner});
  EXPECT_EQ(kinds(0x4000000), std::vector<int64_t>{kDeviceKindOpos});
  EXPECT_EQ(kinds(0x800000), std::vector<int64_t>{kDeviceKindSerial});
  // The library's own factory: our service objects serve the printer, the
  // drawer and the customer display alone.
  CDevicesConfiguration::SetProbeFactory(nullptr);
  EXPECT_EQ(kinds(0x800000), (std::vector<int64_t>{kDeviceKindOpos, kDeviceKindSerial}));
  EXPECT_EQ(kinds(0x20), (std::vector<int64_t>{kDeviceKindOpos, kDeviceKindSerial}));
  EXPECT_EQ(kinds(0x8000), (std::vector<int64_t>{kDeviceKindOpos, kDeviceKindSerial}));
  EXPECT_EQ(kinds(0x40000), std::vector<int64_t>{});
}

// No file: an open, empty store; Save makes the file.
TEST_F(DevicesConfigurationTest, AStoreWithoutFileMakesItOnSave) {
  CDevicesConfiguration store;
  EXPECT_STREQ(store.GetPath(), Chaine(m_file.c_str()));
  EXPECT_TRUE(store.IsOpen());
  EXPECT_EQ(store.GetDevices(0x800000).GetSize(), 0);
  EXPECT_STREQ(store.GetVariable("Ports COM", "COM1", "BaudRate").AsChaine(), "");
  EXPECT_FALSE(fs::exists(m_file));

  const int64_t printer = kDeviceKindOpos | kDeviceClassPosPrinter;
  Configure(store, printer, "Caisse 1");
  store.SetDeviceVariable(printer, "Caisse 1", "PrintShared", EVariant(true));
  store.SetVariable("Ports COM", "COM2", "BaudRate", "9600");
  ASSERT_TRUE(store.Save());
  const std::string text = ReadFile();
  EXPECT_NE(text.find("<Device "), std::string::npos);
  EXPECT_NE(text.find(">-9223372036846387200<"), std::string::npos);

  CDevicesConfiguration again;
  const PTableau<DeviceKey> keys = again.GetDevices(0x800000);
  ASSERT_EQ(keys.GetSize(), 1);
  EXPECT_EQ(keys[0], DeviceKey(printer, "Caisse 1"));
  EXPECT_TRUE(again.isPrinterShared(printer, "Caisse 1"));
  EXPECT_STREQ(again.GetVariable("Ports COM", "COM2", "BaudRate").AsChaine(), "9600");
  EXPECT_EQ(again.GetDeviceVariable(printer, "Caisse 1", "DeviceType").AsInt64(), printer);
  // Without the OPOS printer control, the OPOS printer is not listed.
  UseOpos({});
  EXPECT_EQ(again.GetDevices(0x800000).GetSize(), 0);
}

// The file is XML as the tools of other programs read it: a declaration
// of its encoding, and every prefix of its qualified names bound, once; a
// file of an earlier version, without either, still loads and is written
// so in its turn.
TEST_F(DevicesConfigurationTest, TheFileIsReadByXmlTools) {
  const int64_t printer = kDeviceKindOpos | kDeviceClassPosPrinter;
  {
    CDevicesConfiguration store;
    Configure(store, kSerialDisplay, "Afficheur client", "afficheur.ini");
    Configure(store, printer, "Imprimante é");
    store.SetVariable("Ports COM", "/dev/ttyUSB0", "BaudRate", "9600");
    ASSERT_TRUE(store.Save());
  }
  // As an earlier version wrote it: no declaration, no binding, in
  // Windows-1252.
  std::string older = ReadFile();
  older.erase(0, older.find("<Device"));
  for (size_t at; (at = older.find(" xmlns:")) != std::string::npos;)
    older.erase(at, older.find('"', older.find('"', at) + 1) + 1 - at);
  ASSERT_EQ(older.find("xmlns"), std::string::npos);
  for (size_t at; (at = older.find("\xC3\xA9")) != std::string::npos;) older.replace(at, 2, "\xE9");
  WriteFile(older);
  for (int save = 0; save < 2; ++save) {
    CDevicesConfiguration store;
    ASSERT_TRUE(store.IsOpen()) << save;
    EXPECT_STREQ(store.GetDeviceVariable(kSerialDisplay, "Afficheur client", "Driver").AsChaine(), "afficheur.ini");
    const PTableau<DeviceKey> printers = store.GetDevices(kDeviceClassPosPrinter);
    ASSERT_EQ(printers.GetSize(), 1) << save;
    EXPECT_EQ(printers[0], DeviceKey(printer, "Imprimante é")) << save;
    ASSERT_TRUE(store.Save());
  }
  const std::string text = ReadFile();
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Device ", 0), 0u) << text;
  EXPECT_EQ(Count(text, "xmlns:Peripherique_20sur_20port_20COM=\""), 1u) << text;
  EXPECT_EQ(Count(text, "xmlns:Peripherique_20OPOS=\""), 1u) << text;
  const XmlLintResult lint = XmlLint(m_file);
  if (!lint.available) GTEST_SKIP() << "xmllint is missing (package libxml2-utils)";
  EXPECT_EQ(lint.code, 0) << lint.output;
  EXPECT_EQ(lint.output, "");
}

TEST_F(DevicesConfigurationTest, NamesVariablesAndKeys) {
  CDevicesConfiguration store(true);
  // A name is found without its accents; a variable's name keeps them.
  Configure(store, kSerialDisplay, "Caissé");
  EXPECT_TRUE(store.ExistDeviceVariable(kSerialDisplay, "Caisse", "DeviceName"));
  store.SetDeviceVariable(kSerialDisplay, "Caisse", "Débit", "1");
  store.SetDeviceVariable(kSerialDisplay, "Caisse", "Debit", "2");
  EXPECT_STREQ(store.GetDeviceVariable(kSerialDisplay, "Caissé", "Débit").AsChaine(), "1");
  EXPECT_STREQ(store.GetDeviceVariable(kSerialDisplay, "Caisse", "Debit").AsChaine(), "2");
  EXPECT_STREQ(store.GetDeviceVariable(kSerialDisplay, "Caisse", "Jamais").AsChaine(), "");
  EXPECT_EQ(store.GetDevices(kDeviceClassLineDisplay).GetSize(), 1);

  // A variable set twice is one element with the last value.
  store.SetVariable("Ports COM", "COM1", "BaudRate", "9600");
  store.SetVariable("Ports COM", "COM1", "BaudRate", "19200");
  EXPECT_STREQ(store.GetVariable("Ports COM", "COM1", "BaudRate").AsChaine(), "19200");
  EXPECT_EQ(store.GetGroup("Ports COM").Sub("COM1").Size(), 1);
  // Two ports whose paths differ by one character keep two elements.
  store.SetVariable("Ports COM", "/dev/ttyUSB0", "BaudRate", "1200");
  store.SetVariable("Ports COM", "/dev/ttyUSB1", "BaudRate", "2400");
  EXPECT_EQ(store.GetGroup("Ports COM").Size(), 3);
  EXPECT_STREQ(store.GetVariable("Ports COM", "/dev/ttyUSB0", "BaudRate").AsChaine(), "1200");

  const int64_t printer = kDeviceKindOpos | kDeviceClassPosPrinter;
  Configure(store, printer, "Caisse 1");
  Chaine key;
  key.Format("%I64d#Caisse 1", printer);
  EXPECT_TRUE(store.IsDeviceExist(key));
  for (const char* text : {"0#Caisse 1", "Caisse 1", "-9223372036846387200#", "-9223372036846387200#Autre"})
    EXPECT_FALSE(store.IsDeviceExist(text)) << text;

  // The printer test of a device asks its type first.
  const int64_t serialPrinter = kDeviceKindSerial | kDeviceClassPosPrinter;
  Configure(store, serialPrinter, "COM3");
  store.SetDeviceVariable(serialPrinter, "COM3", "PrintShared", EVariant(true));
  store.SetDeviceVariable(printer, "Caisse 1", "PrintShared", EVariant(true));
  FakePrinter serial("COM3", 0x40000000u), opos("Caisse 1", 0x80000000u);
  EXPECT_FALSE(store.isPrinterShared(&serial));
  EXPECT_TRUE(store.isPrinterShared(serialPrinter, "COM3"));
  EXPECT_TRUE(store.isPrinterShared(&opos));

  // Listed: OPOS devices first, then serial ones, as their variables say.
  const PTableau<DeviceKey> printers = store.GetDevices(kDeviceClassPosPrinter);
  ASSERT_EQ(printers.GetSize(), 2);
  EXPECT_EQ(printers[0], DeviceKey(printer, "Caisse 1"));
  EXPECT_EQ(printers[1], DeviceKey(serialPrinter, "COM3"));
}

TEST_F(DevicesConfigurationTest, DriversAndPorts) {
  CDevicesConfiguration store(true);
  const int64_t serialPrinter = kDeviceKindSerial | kDeviceClassPosPrinter;
  Configure(store, serialPrinter, "COM1", "Epson.ini");
  EXPECT_TRUE(store.DriverExist("EPSON.INI"));
  EXPECT_FALSE(store.DriverExist("Epson"));

  // The port of a serial printer is taken for a display.
  Configure(store, serialPrinter, "COM2", "B.ini");
  EXPECT_TRUE(store.IsAnotherPeriphInSamePort(kSerialDisplay, "com2", "A.ini"));
  CDevicesConfiguration displays(true);
  Configure(displays, kSerialDisplay, "COM2", "B.ini");
  EXPECT_TRUE(displays.IsAnotherPeriphInSamePort(kSerialDisplay, "com2", "A.ini"));
  displays.SetDeviceVariable(kSerialDisplay, "COM2", "Driver", "a.INI");
  EXPECT_FALSE(displays.IsAnotherPeriphInSamePort(kSerialDisplay, "com2", "A.ini"));
  EXPECT_FALSE(displays.IsAnotherPeriphInSamePort(kSerialDisplay, "COM4", "A.ini"));
}

TEST_F(DevicesConfigurationTest, StoresOnOneFile) {
  WriteFile("<Device><Ports_20COM><COM1><BaudRate>9600</BaudRate></COM1></Ports_20COM></Device>");
  // A store made anew over a file is empty and leaves it until Save.
  const std::string before = ReadFile();
  {
    CDevicesConfiguration fresh(true);
    EXPECT_TRUE(fresh.IsOpen());
    EXPECT_FALSE(fresh.ExistGroup("Ports COM"));
    fresh.SetVariable("Ports COM", "COM3", "Bits", "8");
    EXPECT_EQ(ReadFile(), before);
  }
  EXPECT_EQ(ReadFile(), before);
  {
    CDevicesConfiguration fresh(true);
    fresh.SetVariable("Ports COM", "COM3", "Bits", "8");
    ASSERT_TRUE(fresh.Save());
    CDevicesConfiguration read;
    EXPECT_FALSE(read.ExistElement("Ports COM", "COM1"));
    EXPECT_STREQ(read.GetVariable("Ports COM", "COM3", "Bits").AsChaine(), "8");
  }
  WriteFile(before);

  CDevicesConfiguration first, second;
  EXPECT_STREQ(first.GetVariable("Ports COM", "COM1", "BaudRate").AsChaine(), "9600");
  first.SetVariable("Ports COM", "COM1", "Parity", "2");
  ASSERT_TRUE(first.Save());
  second.SetVariable("Ports COM", "COM1", "StopBit", "1");
  ASSERT_TRUE(second.Save());
  // The last Save wins; the store made before it keeps its own copy.
  CDevicesConfiguration after;
  EXPECT_FALSE(after.ExistVariable("Ports COM", "COM1", "Parity"));
  EXPECT_STREQ(after.GetVariable("Ports COM", "COM1", "StopBit").AsChaine(), "1");
  EXPECT_STREQ(first.GetVariable("Ports COM", "COM1", "Parity").AsChaine(), "2");
}

// A file that cannot be read gives a closed store, which changes nothing
// and never writes over it.
TEST_F(DevicesConfigurationTest, AnUnreadableFileGivesAClosedStore) {
  std::string deep = "<Device>";
  for (int i = 0; i < CDevicesConfiguration::kMaxDepth; ++i) deep += "<a>";
  for (int i = 0; i < CDevicesConfiguration::kMaxDepth; ++i) deep += "</a>";
  deep += "</Device>";
  const std::string truncated =
      "<Device><P_C3_A9riph_C3_A9rique_20OPOS:Imprimante_20POS><P_C3_A9riph_C3_A9rique_20OPOS:Caisse";
  for (const std::string& text : {truncated, std::string("pas du XML"), deep}) {
    WriteFile(text);
    CDevicesConfiguration store;
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(store.ExistGroup("Ports COM"));
    EXPECT_TRUE(store.GetGroup("Ports COM").IsNull());
    EXPECT_EQ(store.GetDevices(kDeviceClassPosPrinter).GetSize(), 0);
    EXPECT_FALSE(store.DriverExist("Epson.ini"));
    EXPECT_FALSE(store.IsAnotherPeriphInSamePort(kSerialDisplay, "COM1", "A.ini"));
    EXPECT_FALSE(store.IsDeviceExist("4611686018427420672#COM1"));
    store.SetVariable("Ports COM", "COM1", "BaudRate", "9600");
    store.CreateGroup("Ports COM");
    EXPECT_FALSE(store.ExistVariable("Ports COM", "COM1", "BaudRate"));
    EXPECT_STREQ(store.GetVariable("Ports COM", "COM1", "BaudRate").AsChaine(), "");
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ReadFile(), text);
  }
}

}  // namespace
