#pragma once
// ERecordLocks: locks on records seen by every process of the machine, one
// lock file per table in a folder ("<file>.lck"), one byte per record
// position. They are open-file-description locks (F_OFD_SETLK): held by
// this process until released or until it ends, whatever other descriptor
// of the file it closes. A process counts its own holders of a record, so
// that two tables of one process never refuse each other.
//
// Byte 0 of a table's lock file (record positions start at 1) stands for
// the use of the table: every open table object holds it shared, and
// exclusive use takes it alone, without waiting.
//
// The file's first bytes, shared in memory by the processes, count the
// record locks taken on the table, so that a write asks the system about
// a record's lock only while some lock may be held (a process that died
// holding locks leaves the count above zero: its writes only ask more).
//
// A dossier that a server holds has its locks there, seen by every
// workstation (EPgLocks overrides the taking and giving back).
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "base/Chaine.h"

class ERecordLocks {
 public:
  explicit ERecordLocks(const Chaine& folder) : m_folder(folder) {}
  // Locks of tables that no other process can reach (a private database):
  // held in this object alone, without lock files.
  static std::unique_ptr<ERecordLocks> InThisProcess();
  virtual ~ERecordLocks();
  ERecordLocks(const ERecordLocks&) = delete;
  ERecordLocks& operator=(const ERecordLocks&) = delete;

  // Locks record `pos` of table `file`; with `wait`, waits while another
  // process holds it. False when another process holds it (or the lock file
  // cannot be opened).
  virtual bool Lock(const Chaine& file, int64_t pos, bool wait);
  // Drops one holder of the record; the last one releases it.
  virtual void Unlock(const Chaine& file, int64_t pos);
  // True while another process (or another lock object of this one) holds
  // record `pos` of table `file`.
  virtual bool IsLockedElsewhere(const Chaine& file, int64_t pos);
  // False when no record of table `file` can be held by another process
  // (or another lock object of this one) now: a write need not ask about
  // its record's lock.
  virtual bool AnyLockedElsewhere(const Chaine& file);

  // While retained (nested calls, each RetainReleased(true) ended by a
  // RetainReleased(false)), a record whose last holder gives it back keeps
  // its lock, taken again without asking the system, until the retention
  // ends: for one long run that locks the same records over and over. A
  // retained lock is this process's, as a held one is. So is the use of a
  // table whose last table object closed meanwhile (shared, not
  // exclusive): the run opens the same tables over and over too.
  void RetainReleased(bool on);

  // Locks kept beyond the table that took them, until UnlockMultiple:
  // one holder per record however often it is locked this way.
  bool LockMultiple(const Chaine& file, int64_t pos, bool wait);
  // Releases one record, or every such lock of the table when pos is -1.
  void UnlockMultiple(const Chaine& file, int64_t pos);
  // True while this object holds record `pos` of `file` that way.
  bool HoldsMultiple(const Chaine& file, int64_t pos);

  // A table object of this process opens / closes table `file`. False when
  // another process uses the table exclusively or `file` is not a file
  // name (without a lock file the table opens, and cannot be used
  // exclusively).
  virtual bool OpenUse(const Chaine& file);
  virtual void CloseUse(const Chaine& file);
  // Exclusive use of table `file` by this process: refused while a table
  // object of another process has it open; false gives one holder back
  // (the last one makes the use shared again).
  virtual bool SetExclusiveUse(const Chaine& file, bool exclusive);
  // True while this object holds the exclusive use of table `file` that
  // SetExclusiveUse gave it.
  bool HoldsExclusiveUse(const Chaine& file);

  // Takes or gives back a whole lock file at once: `exclusive` is refused
  // while another process holds any lock on it, a shared lock while another
  // holds it exclusively. Used for the dossier's lock file.
  static bool LockWhole(int fd, bool exclusive);
  // Opens (creating) a lock file; -1 on failure.
  static int OpenLockFile(const Chaine& path);
  // True when `file` names a file of the folder itself: not empty, without
  // "/", ".." or a zero byte. Other names get no lock file, so that a
  // dictionary cannot make one outside the dossier.
  static bool IsFileName(const Chaine& file);

 protected:
  struct File {
    int fd = -1;
    uint32_t* taken = nullptr;  // the shared count, null when not mapped
    std::map<int64_t, int> holders;
    int users = 0;      // open table objects
    int exclusive = 0;  // of them, those using it exclusively
    // Given back while retained, still locked.
    std::set<int64_t> retained;
    bool useRetained = false;  // no user left, the shared use still held
  };
  Chaine m_folder;
  bool m_inThisProcess = false;  // no lock files: every File's fd stays -1
  std::map<Chaine, File> m_files;
  std::map<Chaine, std::set<int64_t>> m_multiple;
  std::mutex m_mutex;
  int m_retaining = 0;

 private:
  // The retained locks given back to the system, in runs of positions.
  void ReleaseRetained();
  File* FileOf(const Chaine& file);
  static void CountTaken(File& entry, int change);
};
