#include "framework/heddon/EEventLog.h"

#include <cstring>

#include "base/ETimeStamp.h"
#include "framework/heddon/EPrintEvents.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/wistral/EWistral.h"

EEventLog::EEventLog(DRubricTable* rubric, ESchema* schema) : m_table(std::make_unique<EDataTable>(schema)) {
  if (!rubric || !m_table->Open(rubric, Chaine(), 0, false, nullptr)) m_table.reset();
}

EEventLog::~EEventLog() = default;

bool EEventLog::IsOpen() const { return m_table != nullptr; }

EDataTable* EEventLog::GetTable() const { return m_table.get(); }

Chaine EEventLog::BtrPathName() const {
  DRubricTable* rubric = m_table ? m_table->GetRubric() : nullptr;
  return rubric ? rubric->GetFileName() : Chaine();
}

Chaine EEventLog::KindOf(const EField& field) {
  const char* text = static_cast<const char*>(field.GetData());
  return Chaine(std::string(text, strnlen(text, static_cast<size_t>(field.GetSize()))).c_str());
}

std::vector<ELgEventDesc> EEventLog::GetEventDescs() const {
  std::vector<ELgEventDesc> kinds;
  if (!m_table) return kinds;
  EField& kind = m_table->Fields()[kKindField];
  if (!kind.IsBound()) return kinds;
  // Key 1 leads with the kind: one step per record, each new kind kept.
  for (long position = m_table->GetFirst(1); position >= 0; position = m_table->GetNext()) {
    const Chaine text = KindOf(kind);
    if (kinds.empty() || !(kinds.back().kind == text)) kinds.push_back({text, text});
  }
  return kinds;
}

bool EEventLog::AddEvent(const Chaine& kind, const Chaine& text, const Chaine& details) {
  return Write(kind, text, false, details);
}

bool EEventLog::AddEventUI(const Chaine& kind, const Chaine& text, bool interactive, const Chaine& details) {
  return Write(kind, text, interactive, details);
}

namespace {

void PutText(EField& field, const Chaine& text) {
  if (!field.IsBound()) return;
  // Zero-terminated fields keep their last byte for the terminator.
  const int size = field.GetSize();
  const int length = text.GetLength() < size ? text.GetLength() : size - 1;
  field.SetValue(text.GetString(), length);
}

}  // namespace

bool EEventLog::Write(const Chaine& kind, const Chaine& text, bool interactive, const Chaine& details) {
  if (!m_table) return false;
  m_table->InitBuffer();
  EFieldSet& fields = m_table->Fields();
  ETimeStamp now;
  now.SetCurrent(1);
  const int64_t ticks = now.GetValue();
  EField& time = fields[kTimeField];
  if (!time.IsBound()) return false;
  time.SetValue(&ticks, sizeof ticks);
  PutText(fields[kKindField], kind);
  PutText(fields[kUserField], EWistral::GetCurrentUserCode());
  Chaine computer;
  computer.GetComputerName();
  PutText(fields[kComputerField], computer);
  const uint8_t flag = interactive ? 1 : 0;
  fields[kInteractiveField].SetValue(&flag, 1);
  for (const auto& [name, value] : {std::pair<const char*, const Chaine*>{kTextField, &text}, {kDetailsField, &details}}) {
    EField& field = fields[name];
    if (field.IsBound()) m_table->SetBlobValue(field.GetID(), value->GetString(), value->GetLength());
  }
  return m_table->Insert() >= 0;
}
