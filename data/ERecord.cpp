#include "data/ERecord.h"

#include "data/EKey.h"
#include "data/ELink.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DKey.h"

ERecord::ERecord(DDicoBase* table, void* record, int flags) { Init(table, record, flags); }

ERecord::~ERecord() { Clear(); }

void ERecord::DeleteLinks() {
  for (int i = 0; i < m_links.GetSize(); ++i) delete m_links.ElementAt(i).value;
  m_links.RemoveAll();
}

void ERecord::Clear() {
  for (int i = 0; i < m_keys.GetSize(); ++i) delete m_keys[i];
  m_keys.RemoveAll();
  DeleteLinks();
}

void ERecord::Init(DDicoBase* table, void* record, int flags) {
  Clear();
  m_fields.RemoveAll();
  m_pTable = table;
  m_pRecord = record;
  if (!table) return;
  m_fields.BuildFromDico(table, record, flags & 0xFFFF);
  int keys = 0;
  for (DDicoBase* item = table->GetFirstChild(DDicoBase::browseKeys); item; item = item->GetNextItem()) ++keys;
  m_keys.InsertValueAt(0, nullptr, keys);
  if (flags & initAllKeys) {
    for (int i = 0; i < keys; ++i) GetKey(i);
  }
  if (flags & initAllLinks) LoadLinks();
}

DDicoBase* ERecord::KeyItem(int index) const {
  int i = 0;
  for (DDicoBase* item = m_pTable->GetFirstChild(DDicoBase::browseKeys); item; item = item->GetNextItem()) {
    if (i++ == index) return item;
  }
  return nullptr;
}

EKey* ERecord::GetKey(int index) {
  if (index < 0 || index >= m_keys.GetSize()) return nullptr;
  if (!m_keys[index]) {
    DDicoBase* item = KeyItem(index);
    if (!item) return nullptr;
    auto* key = new EKey(item, m_pRecord);
    key->Resize(static_cast<DKey*>(item)->GetLength());
    m_keys.ElementAt(index) = key;
  }
  return m_keys[index];
}

int ERecord::FirstUniqueKey() const {
  if (!m_pTable) return -1;
  for (int i = 0; i < m_keys.GetSize(); ++i) {
    auto* key = static_cast<DKey*>(KeyItem(i));
    if (key && key->IsUnique()) return i;
  }
  return -1;
}

bool ERecord::LoadLinks() {
  DeleteLinks();
  if (!m_pTable) return false;
  DDicoHandler* handler = m_pTable->GetDicoHandler();
  if (handler) handler->Lock(1);
  for (DDicoBase* item = m_pTable->GetFirstChild(DDicoBase::browseLinks); item; item = item->GetNextItem()) {
    auto* link = new ELink(item, m_pRecord);
    if (ELink** same = m_links.Lookup(link->GetName())) {
      delete *same;
      *same = link;
    } else {
      m_links.SetAt(link->GetName(), link);
    }
  }
  if (handler) handler->UnLock(1);
  return true;
}
