#include "business/catalogue/ArticleStockTables.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/LigneStock.h"

namespace {

// Each key once, in the order of its bytes, as the keys compare.
void Trier(std::vector<std::string>& keys) {
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
}

// Reads `keys` (key 0 of `table`) at once, then each one through the table:
// true unless the engine failed; `trouves`, when given, receives the keys
// found.
bool LireCles(GDataTable& table, const std::vector<std::string>& keys, std::vector<std::string>* trouves) {
  std::vector<const void*> values;
  for (const std::string& key : keys) values.push_back(key.data());
  if (!table.ReadAheadEqual(0, values)) return false;
  for (const std::string& key : keys) {
    if (table.GetEqual(0, key.data(), static_cast<int>(key.size())) >= 0) {
      if (trouves) trouves->push_back(key);
    } else if (table.IsError() != dbKeyNotFound && table.IsError() != dbEndOfFile) {
      return false;
    }
  }
  return true;
}

}  // namespace

ArticleStockTables::ArticleStockTables() { articles.LockRowsRead(true); }

bool ArticleStockTables::LireMouvements(const std::vector<const uint8_t*>& lignes,
                                        const std::vector<std::string>& autres) {
  std::vector<std::string> codes, generiques;
  for (const uint8_t* l : lignes) {
    if (!l[LigneStock::kCodeArticle]) continue;
    std::string code(CArticle::kCodeArtSize, '\0');
    std::strncpy(code.data(), reinterpret_cast<const char*>(l + LigneStock::kCodeArticle), code.size() - 1);
    codes.push_back(std::move(code));
    char generique[LigneStock::kCodeArtMasterSize];
    if (LigneStock::CleGenerique(l, generique)) generiques.emplace_back(generique, sizeof generique);
  }
  for (const std::string& autre : autres) {
    if (autre.empty()) continue;
    std::string code(CArticle::kCodeArtSize, '\0');
    std::strncpy(code.data(), autre.c_str(), code.size() - 1);
    codes.push_back(std::move(code));
  }
  if (codes.empty()) return true;
  Trier(codes);
  Trier(generiques);
  std::vector<std::string> trouves;
  if (!LireCles(articles, codes, &trouves)) return false;
  if (!generiques.empty()) {
    CArtMaster tableGeneriques;
    tableGeneriques.LockRowsRead(true);
    if (!LireCles(tableGeneriques, generiques, nullptr)) return false;
  }
  // The depot records of the lines whose article exists, as each line's
  // movement makes sure of them.
  std::vector<std::pair<Chaine, Chaine>> paires;
  for (const uint8_t* l : lignes) {
    char code[CArticle::kCodeArtSize] = {};
    std::strncpy(code, reinterpret_cast<const char*>(l + LigneStock::kCodeArticle), sizeof code - 1);
    if (!code[0] || !std::binary_search(trouves.begin(), trouves.end(), std::string(code, sizeof code))) continue;
    paires.emplace_back(Chaine(code), LigneStock::Texte(l, LigneStock::kCodeDepot, LigneStock::kCodeDepotSize));
  }
  return depots.ReadAhead(paires) && depots.GetOrCreateAll(paires);
}
