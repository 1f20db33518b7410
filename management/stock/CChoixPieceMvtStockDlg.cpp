#include "management/stock/CChoixPieceMvtStockDlg.h"

#include <QAbstractButton>

#include "business/catalogue/CDepot.h"
#include "business/documents/TypePiece.h"
#include "framework/qt/QtText.h"

namespace {

QString Texte(unsigned id) {
  Chaine texte;
  texte.LoadString(id);
  return ToQString(texte);
}

}  // namespace

CChoixPieceMvtStockDlg::CChoixPieceMvtStockDlg(QWidget* parent)
    : CChoixTypePieceDlg(parent, kNouvellePieceStock,
                         {TypePiece::kEntreeStock, TypePiece::kSortieStock, TypePiece::kOrdreFabrication,
                          TypePiece::kInventaire, 100, TypePiece::kTransfertDepots},
                         0) {
  GetButton(TypePiece::kInventaire)->setText(Texte(kInventaireComplet));
  GetButton(100)->setText(Texte(kInventaireTournant));
  // Transfers need a second depot.
  GetButton(TypePiece::kTransfertDepots)->setVisible(CDepot::IsMultiDepots());
}
