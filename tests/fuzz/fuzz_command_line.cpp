// The program's command line: arguments separated by zero bytes, read as
// the program reads them.
#include <vector>

#include "management/app/GCommandLineInfo.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<Chaine> arguments;
  size_t start = 0;
  for (size_t i = 0; i <= size; ++i) {
    if (i == size || data[i] == 0) {
      arguments.emplace_back(reinterpret_cast<const char*>(data + start), static_cast<int>(i - start), true);
      start = i + 1;
    }
  }
  GCommandLineInfo info;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const bool isSwitch = GCommandLineInfo::IsSwitch(arguments[i]);
    info.ParseParam(arguments[i].GetString() + (isSwitch ? 1 : 0), isSwitch, i + 1 == arguments.size());
  }
  GCommandLineInfo::RunModeCommand(info.m_nRunMode);
  return 0;
}
