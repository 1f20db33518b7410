#include "data/ExportSource.h"

#include <QStringList>
#include <algorithm>

#include "data/ErBuffer.h"
#include "data/ErFieldLinked.h"
#include "data/ErFieldTable.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DLink.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/CsvText.h"
#include "framework/qt/QtText.h"

namespace {

// Variables never written to an export file.
constexpr uint32_t kFlagNotExported = 0x100;
// A link item whose fields are not offered, a table whose links are not.
constexpr uint32_t kLinkNotOffered = 0x4000;
constexpr uint32_t kTableNotOffered = 0x400000;
// The separator of a linked field's title (Windows-1252 "»").
constexpr char kTitleSeparator[] = "\xBB";

bool Offered(const ErField& field) {
  const auto* bound = dynamic_cast<const ErFieldTable*>(&field);
  const DDicoBase* item = bound ? bound->GetItem() : nullptr;
  return !item || !(item->GetFlags() & kFlagNotExported);
}

// The families of buffers without a text (pictures, sounds, videos).
constexpr int16_t kFamilyMedia = 32;

Chaine TitleOf(const ErField& field) {
  const Chaine header = field.GetName();
  return header.IsEmpty() ? field.GetFieldName() : header;
}

}  // namespace

ExportSourceTable::ExportSourceTable() = default;
ExportSourceTable::~ExportSourceTable() = default;

int ExportSourceTable::GetBuildFlags() const {
  int flags = 0x2000A;
  if (m_options & optionNoFlagged) flags -= 7;
  if (m_options & optionNoKind7) flags -= 2;
  return flags;
}

Chaine ExportSourceTable::GetTitle() {
  if (DRubricTable* rubric = GetRubric()) return rubric->GetHeader();
  return GetFileName();
}

Chaine ExportSourceTable::GetFileName() {
  if (DRubricTable* rubric = GetRubric()) return rubric->GetDDFName();
  return Chaine();
}

void ExportSourceTable::BuildFields() {
  const int flags = GetBuildFlags();
  m_linked.clear();
  m_record.Init(GetRubric(), GetRecordBuffer(), flags);
  m_fields.RemoveAll();
  m_titles.clear();
  const ErFieldComposite& own = m_record.GetFields();
  for (int i = 0; i < own.GetSize(); ++i) {
    const ErField& field = own.GetAt(i);
    if (!Offered(field)) continue;
    m_fields.AddField(field);
    m_titles.push_back(TitleOf(field));
  }
  AddLinkedFields(Chaine(), Chaine());
}

void ExportSourceTable::AddLinkedFields(const Chaine& namePrefix, const Chaine& titlePrefix) {
  DRubricTable* rubric = GetRubric();
  if (!rubric) return;
  // The links in the order of their names, case aside.
  std::vector<DLink*> links;
  {
    DDicoHandler* handler = rubric->GetDicoHandler();
    if (handler) handler->Lock(1);
    for (DDicoBase* item = rubric->GetFirstChild(DDicoBase::browseLinks); item; item = item->GetNextItem())
      if (auto* link = dynamic_cast<DLink*>(item)) links.push_back(link);
    if (handler) handler->UnLock(1);
  }
  std::stable_sort(links.begin(), links.end(),
                   [](const DLink* a, const DLink* b) { return a->GetName().CompareNoCase(b->GetName()) < 0; });
  for (DLink* link : links) {
    if (link->GetFlags() & kLinkNotOffered) continue;
    void* buffer = GetLinkedBuffer(link->GetAccelerator());
    if (!buffer) continue;
    DRubricTable* target = link->GetLinkedRubric();
    if (!target || (target->GetFlags() & kTableNotOffered)) continue;
    auto record = std::make_unique<ERecord>(target, buffer, GetBuildFlags());
    const Chaine name = namePrefix + link->GetName();
    const Chaine title = titlePrefix + link->GetHeader();
    const ErFieldComposite& fields = record->GetFields();
    for (int i = 0; i < fields.GetSize(); ++i) {
      const ErField& source = fields.GetAt(i);
      if (!Offered(source)) continue;
      ErFieldLinked linked(source);
      linked.SetFieldName(name + "." + source.GetFieldName());
      linked.SetName(title + kTitleSeparator + source.GetName());
      m_fields.AddField(linked);
      m_titles.push_back(linked.GetName());
    }
    m_linked.push_back(std::move(record));
  }
}

// --- over a data table --------------------------------------------------------------------

ExportEData::ExportEData(EDataTable* table) : m_table(table) {
  if (m_table) m_table->AddLinks(false);
  BuildFields();
}

ExportEData::ExportEData(DRubric* rubric, bool addLinks, const Chaine& path)
    : m_own(std::make_unique<EDataTable>()), m_table(m_own.get()) {
  m_table->Open(rubric, path, 0, false, nullptr);
  if (addLinks) m_table->AddLinks(false);
  BuildFields();
}

ExportEData::~ExportEData() = default;

// A table without a key is walked in the order of its records.
bool ExportEData::MoveFirst() {
  if (!m_table) return false;
  DRubricTable* rubric = m_table->GetRubric();
  m_physical = rubric && rubric->GetNbKeys() == 0 ? m_table->GetNextPhysical(-1) : -2;
  return m_physical == -2 ? m_table->GetFirst() != -1 : m_physical >= 0;
}

bool ExportEData::MoveNext() {
  if (!m_table) return false;
  if (m_physical == -2) return m_table->GetNext() != -1;
  if (m_physical >= 0) m_physical = m_table->GetNextPhysical(m_physical);
  return m_physical >= 0;
}
void* ExportEData::GetRecordBuffer() { return m_table ? m_table->GetBuffer() : nullptr; }
DRubricTable* ExportEData::GetRubric() { return m_table ? m_table->GetRubric() : nullptr; }
int ExportEData::IsError() const { return m_table ? m_table->IsError() : -1; }

void* ExportEData::GetLinkedBuffer(uint32_t linkId) {
  EDataTable* linked = m_table ? m_table->GetLinkedData(linkId) : nullptr;
  return linked ? linked->GetBuffer() : nullptr;
}

long ExportEData::GetRecordCount() { return m_table ? m_table->GetNbDatas(false) : -1; }

int ExportEData::GetPercentage() {
  if (!m_table) return 0;
  const long current = m_table->GetCurrent();
  if (current == -1) return 0;
  const long ordinal = m_table->GetRangeData(current);
  const long count = m_table->GetNbDatas(false);
  if (count == 0) return 0;
  return static_cast<int>(ordinal * 100.0 / count);
}

// --- CSV text -----------------------------------------------------------------------------

bool IsExportFieldWritable(const ExportSourceTable& source, int field) {
  const ErField& f = source.GetFields().GetAt(field);
  return f.GetType() >= 0 && f.GetBuffer()->GetFamily() != kFamilyMedia;
}

std::vector<int> ExportWritableFields(const ExportSourceTable& source) {
  std::vector<int> fields;
  for (int i = 0; i < source.GetFieldCount(); ++i)
    if (IsExportFieldWritable(source, i)) fields.push_back(i);
  return fields;
}

std::string ExportTitleLine(const ExportSourceTable& source, const std::vector<int>& fields) {
  QStringList titles;
  for (int field : fields) titles << ToQString(source.GetFieldTitle(field));
  return CsvLine(titles).toStdString();
}

std::string ExportRecordLine(const ExportSourceTable& source, const std::vector<int>& fields) {
  QStringList values;
  Chaine text;
  for (int field : fields) {
    text.Empty();
    source.GetFields().GetAt(field).GetBuffer()->Format(text, 0, -1, 1);
    values << ToQString(text).trimmed();
  }
  return CsvLine(values).toStdString();
}
