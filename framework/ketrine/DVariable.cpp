#include "framework/ketrine/DVariable.h"

#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"

bool DVariable::IsBufferOK() const {
  switch (m_type) {
    case 3: case 8: case 10: case 11: case 17: case 24: case 31: return false;
    default: return m_type >= -1 && m_type <= 37;
  }
}

bool DVariable::IsNumber() const {
  switch (m_type) {
    case 1: case 2: case 6: case 12: case 13: case 14: case 15: case 16: case 18: case 20: case 22: case 23:
    case 26: case 27: case 29:
      return true;
    default:
      return false;
  }
}

void DVariable::SetMinMax(double min, double max) {
  m_min = min;
  m_max = max;
  SetFlags(GetFlags() | (1u << flagMinMax));
}

void DVariable::ClearMinMax() {
  m_min = m_max = 0;
  SetFlags(GetFlags() & ~(1u << flagMinMax));
}

int DVariable::GetControlSize(const void*) const {
  switch (m_type) {
    case 0: case 9: return m_size > 0 ? m_size - 1 : 0;  // room for the terminator
    case 7: case 21: case -1: return m_size;
    case 4: return 10;   // dd/mm/yyyy
    case 5: return 8;    // hh:mm:ss
    case 28: return 19;  // date and time
    case 6: case 19: return 1;
    case 13: return 4;
    case 14: return 3;
    case 15: return 6;
    case 16: return 5;
    case 1: case 22: return 11;
    case 18: return 10;
    case 26: case 27: return 20;
    case 30: return 38;
    default: {  // decimals and amounts
      const int decimals = GetPrecision(nullptr, 0);
      return 15 + (decimals > 0 ? decimals + 1 : 0);
    }
  }
}

int DVariable::GetPrecision(const void*, int) const {
  const DDicoHandler* handler = GetDicoHandler();
  if (m_category.IsEmpty() || !handler) return m_decimals;
  return handler->GetShownPrecision(m_category);
}

void* DVariable::GetFieldAdrInMappedRecord(void* record, int occurrence) const {
  if (!record || IsDicoCalc() || occurrence < 0 || occurrence >= m_repetitions || m_offset < 0) return nullptr;
  return static_cast<char*>(record) + m_offset + occurrence * m_size;
}
