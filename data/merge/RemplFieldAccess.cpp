#include "data/merge/RemplFieldAccess.h"

#include <memory>

#include "data/ErBuffer.h"
#include "data/ErField.h"
#include "data/ErFieldLocal.h"
#include "data/merge/RemplEngine.h"
#include "framework/ketrine/DLink.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"

namespace {

// The capacity of a variable's text.
constexpr int kVariableCapacity = 256;

}  // namespace

RemplFieldAccess::RemplFieldAccess() = default;
RemplFieldAccess::~RemplFieldAccess() = default;

bool RemplFieldAccess::RegisterTable(const Chaine& group, DDicoBase* rubric, void* record,
                                     std::initializer_list<const char*> hidden) {
  // The names the shipped templates use for repeated variables: "namei".
  m_path.AddRecord(group, rubric, record, 0, 0);
  RemplFieldNode* node = m_path.FindNode(group);
  if (!node) return false;
  for (const char* name : hidden) node->RemoveFields(name);
  return !node->fields.empty();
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
  RemplFieldNode* node = m_path.FindOrCreateNode(group, true);
  node->RemoveFields(name);
  std::unique_ptr<ErField> copy(field.Clone());
  copy->SetFieldName(name);
  return node->AddField(*copy);
}

void RemplFieldAccess::AddVariable(const Chaine& group, const Chaine& name, const Chaine& value) {
  ErFieldLocal field(0, kVariableCapacity, 0);
  field.GetBuffer()->SetText(value);
  field.SetFieldName(name);
  m_path.AddField(group + "." + name, field);
}

void RemplFieldAccess::MarkRich(const Chaine& group, const Chaine& name) { m_rich.emplace(group, name); }

void RemplFieldAccess::RemoveAll() {
  m_path.RemoveAll();
  m_rich.clear();
}

ErField* RemplFieldAccess::Find(const Chaine& name, bool* rich) const {
  Chaine group;
  ErField* field = m_path.FindField(name, &group);
  if (rich) *rich = field && m_rich.count({group, field->GetFieldName()}) != 0;
  return field;
}

FieldDescriptor* RemplFieldAccess::Lookup(const Chaine& name) const {
  bool rich = false;
  ErField* field = Find(name, &rich);
  return new RemplFieldDescriptor(field, rich);
}

void RemplFieldAccess::Release(FieldDescriptor* handle) const { delete handle; }

bool RemplFieldAccess::IsRich(const FieldDescriptor* handle) const {
  const auto* held = static_cast<const RemplFieldDescriptor*>(handle);
  return held && held->IsRich();
}

Chaine RemplFieldAccess::GetText(const FieldDescriptor* handle, RemplMergeState& context, int flags) const {
  // Handles come from this access's Lookup: a subclass that makes its own
  // gives their text itself.
  const auto* held = static_cast<const RemplFieldDescriptor*>(handle);
  ErField* field = held ? held->GetField() : nullptr;
  if (!field) return Chaine();
  context.fieldMet = true;
  field->RefreshAddress();
  if ((flags & RemplEngine::kOptionZeroAsNothing) && field->GetBuffer()->IsEmpty()) return Chaine();
  context.valueAsked = true;
  Chaine text;
  field->GetFormattedText(text, 0, -1, flags & (RemplEngine::kFlagNoGrouping | RemplEngine::kFlagRegional));
  return text;
}
