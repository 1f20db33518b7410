#include "data/merge/RemplFieldAccess.h"

#include "data/ErBuffer.h"
#include "data/ErField.h"
#include "data/merge/RemplEngine.h"
#include "framework/ketrine/DLink.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"

RemplFieldAccess::RemplFieldAccess() = default;
RemplFieldAccess::~RemplFieldAccess() = default;

RemplFieldAccess::Group& RemplFieldAccess::GetGroup(const Chaine& name) {
  for (auto& group : m_groups)
    if (group->name.EqualsNoCase(name)) return *group;
  m_groups.push_back(std::make_unique<Group>());
  m_groups.back()->name = name;
  return *m_groups.back();
}

bool RemplFieldAccess::RegisterTable(const Chaine& group, DDicoBase* rubric, void* record,
                                     std::initializer_list<const char*> hidden) {
  Group& target = GetGroup(group);
  if (!target.fields.BuildFromDico(rubric, record, 0)) return false;
  for (const char* name : hidden) target.fields.RemoveField(name);
  return true;
}

bool RemplFieldAccess::HasGroup(const Chaine& name) const {
  for (const auto& group : m_groups)
    if (group->name.EqualsNoCase(name)) return true;
  return false;
}

void RemplFieldAccess::RegisterTableAndLinks(const EDataTable& table) {
  DRubricTable* rubric = table.GetRubric();
  if (!rubric) return;
  RegisterTable(rubric->GetDDFName(), rubric, table.GetBuffer());
  for (const EDataTable::LinkDesc& link : table.GetLinks()) {
    const EDataTable* linked = link.LinkedTable();
    if (!link.Link() || !linked || !linked->GetRubric()) continue;
    const Chaine group = rubric->GetDDFName() + ">" + link.Link()->GetDDFName();
    if (!HasGroup(group)) RegisterTable(group, linked->GetRubric(), linked->GetBuffer());
  }
}

ErField* RemplFieldAccess::RegisterField(const Chaine& group, const Chaine& name, const ErField& field) {
  Group& target = GetGroup(group);
  target.fields.RemoveField(name);
  std::unique_ptr<ErField> copy(field.Clone());
  copy->SetFieldName(name);
  if (!target.fields.AddField(*copy)) return nullptr;
  return &target.fields.GetAt(target.fields.GetSize() - 1);
}

void RemplFieldAccess::MarkRich(const Chaine& group, const Chaine& name) {
  Chaine key = name;
  key.MakeUpper();
  GetGroup(group).rich.insert(key);
}

void RemplFieldAccess::RemoveAll() {
  m_groups.clear();
  m_current.Empty();
}

ErField* RemplFieldAccess::FindIn(const Group& group, const Chaine& field, bool* rich) {
  const int index = group.fields.IndexOf(field);
  if (index < 0) return nullptr;
  if (rich) {
    Chaine key = field;
    key.MakeUpper();
    *rich = group.rich.count(key) != 0;
  }
  return &group.fields.GetAt(index);
}

ErField* RemplFieldAccess::Find(const Chaine& name, bool* rich) const {
  if (rich) *rich = false;
  // A group name may hold dots itself: the longest group that prefixes the
  // name wins.
  const Group* best = nullptr;
  for (const auto& group : m_groups) {
    const int length = group->name.GetLength();
    if (name.GetLength() > length + 1 && name[length] == '.' && name.Left(length).EqualsNoCase(group->name) &&
        (!best || length > best->name.GetLength()))
      best = group.get();
  }
  if (best) return FindIn(*best, name.MidFrom(best->name.GetLength() + 1), rich);
  for (const auto& group : m_groups)
    if (group->name.EqualsNoCase(m_current))
      if (ErField* found = FindIn(*group, name, rich)) return found;
  for (const auto& group : m_groups)
    if (ErField* found = FindIn(*group, name, rich)) return found;
  return nullptr;
}

FieldDescriptor* RemplFieldAccess::ResolveField(const Chaine& text) const {
  return new RemplFieldDescriptor(Find(text));
}

void RemplFieldAccess::ReleaseField(FieldDescriptor* descriptor) const { delete descriptor; }

Chaine RemplFieldAccess::GetFieldText(const FieldDescriptor* descriptor, RemplMergeState& state, int flags) const {
  const auto* held = dynamic_cast<const RemplFieldDescriptor*>(descriptor);
  ErField* field = held ? held->GetField() : nullptr;
  if (!field) return Chaine();
  state.fieldMet = true;
  if ((flags & RemplEngine::kOptionZeroAsNothing) && field->GetBuffer()->IsEmpty()) return Chaine();
  state.valueAsked = true;
  Chaine text;
  field->GetFormattedText(text, 0, -1, 0);
  return text;
}
