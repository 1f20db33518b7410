// Exchanged documents, which come from other installations and registers:
// the input read as a document of customers ("Client" in "Clients", with
// an array of rates) and their contacts ("Contact" directly under their
// customer, with a memo), by both families; every element's record filled,
// each in a buffer of exactly its size and in one too short for it. Each
// customer read is then written by both families and read back: what it
// holds comes back byte for byte, but for the fields never written and the
// characters XML forbids.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/corvash/EInetStream.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubric.h"
#include "framework/ketrine/DVariable.h"
#include "tests/exchange/ClientDocuments.h"
#include "tests/fuzz/FuzzRecords.h"

namespace {

using exchange_documents::kClientTable;
using exchange_documents::kContactTable;
using exchange_documents::kSecretField;
using Doc = exchange_documents::ClientsDoc;
using GenDoc = exchange_documents::GenClientsDoc;

const DDicoHandler& Dictionary() { return FuzzDictionary(EXCHANGE_DICTIONARY); }

const DRubric& Rubric(uint32_t id) { return *static_cast<const DRubric*>(Dictionary().GetItem(id)); }

// A record as its element fills it.
struct Record : FuzzRecord {
  Record(const DRubric& r, int size) : FuzzRecord(&r, size) {}
  // What a write and a read keep: no field never written, no text with a
  // character XML forbids.
  bool Comparable() {
    for (int i = 0; i < rubric->GetChildCount(); ++i) {
      const auto* v = dynamic_cast<const DVariable*>(rubric->GetChild(i));
      if (!v) continue;
      char* at = bytes.data() + v->GetOffset();
      if (v->GetType() == 21 || v->GetAccelerator() == kSecretField) std::memset(at, 0, v->GetSize());
      if (v->GetType() != 0 && v->GetType() != 7) continue;
      for (int k = 0; k < v->GetSize(); ++k) {
        const unsigned char c = at[k];
        if (c < 0x20 && c != 0 && c != '\t' && c != '\n' && c != '\r') return false;
      }
    }
    return true;
  }
};

// The element's record (none for the document), then its contacts'.
template <class Element>
void Fill(Element& element, uint32_t id) {
  if (id) {
    const DRubric& rubric = Rubric(id);
    Record whole(rubric, rubric.GetRecordSize());
    element.ReadRecord(whole.bytes.data(), static_cast<int>(whole.bytes.size()));
    Record part(rubric, rubric.GetRecordSize() / 3);
    element.ReadRecord(part.bytes.data(), static_cast<int>(part.bytes.size()));
  }
  for (int i = 0; i < element.GetChildCount("Contact"); ++i) Fill(*element.GetChild("Contact", i), kContactTable);
}

// The customer written by the family of `Written` and read back.
template <class Written>
void RoundTrip(Record& client) {
  EInetMemoryOStream out;
  if constexpr (std::is_same_v<Written, GenDoc>) {
    GenDoc doc(out, &Dictionary());
    doc.AddChild("Client")->WriteRecord(client.bytes.data(), static_cast<int>(client.bytes.size()));
    if (!doc.EndDocument()) std::abort();
  } else {
    Doc doc(&Dictionary());
    if (!doc.Create("Export")) std::abort();
    doc.AddChild("Client")->WriteRecord(client.bytes.data(), static_cast<int>(client.bytes.size()));
    if (!doc.Write(out)) std::abort();
  }
  Doc back(&Dictionary());
  EInetMemoryIStream in(out.GetText());
  if (!back.Read(in) || back.GetChildCount("Client") != 1) {
    std::fprintf(stderr, "a customer written does not read back:\n%s\n", out.GetText().c_str());
    std::abort();
  }
  Record again(*client.rubric, client.rubric->GetRecordSize());
  back.GetChild("Client", 0)->ReadRecord(again.bytes.data(), static_cast<int>(again.bytes.size()));
  if (!again.Comparable() || again.bytes != client.bytes) {
    std::fprintf(stderr, "a customer comes back changed:\n%s\n", out.GetText().c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Doc doc(&Dictionary());
  GenDoc gen(&Dictionary());
  EInetMemoryIStream in(bytes), genIn(bytes);
  const bool read = doc.Read(in);
  if (read != gen.Read(genIn)) std::abort();
  if (!read) {
    if (doc.GetChildCount("Client") || gen.GetChildCount("Client") || !doc.GetElement().IsNull()) std::abort();
    return 0;
  }
  if (doc.GetChildCount("Client") != gen.GetChildCount("Client")) std::abort();
  Fill(doc, 0);
  for (int i = 0; i < doc.GetChildCount("Client"); ++i) {
    Fill(*doc.GetChild("Client", i), kClientTable);
    Fill(*gen.GetChild("Client", i), kClientTable);
    Record client(Rubric(kClientTable), Rubric(kClientTable).GetRecordSize());
    doc.GetChild("Client", i)->ReadRecord(client.bytes.data(), static_cast<int>(client.bytes.size()));
    if (!client.Comparable()) continue;
    RoundTrip<GenDoc>(client);
    RoundTrip<Doc>(client);
  }
  return 0;
}
