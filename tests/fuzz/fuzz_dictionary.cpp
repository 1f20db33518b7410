// The dictionary loader: a compiled dictionary read, then written again.
#include "framework/ketrine/DDicoHandler.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = InputFile(data, size, "fuzz.dic");
  DDicoHandler handler;
  if (handler.Load(Chaine(path.c_str()))) handler.Save(0, (WorkFolder() + "/again.dic").c_str(), 0);
  return 0;
}
