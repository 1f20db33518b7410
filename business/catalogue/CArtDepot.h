#pragma once
// CArtDepot: the depots an article is held in, one record per article and
// depot; the stock movements make sure the pair has its record before they
// move the article's stock in the depot. Inside a transaction that runs
// beside others, the table reads the records locked (LockRowsRead): what it
// finds is as stored now, another station's new pair included.
#include <string>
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
  // True when the pair has its record, found or (with `create`) inserted,
  // or inserted meanwhile by a transaction beside this one; false at once
  // for an article code longer than 16 characters.
  bool GetOrCreate(const Chaine& article, const Chaine& depot, bool create);
  // GetOrCreate (with `create`) of each of the pairs, once each and in the
  // order of their keys, so that two transactions beside each other making
  // the same pairs take them in one order. False at the first that fails.
  bool GetOrCreateAll(const std::vector<std::pair<Chaine, Chaine>>& pairs);
  // Inside a transaction, reads at once the records of the pairs (article,
  // depot) for the GetOrCreate of them that follow. False when the engine
  // failed.
  bool ReadAhead(const std::vector<std::pair<Chaine, Chaine>>& pairs);

 private:
  bool GetOrCreateKey(const char* key, bool create);
};
