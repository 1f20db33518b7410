#include "framework/orvasse/EPgLocks.h"

#include <libpq-fe.h>

#include <string>

#include "framework/orvasse/EPgDatabase.h"

namespace {

// The record's place in the lock's second half: positions past 2^31 wrap,
// which can only make two far-apart records refuse each other.
int64_t LockPos(int64_t pos) { return static_cast<int32_t>(static_cast<uint32_t>(pos)); }

const std::string kDossierKey = "((2::int8 << 32) | (hashtext(current_schema())::int8 & 4294967295))";

}  // namespace

EPgLocks::EPgLocks(EPgDatabase& database) : ERecordLocks(Chaine()), m_db(&database) {
  database.SetRetakeLocks([this] { return Retake(); });
}

EPgLocks::~EPgLocks() {
  if (m_db) m_db->SetRetakeLocks(nullptr);
}

std::vector<std::string> EPgLocks::Retake() const {
  // Called by the database within a call of this object or another on
  // the thread that uses the connection: reads the state, takes no mutex.
  // Every lock is tried without waiting but the one that waits for a
  // transaction of another station to end.
  std::vector<std::string> sql;
  if (m_dossier != useNone) sql.push_back("SELECT pg_try_advisory_lock_shared(" + kDossierKey + ")");
  if (m_dossier == useExclusive) sql.push_back("SELECT pg_try_advisory_lock(" + kDossierKey + ")");
  if (m_recordLocks > 0) sql.push_back(TakenAloneSql());
  for (const auto& [file, entry] : m_files) {
    const std::string key =
        "hashtext(current_schema() || '/' || " + m_db->Literal(std::string(file.GetString(), file.GetLength())) + ")";
    if (entry.users > 0) sql.push_back("SELECT pg_try_advisory_lock_shared(" + key + ", 0)");
    if (entry.exclusive > 0) sql.push_back("SELECT pg_try_advisory_lock(" + key + ", 0)");
    for (const auto& [pos, holders] : entry.holders)
      if (holders > 0) sql.push_back("SELECT pg_try_advisory_lock(" + key + ", " + std::to_string(LockPos(pos)) + ")");
  }
  for (const Chaine& name : m_names)
    sql.push_back("SELECT pg_try_advisory_lock((3::int8 << 32) | (hashtext(current_schema() || '/' || " +
                  m_db->Literal(name.GetString()) + ")::int8 & 4294967295))");
  return sql;
}

void EPgLocks::Detach() {
  std::lock_guard<std::mutex> guard(m_mutex);
  // At once: the server ends the session a moment after the connection
  // closes, and another station may ask meanwhile. A session lost is not
  // begun again for it.
  if (m_db) m_db->SetRetakeLocks([] { return std::vector<std::string>{"SELECT false"}; });
  if (m_db) {
    EPgDatabase::Args none;
    int status = dbOk;
    PQclear(m_db->Run("SELECT pg_advisory_unlock_all()", {}, none, status));
  }
  if (m_db) m_db->SetRetakeLocks(nullptr);
  m_db = nullptr;
  m_files.clear();
  m_multiple.clear();
  m_recordLocks = 0;
  m_dossier = useNone;
  m_names.clear();
}

bool EPgLocks::KeyOf(const Chaine& file, int64_t& key) {
  const auto known = m_keys.find(file);
  if (known != m_keys.end()) {
    key = known->second;
    return true;
  }
  // Names as the lock files of a dossier on SQLite take them, so that a
  // table behaves alike on both engines.
  if (!m_db || !IsFileName(file)) return false;
  const std::string name(file.GetString(), file.GetLength());
  EPgDatabase::Args args;
  args.Text(name);
  int status = dbOk;
  PGresult* result = m_db->Run("SELECT hashtext(current_schema() || '/' || $1)", {kPgText}, args, status);
  // Null when the dossier's schema is gone.
  const bool ok = result && PQntuples(result) == 1 && !PQgetisnull(result, 0, 0);
  if (ok) key = m_keys[file] = EPgDatabase::Int(result, 0, 0);
  PQclear(result);
  return ok;
}

int EPgLocks::Ask(const char* sql, int64_t key, int64_t pos) {
  if (!m_db) return -1;
  EPgDatabase::Args args;
  args.Int(key);
  args.Int(LockPos(pos));
  int status = dbOk;
  PGresult* result = m_db->Run(sql, {kPgInt8, kPgInt8}, args, status);
  if (!result) return -1;
  int answer = 1;
  if (PQntuples(result) == 1 && PQgetlength(result, 0, 0) == 1) answer = PQgetvalue(result, 0, 0)[0] ? 1 : 0;
  PQclear(result);
  return answer;
}

int EPgLocks::AskDossier(const char* function) {
  if (!m_db) return -1;
  EPgDatabase::Args args;
  int status = dbOk;
  PGresult* result = m_db->Run(std::string("SELECT ") + function + "(" + kDossierKey + ")", {}, args, status);
  if (!result) return -1;
  int answer = 1;
  if (PQntuples(result) == 1 && PQgetlength(result, 0, 0) == 1) answer = PQgetvalue(result, 0, 0)[0] ? 1 : 0;
  PQclear(result);
  return answer;
}

bool EPgLocks::Deferring() const { return m_db && m_db->Depth() > 0 && !m_db->LocksElsewhere(); }

namespace {
std::string LockSql(const char* function) {
  return std::string("SELECT ") + function + "(hashtext(current_schema() || '/' || $1), $2::int4)";
}
}  // namespace

void EPgLocks::Defer(const char* function, const Chaine& file, int64_t pos) {
  // The table's hash made by the server in the statement itself: nothing
  // to ask first.
  const std::string name(file.GetString(), file.GetLength());
  EPgDatabase::Args args;
  args.Text(name);
  args.Int(LockPos(pos));
  m_db->Defer(LockSql(function), {kPgText, kPgInt8}, args);
}

void EPgLocks::DeferRelease(const char* function, const char* taken, const Chaine& file, int64_t pos) {
  const std::string name(file.GetString(), file.GetLength());
  EPgDatabase::Args args;
  args.Text(name);
  args.Int(LockPos(pos));
  if (!m_db->TakeBack(LockSql(taken), args)) m_db->Defer(LockSql(function), {kPgText, kPgInt8}, args);
}

bool EPgLocks::Lock(const Chaine& file, int64_t pos, bool wait) {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (!m_db || pos <= 0 || !IsFileName(file)) return false;
  if (Deferring()) {
    // Inside a transaction that began while no other station held a
    // record lock of the dossier, none can take one before it ends: the
    // lock is granted, and the server hears of it with the next statement
    // or the transaction's end, at the latest before another station can
    // ask for it.
    int& holders = m_files[file].holders[pos];
    if (holders == 0) {
      if (m_recordLocks++ == 0) {
        EPgDatabase::Args none;
        m_db->Defer(std::string("SELECT pg_advisory_lock_shared(") + EPgDatabase::kLocksTakenKey + ")", {}, none);
      }
      Defer("pg_advisory_lock", file, pos);
    }
    ++holders;
    return true;
  }
  int64_t key = 0;
  if (!KeyOf(file, key)) return false;
  int& holders = m_files[file].holders[pos];
  if (holders > 0) {
    ++holders;
    return true;
  }
  // The first record lock of this connection waits for a transaction of
  // another one that began while no station held any: it counts on
  // holding the dossier's records alone.
  if (!HoldTaken()) {
    m_files[file].holders.erase(pos);
    return false;
  }
  int granted = Ask("SELECT pg_try_advisory_lock($1::int4, $2::int4)", key, pos);
  if (granted == 0 && wait) {
    // Waiting may end in an error (a deadlock, the lock timeout), which
    // must not end the caller's transaction: inside one, in a savepoint.
    const bool inside = m_db->Depth() > 0;
    if (inside && !m_db->Begin()) {
      granted = -1;
    } else {
      granted = Ask("SELECT pg_advisory_lock($1::int4, $2::int4)", key, pos);
      if (inside && (granted != 1 || !m_db->Commit())) {
        m_db->Rollback();
        if (granted == 1) Ask("SELECT pg_advisory_unlock($1::int4, $2::int4)", key, pos);
        granted = -1;
      }
    }
  }
  if (granted != 1) {
    m_files[file].holders.erase(pos);
    ReleaseTaken();
    return false;
  }
  ++m_files[file].holders[pos];
  return true;
}

void EPgLocks::GiveBack(const Chaine& file, int64_t key, int64_t pos) {
  // Deferred, no other station can ask for it before the transaction ends.
  if (Deferring())
    DeferRelease("pg_advisory_unlock", "pg_advisory_lock", file, pos);
  else
    Ask("SELECT pg_advisory_unlock($1::int4, $2::int4)", key, pos);
  ReleaseTaken();
}

void EPgLocks::Unlock(const Chaine& file, int64_t pos) {
  std::lock_guard<std::mutex> guard(m_mutex);
  auto it = m_files.find(file);
  if (it == m_files.end()) return;
  auto holder = it->second.holders.find(pos);
  if (holder == it->second.holders.end()) return;
  if (--holder->second > 0) return;
  it->second.holders.erase(holder);
  int64_t key = 0;
  if (Deferring() || KeyOf(file, key)) GiveBack(file, key, pos);
}

bool EPgLocks::IsLockedElsewhere(const Chaine& file, int64_t pos) {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (!m_db || pos <= 0) return false;
  const auto entry = m_files.find(file);
  if (entry != m_files.end()) {
    const auto held = entry->second.holders.find(pos);
    if (held != entry->second.holders.end() && held->second > 0) return false;
  }
  // A transaction that began while no other station held a record lock
  // keeps it so until it ends.
  if (!m_db->LocksElsewhere()) return false;
  int64_t key = 0;
  if (!KeyOf(file, key)) return false;
  return Ask("SELECT CASE WHEN pg_try_advisory_lock_shared($1::int4, $2::int4) THEN "
             "pg_advisory_unlock_shared($1::int4, $2::int4) ELSE false END",
             key, pos) == 0;
}

bool EPgLocks::AnyLockedElsewhere(const Chaine&) {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_db && m_db->LocksElsewhere();
}

bool EPgLocks::OpenUse(const Chaine& file) {
  if (!IsFileName(file)) return false;
  std::lock_guard<std::mutex> guard(m_mutex);
  if (Deferring()) {
    // No other station uses the table exclusively (it would hold a lock
    // of the dossier's that the transaction took alone), nor can until
    // the transaction ends.
    File& entry = m_files[file];
    if (entry.users == 0) Defer("pg_advisory_lock_shared", file, 0);
    ++entry.users;
    return true;
  }
  int64_t key = 0;
  if (!KeyOf(file, key)) return false;
  File& entry = m_files[file];
  if (entry.users == 0 && Ask("SELECT pg_try_advisory_lock_shared($1::int4, $2::int4)", key, 0) != 1) return false;
  ++entry.users;
  return true;
}

void EPgLocks::CloseUse(const Chaine& file) {
  std::lock_guard<std::mutex> guard(m_mutex);
  auto it = m_files.find(file);
  if (it == m_files.end() || it->second.users == 0) return;
  if (--it->second.users > 0) return;
  if (it->second.exclusive > 0) {
    it->second.exclusive = 0;
    EndExclusive(file);
  }
  if (Deferring()) {
    DeferRelease("pg_advisory_unlock_shared", "pg_advisory_lock_shared", file, 0);
    return;
  }
  int64_t key = 0;
  if (!KeyOf(file, key)) return;
  Ask("SELECT pg_advisory_unlock_shared($1::int4, $2::int4)", key, 0);
}

std::string EPgLocks::TakenAloneSql() {
  // A transaction that runs beside others holds the dossier's write lock
  // shared and began knowing that no other station held a record lock
  // (EPgDatabase::Begin): the first lock of a station outside a
  // transaction waits for those to end, the write lock held alone for the
  // statement.
  return std::string("WITH d AS MATERIALIZED (SELECT pg_advisory_xact_lock(hashtext(current_schema()))) ") +
         "SELECT pg_advisory_lock_shared(" + EPgDatabase::kLocksTakenKey + ") FROM d";
}

bool EPgLocks::HoldTaken() {
  // Held while this connection holds any record lock or exclusive use:
  // a transaction that takes it alone knows that no other station does.
  if (m_recordLocks++ > 0) return true;
  EPgDatabase::Args none;
  int status = dbOk;
  PGresult* taken = m_db->Run(m_db->Depth() == 0 ? TakenAloneSql()
                                                 : std::string("SELECT pg_advisory_lock_shared(") +
                                                       EPgDatabase::kLocksTakenKey + ")",
                              {}, none, status);
  PQclear(taken);
  if (taken) return true;
  --m_recordLocks;
  return false;
}

void EPgLocks::ReleaseTaken() {
  if (m_recordLocks == 0 || --m_recordLocks > 0 || !m_db) return;
  EPgDatabase::Args none;
  const std::string sql = std::string("SELECT pg_advisory_unlock_shared(") + EPgDatabase::kLocksTakenKey + ")";
  if (Deferring()) {
    if (!m_db->TakeBack(std::string("SELECT pg_advisory_lock_shared(") + EPgDatabase::kLocksTakenKey + ")", none))
      m_db->Defer(sql, {}, none);
    return;
  }
  int status = dbOk;
  PQclear(m_db->Run(sql, {}, none, status));
}

void EPgLocks::EndExclusive(const Chaine& file) {
  if (Deferring()) {
    Defer("pg_advisory_unlock", file, 0);
  } else {
    int64_t key = 0;
    if (KeyOf(file, key)) Ask("SELECT pg_advisory_unlock($1::int4, $2::int4)", key, 0);
  }
  ReleaseTaken();
}

bool EPgLocks::SetExclusiveUse(const Chaine& file, bool exclusive) {
  std::lock_guard<std::mutex> guard(m_mutex);
  auto it = m_files.find(file);
  int64_t key = 0;
  if (it == m_files.end() || it->second.users == 0 || !KeyOf(file, key)) return false;
  File& entry = it->second;
  if (exclusive) {
    if (entry.exclusive == 0) {
      // This connection's own shared lock refuses nothing of its own.
      if (!HoldTaken()) return false;
      if (Ask("SELECT pg_try_advisory_lock($1::int4, $2::int4)", key, 0) != 1) {
        ReleaseTaken();
        return false;
      }
    }
    ++entry.exclusive;
    return true;
  }
  if (entry.exclusive > 0 && --entry.exclusive == 0) EndExclusive(file);
  return true;
}

bool EPgLocks::SetDossierUse(Use use) {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (use == m_dossier) return true;
  if (!m_db) return use == useNone;
  // Shared is held under exclusive use, so that giving exclusive use back
  // leaves the shared one.
  if (m_dossier == useNone && AskDossier("pg_try_advisory_lock_shared") != 1) return false;
  if (use == useExclusive) {
    if (AskDossier("pg_try_advisory_lock") != 1) {
      if (m_dossier == useNone) AskDossier("pg_advisory_unlock_shared");
      return false;
    }
  } else if (m_dossier == useExclusive) {
    AskDossier("pg_advisory_unlock");
  }
  if (use == useNone) AskDossier("pg_advisory_unlock_shared");
  m_dossier = use;
  return true;
}

int EPgLocks::AskName(const char* function, const Chaine& name) {
  if (!m_db) return -1;
  // The arguments point into the text, which must outlive the call.
  const std::string text(name.GetString());
  EPgDatabase::Args args;
  args.Text(text);
  int status = dbOk;
  PGresult* result = m_db->Run(std::string("SELECT ") + function +
                                   "((3::int8 << 32) | (hashtext(current_schema() || '/' || $1)::int8 & 4294967295))",
                               {kPgText}, args, status);
  if (!result) return -1;
  int answer = 1;
  if (PQntuples(result) == 1 && PQgetlength(result, 0, 0) == 1) answer = PQgetvalue(result, 0, 0)[0] ? 1 : 0;
  PQclear(result);
  return answer;
}

bool EPgLocks::LockName(const Chaine& name) {
  std::lock_guard<std::mutex> guard(m_mutex);
  // The server's locks of one session never refuse each other: a second
  // holder within this program is refused here.
  if (!m_db || name.IsEmpty() || m_names.count(name)) return false;
  if (AskName("pg_try_advisory_lock", name) != 1) return false;
  m_names.insert(name);
  return true;
}

void EPgLocks::UnlockName(const Chaine& name) {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (m_names.erase(name) == 0) return;
  AskName("pg_advisory_unlock", name);
}
