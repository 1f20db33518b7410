// Card data read at the register: a text holding a payment card number is
// told apart, and masking turns digits to '*' and touches nothing else.
#include "tests/fuzz/FuzzInput.h"
#include "trace/TraceText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Chaine text = InputText(data, size);
  const Chaine masked = MaskCardNumbers(text);
  if (ContainsCardNumber(text) != (masked != text)) __builtin_trap();
  if (masked.GetLength() != text.GetLength()) __builtin_trap();
  for (int i = 0; i < text.GetLength(); ++i)
    if (masked[i] != text[i] && !(masked[i] == '*' && text[i] >= '0' && text[i] <= '9')) __builtin_trap();
  return 0;
}
