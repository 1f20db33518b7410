// The template editor's command line: arguments separated by zero bytes,
// read as the program reads them; what it keeps stays within its bounds.
#include <cstdlib>
#include <vector>

#include "editor/CPMCommandLineInfo.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<Chaine> arguments = InputArguments(data, size);
  CPMCommandLineInfo info;
  info.ParseCommandLine(arguments);
  if (info.m_macros.GetSize() > CPMCommandLineInfo::kMaxMacros) std::abort();
  // A switch as the last argument leaves nothing pending.
  if (info.m_pending != CPMCommandLineInfo::kPendingNone) std::abort();
  Chaine family, name;
  info.SplitTemplate(family, name);
  if (family.GetLength() + name.GetLength() > info.m_template.GetLength()) std::abort();
  return 0;
}
