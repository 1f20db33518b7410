#include "framework/vashti/EDataExplorerCursorCache.h"

#include <algorithm>
#include <cstring>

#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/vashti/EDataExplorerListData.h"

namespace {

// The field of the row's id in the row layout; null without one.
const DVariable* RowIdVariable(const DRubricTable* rubric) {
  return rubric ? rubric->FindVariable(Chaine(EDataExplorerCursor::kRowIdName)) : nullptr;
}

uint32_t ReadRowId(const DVariable* id, const void* record) {
  uint32_t value = 0;
  if (id && record) std::memcpy(&value, static_cast<const uint8_t*>(record) + id->GetOffset(), sizeof value);
  return value;
}

}  // namespace

int EDataExplorerCursorCache::Load() {
  ClearCache();
  const int status = m_cursor->Read(m_rows);
  m_loaded = status == EDataExplorerCursor::statusOK;
  if (!m_loaded) m_rows.clear();
  m_ids.clear();
  const DVariable* idVariable = RowIdVariable(GetRowRubric());
  for (Row& row : m_rows) {
    m_ids.push_back(m_nextId++);
    StampId(idVariable, row, m_ids.back());
  }
  Reindex();
  NotifyLoaded();
  return status;
}

void EDataExplorerCursorCache::ClearCache() {
  m_rows.clear();
  m_ids.clear();
  m_index.clear();
  m_pending.clear();
  m_appended = 0;
  m_deleted.clear();
  m_fields.Detach();
  m_loaded = false;
}

void EDataExplorerCursorCache::NotifyLoaded() {
  for (INotifier* notifier : std::vector<INotifier*>(m_notifiers)) notifier->OnCacheLoaded();
}

void EDataExplorerCursorCache::Reindex() {
  m_index.clear();
  for (size_t i = 0; i < m_ids.size(); ++i) m_index[m_ids[i]] = i;
}

void EDataExplorerCursorCache::StampId(const DVariable* variable, Row& row, uint32_t id) {
  if (variable && row.record.size() >= static_cast<size_t>(variable->GetOffset()) + sizeof id)
    std::memcpy(row.record.data() + variable->GetOffset(), &id, sizeof id);
}

bool EDataExplorerCursorCache::Matches(const Row& row, const EDataExplorerTag& tag) {
  for (const EDataExplorerTag::Entry& entry : tag.Entries()) {
    if (!entry.value.IsKnown()) continue;
    if (entry.level < 0 || entry.level >= static_cast<int>(row.values.size())) return false;
    if (!(row.values[entry.level] == entry.value)) return false;
  }
  return true;
}

bool EDataExplorerCursorCache::IsEmpty(const EDataExplorerTag& tag) const {
  return std::none_of(m_rows.begin(), m_rows.end(), [&tag](const Row& row) { return Matches(row, tag); });
}

std::vector<size_t> EDataExplorerCursorCache::RowsUnder(const EDataExplorerTag& tag) const {
  std::vector<size_t> under;
  for (size_t i = 0; i < m_rows.size(); ++i)
    if (Matches(m_rows[i], tag)) under.push_back(i);
  return under;
}

uint32_t EDataExplorerCursorCache::IdOf(size_t index) const { return index < m_ids.size() ? m_ids[index] : 0; }

long EDataExplorerCursorCache::IndexOfId(uint32_t id) const {
  const auto found = m_index.find(id);
  return found == m_index.end() ? -1 : static_cast<long>(found->second);
}

EFieldSet EDataExplorerCursorCache::RowFields(size_t index) {
  EFieldSet fields;
  if (index < m_rows.size() && !m_rows[index].record.empty())
    fields.Attach(GetRowRubric(), m_rows[index].record.data(), static_cast<int>(m_rows[index].record.size()));
  return fields;
}

bool EDataExplorerCursorCache::IsChanged(size_t index) const {
  return index < m_rows.size() && (m_rows[index].position < 0 || m_pending.count(IdOf(index)) > 0);
}

void EDataExplorerCursorCache::MarkChanged(uint32_t id, const DVariable* variable) {
  std::vector<const DVariable*>& changed = m_pending[id];
  if (std::find(changed.begin(), changed.end(), variable) == changed.end()) changed.push_back(variable);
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
  row.record = m_cursor->RowRecord(row.values);
  if (row.record.empty()) row.record.assign(static_cast<size_t>(table->GetSizeBuffer()), 0);
  table->CopyBufferToBuffer(row.record.data());
  m_ids.push_back(m_nextId++);
  StampId(RowIdVariable(GetRowRubric()), row, m_ids.back());
  m_rows.push_back(std::move(row));
  m_index[m_ids.back()] = m_rows.size() - 1;
  ++m_appended;
  // The table's own record: its fields lie at the start of the row's.
  std::vector<uint8_t>& record = m_rows.back().record;
  m_fields.Attach(table->GetRubric(), record.data(), table->GetSizeBuffer());
  return EDataExplorerCursor::statusOK;
}

int EDataExplorerCursorCache::Delete(const EDataExplorerTag& tag) {
  bool found = false;
  std::vector<long> deleted;
  for (size_t i = m_rows.size(); i-- > 0;) {
    if (!Matches(m_rows[i], tag)) continue;
    found = true;
    if (m_rows[i].position < 0) {
      if (m_fields.GetBuffer() == m_rows[i].record.data()) m_fields.Detach();
      --m_appended;
    } else {
      deleted.push_back(m_rows[i].position);
    }
    m_pending.erase(m_ids[i]);
    m_rows.erase(m_rows.begin() + static_cast<long>(i));
    m_ids.erase(m_ids.begin() + static_cast<long>(i));
  }
  // Deleted in the order of the rows.
  m_deleted.insert(m_deleted.end(), deleted.rbegin(), deleted.rend());
  Reindex();
  return found ? EDataExplorerCursor::statusOK : EDataExplorerCursor::statusNotFound;
}

int EDataExplorerCursorCache::Update(const EFieldSet& fields) {
  const DRubricTable* rubric = GetRowRubric();
  const DVariable* idVariable = RowIdVariable(rubric);
  const auto* record = static_cast<const uint8_t*>(fields.GetBuffer());
  if (!idVariable || !record || fields.GetRubric() != rubric) return EDataExplorerCursor::statusNotFound;
  const uint32_t id = ReadRowId(idVariable, record);
  const long index = IndexOfId(id);
  if (index < 0) return EDataExplorerCursor::statusNotFound;
  std::vector<uint8_t>& target = m_rows[static_cast<size_t>(index)].record;
  std::vector<const DVariable*> changed;
  for (int i = 0; i < rubric->GetChildCount(); ++i) {
    const DDicoBase* item = rubric->GetChild(i);
    if (item->GetKind() < 12 || item->GetKind() > 21 || item == idVariable) continue;
    const auto* v = static_cast<const DVariable*>(item);
    const size_t offset = static_cast<size_t>(v->GetOffset());
    const size_t bytes = static_cast<size_t>(v->GetSize() * v->GetRepetitions());
    if (offset + bytes > target.size() || std::memcmp(target.data() + offset, record + offset, bytes) == 0) continue;
    std::memcpy(target.data() + offset, record + offset, bytes);
    changed.push_back(v);
  }
  // A record handed in makes its row a changed one, whatever differs.
  m_pending[id];
  for (const DVariable* v : changed) MarkChanged(id, v);
  for (const DVariable* v : changed) {
    // A notifier may have read the rows again meanwhile.
    const long now = IndexOfId(id);
    if (now < 0) break;
    EFieldSet row = RowFields(static_cast<size_t>(now));
    for (INotifier* notifier : std::vector<INotifier*>(m_notifiers)) notifier->OnValueChanged(v->GetName(), row);
  }
  return EDataExplorerCursor::statusOK;
}

int EDataExplorerCursorCache::Update(const EDataExplorerTag& tag, const EDataExplorerVariableID& variable,
                                     const Chaine& value) {
  const DRubricTable* rubric = GetRowRubric();
  const DVariable* v = rubric ? rubric->FindVariable(variable) : nullptr;
  if (!v || v == RowIdVariable(rubric)) return EDataExplorerCursor::statusNotFound;
  const EFieldDesc desc{v->GetType(), v->GetOffset(), v->GetSize(), v->GetPrecision(nullptr, 0)};
  std::vector<uint32_t> ids;
  for (const size_t i : RowsUnder(tag)) {
    if (!WriteFieldText(desc, m_rows[i].record.data(), value)) return EDataExplorerCursor::statusError;
    ids.push_back(m_ids[i]);
    MarkChanged(m_ids[i], v);
  }
  if (ids.empty()) return EDataExplorerCursor::statusNotFound;
  // One set of fields moved from row to row: the rows share their layout.
  EFieldSet row;
  size_t taille = 0;
  for (const uint32_t id : ids) {
    const long index = IndexOfId(id);
    if (index < 0) continue;
    std::vector<uint8_t>& record = m_rows[static_cast<size_t>(index)].record;
    if (row.IsAttached() && record.size() == taille && !record.empty()) {
      row.MoveTo(record.data());
    } else {
      row = RowFields(static_cast<size_t>(index));
      taille = record.size();
    }
    for (INotifier* notifier : std::vector<INotifier*>(m_notifiers)) notifier->OnValueChanged(variable, row);
  }
  return EDataExplorerCursor::statusOK;
}

std::unique_ptr<EDataExplorerListData> EDataExplorerCursorCache::AllocEData(const EDataExplorerTag& tag,
                                                                             const EDataExplorerSortDesc& sort,
                                                                             int compareSource) {
  DRubricTable* rubric = GetRowRubric();
  if (!rubric) return nullptr;
  std::vector<size_t> rows = RowsUnder(tag);
  std::stable_sort(rows.begin(), rows.end(), [&](size_t a, size_t b) {
    for (const SortKey& key : sort.GetKeys()) {
      if (key.hide || key.level < 0 || key.level >= static_cast<int>(m_rows[a].values.size()) ||
          key.level >= static_cast<int>(m_rows[b].values.size()))
        continue;
      const int c = EDataExplorerValue::Compare(m_rows[a].values[key.level], m_rows[b].values[key.level], compareSource);
      if (c != 0) return key.descending ? c > 0 : c < 0;
    }
    return false;
  });
  auto data = std::make_unique<EDataExplorerListData>(rubric);
  for (const size_t i : rows) data->Append(m_rows[i].record.data());
  return data;
}

void EDataExplorerCursorCache::AddCacheNotifier(INotifier* notifier) {
  if (notifier && std::find(m_notifiers.begin(), m_notifiers.end(), notifier) == m_notifiers.end())
    m_notifiers.push_back(notifier);
}

void EDataExplorerCursorCache::RemoveCacheNotifier(INotifier* notifier) {
  m_notifiers.erase(std::remove(m_notifiers.begin(), m_notifiers.end(), notifier), m_notifiers.end());
}

int EDataExplorerCursorCache::Save() {
  if (!IsDirty()) return EDataExplorerCursor::statusOK;
  int status = m_cursor->BeginSave();
  if (status != EDataExplorerCursor::statusOK) return status;
  EDataExplorerCursor::IUpdater* updater = m_cursor->GetUpdater();
  for (const long position : m_deleted) {
    status = updater->Delete(position);
    if (status != EDataExplorerCursor::statusOK) break;
  }
  for (size_t i = 0; i < m_rows.size() && status == EDataExplorerCursor::statusOK; ++i) {
    const Row& row = m_rows[i];
    const auto pending = m_pending.find(m_ids[i]);
    if (row.position < 0) {
      status = updater->StartInsert();
      if (status == EDataExplorerCursor::statusOK) status = updater->SetFields(row.record.data(), nullptr);
    } else if (pending != m_pending.end()) {
      status = updater->StartUpdate(row.position);
      if (status == EDataExplorerCursor::statusOK) status = updater->SetFields(row.record.data(), &pending->second);
    } else {
      continue;
    }
    if (status == EDataExplorerCursor::statusOK) status = updater->TerminerMaj();
  }
  const int ended = m_cursor->EndSave(status == EDataExplorerCursor::statusOK);
  if (status == EDataExplorerCursor::statusOK) status = ended;
  if (status == EDataExplorerCursor::statusOK) {
    const bool reread = m_appended > 0 || !m_deleted.empty();
    m_pending.clear();
    m_deleted.clear();
    m_appended = 0;
    if (reread) status = Load();
  }
  for (INotifier* notifier : std::vector<INotifier*>(m_notifiers)) notifier->OnCacheSaved(status);
  return status;
}
