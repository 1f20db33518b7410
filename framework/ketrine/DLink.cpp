#include "framework/ketrine/DLink.h"

#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"

DRubricTable* DLink::GetLinkedRubric() const {
  DDicoHandler* handler = GetDicoHandler();
  DDicoBase* item = handler ? handler->GetItem(m_table) : nullptr;
  return item && item->GetKind() == kindTable ? static_cast<DRubricTable*>(item) : nullptr;
}

DKey* DLink::GetLinkedKey() const {
  DRubricTable* table = GetLinkedRubric();
  return table ? table->GetKey(m_key) : nullptr;
}
