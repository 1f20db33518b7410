// The dictionary compiler: one table source compiled, and the compiled
// dictionary read back. Whatever the compiler accepts, the loader takes.
#include <cstdlib>
#include <vector>

#include "tests/fuzz/FuzzInput.h"
#include "tools/dicc/DDicoCompiler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DDicoCompiler compiler;
  if (!compiler.AddSource("fuzz.tbl", std::string(reinterpret_cast<const char*>(data), size)) ||
      !compiler.Finish())
    return 0;
  std::vector<uint8_t> bytes;
  compiler.GetHandler().SaveBuffer(bytes);
  DDicoHandler handler;
  if (!handler.LoadBuffer(bytes.data(), bytes.size(), "fuzz.dic")) std::abort();
  return 0;
}
