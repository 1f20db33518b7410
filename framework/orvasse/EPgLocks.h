#pragma once
// EPgLocks: the record locks, the use of tables and the use of the dossier
// for a dossier that a PostgreSQL server holds, seen by every workstation:
// advisory locks of the server, held by the session of the dossier's
// connection. The server releases them when the session ends, whatever
// ends it (the program closing, killed, its computer or network gone).
//
// A record lock is the advisory lock (hash of "schema/table", position),
// taken exclusively; position 0 of a table stands for its use: every open
// table object holds it shared, exclusive use takes it alone without
// waiting. The dossier's use is the lock of the schema's hash with 2 in the
// high half: every program that opens the dossier holds it shared. A named
// lock is the hash of "schema/name" with 3 in the high half.
//
// A connection holding any record lock or exclusive use of a table of the
// dossier also holds EPgDatabase::kLocksTakenKey shared, which a
// transaction tries to take alone as it begins: when it gets it, no other
// station holds a record lock or uses a table exclusively, nor takes one
// (taking one waits for that transaction to end), and its writes ask the
// server about no record. Inside it the use of a table that a table object
// opens or closes is deferred like a record lock. Locks of one connection never
// refuse each other: the tables of one program share them.
//
// Inside such a transaction a record lock is granted at once and reaches
// the server with the transaction's next statement that is not on records
// alone (EPgDatabase::RunOnRecords) or its end, whichever comes first:
// none of its own round trip. One given back before then never reaches
// the server, nor does its release.
//
// Locks survive commits and rollbacks as they do on SQLite: a record stays
// locked for as long as a form edits it, across the saves made meanwhile.
// Hashes of two table names may meet: a lock of one then refuses the same
// position of the other, never the reverse of what a lock promises.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/orvasse/ERecordLocks.h"

class EPgDatabase;

class EPgLocks : public ERecordLocks {
 public:
  // The locks of the dossier that `database` connects to; the caller keeps
  // it until Detach.
  explicit EPgLocks(EPgDatabase& database);
  ~EPgLocks() override;

  bool Lock(const Chaine& file, int64_t pos, bool wait) override;
  void Unlock(const Chaine& file, int64_t pos) override;
  bool IsLockedElsewhere(const Chaine& file, int64_t pos) override;
  bool AnyLockedElsewhere(const Chaine& file) override;
  bool OpenUse(const Chaine& file) override;
  void CloseUse(const Chaine& file) override;
  bool SetExclusiveUse(const Chaine& file, bool exclusive) override;

  // The use of the dossier by this program: shared (every program that
  // opens it), exclusive (refused while another program has it open), or
  // none. False, the use as it was, when refused.
  enum Use { useNone, useShared, useExclusive };
  bool SetDossierUse(Use use);
  // The lock named `name` of the dossier (an operation that one station at
  // a time runs: the server's form of a lock file of the data folder),
  // taken without waiting: one holder among every station and within this
  // program. False when another holder has it or the server does not
  // answer. Released by UnlockName, or with the session.
  bool LockName(const Chaine& name);
  void UnlockName(const Chaine& name);

  // The connection is closing: gives back every lock it holds; the calls
  // that follow hold nothing.
  void Detach();
  // The statements that take again, on a new session of the connection,
  // every lock held (EPgDatabase::SetRetakeLocks).
  std::vector<std::string> Retake() const;

 private:
  // The hash of a table's locks; false when the server does not answer.
  bool KeyOf(const Chaine& file, int64_t& key);
  // Runs a lock function of the server: 1 granted (or done), 0 refused,
  // -1 on failure.
  int Ask(const char* sql, int64_t key, int64_t pos);
  int AskDossier(const char* sql);
  int AskName(const char* function, const Chaine& name);
  void GiveBack(const Chaine& file, int64_t key, int64_t pos);
  // Inside a transaction that began while no other station held a record
  // lock: record locks are certain, and deferred (EPgDatabase::Defer).
  bool Deferring() const;
  void Defer(const char* function, const Chaine& file, int64_t pos);
  // The release `function` of the lock that `taken` took, deferred; a
  // lock still waiting to reach the server is taken back instead.
  void DeferRelease(const char* function, const char* taken, const Chaine& file, int64_t pos);
  // EPgDatabase::kLocksTakenKey, held shared with the first record lock or
  // exclusive use and given back with the last one.
  bool HoldTaken();
  // Takes EPgDatabase::kLocksTakenKey shared outside a transaction.
  static std::string TakenAloneSql();
  void ReleaseTaken();
  // Gives back the exclusive use of a table.
  void EndExclusive(const Chaine& file);

  EPgDatabase* m_db;
  std::map<Chaine, int64_t> m_keys;
  int64_t m_recordLocks = 0;  // record locks and exclusive uses held, all tables
  Use m_dossier = useNone;
  std::set<Chaine> m_names;  // named locks held
};
