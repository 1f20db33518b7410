#pragma once
// The key range of the article reports' orders: the first segments of the
// order chosen on the first page, bounded by the article pages' criteria,
// so that the report reads only the articles that can pass them.
#include <cstdint>

#include "base/Chaine.h"
#include "framework/orvasse/EData.h"

class EIxIndex;
struct SCritereArticle;

struct ArticleSortCriteria {
  // The state chosen on the article page (-1 any): an order that begins
  // with the state reads that state only.
  int16_t etat = -1;
  Chaine codeDe, codeA, designationDe, designationA, familleDe, familleA;
  // The main supplier's bounds, for the reports that offer them.
  bool fournisseur = false;
  Chaine fournisseurDe, fournisseurA;
  // An order by the bar code: not bounded, every bar code (the range
  // applies), or from "1" on (the empty ones left out) without making the
  // range apply by itself.
  enum Barcode { barcodeIgnored, barcodeEvery, barcodeFromOne } barcode = barcodeIgnored;

  // The state and the bounds of the article page as the report keeps them.
  static ArticleSortCriteria Of(const SCritereArticle& article);
};

// Sets `range` (its key stays as it is) and `bounded` for `index`; a
// criterion bounds its segment only when its upper bound is given, a low
// bound covering the codes equal to it, a high one those it begins. The
// dictionary id of the segment that decides the report's breaks (the one
// after the state); 0 without an order.
uint32_t ArticleSortRange(const EIxIndex* index, const ArticleSortCriteria& criteria, sKeyRange& range,
                          uint8_t& bounded);
