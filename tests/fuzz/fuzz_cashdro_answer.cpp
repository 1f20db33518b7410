// Cash-machine answer files: the amount taken of any bytes, for an amount
// asked read from the first 8 bytes. An amount read is never negative nor
// above its bound.
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "register/payment/CashDroAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int64_t asked = 4230;
  if (size >= 8) {
    std::memcpy(&asked, data, 8);
    if (asked == INT64_MIN) asked = 0;
    data += 8;
    size -= 8;
  }
  const auto taken = cashdro::AmountTaken(std::string_view(reinterpret_cast<const char*>(data), size), asked);
  if (taken && (*taken < 0 || *taken > cashdro::MaxTaken(asked))) std::abort();
  return 0;
}
