#include "framework/lunaro/EFieldSet.h"

#include "framework/ketrine/DRubric.h"
#include "framework/ketrine/DVariable.h"

bool EFieldSet::Attach(const DRubric* rubric, void* buffer, int size, int flags) {
  Detach();
  if (!rubric || !buffer) return false;
  m_rubric = rubric;
  m_buffer = buffer;
  m_flags = flags;
  for (int i = 0; i < rubric->GetChildCount(); ++i) {
    const DDicoBase* item = rubric->GetChild(i);
    if (item->GetKind() < 12 || item->GetKind() > 21) continue;
    auto* variable = static_cast<const DVariable*>(item);
    if (variable->IsDicoCalc() || variable->GetOffset() < 0 ||
        variable->GetOffset() + variable->GetSize() * variable->GetRepetitions() > size)
      continue;
    m_fields.emplace_back(variable, static_cast<char*>(buffer) + variable->GetOffset());
  }
  return true;
}

void EFieldSet::MoveTo(void* buffer) {
  if (!m_buffer || !buffer) return;
  for (EField& field : m_fields)
    field = EField(field.GetVariable(), static_cast<char*>(buffer) + (static_cast<char*>(field.GetData()) - static_cast<char*>(m_buffer)));
  m_buffer = buffer;
}

void EFieldSet::Detach() {
  m_fields.clear();
  m_rubric = nullptr;
  m_buffer = nullptr;
  m_flags = 0;
}

EField& EFieldSet::operator[](const char* name) {
  for (EField& field : m_fields)
    if (field.GetVariable()->GetName().EqualsNoCase(name)) return field;
  m_none = EField();
  return m_none;
}

EField& EFieldSet::operator[](uint32_t id) {
  for (EField& field : m_fields)
    if (field.GetID() == id) return field;
  m_none = EField();
  return m_none;
}

bool EFieldSet::Exist(const char* name) const {
  for (const EField& field : m_fields)
    if (field.GetVariable()->GetName().EqualsNoCase(name)) return true;
  return false;
}
