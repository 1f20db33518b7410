// A configured device as the register's settings hold it, edited by hand:
// the strict reader gives a usable key or the empty one, and a usable key
// written out reads back the same.
#include <cstdio>
#include <cstdlib>

#include "register/till/DevicesCaisse.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const DeviceKey key = LireCleConfiguree(InputText(data, size));
  if (!key.IsUsable()) {
    if (key.deviceType != 0 || !key.deviceName.IsEmpty()) abort();
    return 0;
  }
  if (key.deviceName.GetLength() > kMaxConfiguredDeviceName) abort();
  const DeviceKey again = LireCleConfiguree(key.ToString());
  if (again.deviceType != key.deviceType || again.deviceName != key.deviceName) {
    std::fprintf(stderr, "a key written out reads back otherwise\n");
    abort();
  }
  return 0;
}
