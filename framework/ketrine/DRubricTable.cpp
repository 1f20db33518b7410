#include "framework/ketrine/DRubricTable.h"

#include <algorithm>

#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DVariable.h"

int DRubricTable::GetNbKeys() const {
  int count = 0;
  for (int i = 0; i < GetChildCount(); ++i)
    if (GetChild(i)->GetKind() == kindKey) ++count;
  return count;
}

DKey* DRubricTable::GetKey(int number) const {
  for (int i = 0; i < GetChildCount(); ++i) {
    DDicoBase* item = GetChild(i);
    if (item->GetKind() == kindKey && static_cast<DKey*>(item)->GetNumber() == number)
      return static_cast<DKey*>(item);
  }
  return nullptr;
}

void DRubricTable::Complete() {
  int end = 0;
  std::vector<DVariable*> unplaced;
  for (int i = 0; i < GetChildCount(); ++i) {
    DDicoBase* item = GetChild(i);
    if (item->GetKind() < 12 || item->GetKind() > 21) continue;
    auto* variable = static_cast<DVariable*>(item);
    if (variable->IsDicoCalc()) continue;
    if (variable->GetOffset() < 0)
      unplaced.push_back(variable);
    else
      end = std::max(end, variable->GetOffset() + variable->GetSize() * variable->GetRepetitions());
  }
  if (!unplaced.empty()) end = std::max(end, m_recordSize);
  for (DVariable* variable : unplaced) {
    variable->SetOffset(end);
    end += variable->GetSize() * variable->GetRepetitions();
  }
  m_recordSize = std::max(m_recordSize, end);
}
