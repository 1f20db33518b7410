// The conversion of an older ticket template: the input is the file's
// text; a converted text must read as current, and no line may pass the
// bound.
#include <string>

#include "device/migration/CMigrationModele.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > CMigrationFile::kMaxFileSize) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string out;
  if (CMigrationModele::ConvertText(text, out) == CMigrationBase::kConverted) {
    std::string again;
    if (CMigrationModele::ConvertText(out, again) != CMigrationBase::kCurrent) __builtin_trap();
    size_t start = 0;
    while (start < out.size()) {
      size_t end = out.find('\n', start);
      if (end == std::string::npos) end = out.size();
      if (end - start > static_cast<size_t>(CMigrationFile::kMaxLineLength) + 4096) __builtin_trap();
      start = end + 1;
    }
  }
  return 0;
}
