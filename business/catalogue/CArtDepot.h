#pragma once
// CArtDepot: the depots an article is held in, one record per article and
// depot; the stock movements make sure the pair has its record before they
// move the article's stock in the depot.
#include "base/Chaine.h"
#include "data/GDataTable.h"

class CArtDepot : public GDataTable {
 public:
  static constexpr int kTableId = 827;
  static constexpr int kCodeArticle = 0;
  static constexpr int kCodeArticleSize = 17;
  static constexpr int kCodeDepot = 17;
  static constexpr int kCodeDepotSize = 5;
  static constexpr int kKeySize = 22;

  CArtDepot();
  // True when the pair has its record, found or (with `create`) inserted;
  // false at once for an article code longer than 16 characters.
  bool GetOrCreate(const Chaine& article, const Chaine& depot, bool create);
};
