#include "business/catalogue/CArtReappro.h"
#include "data/GTableClasses.h"

#include <cstring>

#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"

CArtReappro::CArtReappro() : GDataTable(kTableId) {}

long CArtReappro::Find(const Chaine& article, const Chaine& depot) {
  char key[kCleSize] = {};
  std::strncpy(key + kCodeArt, article.GetString(), kCodeArtSize - 1);
  std::strncpy(key + kCodeDepot, depot.GetString(), kCodeDepotSize - 1);
  return GetEqual(0, key, kCleSize);
}

bool CArtReappro::Enregistrer(const Chaine& article, const Chaine& depot, float stockMaxi, float seuil,
                              float multiple, bool force) {
  if (depot.IsEmpty() || !GetBuffer()) return depot.IsEmpty();
  m_lusArticle.clear();
  const long pos = Find(article, depot);
  const bool quantites = stockMaxi != 0 || seuil != 0 || multiple != 0 || force;
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (pos < 0) {
    if (!quantites) return true;
    InitBuffer();
    std::strncpy(reinterpret_cast<char*>(r + kCodeArt), article.GetString(), kCodeArtSize - 1);
    std::strncpy(reinterpret_cast<char*>(r + kCodeDepot), depot.GetString(), kCodeDepotSize - 1);
    RecordPut(r, kStockMaxi, stockMaxi);
    RecordPut(r, kSeuilReappro, seuil);
    RecordPut(r, kMultiple, multiple);
    return Insert() >= 0;
  }
  if (!quantites) {
    BeginDelete();
    const bool ok = DeleteOne(pos);
    EndDelete();
    return ok;
  }
  if (Lock(pos, true) < 0 || RePos(pos) < 0) return false;
  RecordPut(r, kStockMaxi, stockMaxi);
  RecordPut(r, kSeuilReappro, seuil);
  RecordPut(r, kMultiple, multiple);
  const bool ok = Update(pos) >= 0;
  Unlock();
  return ok;
}

void CArtReappro::GetQtes(const Chaine& article, const Chaine& depot, float& stockMaxi, float& seuil,
                          float& multiple) {
  stockMaxi = seuil = multiple = 0;
  if (depot.IsEmpty() || !GetBuffer()) return;
  if (!m_parArticle) {
    if (Find(article, depot) < 0) return;
    const auto* r = static_cast<const uint8_t*>(GetBuffer());
    stockMaxi = RecordGet<float>(r, kStockMaxi);
    seuil = RecordGet<float>(r, kSeuilReappro);
    multiple = RecordGet<float>(r, kMultiple);
    return;
  }
  // The article's records of every depot, read at once while the article
  // and the dossier's data stay the same.
  const std::pair<uint64_t, uint64_t> stamp = DataStamp();
  if (m_lusArticle != article.GetString() || m_lusStamp != stamp) {
    m_lus.clear();
    m_lusArticle = article.GetString();
    m_lusStamp = stamp;
    char key[kCodeArtSize] = {};
    std::strncpy(key, article.GetString(), kCodeArtSize - 1);
    SetKeyRange(0, key, kCodeArtSize, key, kCodeArtSize);
    // One record at most per depot: read in one batch.
    PositionsWalk walk(*this, CDepot::GetNbCache() + 1);
    for (long pos = GetFirst(0); pos >= 0; pos = GetNext()) {
      const auto* r = static_cast<const uint8_t*>(GetBuffer());
      const auto* code = reinterpret_cast<const char*>(r + kCodeDepot);
      m_lus.push_back({std::string(code, strnlen(code, kCodeDepotSize)), RecordGet<float>(r, kStockMaxi),
                       RecordGet<float>(r, kSeuilReappro), RecordGet<float>(r, kMultiple)});
    }
    SetKeyRange(0, nullptr, 0, nullptr, 0);
  }
  for (const Lu& lu : m_lus)
    if (lu.depot == depot.GetString()) {
      stockMaxi = lu.stockMaxi;
      seuil = lu.seuil;
      multiple = lu.multiple;
      return;
    }
}

float CArtReappro::GetStockMaxi(const Chaine& article, const Chaine& depot) {
  float maxi, seuil, multiple;
  GetQtes(article, depot, maxi, seuil, multiple);
  return maxi;
}

float CArtReappro::GetSeuilReappro(const Chaine& article, const Chaine& depot) {
  float maxi, seuil, multiple;
  GetQtes(article, depot, maxi, seuil, multiple);
  return seuil;
}

float CArtReappro::GetMultipleReappro(const Chaine& article, const Chaine& depot) {
  float maxi, seuil, multiple;
  GetQtes(article, depot, maxi, seuil, multiple);
  return multiple;
}

TRALON_TABLE_CLASS(CArtReappro);
