#include "management/recordviews/COuvrirPiece.h"

#include "business/documents/CPiece.h"
#include "data/EAppServices.h"
#include "framework/wistral/EWistral.h"

namespace {

constexpr unsigned kNoRightOuvrirPiece = 5805;

COuvrirPiece::Opener& Current() {
  static COuvrirPiece::Opener opener;
  return opener;
}

}  // namespace

void COuvrirPiece::Set(Opener opener) { Current() = std::move(opener); }

bool COuvrirPiece::Ouvrir(uint8_t type, const Chaine& prefixe, int32_t numero, bool stock) {
  if (!Current()) return false;
  Current()(type, prefixe, numero, stock);
  return true;
}

bool COuvrirPiece::OuvrirStockee(QWidget* parent, int right, std::initializer_list<uint8_t> types, const Chaine& prefixe,
                                 int32_t numero, bool stock) {
  if (!EWistral::HasRight(right)) {
    Chaine text;
    text.LoadString(kNoRightOuvrirPiece);
    EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
    return false;
  }
  if (prefixe.IsEmpty() && numero == 0) return false;
  CPiece pieces;
  for (uint8_t type : types)
    if (pieces.GetPiece(type, prefixe.GetString(), numero) >= 0) return Ouvrir(type, prefixe, numero, stock);
  return false;
}
