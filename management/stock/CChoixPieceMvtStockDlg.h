#pragma once
// CChoixPieceMvtStockDlg: the choice of the kind of a new stock document:
// stock entry (13), stock exit (25), manufacturing order (26), full
// inventory (9), rotating inventory (100) and, with two depots or more,
// transfer between depots (27). OK keeps the default button's kind.
#include "management/editor/CChoixTypePiece.h"

class CChoixPieceMvtStockDlg : public CChoixTypePieceDlg {
 public:
  enum : unsigned { kNouvellePieceStock = 6813, kInventaireComplet = 4530, kInventaireTournant = 4531 };
  explicit CChoixPieceMvtStockDlg(QWidget* parent);
};
