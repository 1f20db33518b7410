// Device keys in their string form, as the register's settings hold them:
// read, then named and given an icon as the configuration pages do.
#include "device/CDeviceUI.h"
#include "device/DeviceKey.h"
#include "device/config/CDevicesConfiguration.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const DeviceKey key = DeviceKey::FromString(InputText(data, size));
  if (key.IsUsable() != (key.deviceType != 0 && !key.deviceName.IsEmpty())) __builtin_trap();
  CDevicesConfiguration::GetDeviceClassName(key.deviceType);
  CDevicesConfiguration::GetDeviceTypeName(key.deviceType);
  CDeviceUI::GetDeviceIconId(key.deviceType);
  return 0;
}
