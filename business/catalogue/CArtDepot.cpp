#include "business/catalogue/CArtDepot.h"
#include "data/GTableClasses.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

CArtDepot::CArtDepot() : GDataTable(kTableId) { LockRowsRead(true); }

namespace {

// The key 0 of the pair; false for an article code too long for it.
bool Cle(const Chaine& article, const Chaine& depot, char* key) {
  if (article.GetLength() > CArtDepot::kCodeArticleSize - 1) return false;
  std::memset(key, 0, CArtDepot::kKeySize);
  std::memcpy(key + CArtDepot::kCodeArticle, article.GetString(), article.GetLength());
  std::strncpy(key + CArtDepot::kCodeDepot, depot.GetString(), CArtDepot::kCodeDepotSize - 1);
  return true;
}

}  // namespace

bool CArtDepot::ReadAhead(const std::vector<std::pair<Chaine, Chaine>>& pairs) {
  std::vector<char> keys(pairs.size() * kKeySize);
  std::vector<const void*> values;
  for (size_t i = 0; i < pairs.size(); ++i)
    if (Cle(pairs[i].first, pairs[i].second, &keys[i * kKeySize])) values.push_back(&keys[i * kKeySize]);
  return ReadAheadEqual(0, values);
}

bool CArtDepot::GetOrCreate(const Chaine& article, const Chaine& depot, bool create) {
  char key[kKeySize];
  return GetBuffer() && Cle(article, depot, key) && GetOrCreateKey(key, create);
}

bool CArtDepot::GetOrCreateAll(const std::vector<std::pair<Chaine, Chaine>>& pairs) {
  if (!GetBuffer()) return false;
  std::vector<std::string> keys;
  char key[kKeySize];
  for (const auto& [article, depot] : pairs) {
    if (!Cle(article, depot, key)) return false;
    keys.emplace_back(key, kKeySize);
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  for (const std::string& k : keys)
    if (!GetOrCreateKey(k.data(), true)) return false;
  return true;
}

bool CArtDepot::GetOrCreateKey(const char* key, bool create) {
  return GetOrInsert(0, key, kKeySize, create, [&] {
           std::memset(GetBuffer(), 0, GetSizeBuffer());
           std::memcpy(GetBuffer(), key, kKeySize);
         }) >= 0;
}

TRALON_TABLE_CLASS(CArtDepot);
