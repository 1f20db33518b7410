#include "business/parties/CCalendarLinkPieces.h"

#include <cstring>

#include "business/catalogue/RecordBytes.h"

CCalendarLinkPieces::CCalendarLinkPieces() : GDataTable(kTableId) {}

void CCalendarLinkPieces::ClePiece(uint8_t* cle, uint8_t type, const void* piece) {
  cle[0] = type;
  std::memcpy(cle + 1, piece, kPieceSize);
}

bool CCalendarLinkPieces::AjouterLien(uint8_t type, const void* piece, int32_t evenement) {
  InitBuffer();
  uint8_t* r = static_cast<uint8_t*>(GetBuffer());
  RecordPut<int32_t>(r, kNumEvenement, evenement);
  ClePiece(r + kTypeLien, type, piece);
  return Insert() >= 0;
}

bool CCalendarLinkPieces::ExisteEvenement(int32_t evenement) {
  return GetEqual(cleEvenement, &evenement, sizeof evenement) >= 0;
}

bool CCalendarLinkPieces::ExisteLien(uint8_t type, const void* piece) {
  uint8_t cle[1 + kPieceSize];
  ClePiece(cle, type, piece);
  return GetEqual(clePiece, cle, sizeof cle) >= 0;
}

int32_t CCalendarLinkPieces::SupprimerLu(long position) {
  if (position < 0) return 0;
  const auto evenement = RecordGet<int32_t>(static_cast<const uint8_t*>(GetBuffer()), kNumEvenement);
  return DeleteOne(position) ? evenement : 0;
}

int32_t CCalendarLinkPieces::SupprimerLienPiece(uint8_t type, const void* piece) {
  uint8_t cle[1 + kPieceSize];
  ClePiece(cle, type, piece);
  BeginDelete();
  const int32_t evenement = SupprimerLu(GetEqual(clePiece, cle, sizeof cle));
  EndDelete();
  return evenement;
}

int32_t CCalendarLinkPieces::SupprimerLienEvenement(int32_t evenement) {
  BeginDelete();
  const int32_t supprime = SupprimerLu(GetEqual(cleEvenement, &evenement, sizeof evenement));
  EndDelete();
  return supprime;
}
