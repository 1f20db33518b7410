// Batch print order files: XML files that other programs drop into the
// watched folder, read from their bytes and from a file.
#include "reports/batch/CPrintBatchEngine.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CPrintBatchFile order;
  if (order.ReadBatchPrintBytes(reinterpret_cast<const char*>(data), size, Chaine("order.xml"))) {
    uint8_t block[8];
    for (const CPrintBatchFile::Doc& doc : order.GetDocs()) {
      doc.GetBlock(block);
      (void)doc.IsValid();
    }
  }
  CPrintBatchFile fromFile(Chaine(InputFile(data, size, "order.xml").c_str()));
  (void)fromFile.IsValid();
  return 0;
}
