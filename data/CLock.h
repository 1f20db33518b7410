#pragma once
// CLock: the logical locks of business records between workstations, one
// record per locked record (a document being edited), owned by a user. The
// lock's key is the first 9 bytes of the locked record (for a document:
// type, prefix, number), so two locks on one record cannot coexist.
//
// A lock lives while the process that took it does: the process holds the
// engine's lock on the lock record as its sign of life. A lock whose taker
// has gone is stale: it is found by nobody, replaced by the next taker and
// cleared by its user's next dossier opening.
// Used on the user-interface thread.
#include "dict/Lock.h"
#include "framework/orvasse/EDataTable.h"

class CLock : public EDataTable {
 public:
  static constexpr int kTableId = dict::Lock::kTableId;
  // Bytes of the locked record that make the lock's key (key 0).
  static constexpr int kKey = dict::Lock::Key0.number;
  static constexpr int kKeyLength = dict::Lock::Key0.length;
  static constexpr const char* kUserField = "CodeVerrouTookUtilisateur";

  // The lock table of the current dossier; IsError non-zero when it has none.
  CLock();

  // The position of the live lock on the record whose buffer is given,
  // with the lock in the table's buffer; -1 when the record is not locked.
  long FindLock(const void* record);
  // Locks the record for the current user: the lock's position, or -1 when
  // another live process holds a lock on it, or on failure.
  long AddLock(const void* record);
  // Deletes the lock at `position` (-1: the current one) when the current
  // user owns it; another user's lock stays and the answer is false.
  bool DeleteOne(long position = -1) override;
  // Deletes the current user's locks, except those that a running process
  // at another workstation still holds.
  void DeleteOwnLocks();

 private:
  bool IsOwnLock();
  // Whether no running process holds the lock at `position`; when so this
  // opening holds its engine lock until Release or UnlockMultiple.
  bool TakeIfStale(long position);
  void Release(long position);
};
