#include "device/config/CDevicesConfiguration.h"

#include "device/DeviceKey.h"
#include "device/DeviceResources.h"

Chaine CDevicesConfiguration::GetDeviceClassName(int64_t type) {
  static constexpr struct {
    int64_t deviceClass;
    unsigned id;
  } kNames[] = {
      {kDeviceClassCashDrawer, 8868},   {kDeviceClassLineDisplay, 8870}, {kDeviceClassPaymentTerminal, 8869},
      {kDeviceClassStripeReader, 8871}, {kDeviceClassPosPrinter, 8872},  {kDeviceClassScanner, 8928},
  };
  for (const auto& name : kNames)
    if (type & name.deviceClass) return DeviceText(name.id);
  return Chaine();
}

Chaine CDevicesConfiguration::GetDeviceTypeName(int64_t type) {
  if (type & kDeviceKindOpos) return DeviceText(8875);
  if (type & kDeviceKindSerial) return DeviceText(8876);
  return Chaine();
}
