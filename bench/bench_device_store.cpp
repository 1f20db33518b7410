// The device store on a "device.xml" of 60 devices and 8 ports answering
// DriverExist and IsAnotherPeriphInSamePort (six device lists each, every
// class probed through the factory), beside pugixml loading the same file
// and walking it by hand for the same two answers. Both read the file.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <stdlib.h>
#include <strings.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/AppIdentity.h"
#include "device/config/CDevicesConfiguration.h"
#include "tests/device/InstalledOpos.h"

namespace {


const int64_t kSerialDisplay = kDeviceKindSerial | kDeviceClassLineDisplay;

struct Setup {
  Setup() {
    char pattern[] = "/tmp/bench-device-XXXXXX";
    root = mkdtemp(pattern);
    setenv("TRALON_COMMON_APPDATA", root.c_str(), 1);
    SetAppSocietyID("Zelk");
    SetAppName("Tessary");
    std::filesystem::create_directories(root + "/Zelk/Tessary");
    CDevicesConfiguration::SetProbeFactory(&factory);
    CDevicesConfiguration store(true);
    const int64_t types[] = {kDeviceKindOpos | kDeviceClassPosPrinter,   kDeviceKindSerial | kDeviceClassPosPrinter,
                             kDeviceKindOpos | kDeviceClassLineDisplay,  kSerialDisplay,
                             kDeviceKindOpos | kDeviceClassCashDrawer,   kDeviceKindSerial | kDeviceClassCashDrawer,
                             kDeviceKindSerial | kDeviceClassPaymentTerminal,
                             kDeviceKindOpos | kDeviceClassStripeReader, kDeviceKindOpos | kDeviceClassScanner,
                             kDeviceKindOpos | kDeviceClassPosPrinter};
    for (int i = 0; i < 60; ++i) {
      const int64_t type = types[i % 10];
      Chaine name;
      if (type & kDeviceKindSerial)
        name.Format("COM%d", i + 1);
      else
        name.Format("Périphérique n°%d", i + 1);
      store.SetDeviceVariable(type, name, "DeviceName", name);
      store.SetDeviceVariable(type, name, "DeviceType", EVariant(type));
      if (type & kDeviceKindSerial) store.SetDeviceVariable(type, name, "Driver", Chaine("Pilote") + name + ".ini");
    }
    for (int port = 1; port <= 8; ++port) {
      Chaine name;
      name.Format("COM%d", port);
      for (const char* variable : {"BaudRate", "Bits", "Parity", "StopBit", "HandShake"})
        store.SetVariable("Ports COM", name, variable, "9600");
    }
    store.Save();
    path = CDevicesConfiguration::GetPathFile().GetString();
  }
  ~Setup() { std::filesystem::remove_all(root); }
  InstalledOposFactory factory{kDeviceClassCashDrawer, kDeviceClassLineDisplay, kDeviceClassStripeReader,
                               kDeviceClassPosPrinter, kDeviceClassScanner};
  std::string root, path;
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

void Store(benchmark::State& state) {
  Shared();
  for (auto _ : state) {
    CDevicesConfiguration store;
    benchmark::DoNotOptimize(store.DriverExist("Absent.ini"));
    benchmark::DoNotOptimize(store.IsAnotherPeriphInSamePort(kSerialDisplay, "COM99", "A.ini"));
  }
}
BENCHMARK(Store)->Unit(benchmark::kMicrosecond);

// The same answers from the file read by hand: every device element's
// "Driver", "DeviceName" and "DeviceType".
void PlainPugixml(benchmark::State& state) {
  const std::string& path = Shared().path;
  for (auto _ : state) {
    pugi::xml_document document;
    document.load_file(path.c_str());
    bool driverFound = false, portTaken = false;
    for (int question = 0; question < 2; ++question)
      for (pugi::xml_node group : document.document_element().children()) {
        const char* colon = std::strchr(group.name(), ':');
        if (!colon) continue;
        const std::string prefix(group.name(), colon + 1);
        for (pugi::xml_node device : group.children()) {
          const char* driver = device.child((prefix + "Driver").c_str()).child_value();
          const char* name = device.child((prefix + "DeviceName").c_str()).child_value();
          const long long type = std::atoll(device.child((prefix + "DeviceType").c_str()).child_value());
          if (question == 0)
            driverFound = driverFound || strcasecmp(driver, "Absent.ini") == 0;
          else
            portTaken = portTaken || (strcasecmp(name, "COM99") == 0 && (type != kSerialDisplay || strcasecmp(driver, "A.ini") != 0));
        }
      }
    benchmark::DoNotOptimize(driverFound);
    benchmark::DoNotOptimize(portTaken);
  }
}
BENCHMARK(PlainPugixml)->Unit(benchmark::kMicrosecond);

}  // namespace
