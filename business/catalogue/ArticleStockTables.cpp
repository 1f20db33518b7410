#include "business/catalogue/ArticleStockTables.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CStatArt.h"
#include "business/catalogue/LigneStock.h"
#include "business/catalogue/RecordBytes.h"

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
  if (!depots.ReadAhead(paires) || !depots.GetOrCreateAll(paires)) return false;
  // The statistics records the lines book first: of their depot (and a
  // transfer's destination) and year.
  std::vector<std::string> stats;
  for (const uint8_t* l : lignes) {
    const int annee = CStatArt::AnneeLigne(l, false);
    if (!l[LigneStock::kCodeArticle] || annee <= 0) continue;
    for (const bool destination : {false, true}) {
      if (destination && l[LigneStock::kType] != LigneStock::typeTransfert) continue;
      std::string cle(dict::StatArt::Annee.End(), '\0');
      auto* c = reinterpret_cast<uint8_t*>(cle.data());
      RecordPutText(c, dict::StatArt::CodeArt.offset, dict::StatArt::CodeArt.width,
                    reinterpret_cast<const char*>(l + LigneStock::kCodeArticle));
      RecordPutText(c, dict::StatArt::CodeDepot.offset, dict::StatArt::CodeDepot.width,
                    LigneStock::Texte(l, destination ? LigneStock::kCodeDepotDest : LigneStock::kCodeDepot,
                                      LigneStock::kCodeDepotSize)
                        .GetString());
      RecordPut<uint16_t>(c, dict::StatArt::Annee.offset, static_cast<uint16_t>(annee));
      stats.push_back(std::move(cle));
    }
  }
  Trier(stats);
  std::vector<const void*> values;
  for (const std::string& key : stats) values.push_back(key.data());
  return articles.GetStatArt().ReadAheadEqual(0, values);
}
