#pragma once
// A device factory whose OPOS controls are installed for the classes given,
// for the device store's question of which driver kinds a class has.
#include <initializer_list>

#include "device/CCashDrawer.h"
#include "device/CDeviceFactory.h"

class InstalledOposFactory : public CDeviceFactory {
 public:
  // The probes alive, which every question gives back.
  static inline int alive = 0;

  explicit InstalledOposFactory(std::initializer_list<int64_t> classes) {
    // The library's OPOS classes give nothing here, but those given.
    for (int64_t deviceClass : {kDeviceClassCashDrawer, kDeviceClassPaymentTerminal, kDeviceClassLineDisplay,
                                kDeviceClassStripeReader, kDeviceClassPosPrinter, kDeviceClassScanner})
      AddDeviceClass(kDeviceKindOpos | deviceClass, &BuildNothing);
    for (int64_t deviceClass : classes) AddDeviceClass(kDeviceKindOpos | deviceClass, &Build);
  }

 private:
  // The probe: nothing but an installed driver.
  class Probe : public CCashDrawer {
   public:
    explicit Probe(const Chaine& name) : CCashDrawer(name) {
      SetDriverKind(0x80000000u);
      ++alive;
    }
    ~Probe() override { --alive; }
    bool Open(CDevicesConfiguration*) override { return false; }
    void Test() override {}
    CDeviceConfigPage* CreateConfigPage(CDevicesConfiguration*, bool) override { return nullptr; }
    Chaine GetDriverName() override { return Chaine(); }
    bool IsDriverInstalled() override { return true; }
    void OpenDrawer() override {}
  };
  static CDevice* Build(const Chaine& name) { return new Probe(name); }
  static CDevice* BuildNothing(const Chaine&) { return nullptr; }
};
