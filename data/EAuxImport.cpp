#include "data/EAuxImport.h"

#include <cstring>

#include "data/EKey.h"

void EAuxImport::LoadSeekKey(void* data) {
  EKey* key = m_record.GetKey(m_nSeekKey);
  if (!key) return;
  key->LoadFromRecord(m_record.GetRecordAddress());
  if (key->GetLocalBuffer()) std::memcpy(data, key->GetLocalBuffer(), key->GetRecordLength());
}

int EAuxImport::GetSeekKeyLength() {
  if (m_nSeekKeyLength >= 0) return m_nSeekKeyLength;
  EKey* key = m_record.GetKey(m_nSeekKey);
  return key ? key->GetRecordLength() : 0;
}

int EAuxImport::GetInt(const Chaine& name, int fallback) const {
  // The look-up only moves the map's cursor.
  const Chaine* value = const_cast<FDictionnaryNoCase<Chaine>&>(m_values).Lookup(name);
  return value ? value->ToInt() : fallback;
}

void EAuxImport::SetInt(const Chaine& name, int value) {
  Chaine text;
  text.Format("%d", value);
  m_values.SetAt(name, text);
}
