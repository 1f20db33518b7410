// The register's held tickets.
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"

long CPieceFO::ChercherTicket(const char* prefixe, int32_t numero) {
  return GetPiece(TypePiece::kTicketCaisse, prefixe, numero);
}

long CPieceFO::ChercherTicketClient(const char* code) {
  uint8_t cle[1 + kTailleCodeTiers] = {TypePiece::kTicketCaisse};
  std::memcpy(cle + 1, code, strnlen(code, kTailleCodeTiers - 1));
  return GetGreaterEqual(2, cle, sizeof cle) >= 0 && std::memcmp(GetBuffer(), cle, 1) == 0 &&
                 std::memcmp(static_cast<const uint8_t*>(GetBuffer()) + kCodeTiers, cle + 1, kTailleCodeTiers) == 0
             ? GetCurrent()
             : -1;
}

bool CPieceFO::DeleteOneFO(long position) {
  if (position >= 0 && RePos(position) < 0) return false;
  position = GetCurrent();
  if (position < 0) return false;
  const bool ouverte = !IsInTransaction();
  if (ouverte && !StartTransaction()) return false;
  SetKeyRangeLignes();
  CLigne& lignes = *GetLignes();
  bool ok = true;
  // Each deletion moves the range: read the first line again every time.
  for (long p = lignes.GetFirst(CLigne::kCleLigne); ok && p >= 0; p = lignes.GetFirst(CLigne::kCleLigne))
    ok = lignes.DeleteOne(p);
  ok = ok && GDataTable::DeleteOne(position);
  if (!ouverte) return ok;
  if (!ok) {
    AbortTransaction();
    return false;
  }
  return CloseTransaction();
}
