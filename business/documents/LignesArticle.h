#pragma once
// Small helpers shared by the walks over a document's lines.
#include <cstdint>
#include <cstring>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/documents/CLigne.h"

namespace LignesArticle {

// Reads the article of the line record `ligne`: false when it is gone.
inline bool LireArticle(CArticle& articles, const uint8_t* ligne) {
  char cle[CArticle::kCodeArtSize] = {};
  std::strncpy(cle, reinterpret_cast<const char*>(ligne + CLigne::kCodeArticle), CArticle::kCodeArtSize - 1);
  return cle[0] != 0 && articles.GetEqual(0, cle, CArticle::kCodeArtSize) >= 0;
}

// A scratch accumulator of the lines since the last sub-total.
inline std::vector<uint8_t> NouveauCumul(bool qteSaisie = false) {
  std::vector<uint8_t> cumul(CLigne::kTailleRecord, 0);
  cumul[CLigne::kCumulQuantite] = 1;
  cumul[CLigne::kCumulQteSaisie] = qteSaisie ? 1 : 0;
  return cumul;
}

}  // namespace LignesArticle
