#include "framework/tervil/CFilterTableStorage.h"

#include <cstring>

#include "framework/tervil/CCondition.h"
#include "framework/tervil/CFilterTable.h"

bool CFilterTableStorage::EnumFilters(const Chaine& tableName, int index, int32_t& id, Chaine& name) const {
  if (!m_table || index < 0) return false;
  bool found = m_table->StartEnum(tableName.GetString());
  for (int i = 0; found && i < index; ++i) found = m_table->NextEnum();
  if (found) {
    id = m_table->GetFilterID();
    name = m_table->GetFilterName();
  }
  m_table->EndEnum();
  return found;
}

std::map<int32_t, Chaine> CFilterTableStorage::ListFilters(const Chaine& tableName) const {
  std::map<int32_t, Chaine> filters;
  if (!m_table) return filters;
  for (bool found = m_table->StartEnum(tableName.GetString()); found; found = m_table->NextEnum())
    filters[m_table->GetFilterID()] = m_table->GetFilterName();
  m_table->EndEnum();
  return filters;
}

bool CFilterTableStorage::GetConditionText(int32_t id, Chaine& text) const {
  if (!m_table || id == 0 || !m_table->FindFilter(id, false)) return false;
  char data[CFilterTable::kDataSize + 1] = {};
  m_table->GetData(data);
  text = Chaine(data, static_cast<int>(strnlen(data, CFilterTable::kDataSize)));
  return true;
}

std::unique_ptr<CCondition> CFilterTableStorage::LoadFilter(const Chaine& tableName, int32_t id,
                                                            const DRubricTable& rubric) const {
  Chaine text;
  if (!GetConditionText(id, text) || !m_table->GetTableName().EqualsNoCase(tableName)) return nullptr;
  return CCondition::Compile(text, rubric);
}

bool CFilterTableStorage::SaveFilter(const Chaine& tableName, const Chaine& name, const Chaine& condition,
                                     int32_t& id) {
  if (!m_table || condition.GetLength() > kMaxConditionLength) return false;
  if (id != 0 && !m_table->FindFilter(id, false)) return false;
  m_table->SetFilterID(id);
  m_table->SetOwner(0);
  m_table->SetCategory(0);
  m_table->SetFilterName(name.GetString());
  m_table->SetTableName(tableName.GetString());
  char data[CFilterTable::kDataSize] = {};
  std::memcpy(data, condition.GetString(), static_cast<size_t>(condition.GetLength()));
  m_table->SetData(data);
  if (!m_table->SaveFilter()) return false;
  id = m_table->GetFilterID();
  return true;
}

bool CFilterTableStorage::DeleteFilter(int32_t id) {
  return m_table && id != 0 && m_table->FindFilter(id, false) && m_table->DeleteFilter();
}
