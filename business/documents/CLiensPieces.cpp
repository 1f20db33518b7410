#include "business/documents/CLiensPieces.h"
#include "data/GTableClasses.h"

#include <cstring>
#include <vector>

#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"

namespace {
using Identite = std::vector<uint8_t>;
constexpr int kTaille = CPiece::kTailleIdentite;
}  // namespace

CLiensPieces::CLiensPieces() : GDataTable(kTableId) {}

bool CLiensPieces::AjouterLien(const uint8_t* entete) {
  uint8_t lien[kTailleLien];
  std::memcpy(lien + kIdentite, entete + CPiece::kTypePiece, kTaille);
  std::memcpy(lien + kIdentiteTransfert, entete + CPiece::kIdentiteTransfert, kTaille);
  if (GetEqual(0, lien, kTailleLien) >= 0) return true;
  InitBuffer();
  std::memcpy(GetBuffer(), lien, kTailleLien);
  return Insert() >= 0;
}

bool CLiensPieces::ALiens(const uint8_t* identite) {
  SetKeyRange(0, identite, kTaille, nullptr, 0);
  const bool liens = GetLast() >= 0;
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  return liens;
}

bool CLiensPieces::SupprimerLiens(const uint8_t* piece, const uint8_t* cible) {
  if (cible) {
    uint8_t lien[kTailleLien];
    std::memcpy(lien, piece, kTaille);
    std::memcpy(lien + kIdentiteTransfert, cible, kTaille);
    return GetEqual(0, lien, kTailleLien) >= 0 && DeleteOne(GetCurrent());
  }
  if (!StartTransaction()) return false;
  bool ok = true;
  std::vector<Identite> devis;
  for (long pos = GetEqual(1, piece, kTaille); ok && pos >= 0; pos = GetEqual(1, piece, kTaille)) {
    const auto* lien = static_cast<const uint8_t*>(GetBuffer());
    if (lien[kIdentite] == TypePiece::kDevis) devis.emplace_back(lien, lien + kTaille);
    ok = DeleteOne(pos);
  }
  if (ok && !devis.empty()) {
    CPiece pieces;
    pieces.SetCascade(false);
    for (const Identite& id : devis) {
      char prefixe[CPiece::kTaillePrefixe + 1] = {};
      std::memcpy(prefixe, id.data() + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
      int32_t numero;
      std::memcpy(&numero, id.data() + CPiece::kNumeroPiece, sizeof numero);
      const long pos = pieces.GetPiece(id[0], prefixe, numero);
      if (pos < 0) continue;  // gone already: nothing to put back
      if (pieces.Lock(pos, true) < 0) {
        ok = false;
        break;
      }
      static_cast<uint8_t*>(pieces.GetBuffer())[CPiece::kEtatDevis] = CPiece::kDevisEnCours;
      ok = pieces.Update(pos) >= 0;
      pieces.GDataTable::Unlock();
    }
  }
  if (ok && piece[0] == TypePiece::kFactureAcompte) {
    for (long pos = GetEqual(0, piece, kTaille); ok && pos >= 0; pos = GetEqual(0, piece, kTaille))
      ok = DeleteOne(pos);
  }
  if (!ok) {
    AbortTransaction();
    return false;
  }
  return CloseTransaction();
}

TRALON_TABLE_CLASS(CLiensPieces);
