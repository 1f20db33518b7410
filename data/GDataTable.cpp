#include "data/GDataTable.h"

#include <cstring>
#include <vector>

#include "data/EAppServices.h"
#include "data/EAuxImport.h"
#include "data/EKey.h"
#include "data/ErFieldComposite.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/tervil/CCondition.h"
#include "framework/palvik/ECancellableThread.h"

int32_t GDataTable::ConstructCount = 0;
int32_t GDataTable::ReadLinksCount = 0;

GDataTable::GDataTable(int id) : EDataTable(id, nullptr) { Constructed(); }

GDataTable::GDataTable(DRubric* rubric, const Chaine& path, int mode, bool flag) : EDataTable(nullptr) {
  Constructed();
  Open(rubric, path, mode, flag, nullptr);
}

GDataTable::GDataTable(unsigned id, const char* path, int option1, int option2, bool option3)
    : EDataTable(static_cast<int>(id), Chaine(path), option1, option2, option3, false, nullptr) {
  Constructed();
}

GDataTable::~GDataTable() {
  if (m_statusShown) OnLongOperationEnded();
  // What the table left open ends with it.
  while (m_transactions > 0) TransactionEnded();
}

void GDataTable::Constructed() { ++ConstructCount; }

void GDataTable::AttachBuffer(void* buffer, int length) {
  EDataTable::AttachBuffer(buffer, length);
  if (m_initOnAttach && (!buffer || GetBuffer() == buffer)) InitBuffer();
}

void GDataTable::Unlock() {
  if (GetCurrent() != -1) EDataTable::Unlock();
}

long GDataTable::GetNbDatas(bool exact) {
  if (!exact) return EDataTable::GetNbDatas(false);
  if (GetFirst() == -1) return 0;
  long count = 0;
  do {
    ++count;
  } while (GetNext() != -1);
  return count;
}

bool GDataTable::OnLongOperationDetected(unsigned) {
  if (m_longMode == longSilent) return true;
  if (m_longMode != longShown) return false;
  if (GetCancellableThread()) return true;
  EAppServices* app = EAppServices::Get();
  if (!app) return true;
  if (!m_statusShown) {
    Chaine text;
    text.LoadString(kLongOperationText);
    app->ShowLongOperation(text);
    m_statusShown = true;
  }
  return !app->IsBreakRequested();
}

void GDataTable::OnLongOperationEnded() {
  if (!m_statusShown) return;
  m_statusShown = false;
  if (EAppServices* app = EAppServices::Get()) app->HideLongOperation();
}

long GDataTable::GetOrInsert(int key, const void* value, int length, bool create,
                             const std::function<void()>& build) {
  long pos = GetEqual(key, value, length);
  if (pos >= 0 || !create) return pos;
  build();
  pos = Insert();
  if (pos < 0 && IsError() == dbDuplicateKey) pos = GetEqual(key, value, length);
  return pos;
}

bool GDataTable::StartTransaction() { return TransactionStarted(EDataTable::StartTransaction()); }

bool GDataTable::StartConcurrentTransaction() {
  return TransactionStarted(EDataTable::StartConcurrentTransaction());
}

bool GDataTable::TransactionStarted(bool started) {
  if (!started) return false;
  ++m_transactions;
  if (EAppServices* app = EAppServices::Get()) app->TransactionStarted();
  return true;
}

void GDataTable::TransactionEnded() {
  if (m_transactions == 0) return;
  --m_transactions;
  if (EAppServices* app = EAppServices::Get()) app->TransactionEnded();
}

bool GDataTable::CloseTransaction() {
  const bool closed = EDataTable::CloseTransaction();
  TransactionEnded();
  return closed;
}

bool GDataTable::AbortTransaction() {
  const bool aborted = EDataTable::AbortTransaction();
  TransactionEnded();
  return aborted;
}

EFieldSet& GDataTable::GetSnapshotFields() {
  const int size = GetSizeBuffer();
  if (!m_snapshot) {
    m_snapshot = std::make_unique<uint8_t[]>(size > 0 ? size : 1);
    if (DRubricTable* rubric = GetRubric()) {
      ESchema* schema = GetSchema();
      if (schema) schema->BeginSynchronization();
      m_snapshotFields.Attach(schema ? schema->FieldDesc(rubric) : rubric, m_snapshot.get(), size,
                              EFieldSet::attachView);
      if (schema) schema->EndSynchronization();
    }
  }
  // The snapshot holds the record's bytes, not its variable-length values,
  // which RestoreBuffer releases.
  const bool blobs = MustReadBlobs();
  ReadBlobs(false);
  SaveBuffer();
  RePos(GetCurrent(), true);
  CopyBufferToBuffer(m_snapshot.get());
  RestoreBuffer();
  ReadBlobs(blobs);
  return m_snapshotFields;
}

void GDataTable::ReadLinks() {
  ++ReadLinksCount;
  for (const LinkDesc& desc : GetLinks()) {
    if (EDataTable* linked = desc.LinkedTable()) linked->SetReadLinks(true);
  }
  EDataTable::ReadLinks();
}

std::unique_ptr<EDataTable> GDataTable::NewLinkedTable(int id) { return std::make_unique<GDataTable>(id); }

// --- import -------------------------------------------------------------

namespace {

enum { countInserted, countUpdated, countUnchanged, countIncorrect };

// The row's values into the record's fields of the same names.
void CopyRow(ErFieldComposite& row, ErFieldComposite& record) {
  for (int i = 0; i < row.GetSize(); ++i) {
    const ErField& field = row.GetAt(i);
    const int index = record.IndexOf(field.GetName());
    if (index >= 0) record.GetAt(index).CopyValue(field);
  }
}

}  // namespace

bool GDataTable::InitImporte(ErFieldComposite&, EAuxImport* aux) {
  if (!aux) return true;
  DRubricTable* rubric = GetRubric();
  aux->m_record.Init(rubric, GetBuffer(), ErFieldComposite::buildBrackets);
  const int key = aux->m_record.FirstUniqueKey();
  EKey* desc = aux->m_record.GetKey(key);
  aux->SetSeekKey(desc ? key : -1, desc ? desc->GetRecordLength() : -1);
  return rubric != nullptr;
}

bool GDataTable::OnVerifyImporte() { return true; }

bool GDataTable::OnVerifyImporte(EAuxImport*, bool) { return OnVerifyImporte(); }

bool GDataTable::OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool) {
  if (!aux) return false;
  CopyRow(fields, aux->m_record.GetFields());
  return true;
}

long GDataTable::OnImporteSeek(ErFieldComposite& fields, EAuxImport* aux) {
  EKey* key = aux ? aux->m_record.GetKey(aux->GetSeekKey()) : nullptr;
  const auto* item = key ? static_cast<const DKey*>(key->GetKeyItem()) : nullptr;
  if (!item) return -1;
  // The key as the row gives it, over an empty record.
  InitBuffer();
  CopyRow(fields, aux->m_record.GetFields());
  std::vector<uint8_t> value(key->GetRecordLength());
  aux->LoadSeekKey(value.data());
  return GetEqual(item->GetNumber(), value.data(), aux->GetSeekKeyLength());
}

bool GDataTable::OnImporte(ErFieldComposite& fields, EAuxImport* aux) {
  if (!aux) return false;
  const long found = OnImporteSeek(fields, aux);
  const bool existing = found >= 0;
  std::vector<uint8_t> stored;
  if (existing) {
    stored.assign(static_cast<const uint8_t*>(GetBuffer()), static_cast<const uint8_t*>(GetBuffer()) + GetSizeBuffer());
  } else {
    InitBuffer();
  }
  if (!OnImporteFieldsInBuffer(fields, aux, existing) || !OnVerifyImporte(aux, existing)) {
    ++aux->m_nCounters[countIncorrect];
    return false;
  }
  if (existing && std::memcmp(stored.data(), GetBuffer(), stored.size()) == 0) {
    ++aux->m_nCounters[countUnchanged];
    return true;
  }
  if ((existing ? Update(found) : Insert()) < 0) {
    ++aux->m_nCounters[countIncorrect];
    return false;
  }
  ++aux->m_nCounters[existing ? countUpdated : countInserted];
  return true;
}

void GDataTable::EndImporte(EAuxImport* aux) {
  if (aux) aux->m_record.Init(nullptr, nullptr, 0);
}

bool GDataTable::IsInCondition() {
  return !m_condition || static_cast<const CCondition*>(m_condition)->Evaluate(m_buffer);
}
