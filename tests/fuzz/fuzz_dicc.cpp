// The dictionary compiler: one table source compiled, and the compiled
// dictionary read back. The compiler's own source is built in, its entry
// point renamed.
#define main DiccMain
#include "tools/dicc/dicc.cpp"
#undef main

#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string source = InputFile(data, size, "fuzz.tbl");
  std::string output = WorkFolder() + "/fuzz.dic";
  char name[] = "dicc";
  char* argv[] = {name, output.data(), source.data(), nullptr};
  if (DiccMain(3, argv) == 0) {
    DDicoHandler handler;
    handler.Load(Chaine(output.c_str()));
  }
  return 0;
}
