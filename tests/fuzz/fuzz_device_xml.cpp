// The workstation's device configuration ("device.xml", which users edit
// and copy between workstations): the store read, its devices listed and
// asked about, a variable written and the store saved; a store saved
// reads back the same devices. Then the configuration sheet's OK on pages
// that keep what they read: every stored device copied, variable by
// variable, into a new file that lists them all again.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "base/AppIdentity.h"
#include "device/config/CDevicesConfiguration.h"
#include "tests/device/InstalledOpos.h"
#include "tests/fuzz/FuzzInput.h"

namespace {


std::string Listed(const CDevicesConfiguration& store) {
  std::string all;
  const PTableau<int64_t> classes = CDevicesConfiguration::GetSupportedDeviceClasses();
  for (int c = 0; c < classes.GetSize(); ++c) {
    const PTableau<DeviceKey> keys = store.GetDevices(classes[c]);
    for (int i = 0; i < keys.GetSize(); ++i)
      all += std::to_string(keys[i].deviceType) + "#" + keys[i].deviceName.GetString() + "\n";
  }
  return all;
}

// The devices of every kind the file holds, named.
std::set<std::string> Stored(const CDevicesConfiguration& store) {
  std::set<std::string> all;
  const PTableau<int64_t> classes = CDevicesConfiguration::GetSupportedDeviceClasses();
  for (int c = 0; c < classes.GetSize(); ++c) {
    for (const auto& device : store.GetStoredDevices(classes[c]))
      if (!device.key.deviceName.IsEmpty())
        all.insert(std::to_string(device.key.deviceType) + "#" + device.key.deviceName.GetString());
  }
  return all;
}

// What the sheet's kept pages write: each device's variables copied where
// the file held them.
void Rebuild(const CDevicesConfiguration& from) {
  CDevicesConfiguration rebuilt(true);
  const PTableau<int64_t> classes = CDevicesConfiguration::GetSupportedDeviceClasses();
  for (int c = 0; c < classes.GetSize(); ++c) {
    for (const auto& device : from.GetStoredDevices(classes[c])) {
      const Chaine kind = CDevicesConfiguration::GetDeviceTypeName(device.group);
      const Chaine className = CDevicesConfiguration::GetDeviceClassName(device.group);
      if (device.key.deviceName.IsEmpty()) continue;
      for (const auto& [name, value] : from.GetVariables(kind, className, device.element))
        rebuilt.SetVariable(kind, className, device.element, name, value);
    }
  }
  if (!rebuilt.Save()) return;
  const CDevicesConfiguration again;
  const std::set<std::string> before = Stored(from), after = Stored(again);
  for (const std::string& device : before)
    if (!after.count(device)) {
      std::fprintf(stderr, "the rebuilt file lost %s\n", device.c_str());
      std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static InstalledOposFactory factory({kDeviceClassCashDrawer, kDeviceClassLineDisplay, kDeviceClassStripeReader,
                                       kDeviceClassPosPrinter, kDeviceClassScanner});
  static const bool once = [] {
    setenv("TRALON_COMMON_APPDATA", WorkFolder().c_str(), 1);
    SetAppSocietyID("Zelk");
    SetAppName("Tessary");
    std::filesystem::create_directories(WorkFolder() + "/Zelk/Tessary");
    CDevicesConfiguration::SetProbeFactory(&factory);
    return true;
  }();
  (void)once;
  InputFile(data, size, "Zelk/Tessary/device.xml");

  CDevicesConfiguration store;
  const std::string before = Listed(store);
  store.DriverExist("Epson.ini");
  store.IsAnotherPeriphInSamePort(kDeviceKindSerial | kDeviceClassLineDisplay, "COM1", "A.ini");
  const EXMLElement ports = store.GetGroup("Ports COM");
  for (int i = 0; i < ports.Size(); ++i)
    for (int j = 0; j < ports[i].Size(); ++j) ports[i][j].GetValue().AsInt64();
  if (!store.IsOpen()) {
    if (!before.empty() || store.Save()) std::abort();
    return 0;
  }
  store.SetVariable("Ports COM", "COM9", "BaudRate", "9600");
  if (!store.Save()) return 0;
  CDevicesConfiguration again;
  if (!again.IsOpen() || Listed(again) != before) {
    std::fprintf(stderr, "a saved store reads back other devices\n");
    std::abort();
  }
  Rebuild(again);
  return 0;
}
