// The RTF reader: a document or a fragment of one, read back as plain text.
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Chaine document = InputText(data, size);
  Chaine fragment = document;
  document.IsRtf();
  document.RtfToPlainText();
  fragment.RtfFragmentToPlainText();
  return 0;
}
