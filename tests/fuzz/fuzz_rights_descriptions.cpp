// The rights descriptions a program's rights tree shows: the file's text
// read, then the rights of each kind it names filtered on a macro.
#include <string>

#include "framework/wistral/ERightsDescriptions.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ERightsDescriptions descriptions;
  Chaine error;
  const bool read = descriptions.Read(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  FuzzCheck(read || descriptions.All().empty(), "a refused file leaves descriptions");
  FuzzCheck(descriptions.All().size() <= ERightsDescriptions::kMaxRights, "more rights than the bound");
  for (const ERightDescription& right : descriptions.All()) {
    FuzzCheck(right.right > 0 && right.right <= ERightsDescriptions::kMaxRight, "a right out of its bounds");
    descriptions.OfKind(right.kind, {Chaine("A")});
  }
  return 0;
}
