#include "data/ErFieldTable.h"

#include <algorithm>
#include <cstring>

#include "data/ErBuffer.h"
#include "data/ErFieldRefLocal.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DLink.h"
#include "framework/ketrine/DVariable.h"

namespace {

// Dictionary flag of a text variable kept in capitals; the buffer's flag.
constexpr uint32_t kUpperCaseItem = 0x800;

bool IsVariableItem(const DDicoBase* item) { return item && item->GetKind() >= 12 && item->GetKind() <= 21; }

}  // namespace

ErFieldTable::ErFieldTable(const ErFieldTable& other) : ErField(other) {
  m_nOccurrence = other.m_nOccurrence;
  m_pItem = other.m_pItem;
  m_pSubRoot = other.m_pSubRoot;
  m_nOffset = other.m_nOffset;
  m_bFlags = other.m_bFlags;
  SetRecordAddress(other.m_pRecord);
}

const DVariable* ErFieldTable::Variable() const {
  return (m_bFlags & flagVariable) ? static_cast<const DVariable*>(m_pItem) : nullptr;
}

void ErFieldTable::SetDefault() {
  const DVariable* variable = Variable();
  if (!variable) {
    Clear();
    return;
  }
  const Chaine& bytes = variable->GetDefault();
  const int n = std::min({GetWidth(), 8, bytes.GetLength()});
  if (GetDataPtr() && n > 0) std::memcpy(GetDataPtr(), static_cast<const char*>(bytes), n);
}

ErField* ErFieldTable::Clone() const { return new ErFieldTable(*this); }

ErField* ErFieldTable::CloneUnbound() const {
  auto* field = new ErFieldRefLocal();
  field->CreateBuffer(GetType(), GetWidth(), GetFlag());
  field->SetFieldName(m_name);
  field->SetName(GetName());
  return field;
}

void ErFieldTable::RefreshAddress() { SetRecordAddress(m_pRecord); }

void ErFieldTable::SetRecordAddress(void* record) {
  m_pRecord = record;
  void* data = nullptr;
  if (m_bFlags & flagMappedAddress) {
    data = Variable()->GetFieldAdrInMappedRecord(record, m_nOccurrence);
  } else if (record) {
    data = static_cast<uint8_t*>(record) + m_nOffset;
  }
  m_pBuffer->SetDataPtr(data);
}

Chaine ErFieldTable::GetName() const { return m_pItem ? m_pItem->GetHeader() : Chaine(); }

Chaine& ErFieldTable::GetEditMask(Chaine& out, int length, int decimals, int options) const {
  if (const DVariable* variable = Variable()) {
    if (length == 0) length = variable->GetControlSize(m_pRecord);
    if (decimals < 0) decimals = variable->GetPrecision(m_pRecord, 0);
  }
  return ErField::GetEditMask(out, length, decimals, options);
}

Chaine& ErFieldTable::GetFormattedText(Chaine& out, int length, int decimals, int options) const {
  if (const DVariable* variable = Variable()) {
    if (length == 0) length = variable->GetControlSize(m_pRecord);
    if (decimals < 0) decimals = variable->GetPrecision(m_pRecord, 0);
  }
  return ErField::GetFormattedText(out, length, decimals, options);
}

void ErFieldTable::SetVariableFlags(const DVariable* variable) {
  m_bFlags = flagVariable;
  if (variable->IsDicoCalc()) m_bFlags |= flagComputed | flagMappedAddress;
}

bool ErFieldTable::BindVariable(DDicoBase* item, void* record) {
  if (item && item->GetKind() == DDicoBase::kindLink) item = static_cast<DLink*>(item)->GetVariable();
  if (!IsVariableItem(item)) return false;
  auto* variable = static_cast<DVariable*>(item);
  SetVariableFlags(variable);
  m_name = variable->GetDDFName();
  Bind(variable, record, 0, variable->GetType(), variable->GetSize(), variable->GetOffset(),
       (variable->GetFlags() & kUpperCaseItem) ? 1 : 0);
  return true;
}

bool ErFieldTable::BindOccurrence(DVariable* variable, int occurrence, void* record, bool brackets) {
  m_name.Format(brackets ? "%s[%d]" : "%s%d", static_cast<const char*>(variable->GetDDFName()), occurrence);
  SetVariableFlags(variable);
  Bind(variable, record, occurrence, variable->GetType(), variable->GetSize(), variable->GetOffset(),
       (variable->GetFlags() & kUpperCaseItem) ? 1 : 0);
  return true;
}

bool ErFieldTable::BindSegment(DKey* key, int segment, void* record) {
  if (!key || segment < 0 || segment >= key->GetNbSegments()) return false;
  const DKeySegment& seg = key->GetSegment(segment);
  m_bFlags = 0;
  if (seg.variable) {
    m_name = seg.variable->GetDDFName();
    Bind(seg.variable, record, 0, seg.type, seg.length, seg.offset,
         (seg.variable->GetFlags() & kUpperCaseItem) ? 1 : 0);
  } else {
    m_name.Format("%s%d", static_cast<const char*>(key->GetDDFName()), segment);
    Bind(key, record, 0, seg.type, seg.length, seg.offset, 0);
    m_accelerator = 0;
  }
  return true;
}

void ErFieldTable::Bind(DDicoBase* item, void* record, int occurrence, int16_t type, int width, int offset,
                        uint8_t bufferFlag) {
  m_pItem = item;
  m_nOccurrence = static_cast<int16_t>(occurrence);
  ErFieldMini::CreateBuffer(type, width, bufferFlag);
  m_nOffset = static_cast<int16_t>(offset + occurrence * GetWidth());
  m_pSubRoot = item->GetSubRoot();
  m_accelerator = occurrence == 0 ? item->GetAccelerator() : 0;
  if (record) SetRecordAddress(record);
}

bool CompareFields(const ErField& a, int16_t op, const ErField& b) {
  const ErBuffer& x = *a.GetBuffer();
  const ErBuffer& y = *b.GetBuffer();
  if (x.GetType() != -1) {
    switch (op) {
      case kCompareLess: return x.IsLess(y);
      case kCompareGreater: return x.IsGreater(y);
      case kCompareNotEqual: return x.IsNotEqual(y);
      case kCompareLessOrEqual: return x.IsLessOrEqual(y);
      case kCompareEqual: return x.IsEqual(y);
      case kCompareGreaterOrEqual: return x.IsGreaterOrEqual(y);
      default: return false;
    }
  }
  if (y.GetType() != -1) {
    switch (op) {
      case kCompareLess: return y.IsGreater(x);
      case kCompareGreater: return y.IsLess(x);
      case kCompareNotEqual: return y.IsNotEqual(x);
      case kCompareLessOrEqual: return y.IsGreaterOrEqual(x);
      case kCompareEqual: return y.IsEqual(x);
      case kCompareGreaterOrEqual: return y.IsLessOrEqual(x);
      default: return false;
    }
  }
  const auto i = static_cast<int32_t>(x.GetInt64());
  const auto j = static_cast<int32_t>(y.GetInt64());
  switch (op) {
    case kCompareLess: return i < j;
    case kCompareGreater: return i > j;
    case kCompareNotEqual: return i != j;
    case kCompareLessOrEqual: return i <= j;
    case kCompareEqual: return i == j;
    case kCompareGreaterOrEqual: return i >= j;
    default: return false;
  }
}
