// The conversion of an older driver file: the input is the file's text; a
// converted text must read as current and convert no further.
#include <string>

#include "device/migration/CMigrationDriver.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > CMigrationFile::kMaxFileSize) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string out;
  if (CMigrationDriver::ConvertText(text, out) == CMigrationBase::kConverted) {
    std::string again;
    if (CMigrationDriver::ConvertText(out, again) != CMigrationBase::kCurrent) __builtin_trap();
  }
  OlderDeviceType(InputText(data, size));
  return 0;
}
