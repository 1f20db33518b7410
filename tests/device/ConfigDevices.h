#pragma once
// Devices of the configuration sheet's tests: the device tests' fakes,
// registered in the process's device factory for the serial printer,
// display and payment terminal and the OPOS printer, each giving a page of
// its own whose one setting is its port's speed. A serial scanner stays a
// class no driver builds.
#include "device/config/CDeviceConfigPage.h"
#include "device/config/CDevicesConfiguration.h"
#include "tests/device/FakeDevices.h"

namespace ConfigDevices {

constexpr int64_t kSerialDisplay = kDeviceKindSerial | kDeviceClassLineDisplay;
constexpr int64_t kSerialTerminal = kDeviceKindSerial | kDeviceClassPaymentTerminal;
// No driver of the library builds a serial scanner.
constexpr int64_t kSerialScanner = kDeviceKindSerial | kDeviceClassScanner;

// The devices alive are counted in g_fakes.
struct Counters {
  int tests = 0;
  int saves = 0;
  bool failSave = false;
};
inline Counters g_count;

// The page the test devices give: the port's speed as its one setting.
class TestPage : public CDeviceConfigPage {
 public:
  TestPage(int64_t type, const Chaine& name, bool inSheet, CDevicesConfiguration* store)
      : CDeviceConfigPage((type & kDeviceKindOpos) ? 8850 : 8851, type, name, inSheet, store) {
    if (store) Load();
  }
  Chaine GetDeviceName() const override { return IsNew() ? chosen : CDeviceConfigPage::GetDeviceName(); }
  bool Save(CDevicesConfiguration* store) override {
    ++g_count.saves;
    const Chaine name = GetDeviceName();
    if (!store || name.IsEmpty() || g_count.failSave) return false;
    store->SetDeviceVariable(GetDeviceType(), name, "DeviceName", name);
    store->SetDeviceVariable(GetDeviceType(), name, "DeviceType", EVariant(GetDeviceType()));
    if (GetDeviceType() & kDeviceKindSerial) store->SetVariable("Ports COM", name, "BaudRate", speed);
    return true;
  }
  void Load() override { speed = GetStore()->GetVariable("Ports COM", GetDeviceName(), "BaudRate").AsChaine(); }
  Chaine GetDisplayName() const override { return display.IsEmpty() ? GetDeviceName() : display; }

  Chaine chosen;
  Chaine display;
  Chaine speed = "9600";
};

// A fake of the device tests that gives that page and counts its tests.
template <class Fake>
class WithPage : public Fake {
 public:
  using Fake::Fake;
  void Test() override { ++g_count.tests; }
  CDeviceConfigPage* CreateConfigPage(CDevicesConfiguration* store, bool inSheet) override {
    return new TestPage(this->GetDeviceType(), this->GetDeviceName(), inSheet, store);
  }
};

template <class T, uint32_t Kind>
inline CDevice* Build(const Chaine& name) {
  return new T(name, Kind);
}

// Reaches the class table of the process's factory.
struct FactoryAccess : CDeviceFactory {
  static void Add(int64_t type, DeviceBuilder builder) {
    CDeviceFactory* factory = GetFactory().Get();
    (factory->*&FactoryAccess::AddDeviceClass)(type, builder);
  }
  static void RegisterAll() {
    Add(kSerialPrinter, &Build<WithPage<FakePrinter>, 0x40000000u>);
    Add(kOposPrinter, &Build<WithPage<FakePrinter>, 0x80000000u>);
    Add(kSerialDisplay, &Build<WithPage<FakeDisplay>, 0x40000000u>);
    Add(kSerialTerminal, &Build<WithPage<FakeTerminal>, 0x40000000u>);
  }
};

// Registers the test devices once.
inline void RegisterConfigDevices() {
  static const bool registered = (FactoryAccess::RegisterAll(), true);
  (void)registered;
}

}  // namespace ConfigDevices
