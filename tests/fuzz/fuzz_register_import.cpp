// The register export file as the register import takes it in, from a
// mailbox or a file: the bytes as an archive, unpacked within small limits
// into a folder of its own (whatever it holds, nothing but the names the
// export writes lands there, and nothing elsewhere), the document's Base64
// read with its line breaks and blanks, then the document itself: its
// header and the records of its kinds read into buffers of their tables.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "exchange/bo2fo/CExportBO2FO.h"
#include "exchange/bo2fo/CSynchroCaisse.h"
#include "framework/corvash/EInetStream.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzRecords.h"

namespace {

void Read(ZephalGenElement& parent, const char* kind, const char* child = nullptr) {
  for (int i = 0; i < parent.GetChildCount(kind); ++i) {
    ZephalGenElement* element = parent.GetChild(kind, i);
    if (!element) std::abort();
    const DRubric* rubric = element->GetRubric();
    FuzzRecord record(rubric, rubric ? rubric->GetRecordSize() : 64);
    element->ReadRecord(record.Data(), record.Size());
    if (child) Read(*element, child);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CSynchroCaisse::SetLimites(64, 1 << 20);
  const std::string path = InputFile(data, size, "fenk.b2f");
  const std::string folder = WorkFolder() + "/unpacked";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::string document;
  const bool read = CSynchroCaisse::ReadArchive(path.c_str(), folder.c_str(), document);
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (!entry.is_regular_file() || entry.is_symlink() || !CSynchroCaisse::IsArchiveEntry(entry.path().filename()))
      std::abort();
  for (const auto& entry : std::filesystem::directory_iterator(WorkFolder()))
    if (entry.path().filename() != "unpacked" && entry.path().filename() != "fenk.b2f") std::abort();
  if (read) {
    EInetMemoryIStream in(document);
    CExportBO2FO doc(in, &FuzzDictionary(BO2FO_DICTIONARY));
    BO2FOHeader header;
    doc.ReadRecord(header);
    Read(doc, "Client", "Contact");
    Read(doc, "Article", "Composant");
    Read(doc, "Promo", "PromoItem");
    Read(doc, "Tarif", "GTFamArt");
  }
  std::filesystem::remove_all(folder);
  return 0;
}
