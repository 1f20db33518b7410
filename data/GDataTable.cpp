#include "data/GDataTable.h"

#include <cstring>

#include "data/EAppServices.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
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
  if (m_initOnAttach) InitBuffer();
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

bool GDataTable::StartTransaction() {
  if (!EDataTable::StartTransaction()) return false;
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
  SaveBuffer();
  RePos(GetCurrent(), true);
  CopyBufferToBuffer(m_snapshot.get());
  RestoreBuffer();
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
