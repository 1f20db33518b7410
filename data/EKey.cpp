#include "data/EKey.h"

#include "framework/ketrine/DDicoBase.h"

EKey::EKey(DDicoBase* key, void* record) {
  RemoveAll();
  BuildFromDico(key, record, buildBrackets);
}

EKey::EKey(const EKey& other)
    : ErFieldCompositeLocal(other), m_name(other.m_name), m_source(other.m_source), m_pKey(other.m_pKey) {}

void EKey::RemoveAll() {
  m_pKey = nullptr;
  ErFieldCompositeLocal::RemoveAll();
}

ErFieldComposite* EKey::Clone() const { return new EKey(*this); }

bool EKey::BuildFromDico(DDicoBase* item, void* record, int flags) {
  if (!item || item->GetKind() != DDicoBase::kindKey) return false;
  ErFieldSubRecord source;
  if (!source.BuildFromDico(item, record, flags)) return false;
  m_name = item->GetDDFName();
  m_source = source;
  const bool owns = m_bOwnsBuffer;
  RemoveAll();
  m_bOwnsBuffer = owns;
  AddAllFrom(m_source);
  m_pKey = item;
  return true;
}

void EKey::LoadFromRecord(void* record) {
  DDicoBase* subRoot = m_source.GetSubRoot();
  void* before = nullptr;
  const bool rebind = subRoot && record;
  if (rebind) {
    before = m_source.GetRecordAddress(subRoot);
    m_source.SetRecordAddress(subRoot, record);
  }
  if (m_pBuffer) m_source.WriteTo(m_pBuffer, -1);
  if (rebind) m_source.SetRecordAddress(subRoot, before);
}
