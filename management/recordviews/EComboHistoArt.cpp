#include "management/recordviews/EComboHistoArt.h"

#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "data/GDataTable.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"

namespace {
namespace LComboHistoArt = dict::Ligne;
namespace LC = dict::LigneComp;
}  // namespace

EComboHistoArt::EComboHistoArt(int id, QWidget* parent) : EComboDefaultDate(id, parent) {}

void EComboHistoArt::CalcPeriodeToutes(long /*rangeStart*/, long /*rangeEnd*/, int /*rangeMode*/) {
  ComputeFullPeriod(nullptr, nullptr, 0);
}

void EComboHistoArt::ComputeFullPeriod(const uint8_t* firstKey, const uint8_t* lastKey, int keyNumber) {
  if (firstKey) std::memcpy(m_firstKey, firstKey, kKeySize);
  if (lastKey) std::memcpy(m_lastKey, lastKey, kKeySize);
  if (keyNumber) m_keyNumber = keyNumber;
  if (!m_tableId || currentIndex() != 0 || !m_start || !m_end) return;
  *m_start = *m_end = Today();
  // Document lines by article and date, whatever key was given.
  GDataTable lignes(LComboHistoArt::kTableId);
  lignes.SetReadLinks(false);
  lignes.SetKeyRange(8, m_firstKey, kCodeSize, m_firstKey, kCodeSize);
  if (lignes.GetFirst(8) >= 0)
    *m_start = RecordGet<EDate>(static_cast<const uint8_t*>(lignes.GetBuffer()), LComboHistoArt::DatePiece.offset);
  if (lignes.GetLast(8) >= 0)
    *m_end = RecordGet<EDate>(static_cast<const uint8_t*>(lignes.GetBuffer()), LComboHistoArt::DatePiece.offset);
  if (!m_type) return;
  GDataTable composants(LC::kTableId);
  composants.SetReadLinks(false);
  uint8_t value[kCodeSize + 1];
  std::memcpy(value, m_firstKey, kCodeSize);
  value[kCodeSize] = *m_type;
  const int key = *m_type == 255 ? 1 : 5;
  const int length = *m_type == 255 ? kCodeSize : kCodeSize + 1;
  composants.SetKeyRange(key, value, length, value, length);
  const auto date = [&] {
    return RecordGet<EDate>(static_cast<const uint8_t*>(composants.GetBuffer()), LC::DatePiece.offset);
  };
  if (composants.GetFirst(key) >= 0 && date() < *m_start) *m_start = date();
  if (composants.GetLast(key) >= 0 && date() > *m_end) *m_end = date();
}
