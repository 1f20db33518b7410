#include "framework/vashti/EDataExplorerCursorCache.h"

#include <algorithm>
#include <iterator>

#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"

int EDataExplorerCursorCache::Load() {
  ClearCache();
  const int status = m_cursor->Read(m_rows);
  m_loaded = status == EDataExplorerCursor::statusOK;
  return status;
}

void EDataExplorerCursorCache::ClearCache() {
  m_rows.clear();
  m_inserted.clear();
  m_deleted.clear();
  m_fields.Detach();
  m_loaded = false;
}

bool EDataExplorerCursorCache::Matches(const Row& row, const EDataExplorerTag& tag) {
  for (const EDataExplorerTag::Entry& entry : tag.Entries()) {
    if (!entry.value.IsKnown()) continue;
    if (entry.level < 0 || entry.level >= static_cast<int>(row.values.size())) return false;
    if (!(row.values[entry.level] == entry.value)) return false;
  }
  return true;
}

int EDataExplorerCursorCache::Append(const EDataExplorerTag& tag) {
  if (!m_levels) return EDataExplorerCursor::statusError;
  Row row;
  row.values.resize(m_levels->GetCount());
  for (const EDataExplorerTag::Entry& entry : tag.Entries())
    if (entry.level >= 0 && entry.level < m_levels->GetCount() && entry.value.IsKnown())
      row.values[entry.level] = entry.value;
  for (const Row& other : m_rows)
    if (other.values == row.values) return EDataExplorerCursor::statusDuplicate;

  EDataExplorerCursor::IUpdater* updater = m_cursor->GetUpdater();
  int status = updater->StartInsert();
  if (status != EDataExplorerCursor::statusOK) return status;
  EDataExplorerExtract extract;
  for (int level = 0; level < m_levels->GetCount(); ++level)
    extract.emplace_back(m_levels->Get(level).value, row.values[level]);
  status = updater->SetBuffer(extract);
  if (status != EDataExplorerCursor::statusOK) return status;

  EDataTable* table = m_cursor->GetTable();
  std::vector<uint8_t>& record = m_inserted.emplace_back(table->GetSizeBuffer());
  table->CopyBufferToBuffer(record.data());
  m_fields.Attach(table->GetRubric(), record.data(), static_cast<int>(record.size()));
  m_rows.push_back(std::move(row));
  return EDataExplorerCursor::statusOK;
}

int EDataExplorerCursorCache::Delete(const EDataExplorerTag& tag) {
  bool found = false;
  auto inserted = m_inserted.begin();
  for (auto row = m_rows.begin(); row != m_rows.end();) {
    const bool pending = row->position < 0;
    if (Matches(*row, tag)) {
      found = true;
      if (pending) {
        if (m_fields.GetBuffer() == inserted->data()) m_fields.Detach();
        inserted = m_inserted.erase(inserted);
      } else {
        m_deleted.push_back(row->position);
      }
      row = m_rows.erase(row);
      continue;
    }
    if (pending) ++inserted;
    ++row;
  }
  return found ? EDataExplorerCursor::statusOK : EDataExplorerCursor::statusNotFound;
}

int EDataExplorerCursorCache::Save() {
  if (!IsDirty()) return EDataExplorerCursor::statusOK;
  EDataTable* table = m_cursor->GetTable();
  if (!table || !table->StartTransaction()) return EDataExplorerCursor::statusError;
  table->SaveBuffer();
  int status = EDataExplorerCursor::statusOK;
  for (long position : m_deleted)
    if (!table->DeleteOne(position)) {
      status = table->IsError() ? table->IsError() : EDataExplorerCursor::statusError;
      break;
    }
  if (status == EDataExplorerCursor::statusOK)
    for (const std::vector<uint8_t>& record : m_inserted) {
      table->ReceiveBuffer(record.data());
      if (table->Insert() < 0) {
        status = table->IsError() ? table->IsError() : EDataExplorerCursor::statusError;
        break;
      }
    }
  table->RestoreBuffer();
  if (status != EDataExplorerCursor::statusOK || !table->CloseTransaction()) {
    table->AbortTransaction();
    return status != EDataExplorerCursor::statusOK ? status : EDataExplorerCursor::statusError;
  }
  return Load();
}
