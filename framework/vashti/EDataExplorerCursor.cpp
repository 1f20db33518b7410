#include "framework/vashti/EDataExplorerCursor.h"

#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/vashti/EFieldPath.h"

namespace {

EFieldDesc Desc(const EField& field) {
  const DVariable* v = field.GetVariable();
  return FieldDesc(*v);
}

// The text of a bound field in the buffer of its table: as it is shown, or
// as it holds it (a value that SetValue takes back unchanged).
Chaine FieldText(const EFieldPathTarget& target, bool shown) {
  if (!target.data || !target.field.IsBound()) return Chaine();
  EFieldDesc desc = Desc(target.field);
  if (!shown) desc.decimals = 0;
  const auto* record = static_cast<const uint8_t*>(target.field.GetData()) - desc.offset;
  return ReadFieldText(desc, record);
}

}  // namespace

bool EDataExplorerCursor::CursorLock(bool wait) {
  if (wait) {
    m_lock.lock();
    return true;
  }
  return m_lock.try_lock();
}

void EDataExplorerCursor::CursorUnlock() { m_lock.unlock(); }

void EDataExplorerCursorEData::Init(const EDataExplorerLevels* levels, EDataTable* table, bool) {
  m_levels = levels;
  m_table = table;
}

int EDataExplorerCursorEData::Read(std::vector<Row>& rows) {
  rows.clear();
  if (!m_levels || !m_table) return statusError;
  struct Source {
    EFieldPathTarget value, display;
  };
  std::vector<Source> sources;
  for (int i = 0; i < m_levels->GetCount(); ++i)
    sources.push_back({ResolveFieldPath(*m_table, m_levels->Get(i).value, true),
                       ResolveFieldPath(*m_table, m_levels->Get(i).display, true)});
  for (long position = m_table->GetFirst(); position >= 0; position = m_table->GetNext()) {
    Row row;
    row.position = position;
    for (const Source& source : sources) row.values.emplace_back(FieldText(source.value, false), FieldText(source.display, true));
    rows.push_back(std::move(row));
  }
  const int status = m_table->IsError();
  return status == 0 || status == 9 || status == 4 ? statusOK : status;
}

int EDataExplorerCursorEData::StartInsert() {
  if (!m_table) return statusError;
  m_table->InitBuffer();
  m_position = -1;
  return statusOK;
}

int EDataExplorerCursorEData::StartUpdate(long position) {
  if (!m_table || m_table->RePos(position) < 0) return statusNotFound;
  m_position = position;
  return statusOK;
}

int EDataExplorerCursorEData::Save() {
  if (!m_table) return statusError;
  const long position = m_position < 0 ? m_table->Insert() : m_table->Update(m_position);
  if (position < 0) return m_table->IsError() ? m_table->IsError() : statusError;
  m_position = position;
  return statusOK;
}

int EDataExplorerCursorEData::Delete(long position) {
  if (!m_table) return statusError;
  return m_table->DeleteOne(position) ? statusOK : (m_table->IsError() ? m_table->IsError() : statusError);
}

int EDataExplorerCursorEData::SetValue(const EDataExplorerVariableID& variable, const EDataExplorerValue& value) {
  if (!m_table) return statusError;
  const EFieldPathTarget target = ResolveFieldPath(*m_table, variable, true);
  if (target.data != m_table || !target.field.IsBound()) return statusNotFound;
  const EFieldDesc desc = Desc(target.field);
  auto* record = static_cast<uint8_t*>(target.field.GetData()) - desc.offset;
  return WriteFieldText(desc, record, value.GetCode()) ? statusOK : statusError;
}

int EDataExplorerCursorEData::SetBuffer(const EDataExplorerExtract& extract) {
  for (const auto& [variable, value] : extract) {
    const int status = SetValue(variable, value);
    if (status != statusOK) return status;
  }
  return statusOK;
}
