#include "framework/orvasse/EMemoryData.h"

#include <cstring>

EMemoryData::EMemoryData(DRubricTable* rubric) { SetRubric(rubric); }

void EMemoryData::SetLayout(DRubricTable* rubric) {
  m_records.clear();
  m_fields.Detach();
  SetRubric(rubric);
}

const uint8_t* EMemoryData::GetRecord(long index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_records.data() + static_cast<size_t>(index) * static_cast<size_t>(m_size);
}

uint8_t* EMemoryData::GetRecord(long index) {
  return const_cast<uint8_t*>(static_cast<const EMemoryData*>(this)->GetRecord(index));
}

bool EMemoryData::WriteRecord(long index, const void* record) {
  uint8_t* target = GetRecord(index);
  if (!target || !record) return false;
  if (target != record) std::memmove(target, record, static_cast<size_t>(m_size));
  return true;
}

long EMemoryData::AppendRecord(const void* record) {
  const long index = GetCount();
  m_records.resize(m_records.size() + static_cast<size_t>(m_size), 0);
  if (record) std::memcpy(GetRecord(index), record, static_cast<size_t>(m_size));
  return index;
}
