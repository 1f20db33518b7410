// Serial devices over the port factory and their driver files.
#include "device/CCOMDevice.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "data/EAppServices.h"
#include "device/CCashDrawer.h"
#include "device/ports/CDumpPortCom.h"
#include "device/ports/CPortFactory.h"
#include "tests/device/FakeDevices.h"

namespace fs = std::filesystem;

namespace {

class SerialDrawer : public CCashDrawer, public CCOMDevice {
 public:
  explicit SerialDrawer(const Chaine& name) : CCashDrawer(name) { SetDriverKind(DeviceKindOf(kDeviceKindSerial)); }
  ~SerialDrawer() override = default;
  bool Open(CDevicesConfiguration* configuration) override { return OpenSerialDevice(configuration); }
  void Test() override {}
  CDeviceConfigPage* CreateConfigPage(CDevicesConfiguration*, bool) override { return nullptr; }
  Chaine GetDriverName() override { return CCOMDevice::GetDriverName(); }
  bool IsDriverInstalled() override { return true; }
  void OpenDrawer() override {}
};

// Names the driver file of the serial drawer configured under `name`.
void SetDriver(MemoryDevicesConfiguration& store, const char* name, const std::string& file) {
  SerialDrawer probe(name);
  store.SetDeviceVariable(&probe, "Driver", EVariant(Chaine(file.c_str())));
}

class Workstation : public CPortSource {
 public:
  void EnumerateSerialPorts(std::vector<SPortInfo>&) override {}
  void EnumerateDeviceFiles(std::vector<SPortInfo>& list) override {
    // A device file that refuses every byte, as a printer that is gone.
    SPortInfo full;
    full.name = full.displayName = "/dev/full";
    list.push_back(full);
  }
  void EnumeratePrintQueues(std::vector<SPortInfo>&) override {}
  uint64_t Options() override { return 0; }
  std::unique_ptr<CRawPrintJob> OpenQueue(const Chaine&) override { return nullptr; }
};

class COMDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CPortSource::SetCurrent(std::make_unique<Workstation>());
    char base[] = "/tmp/tralon-comdrivers-XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    m_folder = base;
    CCOMDriver::SetDriversFolder(base);
    std::ofstream(m_folder / "Tiroir.ini") << "[GENERAL]\nNAME=Tiroir d'essai\nTYPE=1073741856\nVERSION=2\n"
                                              "[CODES]\nInit=27 64\nCodePage=27 116 16\nTiroir=27 112 0 25 250\nDebutGras=27 69 1\nFinGras=27 69 0\n";
    CPortCOM::SetDefaultConfiguration(&store);
  }
  void TearDown() override {
    CPortFactory::GetFactory().Get()->Clean();
    CPortCOM::SetDefaultConfiguration(nullptr);
    CPortSource::SetCurrent(nullptr);
    CCOMDriver::SetDriversFolder(Chaine());
    fs::remove_all(m_folder);
  }
  fs::path m_folder;
  MemoryDevicesConfiguration store;
};

std::string Text(const PTableau<unsigned char>& bytes) {
  std::string out;
  for (int i = 0; i < bytes.GetSize(); ++i) out += static_cast<char>(bytes[i]);
  return out;
}

TEST_F(COMDeviceTest, DeviceWithoutDriverOpensSendsNothingAndSupportsNoCommand) {
  EMessageRecorder recorder;
  SerialDrawer drawer("Debug");
  const int first = CDumpPortCom::GetNextFileNumber();
  ASSERT_TRUE(drawer.Open(&store));
  EXPECT_TRUE(recorder.Messages().empty());
  EXPECT_FALSE(drawer.IsCommandSupported("Init"));
  EXPECT_TRUE(Text(drawer.GetCommandBytes("Tiroir")).empty());
  bool status = false;
  EXPECT_FALSE(drawer.QueryStatus("Tiroir", status));
  // The opening's dump files, the port's own, "Init" and "CodePage", are empty.
  CPortFactory::GetFactory().Get()->GetPort("Debug")->ClosePort(true);
  const fs::path folder = CDumpPortCom::GetDumpFolder().GetString();
  const char* suffixes[] = {".log", "_Debug.log", "_Debug.log"};
  for (int i = 0; i < 3; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%08d%s", first + i, suffixes[i]);
    ASSERT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_EQ(fs::file_size(folder / name), 0u) << name;
  }
  EXPECT_EQ(CDumpPortCom::GetNextFileNumber(), first + 3);
  EXPECT_STREQ(drawer.GetDriverName(), "Debug");  // no driver: the port's name
}

TEST_F(COMDeviceTest, DriverCommandsAreSentThroughTheSharedPort) {
  SetDriver(store, "Debug", "tiroir.INI");
  SerialDrawer drawer("Debug");
  SerialDrawer display("Debug");
  ASSERT_TRUE(drawer.Open(&store));
  ASSERT_TRUE(display.Open(&store));
  CPortCOM* port = CPortFactory::GetFactory().Get()->GetPort("Debug");
  EXPECT_STREQ(drawer.GetDriverName(), "Tiroir d'essai");
  EXPECT_TRUE(drawer.IsCommandSupported("tiroir"));
  EXPECT_EQ(Text(drawer.GetCommandBytesById(8972)), "\x1b@");
  EXPECT_TRUE(drawer.SendBytes(drawer.GetCommandBytes("Tiroir")));
  EXPECT_EQ(port, CPortFactory::GetFactory().Get()->GetPort("Debug"));
  struct Case {
    const char* name;
    const char* normal;
  } names[] = {{"commandedriver;Gras", "Gras"}, {"COMMANDEDRIVER;Tiroir", "Tiroir"}, {"CommandeDriver", ""},
               {"Autre;Gras", "Autre;Gras"}, {"Tiroir", "Tiroir"}};
  for (const Case& c : names) EXPECT_STREQ(CCOMDevice::NormalizeCommandName(c.name), c.normal) << c.name;
  EXPECT_EQ(Text(drawer.GetSpanBytes("FinGras", "ab")), "\x1b\x45\x01" "ab\x1b\x45" + std::string(1, '\0'));
  EXPECT_EQ(Text(drawer.GetSpanBytes("CommandeDriver;FinGras", "")), "\x1b\x45\x01\x1b\x45" + std::string(1, '\0'));
}

TEST_F(COMDeviceTest, DriverValueThatLeavesTheFolderOpensNothing) {
  const fs::path outside = m_folder.parent_path() / "x.ini";
  std::ofstream(outside) << "[GENERAL]\nNAME=Dehors\nTYPE=1\n[CODES]\nInit=1\n";
  SetDriver(store, "Debug", "../" + outside.filename().string());
  SerialDrawer drawer("Debug");
  ASSERT_TRUE(drawer.Open(&store));
  EXPECT_FALSE(drawer.IsCommandSupported("Init"));
  EXPECT_STREQ(drawer.GetDriverName(), "Debug");
  fs::remove(outside);
}

TEST_F(COMDeviceTest, InitThatCannotBeSentAsksAgainUntilCancel) {
  SetDriver(store, "/dev/full", "Tiroir.ini");
  EMessageRecorder recorder;
  recorder.QueueAnswer(EAppServices::kIdOk);
  recorder.QueueAnswer(EAppServices::kIdCancel);
  SerialDrawer drawer("/dev/full");
  EXPECT_FALSE(drawer.Open(&store));
  ASSERT_EQ(recorder.Messages().size(), 2u);
  EXPECT_TRUE(Chaine(recorder.Messages()[0].instruction).Find("Le périphérique '/dev/full' ne répond pas.") >= 0 ||
              Chaine(recorder.Messages()[0].content).Find("Le périphérique '/dev/full' ne répond pas.") >= 0);
  EXPECT_EQ(recorder.Messages()[1].buttons, EAppServices::kTaskButtonOk | EAppServices::kTaskButtonCancel);
  // The writes it began are all ended: only the device's own reference is left.
  EXPECT_EQ(CPortFactory::GetFactory().Get()->GetPort("/dev/full")->GetRefCount(), 1);
}

TEST_F(COMDeviceTest, PortThatDoesNotOpenIsReportedAndFailsTheOpen) {
  EMessageRecorder recorder;
  SerialDrawer drawer("/dev/ttyAbsent");
  EXPECT_FALSE(drawer.Open(&store));
  ASSERT_EQ(recorder.Messages().size(), 1u);
  // The message says which device, on which port, and what to check.
  const ERecordedMessage& message = recorder.Messages()[0];
  const Chaine text = Chaine(message.instruction) + Chaine(message.content);
  for (const char* part : {"Tiroir caisse sur le port « /dev/ttyAbsent »", "Impossible d'accéder au périphérique /dev/ttyAbsent.",
                           "Vérifiez qu'il est allumé, branché sur ce port"})
    EXPECT_GE(text.Find(part), 0) << part << " not in " << text.GetString();
}

}  // namespace
