#include "business/catalogue/CArticleQteReappro.h"

#include <cstring>

#include "business/catalogue/LigneStock.h"
#include "business/catalogue/RecordBytes.h"

using namespace LigneStock;

void CArticleQteReappro::Remplir(int type, const Chaine& depot, Cache& cache) {
  GDataTable pieces(kTablePiece), lignes(kTableLigne), comps(kTableLigneComp);
  if (!pieces.GetBuffer() || !lignes.GetBuffer() || !comps.GetBuffer()) return;
  char code[kCodeDepotSize] = {};
  std::strncpy(code, depot.GetString(), kCodeDepotSize - 1);
  const bool filtre = !depot.IsEmpty();
  auto ajouter = [&](const uint8_t* article, double quantite) {
    cache[std::string(LigneStock::Texte(article, 0, kCodeArticleSize).GetString())] += quantite;
  };
  const char ouvertes[2] = {0, static_cast<char>(type)};
  pieces.SetKeyRange(kPieceCleOuvertes, ouvertes, 2, nullptr, 0);
  for (long p = pieces.GetFirst(kPieceCleOuvertes); p >= 0; p = pieces.GetNext()) {
    const auto* piece = static_cast<const uint8_t*>(pieces.GetBuffer());
    char cle[14];
    std::memcpy(cle, piece + kPieceDate, 4);
    cle[4] = static_cast<char>(type);
    cle[5] = 1;
    std::memcpy(cle + 6, piece + kPiecePrefixe, 8);
    lignes.SetKeyRange(kCleDate, cle, sizeof cle, nullptr, 0);
    for (long l = lignes.GetFirst(kCleDate); l >= 0; l = lignes.GetNext()) {
      const auto* ligne = static_cast<const uint8_t*>(lignes.GetBuffer());
      if (filtre && std::memcmp(ligne + kCodeDepot, code, kCodeDepotSize) != 0) continue;
      const double qte = RecordGet<double>(ligne, kQteRestante);
      if (qte != 0) ajouter(ligne + kCodeArticle, qte);
    }
    // The component lines of the document, those of its date.
    comps.SetKeyRange(0, piece + kPieceType, kIdentiteSize, nullptr, 0);
    for (long l = comps.GetFirst(0); l >= 0; l = comps.GetNext()) {
      const auto* comp = static_cast<const uint8_t*>(comps.GetBuffer());
      if (std::memcmp(comp + kCompDate, piece + kPieceDate, 4) != 0) continue;
      if (filtre && std::memcmp(comp + kCompCodeDepot, code, kCodeDepotSize) != 0) continue;
      const double qte = RecordGet<double>(comp, kCompQteRestante);
      if (qte != 0) ajouter(comp + kCompCodeArticle, qte);
    }
  }
}

double CArticleQteReappro::CalcQteEnCours(int type, const Chaine& depot) {
  const auto* r = static_cast<const uint8_t*>(GetBuffer());
  if (!r) return 0;
  const auto key = std::make_pair(type, std::string(depot.GetString()));
  auto found = m_caches.find(key);
  if (found == m_caches.end()) {
    found = m_caches.emplace(key, Cache()).first;
    Remplir(type, depot, found->second);
  }
  const auto entry = found->second.find(std::string(LigneStock::Texte(r, kCodeArt, kCodeArtSize).GetString()));
  return entry == found->second.end() ? 0.0 : entry->second;
}
