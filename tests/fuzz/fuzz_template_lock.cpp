// The text of a template's lock file, as an editor reads it to know who
// holds the template.
#include <string>

#include "editor/TemplateLock.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  long pid = 0;
  std::string host;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (ParseTemplateLockOwner(text, pid, host) && (pid <= 0 || host.find('\n') != std::string::npos)) __builtin_trap();
  return 0;
}
