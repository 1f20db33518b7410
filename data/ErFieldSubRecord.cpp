#include "data/ErFieldSubRecord.h"

#include "framework/ketrine/DDicoBase.h"

ErFieldSubRecord::ErFieldSubRecord(const ErFieldSubRecord& other) : ErFieldComposite(other) {
  m_pSubRoot = other.m_pSubRoot;
}

ErFieldSubRecord& ErFieldSubRecord::operator=(const ErFieldSubRecord& other) {
  if (this != &other) {
    RemoveAll();
    CopyFrom(other);
    m_pSubRoot = other.m_pSubRoot;
  }
  return *this;
}

void ErFieldSubRecord::RemoveAll() {
  m_pSubRoot = nullptr;
  ErFieldComposite::RemoveAll();
}

ErFieldComposite* ErFieldSubRecord::Clone() const { return new ErFieldSubRecord(*this); }

bool ErFieldSubRecord::AddField(const ErField& field) {
  DDicoBase* subRoot = field.GetSubRoot();
  if (!subRoot || (m_pSubRoot && subRoot != m_pSubRoot)) return false;
  m_pSubRoot = subRoot;
  return ErFieldComposite::AddField(field);
}

bool ErFieldSubRecord::BuildFromDico(DDicoBase* item, void* record, int flags) {
  if (!item) return false;
  DDicoBase* subRoot = item->GetSubRoot();
  if (m_pSubRoot && subRoot != m_pSubRoot) return false;
  DDicoBase* before = m_pSubRoot;
  m_pSubRoot = subRoot;
  if (ErFieldComposite::BuildFromDico(item, record, flags)) return true;
  m_pSubRoot = before;
  return false;
}
