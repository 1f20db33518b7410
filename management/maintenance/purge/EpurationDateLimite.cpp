#include "management/maintenance/purge/EpurationDateLimite.h"

#include <cstdint>
#include <cstring>

#include "data/GDataTable.h"
#include "dict/Piece.h"

namespace {

// Transfer state of a document sent to the accounting; the kinds whose
// transfer dates the limit.
constexpr uint8_t kLimiteTransfereCompta = 2;
constexpr uint8_t kLimiteTypes[] = {23, 12, 24};  // invoices, supplier invoices, tickets

}  // namespace

EDate EpurationDateLimiteDepuis(const EDate& last) {
  if (last.IsEmpty()) return EDate();
  EDate first(last.GetYear() - 6, last.GetMonth(), 1);
  return EDate(first.GetYear(), first.GetMonth(), first.GetLastDayOfMonth() - 1);
}

bool CalculerDateLimiteEpuration(EDate& limite) {
  limite = EDate();
  GDataTable pieces(dict::Piece::kTableId);
  bool found = false;
  EDate latest;
  for (const uint8_t type : kLimiteTypes) {
    // Key 4: transfer state, type, then date: the last is the latest.
    const uint8_t cle[2] = {kLimiteTransfereCompta, type};
    pieces.SetKeyRange(4, cle, sizeof cle, cle, sizeof cle);
    if (pieces.GetLast(4) < 0) continue;
    EDate date;
    std::memcpy(&date, static_cast<const uint8_t*>(pieces.GetBuffer()) + dict::Piece::DatePiece.offset, sizeof date);
    if (!found || date > latest) latest = date;
    found = true;
  }
  if (found) limite = EpurationDateLimiteDepuis(latest);
  return found;
}

Chaine EpurationDateAffichee(const EDate& limite) {
  if (limite.IsEmpty()) return Chaine();
  return (limite + 1).DateToString(EDate::formatFull);
}
