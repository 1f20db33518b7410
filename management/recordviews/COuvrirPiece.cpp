#include "management/recordviews/COuvrirPiece.h"

namespace {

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
