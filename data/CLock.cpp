#include "data/CLock.h"

#include <cstring>

#include "framework/lunaro/EField.h"
#include "framework/wistral/EWistral.h"

namespace {

// Ends the deletions begun on a table, also when an exception passes.
class DeleteScope {
 public:
  explicit DeleteScope(EDataTable& table) : m_table(table) { m_table.BeginDelete(); }
  ~DeleteScope() { m_table.EndDelete(); }
  DeleteScope(const DeleteScope&) = delete;
  DeleteScope& operator=(const DeleteScope&) = delete;

 private:
  EDataTable& m_table;
};

}  // namespace

CLock::CLock() : EDataTable(kTableId, nullptr) {}

bool CLock::IsOwnLock() {
  EField field = Fields()[kUserField];
  if (!field.IsBound()) return false;
  // The current user's code in the stored form: cut to the field, zero-filled.
  Chaine user = EWistral::GetCurrentUserCode();
  std::string stored(field.GetSize(), '\0');
  user.CopyToBuffer(stored.data(), field.GetSize(), 0);
  return std::memcmp(field.GetData(), stored.data(), stored.size()) == 0;
}

bool CLock::TakeIfStale(long position) {
  // The engine grants a process its own locks again: a lock this opening
  // holds is never stale. One that an earlier opening gave up is.
  if (HoldsMultiple(position)) return false;
  return MultipleLock(position, false) == position;
}

void CLock::Release(long position) { UnlockMultiple(position); }

long CLock::FindLock(const void* record) {
  const long position = GetEqual(kKey, record, kKeyLength);
  if (position < 0) return -1;
  if (TakeIfStale(position)) {
    UnlockMultiple(position);
    return -1;
  }
  return position;
}

long CLock::AddLock(const void* record) {
  if (!GetBuffer()) return -1;
  const auto fill = [&]() {
    InitBuffer();
    std::memcpy(GetBuffer(), record, kKeyLength);
    EField field = Fields()[kUserField];
    if (field.IsBound())
      EWistral::GetCurrentUserCode().CopyToBuffer(static_cast<char*>(field.GetData()), field.GetSize(), 0);
  };
  // Inserted and held in one transaction: no other process sees the lock
  // before its sign of life.
  if (!StartTransaction()) return -1;
  fill();
  long position = Insert();
  if (position < 0 && IsError() == dbDuplicateKey) {
    const long stale = GetEqual(kKey, record, kKeyLength);
    if (stale >= 0 && TakeIfStale(stale)) {
      const bool deleted = EDataTable::DeleteOne(stale);
      UnlockMultiple(stale);
      if (deleted) {
        fill();
        position = Insert();
      }
    }
  }
  if (position >= 0 && MultipleLock(position, false) != position) {
    position = -1;
  }
  if (position < 0) {
    const int status = IsError();
    AbortTransaction();
    m_status = status;
    return -1;
  }
  if (!CloseTransaction()) {
    UnlockMultiple(position);
    AbortTransaction();
    return -1;
  }
  return position;
}

bool CLock::DeleteOne(long position) {
  // The owner is read from the record that goes, not from whatever the
  // buffer holds.
  if (position >= 0 && position != GetCurrent() && RePos(position) < 0) return false;
  const long target = position >= 0 ? position : GetCurrent();
  if (target < 0 || !IsOwnLock()) return false;
  if (!EDataTable::DeleteOne(target)) return false;
  Release(target);
  return true;
}

void CLock::DeleteOwnLocks() {
  SetKeyRange(kKey, nullptr, 0, nullptr, 0);
  DeleteScope scope(*this);
  for (long position = GetFirst(kKey); position >= 0; position = GetNext()) {
    if (!IsOwnLock()) continue;
    // A running process elsewhere keeps its locks, even for the same user.
    const bool ownHere = HoldsMultiple(position);
    if (!ownHere && !TakeIfStale(position)) continue;
    if (EDataTable::DeleteOne(position)) Release(position);
    else if (!ownHere) UnlockMultiple(position);
  }
}
