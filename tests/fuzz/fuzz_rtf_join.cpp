// Letters joined into one RTF document: any two texts, the first taken as
// the document whose header the joined one keeps.
#include "framework/palvik/RTFAdder.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t half = size / 2;
  RTFAdder adder;
  adder.AddRTF(InputText(data, half), "\\page");
  adder.AddRTF(InputText(data + half, size - half), "\\page");
  adder.GetRTFDocument();
  RTFAdder::BodyOf(InputText(data, size));
  return 0;
}
