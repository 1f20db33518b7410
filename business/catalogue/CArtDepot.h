#pragma once
// CArtDepot: the depots an article is held in, one record per article and
// depot; the stock movements make sure the pair has its record before they
// move the article's stock in the depot.
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/ArtDepot.h"

class CArtDepot : public GDataTable {
 public:
  static constexpr int kTableId = dict::ArtDepot::kTableId;
  static constexpr int kCodeArticle = dict::ArtDepot::CodeArticle.offset;
  static constexpr int kCodeArticleSize = dict::ArtDepot::CodeArticle.width;
  static constexpr int kCodeDepot = dict::ArtDepot::CodeDepot.offset;
  static constexpr int kCodeDepotSize = dict::ArtDepot::CodeDepot.width;
  static constexpr int kKeySize = dict::ArtDepot::Key0.length;

  CArtDepot();
  // True when the pair has its record, found or (with `create`) inserted;
  // false at once for an article code longer than 16 characters.
  bool GetOrCreate(const Chaine& article, const Chaine& depot, bool create);
  // Inside a transaction, reads at once the records of the pairs (article,
  // depot) for the GetOrCreate of them that follow. False when the engine
  // failed.
  bool ReadAhead(const std::vector<std::pair<Chaine, Chaine>>& pairs);
};
