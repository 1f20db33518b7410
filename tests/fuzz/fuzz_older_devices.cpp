// The older installation's files read by the import: the input is the text
// of "Drivers.ini", and then of an older driver file; every device read has
// a name within the bound, a bare driver file name or none, and a type.
#include <string>

#include "device/migration/CMigrationFile.h"
#include "device/migration/ImportOldConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > CMigrationFile::kMaxFileSize) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto devices = ImportOldConfig::ReadDeviceList(text);
  if (devices.size() > static_cast<size_t>(ImportOldConfig::kMaxDevices)) __builtin_trap();
  for (const ImportOldConfig::SOlderDevice& device : devices) {
    if (device.name.IsEmpty() || device.name.GetLength() > ImportOldConfig::kMaxNameLength || device.type == 0)
      __builtin_trap();
    if (device.driver.Find("/") >= 0 || device.driver.Find("\\") >= 0 || device.driver.Find("..") >= 0)
      __builtin_trap();
  }
  const ImportOldConfig::SOlderPort port = ImportOldConfig::ReadOlderPort(text);
  if (port.parity < -1 || port.parity > 4 || port.stopBit < -1 || port.stopBit > 2 || port.handShake < -1 ||
      port.handShake > 2)
    __builtin_trap();
  return 0;
}
