#include "data/CCreateTemporaryRubric.h"

#include <unistd.h>

#include "base/NativePath.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"

namespace {

bool IsVariable(const DDicoBase* item) { return item && item->GetKind() >= 12 && item->GetKind() <= 21; }

// Holds the dictionary handler's lock for the life of the object.
class DicoLock {
 public:
  explicit DicoLock(DDicoHandler* handler) : m_handler(handler) { m_handler->Lock(1); }
  ~DicoLock() { m_handler->UnLock(1); }
  DicoLock(const DicoLock&) = delete;
  DicoLock& operator=(const DicoLock&) = delete;

 private:
  DDicoHandler* m_handler;
};

}  // namespace

CCreateTemporaryRubric::CCreateTemporaryRubric() = default;

CCreateTemporaryRubric::~CCreateTemporaryRubric() {
  m_table.reset();
  if (m_rubric) {
    DDicoHandler* handler = m_rubric->GetDicoHandler();
    if (handler && handler->GetDico()) {
      DicoLock lock(handler);
      handler->GetDico()->DeleteChild(m_rubric);
    }
    m_rubric = nullptr;
  }
}

bool CCreateTemporaryRubric::AddField(uint32_t id, bool key) {
  DDicoHandler* handler = m_rubric ? m_rubric->GetDicoHandler() : nullptr;
  return handler && AddItemCopy(m_rubric, handler->GetItem(id), key);
}

bool CCreateTemporaryRubric::AcceptItem(DDicoBase*) { return true; }

bool CCreateTemporaryRubric::AddItemCopy(DDicoBase* rubric, DDicoBase* source, bool key) {
  if (!rubric || !IsVariable(source)) return false;
  DDicoBase* item = rubric->CreateChild(DDicoBase::kindVariable, source->GetName(), 0);
  if (!item) return false;
  const auto* from = static_cast<const DVariable*>(source);
  auto* copy = static_cast<DVariable*>(item);
  copy->SetType(from->GetType());
  // Every variable of the dictionary has a width of its own, whatever its
  // type: the copy takes it with the decimals and occurrences.
  copy->SetSize(from->GetSize());
  copy->SetDecimals(from->GetDecimals());
  copy->SetCategory(from->GetCategory());
  copy->SetRepetitions(from->GetRepetitions());
  m_idMap.SetAt(source->GetAccelerator(), item->GetAccelerator());
  if (key) {
    m_keySegments.push_back(item->GetAccelerator());
    m_segmentFlags.push_back(kSegmentNext);
  }
  return true;
}

bool CCreateTemporaryRubric::Create() {
  if (m_rubric) return false;  // built once per object
  ESchema* schema = ESchema::GetCurrent();
  DDicoHandler* handler = schema ? schema->GetDico() : nullptr;
  if (!handler || !handler->GetDico()) return false;
  DicoLock lock(handler);
  if (m_fieldsToAdd.GetSize() == 0) return false;

  // A file of its own in the temporary folder names the table, so that two
  // work tables never share a name.
  const Chaine file = Chaine::GetTempFileNameIn(schema->GetTempFolder(), Chaine());
  if (file.IsEmpty()) return false;
  const Chaine name = Chaine("tmp") + file.GetFileTitle();
  DDicoBase* rubric = handler->GetDico()->CreateChild(DDicoBase::kindTable, name, 1);
  if (!rubric) {
    ::unlink(ToNativePath(file).c_str());
    return false;
  }
  m_rubric = rubric;
  auto* table = static_cast<DRubricTable*>(rubric);
  table->SetFileName(name);

  bool ok = true;
  if (m_keyField) ok = AcceptItem(rubric) && AddItemCopy(rubric, handler->GetItem(m_keyField), true);
  for (int i = 0; ok && i < m_fieldsToAdd.GetSize(); ++i) {
    const auto& entry = m_fieldsToAdd[i];
    ok = AddField(entry.key, entry.value);
  }
  if (!ok) {
    ::unlink(ToNativePath(file).c_str());
    return false;
  }
  if (!m_segmentFlags.empty()) m_segmentFlags.back() = 0;

  // Laid out in memory only: the dossier's dictionary does not count it as
  // a change.
  table->Complete();
  rubric->SetInternalFlag(DDicoBase::internalModified, false);
  handler->GetDico()->SetInternalFlag(DDicoBase::internalModified, false);

  ::unlink(ToNativePath(file).c_str());
  // A temporary table: its file goes with it.
  m_table = std::make_unique<EDataTable>(static_cast<int>(rubric->GetAccelerator()), file, -1, 0, false, false,
                                         nullptr);
  if (m_table->IsError()) return false;
  if (!m_table->CreateIndex(m_keySegments, m_segmentFlags)) return false;
  m_table->Fields().Attach(table, m_table->GetBuffer(), m_table->GetSizeBuffer());
  return true;
}

EField CCreateTemporaryRubric::GetSourceField(EFieldSet& fields, uint32_t sourceId) {
  const uint32_t* id = m_idMap.Lookup(sourceId);
  return id ? fields[*id] : EField();
}
