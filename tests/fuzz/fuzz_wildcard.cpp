// Wildcard patterns: "<pattern>\0<text>", matched both ways of case and of
// length, with the captures.
#include "base/Wildcard.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto [pattern, text] = InputTexts(data, size);
  PTableau<Chaine> captures;
  WildcardMatch(text.c_str(), pattern.c_str(), false, true, &captures);
  WildcardMatch(text.c_str(), pattern.c_str(), true, false, &captures);
  WildcardMatch(text.c_str(), pattern.c_str(), true, true, nullptr);
  return 0;
}
