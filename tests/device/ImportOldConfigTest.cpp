// The import of an older installation's peripherals: what "device.xml",
// the import folder, the drivers folder and the marker hold after a start,
// a second start, a start cut short and a start that cannot save.
#include "device/migration/ImportOldConfig.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/AppIdentity.h"
#include "device/CCOMDriver.h"
#include "device/DeviceKey.h"
#include "device/config/CDevicesConfiguration.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/quenti/EIniFile.h"
#include "framework/quenti/SpecialZelkPath.h"

namespace ImportOldConfigTest {

namespace fs = std::filesystem;

constexpr int64_t kPrinter = kDeviceKindSerial | kDeviceClassPosPrinter;
constexpr int64_t kDisplay = kDeviceKindSerial | kDeviceClassLineDisplay;

const char* const kTm =
    "[GENERAL]\r\nPERIPHERIQUE=Epsilon TM\r\nTYPE=1\r\n"
    "[CONNEXION]\r\nSpeed=9600\r\nBit=8\r\nParity=Paire\r\nBitStop=1.5\r\nHandShaking=Logiciel (Xon / Xoff)\r\n"
    "[CODES]\r\nTiroir=27 112\r\n";
const char* const kAff =
    "[GENERAL]\r\nPERIPHERIQUE=Afficheur\r\nTYPE=2\r\n"
    "[CONNEXION]\r\nSpeed=4800\r\nBit=7\r\nParity=Aucune\r\nBitStop=2\r\nHandShaking=Aucun\r\n";

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char base[] = "/tmp/tralon-import-XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    m_root = base;
    setenv("TRALON_SETTINGS_ROOT", (m_root / "settings").c_str(), 1);
    setenv("TRALON_COMMON_APPDATA", (m_root / "appdata").c_str(), 1);
    SetAppSocietyID("Zelk");
    SetAppName("Tessary");
    fs::create_directories(m_root / "appdata/Zelk/Tessary");
    m_file = m_root / "appdata/Zelk/Tessary/device.xml";
    m_import = m_root / "etc/Drivers";
    fs::create_directories(m_root / "etc");
    m_current = m_import / "V2";
    CCOMDriver::SetDriversFolder(m_current.c_str());
    m_older = m_root / "old/Drivers";
    SpecialZelkPath::Set(3, (m_root / "old").c_str());
    ImportOldConfig::SetSavedHook(nullptr);
  }
  void TearDown() override {
    ImportOldConfig::SetSavedHook(nullptr);
    SpecialZelkPath::Set(3, Chaine());
    CCOMDriver::SetDriversFolder(Chaine());
    unsetenv("TRALON_SETTINGS_ROOT");
    unsetenv("TRALON_COMMON_APPDATA");
    fs::remove_all(m_root);
  }
  static bool Marked() { return ERegValue(ERegKey("Migration", EREG_ROOT_PROGRAM_MACHINE), "v12.1").Exist(); }
  // The older installation: two devices, their driver files beside them.
  void WriteOlder() const {
    Write(m_older / "DRIVERS.INI", "[Devices]\r\nCOM1=x#TM.INI#1\r\nCOM2=x#aff.ini#2\r\n");
    Write(m_older / "TM.INI", kTm);
    Write(m_older / "aff.ini", kAff);
  }
  // A display configured since, on a port of its own.
  static void WriteDisplay() {
    CDevicesConfiguration store(true);
    store.SetDeviceVariable(kDisplay, "/dev/ttyUSB0", "DeviceName", Chaine("/dev/ttyUSB0"));
    store.SetDeviceVariable(kDisplay, "/dev/ttyUSB0", "DeviceType", EVariant(kDisplay));
    store.SetDeviceVariable(kDisplay, "/dev/ttyUSB0", "Driver", Chaine("Vfd.ini"));
    store.SetVariable("Ports COM", "/dev/ttyUSB0", "BaudRate", Chaine("19200"));
    ASSERT_TRUE(store.Save());
  }

  fs::path m_root, m_file, m_import, m_current, m_older;
};

TEST_F(ImportTest, MergesTheOlderDevicesIntoTheFileOnceAndCopiesTheirDrivers) {
  WriteOlder();
  WriteDisplay();
  EXPECT_TRUE(ImportOldConfig::Update(nullptr));
  EXPECT_TRUE(Marked());
  EXPECT_EQ(ERegValue(ERegKey("Migration", EREG_ROOT_PROGRAM_MACHINE), "v12.1").Get(0u), 1u);

  const CDevicesConfiguration store;
  // The display configured since keeps all it had.
  EXPECT_EQ(store.GetDeviceVariable(kDisplay, "/dev/ttyUSB0", "Driver").AsChaine(), "Vfd.ini");
  EXPECT_EQ(store.GetVariable("Ports COM", "/dev/ttyUSB0", "BaudRate").AsChaine(), "19200");
  // COM1 and COM2 are the first two serial lines.
  EXPECT_EQ(store.GetDeviceVariable(kPrinter, "/dev/ttyS0", "DeviceType").AsInt64(), kPrinter);
  EXPECT_EQ(store.GetDeviceVariable(kPrinter, "/dev/ttyS0", "Driver").AsChaine(), "_TM.INI");
  EXPECT_EQ(store.GetDeviceVariable(kDisplay, "/dev/ttyS1", "Driver").AsChaine(), "_aff.ini");
  const struct {
    const char* port;
    const char* variable;
    const char* value;
  } ports[] = {{"/dev/ttyS0", "BaudRate", "9600"}, {"/dev/ttyS0", "Bits", "8"},  {"/dev/ttyS0", "Parity", "2"},
               {"/dev/ttyS0", "StopBit", "1"},     {"/dev/ttyS0", "HandShake", "2"}, {"/dev/ttyS1", "BaudRate", "4800"},
               {"/dev/ttyS1", "Parity", "0"},      {"/dev/ttyS1", "StopBit", "2"}};
  for (const auto& p : ports)
    EXPECT_EQ(store.GetVariable("Ports COM", p.port, p.variable).AsChaine(), p.value) << p.port << " " << p.variable;
  EXPECT_EQ(Read(m_import / "_TM.INI"), kTm);
  EXPECT_EQ(Read(m_import / "_aff.ini"), kAff);
  // The older files stay as they were.
  EXPECT_EQ(Read(m_older / "TM.INI"), kTm);

  // A second start changes nothing.
  const std::string after = Read(m_file);
  Write(m_older / "DRIVERS.INI", "[Devices]\r\nCOM3=x#TM.INI#1\r\n");
  EXPECT_FALSE(ImportOldConfig::Update(nullptr));
  EXPECT_EQ(Read(m_file), after);
}

TEST_F(ImportTest, WithoutAnOlderListTheMarkerIsSetAndTheFileStays) {
  WriteDisplay();
  const std::string before = Read(m_file);
  for (const char* list : {"", "[Devices]\r\n", "[Devices]\r\nCOM1=x#TM.INI#7\r\n"}) {
    SCOPED_TRACE(list);
    ERegKey("Migration", EREG_ROOT_PROGRAM_MACHINE).Delete();
    if (*list) Write(m_older / "Drivers.ini", list);
    EXPECT_FALSE(ImportOldConfig::Update(nullptr));
    EXPECT_TRUE(Marked());
    EXPECT_EQ(Read(m_file), before);
  }
  EXPECT_FALSE(fs::exists(m_import));
}

TEST_F(ImportTest, AFileThatCannotBeReadOrWrittenLeavesTheImportForTheNextStart) {
  WriteOlder();
  Write(m_file, "<Device><ceci n'est pas du XML");
  EXPECT_FALSE(ImportOldConfig::Update(nullptr));
  EXPECT_FALSE(Marked());
  EXPECT_EQ(Read(m_file), "<Device><ceci n'est pas du XML");

  // No folder for the file: nothing saved, no marker.
  fs::remove_all(m_root / "appdata");
  EXPECT_FALSE(ImportOldConfig::Update(nullptr));
  EXPECT_FALSE(Marked());
  EXPECT_FALSE(fs::exists(m_file));
}

TEST_F(ImportTest, ADeviceAlreadyConfiguredAndAPortInUseKeepTheirValues) {
  WriteOlder();
  {
    CDevicesConfiguration store(true);
    store.SetDeviceVariable(kPrinter, "/dev/ttyS0", "DeviceName", Chaine("/dev/ttyS0"));
    store.SetDeviceVariable(kPrinter, "/dev/ttyS0", "Driver", Chaine("Mine.ini"));
    store.SetVariable("Ports COM", "/dev/ttyS0", "BaudRate", Chaine("19200"));
    // The display's port is used by a drawer configured since.
    store.SetVariable("Ports COM", "/dev/ttyS1", "BaudRate", Chaine("38400"));
    ASSERT_TRUE(store.Save());
  }
  // An older name that is no bare file name copies nothing.
  Write(m_older / "DRIVERS.INI", "[Devices]\r\nCOM1=x#TM.INI#1\r\nCOM2=x#aff.ini#2\r\nCOM3=x#../TM.INI#1\r\n");
  EXPECT_TRUE(ImportOldConfig::Update(nullptr));
  const CDevicesConfiguration store;
  EXPECT_EQ(store.GetDeviceVariable(kPrinter, "/dev/ttyS0", "Driver").AsChaine(), "Mine.ini");
  EXPECT_EQ(store.GetVariable("Ports COM", "/dev/ttyS0", "BaudRate").AsChaine(), "19200");
  EXPECT_FALSE(store.ExistVariable("Ports COM", "/dev/ttyS0", "Parity"));
  EXPECT_EQ(store.GetVariable("Ports COM", "/dev/ttyS1", "BaudRate").AsChaine(), "38400");
  EXPECT_EQ(store.GetVariable("Ports COM", "/dev/ttyS1", "Bits").AsChaine(), "7");
  EXPECT_EQ(store.GetDeviceVariable(kPrinter, "/dev/ttyS2", "Driver").AsChaine(), "");
  EXPECT_EQ(store.GetVariable("Ports COM", "/dev/ttyS2", "Parity").AsChaine(), "-1");
  EXPECT_FALSE(fs::exists(m_import / "_TM.INI"));
}

TEST_F(ImportTest, AStartKilledAfterTheSaveIsCompletedByTheNextAsOneRunWouldBe) {
  WriteOlder();
  WriteDisplay();
  // The state one uninterrupted start leaves, in a folder of its own.
  const fs::path whole = m_root.string() + "-whole";
  fs::remove_all(whole);
  fs::copy(m_root, whole, fs::copy_options::recursive);
  setenv("TRALON_COMMON_APPDATA", (whole / "appdata").c_str(), 1);
  setenv("TRALON_SETTINGS_ROOT", (whole / "settings").c_str(), 1);
  CCOMDriver::SetDriversFolder((whole / "etc/Drivers/V2").c_str());
  SpecialZelkPath::Set(3, (whole / "old").c_str());
  ASSERT_TRUE(ImportOldConfig::Update(nullptr));
  ImportOldConfig::DriversUpdate();
  setenv("TRALON_COMMON_APPDATA", (m_root / "appdata").c_str(), 1);
  setenv("TRALON_SETTINGS_ROOT", (m_root / "settings").c_str(), 1);
  CCOMDriver::SetDriversFolder(m_current.c_str());
  SpecialZelkPath::Set(3, (m_root / "old").c_str());

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ImportOldConfig::SetSavedHook([] { kill(getpid(), SIGKILL); });
    ImportOldConfig::Update(nullptr);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_FALSE(Marked());
  // The next start.
  ImportOldConfig::Update(nullptr);
  ImportOldConfig::DriversUpdate();
  EXPECT_TRUE(Marked());
  EXPECT_EQ(Read(m_file), Read(whole / "appdata/Zelk/Tessary/device.xml"));
  for (const char* name : {"_TM.INI", "_aff.ini"}) {
    EXPECT_EQ(Read(m_import / name), Read(whole / "etc/Drivers" / name)) << name;
    EXPECT_EQ(Read(m_current / name), Read(whole / "etc/Drivers/V2" / name)) << name;
  }
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(m_import)) files += entry.is_regular_file();
  EXPECT_EQ(files, 2u);
  fs::remove_all(whole);
}

TEST_F(ImportTest, DriversUpdateCopiesAndConvertsOnlyWhatTheDriversFolderLacks) {
  Write(m_import / "_TM.INI", kTm);
  Write(m_import / "_aff.ini", kAff);
  Write(m_import / "DRIVERS.INI", "[Devices]\r\nCOM1=x#TM.INI#1\r\n");
  Write(m_import / "notes.txt", "x");
  // Already there under another case: neither replaced nor converted.
  Write(m_current / "_Aff.INI", kAff);
  EXPECT_FALSE(ImportOldConfig::DriversUpdate());
  EXPECT_EQ(Read(m_current / "_Aff.INI"), kAff);
  EXPECT_FALSE(fs::exists(m_current / "_aff.ini"));
  for (const auto& entry : fs::directory_iterator(m_current)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "_TM.INI" || name == "_Aff.INI") << name;
  }
  CCOMDriver driver;
  ASSERT_TRUE(driver.OpenDriver("_tm.ini"));
  EXPECT_EQ(driver.GetName(), "Epsilon TM");
  EXPECT_EQ(driver.GetType(), kPrinter);
  EXPECT_EQ(driver.GetParity(), 2);
  driver.Close(false);
  // A later start with a newer copy in the import folder leaves it alone.
  const std::string converted = Read(m_current / "_TM.INI");
  Write(m_import / "_TM.INI", kAff);
  ImportOldConfig::DriversUpdate();
  EXPECT_EQ(Read(m_current / "_TM.INI"), converted);
}

TEST(ImportOldConfigReading, OlderTextsGiveTheirCodesExactly) {
  const struct {
    const char* connexion;
    int parity, stopBit, handShake;
  } cases[] = {
      {"Parity=Impaire\nBitStop=1\nHandShaking=Mat\xE9riel (RTS/CTS)", 1, 0, 1},
      {"Parity=aucune\nBitStop=1.5\nHandShaking=Logiciel (XON/XOFF)", -1, 1, -1},
      {"Parity=Espace\nBitStop=2\nHandShaking=Aucun", 4, 2, 0},
      {"Parity=Marque\nBitStop=1,5\nHandShaking=", 3, -1, -1},
  };
  for (const auto& c : cases) {
    const ImportOldConfig::SOlderPort port =
        ImportOldConfig::ReadOlderPort(std::string("[CONNEXION]\nSpeed=1200\nBit=7\n") + c.connexion + "\n");
    EXPECT_EQ(port.speed, "1200");
    EXPECT_EQ(port.parity, c.parity) << c.connexion;
    EXPECT_EQ(port.stopBit, c.stopBit) << c.connexion;
    EXPECT_EQ(port.handShake, c.handShake) << c.connexion;
  }
  const ImportOldConfig::SOlderPort none = ImportOldConfig::ReadOlderPort("");
  EXPECT_TRUE(none.speed.IsEmpty() && none.bits.IsEmpty());
  EXPECT_EQ(none.parity, -1);

  // Names, drivers and codes of the list; unknown codes and unusable names
  // are left out, a driver that is no bare name is dropped.
  const auto devices = ImportOldConfig::ReadDeviceList(
      "[Devices]\nCOM1=a#TM.INI#1\ncom4=a#x\\y.ini#2\nCOM5=a#T.INI#3\nCOM2=a#T.INI#9\n=a#T.INI#1\nCOM3=a#T.INI\n");
  ASSERT_EQ(devices.size(), 3u);
  EXPECT_EQ(devices[0].name, "/dev/ttyS0");
  EXPECT_EQ(devices[0].driver, "TM.INI");
  EXPECT_EQ(devices[0].type, kPrinter);
  EXPECT_EQ(devices[1].name, "/dev/ttyS3");
  EXPECT_TRUE(devices[1].driver.IsEmpty());
  EXPECT_EQ(devices[2].name, "COM5");
  EXPECT_EQ(devices[2].type, kDeviceKindSerial | kDeviceClassPaymentTerminal);
}

}  // namespace ImportOldConfigTest
