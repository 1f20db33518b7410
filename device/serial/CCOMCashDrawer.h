#pragma once
// The cash drawer on a serial driver: opening it sends the driver's
// "Tiroir" command.
#include "device/CCOMDevice.h"
#include "device/CCashDrawer.h"

class CCOMCashDrawer : public CCashDrawer, public CCOMDevice {
 public:
  explicit CCOMCashDrawer(const Chaine& name);
  ~CCOMCashDrawer() override;

  bool Open(CDevicesConfiguration* configuration) override;
  // Opens the drawer.
  void Test() override;
  // Its page of the configuration sheet or of the new-device wizard.
  CDeviceConfigPage* CreateConfigPage(CDevicesConfiguration* configuration, bool flag) override;
  Chaine GetDriverName() override;
  bool IsDriverInstalled() override;
  // A command that cannot be sent is told through kDeviceNotifyError.
  void OpenDrawer() override;
};
