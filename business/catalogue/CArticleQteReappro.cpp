#include "business/catalogue/CArticleQteReappro.h"

#include <cstring>

#include "business/catalogue/LigneStock.h"
#include "business/catalogue/RecordBytes.h"

using namespace LigneStock;

namespace {

// The lines of a document read at once.
constexpr int kLignesPieceReappro = 64;

}  // namespace

void CArticleQteReappro::Remplir(int type) {
  m_remplis.insert(type);
  GDataTable pieces(kTablePiece), lignes(kTableLigne), comps(kTableLigneComp);
  if (!pieces.GetBuffer() || !lignes.GetBuffer() || !comps.GetBuffer()) return;
  // Each line counts in its depot and in all depots together.
  Cache& tous = m_caches[{type, std::string()}];
  auto ajouter = [&](const uint8_t* article, const uint8_t* depot, double quantite) {
    const std::string code(LigneStock::Texte(article, 0, kCodeArticleSize).GetString());
    tous[code] += quantite;
    const std::string leDepot(LigneStock::Texte(depot, 0, kCodeDepotSize).GetString());
    if (!leDepot.empty()) m_caches[{type, leDepot}][code] += quantite;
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
    // A document's lines read in about one batch.
    EDataTable::PositionsWalk walk(lignes, kLignesPieceReappro);
    for (long l = lignes.GetFirst(kCleDate); l >= 0; l = lignes.GetNext()) {
      const auto* ligne = static_cast<const uint8_t*>(lignes.GetBuffer());
      const double qte = RecordGet<double>(ligne, kQteRestante);
      if (qte != 0) ajouter(ligne + kCodeArticle, ligne + kCodeDepot, qte);
    }
    // The component lines of the document, those of its date.
    comps.SetKeyRange(0, piece + kPieceType, kIdentiteSize, nullptr, 0);
    EDataTable::PositionsWalk walkComps(comps, kLignesPieceReappro);
    for (long l = comps.GetFirst(0); l >= 0; l = comps.GetNext()) {
      const auto* comp = static_cast<const uint8_t*>(comps.GetBuffer());
      if (std::memcmp(comp + kCompDate, piece + kPieceDate, 4) != 0) continue;
      const double qte = RecordGet<double>(comp, kCompQteRestante);
      if (qte != 0) ajouter(comp + kCompCodeArticle, comp + kCompCodeDepot, qte);
    }
  }
}

double CArticleQteReappro::CalcQteEnCours(int type, const Chaine& depot) {
  const auto* r = static_cast<const uint8_t*>(GetBuffer());
  if (!r) return 0;
  if (!m_remplis.count(type)) Remplir(type);
  const auto found = m_caches.find({type, std::string(depot.GetString())});
  if (found == m_caches.end()) return 0.0;
  const auto entry = found->second.find(std::string(LigneStock::Texte(r, kCodeArt, kCodeArtSize).GetString()));
  return entry == found->second.end() ? 0.0 : entry->second;
}
