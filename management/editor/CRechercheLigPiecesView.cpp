#include "management/editor/CRechercheLigPiecesView.h"

#include "management/editor/CPrintRechercheLignes.h"
#include "management/recordviews/COuvrirPiece.h"

bool CRechercheLigPiecesView::OuvrirPieceLigne(uint8_t type, const Chaine& prefixe, int32_t numero) {
  return COuvrirPiece::Ouvrir(type, prefixe, numero, IsTypeStock(type));
}

void CRechercheLigPiecesView::Print() { CPrintRechercheLignes::PrintLines(*this); }
