#include "ui/browse/COpenLigne.h"

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"

bool COpenLigne::IsInFilter() {
  const auto* r = static_cast<const uint8_t*>(GetBuffer());
  return r && IsListedKind(r[kTypeLigne]);
}

void COpenLigne::CalcExtensions() {
  if (m_piece) {
    const auto* r = static_cast<const uint8_t*>(GetBuffer());
    const Chaine prefixe(reinterpret_cast<const char*>(r + kPrefixe), kTaillePrefixe, true);
    m_piece->GetPiece(r[kTypePiece], prefixe.GetString(), RecordGet<int32_t>(r, kNumPiece));
  }
  CLigne::CalcExtensions();
}
