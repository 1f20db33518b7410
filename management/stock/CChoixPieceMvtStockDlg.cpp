#include "management/stock/CChoixPieceMvtStockDlg.h"

#include <QAbstractButton>

#include "business/catalogue/CDepot.h"
#include "business/documents/TypePiece.h"
#include "framework/qt/QtText.h"

CChoixPieceMvtStockDlg::CChoixPieceMvtStockDlg(QWidget* parent)
    : CChoixTypePieceDlg(parent, kNouvellePieceStock,
                         {TypePiece::kEntreeStock, TypePiece::kSortieStock, TypePiece::kOrdreFabrication,
                          TypePiece::kInventaire, 100, TypePiece::kTransfertDepots},
                         0) {
  GetButton(TypePiece::kInventaire)->setText(QTexte(kInventaireComplet));
  GetButton(100)->setText(QTexte(kInventaireTournant));
  // Transfers need a second depot.
  GetButton(TypePiece::kTransfertDepots)->setVisible(CDepot::IsMultiDepots());
}
