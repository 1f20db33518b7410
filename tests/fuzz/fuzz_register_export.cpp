// The register export document, which reaches a register from the back
// office's mailbox or a file: the input read as the document, its header
// read into a header already filled (left whole when refused, bounded when
// taken), every record of every kind read into a buffer of its table's
// size and into one too short for it. A header taken is written again and
// read back the same.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "exchange/bo2fo/CExportBO2FO.h"
#include "framework/corvash/EInetStream.h"
#include "tests/fuzz/FuzzRecords.h"

namespace {

const DDicoHandler& Dictionary() { return FuzzDictionary(BO2FO_DICTIONARY); }

void Fill(ZephalGenElement& element) {
  const DRubric* rubric = element.GetRubric();
  const int size = rubric ? rubric->GetRecordSize() : 64;
  FuzzRecord whole(rubric, size), part(rubric, size / 3);
  element.ReadRecord(whole.Data(), whole.Size());
  element.ReadRecord(part.Data(), part.Size());
}

// The records of a kind under `parent`, and theirs of the kind `child`.
void FillAll(ZephalGenElement& parent, const char* kind, const char* child = nullptr) {
  for (int i = 0; i < parent.GetChildCount(kind); ++i) {
    ZephalGenElement* element = parent.GetChild(kind, i);
    if (!element) std::abort();
    Fill(*element);
    if (child) FillAll(*element, child);
  }
}

bool Terminated(const char* text, int size) { return std::memchr(text, 0, static_cast<size_t>(size)) != nullptr; }

// The texts of the header as a document gives them back: no character
// XML forbids, no text of blanks only.
bool Comparable(const Chaine& text) {
  bool blank = true;
  for (int i = 0; i < text.GetLength(); ++i) {
    const unsigned char c = text[i];
    if (c < 0x20 && c != '\t' && c != '\n') return false;
    if (c != ' ' && c != '\t' && c != '\n') blank = false;
  }
  return text.IsEmpty() || !blank;
}

bool Comparable(const BO2FOHeader& h) {
  if (!Comparable(h.numeroCaisse) || !Comparable(h.libelleCaisse) || !Comparable(h.cleStation) ||
      !Comparable(Chaine(h.devise)))
    return false;
  for (const auto& title : h.civilites)
    if (!Comparable(Chaine(title))) return false;
  for (const auto& title : h.intitulesTarif)
    if (!Comparable(Chaine(title))) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EInetMemoryIStream in(std::string_view(reinterpret_cast<const char*>(data), size));
  CExportBO2FO doc(in, &Dictionary());
  BO2FOHeader filled;
  filled.numeroCaisse = "12";
  filled.decimalesPrix = 4;
  std::strcpy(filled.devise, "XPF");
  std::strcpy(filled.civilites[15], "Maître");
  BO2FOHeader::SetTaxe(filled.tva[9], 8.5, true);
  BO2FOHeader header = filled;
  if (!doc.ReadRecord(header)) {
    if (!(header == filled)) std::abort();
  } else {
    if (header.decimalesMontant > 5 || header.decimalesPrix > 5 || header.decimalesQuantite > 5 || !header.devise[0] ||
        !Terminated(header.devise, BO2FOHeader::kTailleDevise))
      std::abort();
    for (const auto& title : header.civilites)
      if (!Terminated(title, BO2FOHeader::kTailleTitre)) std::abort();
    for (const auto& title : header.intitulesTarif)
      if (!Terminated(title, BO2FOHeader::kTailleTitre)) std::abort();
    if (Comparable(header)) {
      EInetMemoryOStream out;
      {
        CExportBO2FO written(out, &Dictionary());
        written.WriteRecord(header);
        if (!written.EndDocument()) std::abort();
      }
      EInetMemoryIStream back(out.GetText());
      CExportBO2FO again(back, &Dictionary());
      BO2FOHeader read;
      if (!again.ReadRecord(read) || !(read == header)) {
        std::fprintf(stderr, "a header written does not read back:\n%s\n", out.GetText().c_str());
        std::abort();
      }
    }
  }
  if (doc.GetElement().IsNull() && doc.GetChildCount("Client")) std::abort();
  FillAll(doc, "Client", "Contact");
  FillAll(doc, "Article", "Composant");
  FillAll(doc, "Reglement");
  FillAll(doc, "Rayon");
  FillAll(doc, "Banque");
  FillAll(doc, "FamArt", "Memo");
  FillAll(doc, "FamCli");
  FillAll(doc, "Promo", "PromoItem");
  FillAll(doc, "Remise");
  FillAll(doc, "Tarif", "GTFamArt");
  FillAll(doc, "Vendeur");
  FillAll(doc, "Fidelite");
  return 0;
}
