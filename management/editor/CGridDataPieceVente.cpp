#include "management/editor/CGridDataPieceVente.h"

#include <QBrush>
#include <QPainter>
#include <cstring>

#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "data/EAppServices.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "ui/browse/CBrowseGridMethodTralon.h"

namespace {

QPixmap Draw(int picture) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  switch (picture) {
    case CGridDataPieceVente::kPictureDevise:
      painter.setPen(QColor(120, 90, 0));
      painter.setBrush(QColor(230, 190, 40));
      painter.drawEllipse(QRect(1, 1, 14, 14));
      painter.drawLine(5, 6, 11, 6);
      painter.drawLine(5, 9, 11, 9);
      break;
    case CGridDataPieceVente::kPictureCaisse:
      // A till: its screen over its drawer.
      painter.setPen(QColor(60, 60, 90));
      painter.setBrush(QColor(150, 170, 220));
      painter.drawRect(QRect(4, 1, 8, 5));
      painter.setBrush(QColor(110, 110, 130));
      painter.drawRect(QRect(1, 8, 14, 7));
      painter.drawLine(5, 11, 11, 11);
      break;
    default:
      painter.setPen(QPen(QColor(0, 140, 0), 2));
      painter.drawLine(2, 8, 6, 13);
      painter.drawLine(6, 13, 14, 3);
      break;
  }
  return pixmap;
}

}  // namespace

CGridDataPieceVente::CGridDataPieceVente()
    : m_devise(Draw(kPictureDevise)),
      m_imprime(CBrowseGridData::DrawPicture(CBrowseGridData::picturePrinter)),
      m_caisse(Draw(kPictureCaisse)),
      m_valide(Draw(kPictureValide)) {}

bool CGridDataPieceVente::HasCellPicture(const CGridCol& column) const {
  const uint32_t field = column.variable ? column.variable->GetAccelerator() : 0;
  return field == kChampDevise || field == kChampImprime || field == kChampCaisse ||
         (field == kChampValide && m_validation);
}

int CGridDataPieceVente::PictureFor(uint32_t field, const uint8_t* r) {
  switch (field) {
    case kChampDevise: {
      const uint8_t* societe = EAppServices::CurrentSocieteRecord();
      if (!societe) return 0;
      const auto* own = reinterpret_cast<const char*>(societe + CSociete::kCodeDevise);
      const auto* code = reinterpret_cast<const char*>(r + CPiece::kCodeDevise);
      return std::strncmp(own, code, static_cast<size_t>(CPiece::kTailleCodeDevise)) != 0 ? kPictureDevise : 0;
    }
    case kChampImprime: return r[dict::Piece::Imprime.offset] ? kPictureImprime : 0;
    case kChampCaisse: return r[dict::Piece::OrigineCaisse.offset] ? kPictureCaisse : 0;
    case kChampValide: return r[CPiece::kValide] ? kPictureValide : 0;
    default: return 0;
  }
}

QPixmap CGridDataPieceVente::GetCellPicture(const CGridCol& column, int row) const {
  const EDataTable* source = column.source ? column.source : GetData();
  if (!source || !column.variable) return {};
  const int picture = PictureFor(column.variable->GetAccelerator(), static_cast<const uint8_t*>(source->GetBuffer()));
  if (!picture || (picture == kPictureValide && !m_validation)) return {};
  const QPixmap& drawing = picture == kPictureDevise    ? m_devise
                           : picture == kPictureImprime ? m_imprime
                           : picture == kPictureCaisse  ? m_caisse
                                                        : m_valide;
  // Composed on the row's background, so that alternate rows keep theirs.
  int at = 0;
  while (at < GetColumnCount() && GetColumn(at) != &column) ++at;
  const QVariant background = data(index(row, at), Qt::BackgroundRole);
  QPixmap composed(drawing.size());
  composed.fill(background.canConvert<QBrush>() ? background.value<QBrush>().color() : QColor(Qt::white));
  QPainter painter(&composed);
  painter.drawPixmap(0, 0, drawing);
  return composed;
}
