#include "business/documents/RejeuStock.h"

#include <cstring>
#include <vector>

#include "business/catalogue/ArticleStockTables.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"

namespace {
constexpr int kCleLigneDate = 3;  // date, document type, line kind
}  // namespace

bool RejouerMouvementsStock(ArticleStockTables& tables, const EDate& debut, const EDate& fin, RejeuStock& rejeu) {
  if (fin < debut) return true;
  CLigne lignes;
  uint8_t bas[sizeof(EDate)], haut[sizeof(EDate)];
  RecordPut<EDate>(bas, 0, debut);
  RecordPut<EDate>(haut, 0, fin);
  lignes.SetKeyRange(kCleLigneDate, bas, sizeof bas, haut, sizeof haut);
  std::vector<long> positions;
  for (long p = lignes.GetFirst(kCleLigneDate); p >= 0; p = lignes.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    const uint8_t type = l[CLigne::kTypePiece];
    if (l[CLigne::kTypeLigne] != CLigne::kLigneArticle) continue;
    if (!((type >= 11 && type <= 19) || (type >= 22 && type <= 27))) continue;
    if (rejeu.garder && !rejeu.garder(l)) continue;
    positions.push_back(p);
  }
  lignes.SetKeyRange(kCleLigneDate, nullptr, 0, nullptr, 0);
  CPiece pieces;
  for (const long p : positions) {
    if (lignes.RePos(p) < 0) return false;
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    char prefixe[CPiece::kTaillePrefixe + 1] = {};
    std::memcpy(prefixe, l + CLigne::kPrefixe, CPiece::kTaillePrefixe);
    if (pieces.GetPiece(l[CLigne::kTypePiece], prefixe, RecordGet<int32_t>(l, CLigne::kNumPiece)) < 0) continue;
    const auto* h = static_cast<const uint8_t*>(pieces.GetBuffer());
    const uint8_t type = h[CPiece::kTypePiece];
    if (h[CPiece::kCloture] && type != TypePiece::kFacture && type != TypePiece::kFactureFournisseur) continue;
    if (rejeu.progres) rejeu.progres(pieces, l);
    pieces.SetKeyRangeLignes();
    if (pieces.GetLignes()->RePos(p) < 0) return false;
    if (!pieces.MajStockLigne(tables, true, false) && !pieces.GetErreurStock().IsEmpty()) {
      rejeu.erreur = pieces.GetErreurStock();
      return false;
    }
  }
  return true;
}
