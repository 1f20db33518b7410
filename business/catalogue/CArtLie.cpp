#include "business/catalogue/CArtLie.h"

#include <cstring>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/LigneStock.h"
#include "business/catalogue/RecordBytes.h"

CArtLie::CArtLie() : GDataTable(kTableId) {}
CArtLie::CArtLie(bool) : GDataTable(kTableId, nullptr, -1, 0, false) {}
CArtLie::~CArtLie() = default;

CArticle& CArtLie::Articles() {
  if (!m_articles) {
    m_articles = std::make_unique<CArticle>();
    m_articles->bSansCalcExtensions = true;
  }
  return *m_articles;
}

bool CArtLie::IsInFilter() {
  if (GetFilterKind() != kFiltreActifs || !Record()) return true;
  CArticle& articles = Articles();
  if (articles.GetEqual(0, Record() + kCodeArtLie, kCodeArtSize) < 0) return true;
  return RecordGet<int16_t>(static_cast<const uint8_t*>(articles.GetBuffer()), CArticle::kStatut) ==
         CArticle::statutActif;
}

void CArtLie::SetRangeArticle(const Chaine& article) {
  char key[kCodeArtSize] = {};
  std::strncpy(key, article.GetString(), kCodeArtSize - 1);
  SetKeyRange(0, key, kCodeArtSize, nullptr, 0);
}

bool CArtLie::HasArticlesLies(const Chaine& article) {
  SetRangeArticle(article);
  return GetFirst(0) >= 0;
}

void CArtLie::InitChoixGrille() {
  uint8_t* r = Record();
  if (!r) return;
  if (RecordGet<float>(r, kQteLiee) == 0) RecordPut(r, kQteLiee, 1.0f);
  r[kAutomatique] = 1;
}

std::vector<std::vector<uint8_t>> CArtLie::GenererLignes(const Chaine& article, const uint8_t* piece, double quantite,
                                                         const RemplirLigne& remplir) {
  std::vector<std::vector<uint8_t>> lignes;
  GDataTable table(LigneStock::kTableLigne);
  if (!table.GetBuffer() || !piece) return lignes;
  auto* ligne = static_cast<uint8_t*>(table.GetBuffer());
  CArticle& articles = Articles();
  SetRangeArticle(article);
  for (long p = GetFirst(0); p >= 0; p = GetNext()) {
    const uint8_t* lien = Record();
    if (!lien[kAutomatique]) continue;
    articles.bSansCalcExtensions = false;
    const bool existe = articles.GetEqual(0, lien + kCodeArtLie, kCodeArtSize) >= 0;
    articles.bSansCalcExtensions = true;
    if (!existe) continue;
    table.InitBuffer();
    if (remplir) remplir(ligne, articles, piece);
    std::memcpy(ligne + LigneStock::kType, piece + LigneStock::kPieceType, LigneStock::kIdentiteSize);
    std::memcpy(ligne + LigneStock::kDate, piece + LigneStock::kPieceDate, 4);
    ligne[kLigneSaisieTTC] = piece[LigneStock::kPieceSaisieTTC];
    double qte = RecordGet<float>(lien, kQteLiee);
    if (lien[kParUnite]) qte *= quantite;
    RecordPut(ligne, LigneStock::kQuantite, qte);
    if (lien[kOffert]) RecordPut(ligne, kLigneRemise, 100.0);
    lignes.emplace_back(ligne, ligne + table.GetSizeBuffer());
  }
  return lignes;
}

CArticleOffertFidelite::CArticleOffertFidelite() : GDataTable(kTableId) {}
CArticleOffertFidelite::CArticleOffertFidelite(bool) : GDataTable(kTableId, nullptr, -1, 0, false), m_temporaire(1) {}

void CArticleOffertFidelite::SetRangeFidelite(int16_t programme) {
  SetKeyRange(0, &programme, sizeof programme, nullptr, 0);
}
