#pragma once
// The invoices the document benchmarks fill their dossiers with: the n-th
// invoice's header and its article lines, in the tables' buffers.
#include <cstdint>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "framework/orvasse/EDate.h"

namespace bench {

// Invoice FA n+1 of customer C1 in euros, dated within 2026, in `pieces`'
// cleared buffer; the buffer.
inline uint8_t* NewInvoice(CPiece& pieces, int n) {
  pieces.InitBuffer();
  auto* e = static_cast<uint8_t*>(pieces.GetBuffer());
  e[CPiece::kTypePiece] = TypePiece::kFacture;
  std::memcpy(e + CPiece::kPrefixePiece, "FA", 2);
  RecordPut<int32_t>(e, CPiece::kNumeroPiece, n + 1);
  RecordPutText(e, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
  RecordPutText(e, CPiece::kCodeDevise, CPiece::kTailleCodeDevise, "EUR");
  RecordPut<double>(e, CPiece::kTauxDevise, 1);
  RecordPut<EDate>(e, CPiece::kDatePiece, EDate(2026, 1 + n % 12, 1 + n % 28));
  return e;
}

// Line `i` of the invoice `header`: one of article A at `price` under VAT
// code `code`, in `lines`' cleared buffer; the buffer.
inline uint8_t* NewInvoiceLine(CLigne& lines, const uint8_t* header, int i, double price, uint8_t code) {
  lines.InitBuffer();
  auto* l = static_cast<uint8_t*>(lines.GetBuffer());
  std::memcpy(l, header, CPiece::kTailleIdentite);
  RecordPut<int32_t>(l, CLigne::kGroupe, 1);
  RecordPut<double>(l, CLigne::kPosition, i + 1);
  RecordPut<double>(l, CLigne::kQuantite, 1);
  RecordPut<double>(l, CLigne::kPxUnitHT, price);
  l[CLigne::kCodeTVA] = code;
  l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
  RecordPutText(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, "A");
  return l;
}

}  // namespace bench
