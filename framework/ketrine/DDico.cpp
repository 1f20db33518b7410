#include "framework/ketrine/DDico.h"

#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"

DRubricTable* DDico::GetRubric(int i) const { return static_cast<DRubricTable*>(GetChild(i)); }

DRubricTable* DDico::FindRubric(const Chaine& name) const {
  for (int i = 0; i < GetChildCount(); ++i)
    if (GetChild(i)->GetName().EqualsNoCase(name)) return GetRubric(i);
  return nullptr;
}

DVariable* DDico::FindVariable(const Chaine& name) const {
  for (int i = 0; i < GetChildCount(); ++i)
    if (DVariable* variable = GetRubric(i)->FindVariable(name)) return variable;
  return nullptr;
}

const DDico::Category* DDico::FindCategory(const Chaine& id) const {
  for (const Category& category : m_categories)
    if (category.id == id) return &category;
  return nullptr;
}

DDico::Category* DDico::FindCategory(const Chaine& id) {
  return const_cast<Category*>(static_cast<const DDico*>(this)->FindCategory(id));
}
