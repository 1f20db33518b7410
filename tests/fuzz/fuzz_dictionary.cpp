// The dictionary loader: a compiled dictionary read from memory. What it
// accepts passes the dictionary's own checks and is written again.
#include <cstdlib>
#include <vector>

#include "framework/ketrine/DDicoHandler.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DDicoHandler handler;
  if (!handler.LoadBuffer(data, size, "fuzz.dic")) return 0;
  if (!DDicoHandler::Check(*handler.GetDico()).IsEmpty()) std::abort();
  std::vector<uint8_t> bytes;
  handler.SaveBuffer(bytes);
  return 0;
}
