#pragma once
// CCalendarLinkPieces: the links between agenda events and documents, one
// per event, found by event or by kind and document. User-interface thread.
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/CalendarLinkPieces.h"

class CCalendarLinkPieces : public GDataTable {
 public:
  static constexpr int kTableId = dict::CalendarLinkPieces::kTableId;
  static constexpr int kNumEvenement = dict::CalendarLinkPieces::NumEvenement.offset;  // int32, key 0
  static constexpr int kTypeLien = dict::CalendarLinkPieces::TypeLien.offset;      // key 1: kind, then the document
  static constexpr int kPiece = dict::CalendarLinkPieces::TypePiece.offset;        // type, prefix, number
  static constexpr int kPieceSize =
      dict::CalendarLinkPieces::NumeroPiece.End() - dict::CalendarLinkPieces::TypePiece.offset;
  enum { cleEvenement = 0, clePiece = 1 };

  CCalendarLinkPieces();

  // `piece`: a document identity (type, prefix, number; kPieceSize bytes).
  // Links the event to the document; false when the link cannot be stored.
  bool AjouterLien(uint8_t type, const void* piece, int32_t evenement);
  bool ExisteEvenement(int32_t evenement);
  bool ExisteLien(uint8_t type, const void* piece);
  // Deletes the link of the kind and document / of the event: the event
  // number it held, 0 when there was none or it could not be deleted.
  int32_t SupprimerLienPiece(uint8_t type, const void* piece);
  int32_t SupprimerLienEvenement(int32_t evenement);

 private:
  static void ClePiece(uint8_t* cle, uint8_t type, const void* piece);
  int32_t SupprimerLu(long position);
};
