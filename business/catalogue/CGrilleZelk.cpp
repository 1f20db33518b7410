#include "business/catalogue/CGrilleZelk.h"

#include <cstring>

#include "business/catalogue/Libelles.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/Client.h"

namespace {
// The customers: code (key 0) and price-grid code.
constexpr int kClientTableId = dict::Client::kTableId, kClientCodeSize = dict::Client::Code.width,
              kClientGrille = dict::Client::CodeGrilleTarifs.offset;
}  // namespace

double CGrilleZelk::GetPrixArticleClient(const Chaine& article, const Chaine& client) {
  InitBuffer();
  GDataTable clients(kClientTableId);
  char code[kClientCodeSize] = {};
  std::strncpy(code, client.GetString(), kClientCodeSize - 1);
  if (clients.GetEqual(0, code, kClientCodeSize) < 0) return 0;
  const Chaine grille =
      ChampTexte(static_cast<const uint8_t*>(clients.GetBuffer()), kClientGrille, kCodeGrilleClientSize);
  char key[kCleSize] = {};
  std::strncpy(key, grille.GetString(), kCodeGrilleClientSize - 1);
  std::strncpy(key + kCodeArticle, article.GetString(), kCodeArticleSize - 1);
  if (GetLessEqual(0, key, kCleSize) < 0) return 0;
  const auto* r = static_cast<const uint8_t*>(GetBuffer());
  if (ChampTexte(r, kCodeArticle, kCodeArticleSize) != article ||
      ChampTexte(r, kCodeGrilleClient, kCodeGrilleClientSize) != grille)
    return 0;
  return RecordGet<double>(r, kPrix);
}
