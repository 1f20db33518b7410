// Rights sets read from a record's blob: the bytes read, and a set that
// reads back stored again and compared.
#include <cstdlib>
#include <vector>

#include "framework/wistral/ERightsUser.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ERightsUser rights;
  if (!rights.ReadFromBuffer(data, size)) return 0;
  std::vector<uint8_t> stored(rights.GetBufferStorageSize());
  if (!rights.StoreToBuffer(stored.data(), stored.size())) std::abort();
  ERightsUser again;
  if (!again.ReadFromBuffer(stored.data(), stored.size()) || !(again == rights)) std::abort();
  return 0;
}
