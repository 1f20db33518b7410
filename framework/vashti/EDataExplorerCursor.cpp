#include "framework/vashti/EDataExplorerCursor.h"

#include <algorithm>
#include <cstring>

#include "framework/ketrine/DLink.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EFieldText.h"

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

constexpr int16_t kTypeText = 0;
constexpr int16_t kTypeUnsigned = 14;

// A variable of the row layout, not placed yet (offset -1) unless told.
DVariable* AddRowVariable(DRubricTable& rubric, uint32_t id, const Chaine& name, const Chaine& caption, int16_t type,
                          int size, int decimals, int offset = -1) {
  auto variable = std::make_unique<DVariable>(id, name);
  variable->SetHeader(caption);
  variable->SetType(type);
  variable->SetSize(size);
  variable->SetDecimals(decimals);
  variable->SetOffset(offset);
  return static_cast<DVariable*>(rubric.AddChild(std::move(variable)));
}

}  // namespace

void EDataExplorerCursor::AddNotifier(INotifier* notifier) {
  if (notifier && std::find(m_notifiers.begin(), m_notifiers.end(), notifier) == m_notifiers.end())
    m_notifiers.push_back(notifier);
}

void EDataExplorerCursor::RemoveNotifier(INotifier* notifier) {
  m_notifiers.erase(std::remove(m_notifiers.begin(), m_notifiers.end(), notifier), m_notifiers.end());
}

void EDataExplorerCursor::NotifyRead() {
  for (INotifier* notifier : std::vector<INotifier*>(m_notifiers)) notifier->OnCursorRead();
}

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
  LayRowsOut();
}

void EDataExplorerCursorEData::LayRowsOut() {
  m_extra.clear();
  m_labels.clear();
  m_labelSources.clear();
  m_labelTable.reset();
  m_rowRubric.reset();
  m_tableSize = 0;
  DRubricTable* own = m_table ? m_table->GetRubric() : nullptr;
  if (!own) return;
  m_rowRubric = std::make_unique<DRubricTable>(own->GetAccelerator(), own->GetName());
  m_tableSize = m_table->GetSizeBuffer();
  for (int i = 0; i < own->GetChildCount(); ++i) {
    const DDicoBase* item = own->GetChild(i);
    if (item->GetKind() < 12 || item->GetKind() > 21) continue;
    const auto* v = static_cast<const DVariable*>(item);
    if (v->IsDicoCalc() || v->GetOffset() < 0 || v->GetOffset() + v->GetSize() * v->GetRepetitions() > m_tableSize)
      continue;
    DVariable* copy = AddRowVariable(*m_rowRubric, v->GetAccelerator(), v->GetName(), v->GetCaption(), v->GetType(),
                                     v->GetSize(), v->GetPrecision(nullptr, 0), v->GetOffset());
    copy->SetRepetitions(v->GetRepetitions());
  }
  m_rowRubric->SetRecordSize(m_tableSize);
  m_declaring = true;
  DeclareFields();
  m_declaring = false;
  // The levels' labels: as wide as their display variable.
  m_labelTable = std::make_unique<EDataTable>(static_cast<int>(own->GetAccelerator()), m_table->GetSchema());
  for (int i = 0; m_levels && i < m_levels->GetCount(); ++i) {
    const EDataExplorerVariableID& display = m_levels->Get(i).display;
    LabelSource& source = m_labelSources.emplace_back();
    source.target = ResolveFieldPath(*m_labelTable, display, true);
    source.own = source.target.data == m_labelTable.get();
    const EFieldPathTarget& target = source.target;
    if (!target.field.IsBound() || m_rowRubric->FindVariable(display)) {
      m_labels.push_back(nullptr);
      continue;
    }
    m_labels.push_back(AddRowVariable(*m_rowRubric, 0, display, m_levels->Get(i).header, kTypeText,
                                      std::max(1, target.field.GetSize()), 0));
  }
  AddRowVariable(*m_rowRubric, 0, kRowIdName, Chaine(), kTypeUnsigned, sizeof(uint32_t), 0);
  m_rowRubric->Complete();
}

bool EDataExplorerCursorEData::DeclareExtraField(const Chaine& name, const Chaine& caption, int16_t type, int size,
                                                 int decimals, void* source) {
  if (!m_declaring || !m_rowRubric || !source || size <= 0 || m_rowRubric->FindVariable(name)) return false;
  m_extra.push_back({AddRowVariable(*m_rowRubric, 0, name, caption, type, size, decimals), source});
  return true;
}

std::vector<uint8_t> EDataExplorerCursorEData::RowRecord(const std::vector<EDataExplorerValue>& values) const {
  if (!m_rowRubric) return {};
  std::vector<uint8_t> record(static_cast<size_t>(m_rowRubric->GetRecordSize()), 0);
  std::memcpy(record.data(), m_table->GetBuffer(), static_cast<size_t>(std::min(m_tableSize, m_table->GetSizeBuffer())));
  for (const ExtraField& extra : m_extra)
    std::memcpy(record.data() + extra.variable->GetOffset(), extra.source, static_cast<size_t>(extra.variable->GetSize()));
  for (size_t i = 0; i < m_labels.size() && i < values.size(); ++i)
    if (m_labels[i])
      values[i].GetLabel().CopyToField(reinterpret_cast<char*>(record.data() + m_labels[i]->GetOffset()),
                                       m_labels[i]->GetSize());
  return record;
}

Chaine EDataExplorerCursorEData::LevelLabel(size_t level) {
  if (level >= m_labelSources.size()) return Chaine();
  LabelSource& source = m_labelSources[level];
  if (!source.target.field.IsBound()) return Chaine();
  m_labelTable->ReceiveBuffer(m_table->GetBuffer());
  if (source.own) return FieldText(source.target, true);
  // The linked record depends on the first link's field alone.
  std::string key;
  if (const DVariable* linked = source.target.firstLink ? source.target.firstLink->GetVariable() : nullptr)
    key.assign(static_cast<const char*>(m_table->GetBuffer()) + linked->GetOffset(), static_cast<size_t>(linked->GetSize()));
  const auto known = source.known.find(key);
  if (known != source.known.end()) return known->second;
  m_labelTable->ReadLinks();
  return source.known[key] = FieldText(source.target, true);
}

int EDataExplorerCursorEData::Read(std::vector<Row>& rows) {
  rows.clear();
  if (!m_levels || !m_table) return statusError;
  NotifyRead();
  Reset();
  std::vector<EFieldPathTarget> values;
  for (int i = 0; i < m_levels->GetCount(); ++i) values.push_back(ResolveFieldPath(*m_table, m_levels->Get(i).value, true));
  for (LabelSource& source : m_labelSources) source.known.clear();
  for (long position = m_table->GetFirst(); position >= 0; position = m_table->GetNext()) {
    if (!IsInFilter()) continue;
    const int accepted = OnAcceptedByFilter();
    if (accepted != statusOK) return accepted;
    Row row;
    row.position = position;
    for (size_t i = 0; i < values.size(); ++i) row.values.emplace_back(FieldText(values[i], false), LevelLabel(i));
    row.record = RowRecord(row.values);
    rows.push_back(std::move(row));
  }
  const int status = m_table->IsError();
  return status == 0 || status == 9 || status == 4 ? statusOK : status;
}

int EDataExplorerCursorEData::BeginSave() {
  if (!m_table || !m_table->StartTransaction()) return statusError;
  m_table->SaveBuffer();
  return statusOK;
}

int EDataExplorerCursorEData::EndSave(bool commit) {
  if (!m_table) return statusError;
  m_table->RestoreBuffer();
  if (commit && m_table->CloseTransaction()) return statusOK;
  m_table->AbortTransaction();
  return commit ? statusError : statusOK;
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

int EDataExplorerCursorEData::TerminerMaj() { return Save(); }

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

int EDataExplorerCursorEData::SetFields(const uint8_t* row, const std::vector<const DVariable*>* changed) {
  if (!m_table || !row) return statusError;
  auto* buffer = static_cast<uint8_t*>(m_table->GetBuffer());
  const int size = std::min(m_tableSize, m_table->GetSizeBuffer());
  if (!changed) {
    std::memcpy(buffer, row, static_cast<size_t>(size));
  } else {
    for (const DVariable* v : *changed) {
      const int bytes = v->GetSize() * v->GetRepetitions();
      if (v->GetOffset() >= 0 && v->GetOffset() + bytes <= size)
        std::memcpy(buffer + v->GetOffset(), row + v->GetOffset(), static_cast<size_t>(bytes));
    }
  }
  for (const ExtraField& extra : m_extra)
    std::memcpy(extra.source, row + extra.variable->GetOffset(), static_cast<size_t>(extra.variable->GetSize()));
  return statusOK;
}
