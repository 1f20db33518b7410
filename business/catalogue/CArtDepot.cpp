#include "business/catalogue/CArtDepot.h"
#include "data/GTableClasses.h"

#include <cstring>

CArtDepot::CArtDepot() : GDataTable(kTableId) {}

bool CArtDepot::GetOrCreate(const Chaine& article, const Chaine& depot, bool create) {
  if (article.GetLength() > kCodeArticleSize - 1 || !GetBuffer()) return false;
  char key[kKeySize] = {};
  std::memcpy(key + kCodeArticle, article.GetString(), article.GetLength());
  std::strncpy(key + kCodeDepot, depot.GetString(), kCodeDepotSize - 1);
  long pos = GetEqual(0, key, kKeySize);
  if (pos < 0 && create) {
    std::memset(GetBuffer(), 0, GetSizeBuffer());
    std::memcpy(GetBuffer(), key, kKeySize);
    pos = Insert();
  }
  return pos >= 0;
}

TRALON_TABLE_CLASS(CArtDepot);
