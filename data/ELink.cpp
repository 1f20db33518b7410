#include "data/ELink.h"

#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DLink.h"

ELink::ELink(DDicoBase* link, void* record) {
  RemoveAll();
  BuildFromDico(link, record, buildBrackets);
}

ELink::ELink(const ELink& other) : ErFieldSubRecord(other), m_name(other.m_name) {}

ErFieldComposite* ELink::Clone() const { return new ELink(*this); }

bool ELink::BuildFromDico(DDicoBase* item, void* record, int flags) {
  if (!item || item->GetKind() != DDicoBase::kindLink) return false;
  if (m_pSubRoot && item->GetSubRoot() != m_pSubRoot) return false;
  m_pLink = item;
  m_name = item->GetDDFName();
  return ErFieldSubRecord::BuildFromDico(item, record, flags);
}

DKey* ELink::GetLinkedKey() const {
  return m_pLink ? static_cast<DLink*>(m_pLink)->GetLinkedKey() : nullptr;
}

DDicoBase* ELink::GetLinkedSubRoot() const {
  DKey* key = GetLinkedKey();
  return key ? key->GetSubRoot() : nullptr;
}
