#include "business/company/PieceStockee.h"

#include <cstdint>
#include <cstring>

#include "dict/Piece.h"

namespace {
constexpr unsigned kTitrePiece = 5225;
constexpr int kPrefixe = dict::Piece::PrefixePiece.offset, kTaillePrefixePieceStockee = dict::Piece::PrefixePiece.width,
              kNumero = dict::Piece::NumeroPiece.offset;
constexpr int kTitrePieceStockee = dict::Piece::TitrePiece.offset, kTailleTitre = dict::Piece::TitrePiece.width;
}  // namespace

Chaine TitrePieceStockee(const void* header) {
  const auto* h = static_cast<const char*>(header);
  Chaine title(h + kTitrePieceStockee, kTailleTitre, true);
  if (!title.IsEmpty()) return title;
  int32_t number;
  std::memcpy(&number, h + kNumero, sizeof number);
  const Chaine prefix(h + kPrefixe, kTaillePrefixePieceStockee, true);
  title.FormatId(kTitrePiece, prefix.GetString(), static_cast<long>(number));
  title.TrimLeftChar(' ');
  return title;
}
