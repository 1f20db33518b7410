// The program's command line: arguments separated by zero bytes, read as
// the program reads them.
#include <vector>

#include "management/app/GCommandLineInfo.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<Chaine> arguments = InputArguments(data, size);
  GCommandLineInfo info;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const bool isSwitch = GCommandLineInfo::IsSwitch(arguments[i]);
    info.ParseParam(arguments[i].GetString() + (isSwitch ? 1 : 0), isSwitch, i + 1 == arguments.size());
  }
  GCommandLineInfo::RunModeCommand(info.m_nRunMode);
  return 0;
}
