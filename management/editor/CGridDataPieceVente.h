#pragma once
// CGridDataPieceVente: the rows of the sales and purchase document lists,
// with a small picture in four columns: a currency other than the
// company's, printed, made at the register, validated (sales only), on the
// row's own background.
#include <QPixmap>

#include "dict/Piece.h"
#include "ui/grid/CGridData.h"

class CGridDataPieceVente : public CGridData {
 public:
  // The pictures, by the number of their drawing.
  enum { kPictureDevise = 4111, kPictureImprime = 4178, kPictureCaisse = 4325, kPictureValide = 7140 };
  // The columns that carry them.
  enum : uint32_t { kChampDevise = 17436, kChampImprime = 17472, kChampCaisse = dict::Piece::OrigineCaisse.id,
                    kChampValide = 22985 };

  CGridDataPieceVente();
  // The purchase list's rows show no validation.
  void SetValidation(bool on) { m_validation = on; }

  bool HasCellPicture(const CGridCol& column) const override;
  QPixmap GetCellPicture(const CGridCol& column, int row) const override;
  // The picture (kPicture...) a column shows for a header record; 0: none.
  static int PictureFor(uint32_t field, const uint8_t* record);

 private:
  QPixmap m_devise, m_imprime, m_caisse, m_valide;
  bool m_validation = true;
};
