#include "management/recordviews/CTicketFidelite.h"

#include "business/catalogue/RecordBytes.h"
#include "dict/Piece.h"

bool CTicketFidelite::IsInFilter() {
  namespace F = dict::Piece;
  const auto* r = static_cast<const uint8_t*>(GetBuffer());
  return RecordGet<int32_t>(r, F::FidPoints.offset) != 0 || RecordGet<int32_t>(r, F::FidPassages.offset) != 0 ||
         RecordGet<double>(r, F::FidMontant.offset) != 0 || RecordGet<double>(r, F::FidBasePoints.offset) != 0 ||
         RecordGet<double>(r, F::FidBasePassages.offset) != 0;
}
