#include "framework/orvasse/ESqliteDatabase.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "base/NativePath.h"
#include "framework/orvasse/ESqliteTable.h"

namespace {
// Virtual-machine steps between two questions to the progress watcher.
constexpr int kProgressSteps = 10000;
// How long a write waits for another process's transaction to end.
constexpr int kBusyTimeoutMs = 30000;
// Size of a region of the WAL index, as SQLite maps it.
constexpr int kWalIndexRegion = 32768;
// What a table keeps known inside a transaction (ESqliteDatabase::Known).
constexpr size_t kMaxKnownRecords = 256;
constexpr size_t kMaxKnownAnswers = 256;
// The rows of a table whose writes are deferred in one transaction (their
// records held in memory, a few KiB each at most); past it, rows rewritten
// for the first time are written as usual.
constexpr size_t kMaxDeferredRows = 4096;

bool SameKeys(const ESqliteKnownRows::Version& version, const std::vector<const std::string*>& keys) {
  if (version.keys.size() != keys.size()) return false;
  for (size_t i = 0; i < keys.size(); ++i) {
    const bool none = i < 64 && (version.nullKeys >> i & 1);
    if (!keys[i] ? !none : none || *keys[i] != version.keys[i]) return false;
  }
  return true;
}
}  // namespace

ESqliteDatabase::ESqliteDatabase(sqlite3* db) : m_db(db) {
  sqlite3_progress_handler(m_db, kProgressSteps, &ESqliteDatabase::OnProgress, this);
}

void ESqliteStatements::Close() {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (auto& [sql, stmt] : m_spare) sqlite3_finalize(stmt);
  m_spare.clear();
  m_bytes = std::string();
  m_closed = true;
}

void ESqliteStatements::Drop() {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (auto& [sql, stmt] : m_spare) sqlite3_finalize(stmt);
  m_spare.clear();
}

sqlite3_stmt* ESqliteStatements::Take(const std::string& sql) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto found = m_spare.find(sql);
  if (found == m_spare.end()) return nullptr;
  sqlite3_stmt* stmt = found->second;
  m_spare.erase(found);
  return stmt;
}

bool ESqliteStatements::TakeBytes(std::string& bytes, size_t size, size_t kept) {
  if (size <= kMinBytes || kept > bytes.size()) return false;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_bytes.size() < size) return false;
  if (kept) std::memcpy(m_bytes.data(), bytes.data(), kept);
  bytes.swap(m_bytes);
  m_bytes.clear();
  m_bytes.shrink_to_fit();
  return true;
}

void ESqliteStatements::GiveBytes(std::string&& bytes) {
  if (bytes.size() > kMaxBytes) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_closed && bytes.size() > m_bytes.size()) m_bytes.swap(bytes);
}

void ESqliteStatements::GiveBack(sqlite3_stmt* stmt) {
  if (!stmt) return;
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  std::lock_guard<std::mutex> lock(m_mutex);
  const char* sql = sqlite3_sql(stmt);
  if (m_closed || !sql || m_spare.size() >= kMax) {
    sqlite3_finalize(stmt);
    return;
  }
  m_spare.emplace(sql, stmt);
}

ESqliteDatabase::~ESqliteDatabase() {
  EndReadSnapshot();
  sqlite3_finalize(m_snapshotRead);
  while (m_depth > 0) Rollback();
  m_statements->Close();
  for (ESqliteKnownRows* known : m_deferred) sqlite3_finalize(known->store);
  for (auto& [verb, stmt] : m_verbs) sqlite3_finalize(stmt);
  sqlite3_finalize(m_schemaVersionStmt);
  sqlite3_close_v2(m_db);
}

std::unique_ptr<ESqliteDatabase> ESqliteDatabase::Connect(const char* name, bool readOnly) {
  sqlite3* db = nullptr;
  const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(name, &db, flags, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // The engine's own statements are all a dossier runs: triggers and views
  // stored in a file (a restored backup) are SQL text nobody vouched for.
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  return std::unique_ptr<ESqliteDatabase>(new ESqliteDatabase(db));
}

std::unique_ptr<ESqliteDatabase> ESqliteDatabase::OpenPrivate() {
  std::unique_ptr<ESqliteDatabase> database = Connect("");
  // Its rollback journal in memory: undoing a transaction or a savepoint
  // needs no file, and nothing in it has to outlive the program. What it
  // deletes is not overwritten with zeros: its pages are the program's
  // own memory (or a file of its own that goes with it), and emptying a
  // table would write every page of each of its indexes again.
  if (!database || !database->Exec("PRAGMA journal_mode=MEMORY") || !database->Exec("PRAGMA synchronous=OFF") ||
      !database->Exec("PRAGMA temp_store=MEMORY") || !database->Exec("PRAGMA secure_delete=OFF"))
    return nullptr;
  database->m_private = true;
  return database;
}

std::unique_ptr<ESqliteDatabase> ESqliteDatabase::Open(const Chaine& path, bool temporary) {
  std::unique_ptr<ESqliteDatabase> database = Connect(ToNativePath(path).c_str());
  if (!database) return nullptr;
  sqlite3* db = database->m_db;
  // WAL keeps readers of other programs going during a write; FULL syncs
  // every commit, so that what a program was told is stored is stored. A
  // temporary file holds nothing that must outlive the system: its syncs
  // are off before the switch to WAL, which would sync the new file.
  // Nor are its deleted rows overwritten with zeros (as a private
  // database's are not): a working file goes with what made it.
  if (temporary && (!database->Exec("PRAGMA synchronous=OFF") || !database->Exec("PRAGMA secure_delete=OFF")))
    return nullptr;
  sqlite3_stmt* stmt = nullptr;
  bool wal = false;
  if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    const char* mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    wal = mode && sqlite3_stricmp(mode, "wal") == 0;
  }
  sqlite3_finalize(stmt);
  if (!wal || (!temporary && !database->Exec("PRAGMA synchronous=FULL"))) return nullptr;
  database->m_syncedCommits = !temporary;
  // Statement and savepoint journals only serve to undo work not yet
  // committed: memory keeps them off the disk and out of the temporary folder.
  if (!database->Exec("PRAGMA temp_store=MEMORY")) return nullptr;
  return database;
}

std::unique_ptr<ESqliteDatabase> ESqliteDatabase::OpenReadOnly(const Chaine& path) {
  std::error_code error;
  const std::string native = ToNativePath(path);
  if (!std::filesystem::is_regular_file(native, error)) return nullptr;
  std::unique_ptr<ESqliteDatabase> database = Connect(native.c_str(), true);
  // A file that is no database fails at its first read.
  if (!database || sqlite3_exec(database->m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
                       SQLITE_OK)
    return nullptr;
  return database;
}

int ESqliteDatabase::OnProgress(void* self) {
  auto* database = static_cast<ESqliteDatabase*>(self);
  return database->m_progress && !database->m_progress->Continue() ? 1 : 0;
}

bool ESqliteDatabase::Exec(const std::string& sql) {
  // SQL text may read or change any table: what the deferred writes hold
  // goes to SQLite first, and SQLite alone knows the rows afterwards.
  if (FlushAllDeferred() != dbOk) return false;
  for (ESqliteKnownRows* known : m_deferred) DeferredStoredAll(*known);
  if (!BeforeWrite()) return false;
  ForgetKnown();
  ++m_structureChanges;
  m_statements->Drop();
  return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string ESqliteDatabase::Quote(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

int64_t ESqliteDatabase::SchemaVersion() {
  // The value read holds while this connection changed no structure and
  // no connection committed: asked at every table opened and before every
  // write, it is read once for them all.
  const uint64_t changes = m_structureChanges;
  const uint64_t commit = CommitStamp();
  if (m_schemaVersion != -1 && changes == m_schemaVersionChanges && commit == m_schemaVersionCommit)
    return m_schemaVersion;
  if (!m_schemaVersionStmt &&
      sqlite3_prepare_v3(m_db, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT, &m_schemaVersionStmt,
                         nullptr) != SQLITE_OK)
    return -1;
  const int64_t version =
      sqlite3_step(m_schemaVersionStmt) == SQLITE_ROW ? sqlite3_column_int64(m_schemaVersionStmt, 0) : -1;
  sqlite3_reset(m_schemaVersionStmt);
  if (version != m_schemaVersion || version == -1) {
    m_tablesKnown.clear();
    m_columnsKnown.clear();
    m_keysKnown.clear();
  }
  m_schemaVersion = version;
  m_schemaVersionChanges = changes;
  m_schemaVersionCommit = commit;
  return version;
}

bool ESqliteDatabase::SchemaCurrent() { return SchemaVersion() != -1; }

bool ESqliteDatabase::HasKeyColumn(const std::string& name, const std::string& column) {
  const bool cache = SchemaCurrent();
  const std::string entry = name + '\0' + column;
  if (cache) {
    const auto known = m_columnsKnown.find(entry);
    if (known != m_columnsKnown.end()) return known->second;
  }
  const std::string sql = "SELECT " + column + " FROM " + Quote(name) + " LIMIT 0";
  sqlite3_stmt* check = nullptr;
  const bool ok = sqlite3_prepare_v2(m_db, sql.c_str(), -1, &check, nullptr) == SQLITE_OK;
  sqlite3_finalize(check);
  if (cache) m_columnsKnown[entry] = ok;
  return ok;
}

bool ESqliteDatabase::HasKeyColumns(const std::string& name, const std::vector<EDbKeyDef>& keys) {
  const bool cache = SchemaCurrent();
  std::string entry = name;
  entry += '\0';
  for (const EDbKeyDef& key : keys) entry.append(reinterpret_cast<const char*>(&key.number), sizeof key.number);
  if (cache) {
    const auto known = m_keysKnown.find(entry);
    if (known != m_keysKnown.end()) return known->second;
  }
  bool ok = true;
  for (const EDbKeyDef& key : keys) ok = ok && HasKeyColumn(name, ESqliteTable::Column(key.number));
  if (cache) m_keysKnown[entry] = ok;
  return ok;
}

bool ESqliteDatabase::TableExists(const Chaine& name) {
  const bool cache = SchemaCurrent();
  const std::string key(name.GetString(), name.GetLength());
  if (cache) {
    const auto known = m_tablesKnown.find(key);
    if (known != m_tablesKnown.end()) return known->second;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(m_db, "SELECT 1 FROM sqlite_schema WHERE type='table' AND name=?1", -1, &stmt, nullptr) !=
      SQLITE_OK)
    return false;
  sqlite3_bind_text(stmt, 1, name.GetString(), name.GetLength(), SQLITE_TRANSIENT);
  bool found = sqlite3_step(stmt) == SQLITE_ROW;
  sqlite3_finalize(stmt);
  if (cache) m_tablesKnown[key] = found;
  return found;
}

bool ESqliteDatabase::DropTable(const Chaine& name) {
  if (!Begin()) return false;
  std::string table(name.GetString(), name.GetLength());
  if (Exec("DROP TABLE IF EXISTS " + Quote(table)) && Exec("DROP TABLE IF EXISTS " + Quote(table + "$values")))
    return Commit();
  Rollback();
  return false;
}

bool ESqliteDatabase::RenameTable(const Chaine& from, const Chaine& to, const std::vector<EDbKeyDef>& keys) {
  if (from.IsEmpty() || to.IsEmpty() || !TableExists(from) || TableExists(to) ||
      TableExists(to + "$values"))
    return false;
  const std::string source(from.GetString(), from.GetLength());
  const std::string target(to.GetString(), to.GetLength());
  if (!Begin()) return false;
  bool ok = Exec("ALTER TABLE " + Quote(source) + " RENAME TO " + Quote(target));
  if (ok && TableExists(from + "$values"))
    ok = Exec("ALTER TABLE " + Quote(source + "$values") + " RENAME TO " + Quote(target + "$values"));
  // The indexes keep their names through a rename: they are dropped and the
  // keys made again under the new name, so that a new table of the old name
  // can have its own. Only their names are read from the database.
  std::vector<std::string> indexes;
  sqlite3_stmt* stmt = nullptr;
  if (ok && sqlite3_prepare_v2(m_db, "SELECT name FROM sqlite_schema WHERE type='index' AND tbl_name=?1 AND "
                                     "sql IS NOT NULL",
                               -1, &stmt, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, target.c_str(), static_cast<int>(target.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW)
      indexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  } else {
    ok = false;
  }
  sqlite3_finalize(stmt);
  for (const std::string& name : indexes) ok = ok && Exec("DROP INDEX " + Quote(name));
  for (const EDbKeyDef& key : keys) ok = ok && Exec(ESqliteTable::KeySql(target, key));
  if (ok && Commit()) return true;
  Rollback();
  return false;
}

bool ESqliteDatabase::Backup(const Chaine& path) {
  if (FlushAllDeferred() != dbOk) return false;
  const std::string file = ToNativePath(path);
  // A copy that a killed backup left, with its journal, is no use.
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((file + suffix).c_str());
  sqlite3* copy = nullptr;
  bool ok = sqlite3_open_v2(file.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", m_db, "main");
    ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    if (backup) ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
  }
  ok = sqlite3_close(copy) == SQLITE_OK && ok;
  if (!ok)
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((file + suffix).c_str());
  return ok;
}

std::unique_ptr<EDbTable> ESqliteDatabase::OpenTable(const Chaine& name, const std::vector<EDbKeyDef>& keys,
                                                     bool create) {
  if (name.IsEmpty() || static_cast<int>(std::char_traits<char>::length(name.GetString())) != name.GetLength())
    return nullptr;
  return ESqliteTable::Open(*this, std::string(name.GetString(), name.GetLength()), keys, create);
}

int ESqliteDatabase::CheckTable(const Chaine& name, const std::vector<EDbKeyDef>& keys) {
  const std::string table(name.GetString(), name.GetLength());
  if (!TableExists(name) || !TableExists(name + "$values")) return dbKeyNotFound;
  // The indexes as stored: uniqueness, partial (null keys left out) and
  // their first column.
  struct Index {
    bool unique, partial;
    std::string column;
  };
  std::map<std::string, Index> stored;
  sqlite3_stmt* list = nullptr;
  if (sqlite3_prepare_v2(m_db, "SELECT il.name, il.\"unique\", il.partial, ii.name FROM pragma_index_list(?1) AS il "
                               "JOIN pragma_index_info(il.name) AS ii WHERE ii.seqno = 0",
                         -1, &list, nullptr) != SQLITE_OK) {
    sqlite3_finalize(list);
    return dbIoError;
  }
  sqlite3_bind_text(list, 1, table.c_str(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
  int rc;
  while ((rc = sqlite3_step(list)) == SQLITE_ROW) {
    const char* column = reinterpret_cast<const char*>(sqlite3_column_text(list, 3));
    stored[reinterpret_cast<const char*>(sqlite3_column_text(list, 0))] = {
        sqlite3_column_int(list, 1) != 0, sqlite3_column_int(list, 2) != 0, column ? column : ""};
  }
  sqlite3_finalize(list);
  if (rc != SQLITE_DONE) return dbIoError;
  std::vector<const EDbKeyDef*> missing;
  for (const EDbKeyDef& key : keys) {
    if (!ESqliteTable::HasColumn(*this, table, key.number)) return dbKeyNotFound;
    const auto found = stored.find(table + "$" + ESqliteTable::Column(key.number));
    if (found == stored.end() || found->second.unique != key.unique || found->second.partial != key.nullable ||
        found->second.column != ESqliteTable::Column(key.number))
      missing.push_back(&key);
  }
  if (missing.empty()) return dbOk;
  if (!Begin()) return dbIoError;
  int status = dbOk;
  for (const EDbKeyDef* key : missing) {
    const std::string index = Quote(table + "$" + ESqliteTable::Column(key->number));
    if (!Exec("DROP INDEX IF EXISTS " + index) || !Exec(ESqliteTable::KeySql(table, *key))) {
      status = (sqlite3_extended_errcode(m_db) & 0xFF) == SQLITE_CONSTRAINT ? dbDuplicateKey : dbIoError;
      break;
    }
  }
  if (status == dbOk && !Commit()) status = dbIoError;
  if (status != dbOk) Rollback();
  return status;
}

sqlite3_stmt* ESqliteDatabase::VerbStatement(Verb verb, int depth) {
  const int slot = depth * 8 + verb;
  auto it = m_verbs.find(slot);
  if (it != m_verbs.end()) return it->second;
  const std::string point = "s" + std::to_string(depth);
  std::string sql;
  switch (verb) {
    case verbBegin: sql = depth == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT " + point; break;
    case verbCommit: sql = depth == 0 ? "COMMIT" : "RELEASE " + point; break;
    case verbRollback: sql = "ROLLBACK"; break;
    case verbRollbackTo: sql = "ROLLBACK TO " + point; break;
    case verbJournalOff:
      sql = "PRAGMA journal_mode=OFF";
      break;
    case verbJournalOn:
      sql = "PRAGMA journal_mode=MEMORY";
      break;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(m_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return nullptr;
  }
  return m_verbs.emplace(slot, stmt).first->second;
}

void ESqliteDatabase::ReadKeysBeforeChange() {
  // Each table takes itself off the list as it reads.
  const KeyReaders readers = std::move(*m_keyReaders);
  m_keyReaders->clear();
  for (ESqliteTable* table : readers) table->ReadKeyBeforeChange();
}

ESqliteKnownRows* ESqliteDatabase::Known(const std::string& table, ESqliteKnownRows*& cached) {
  if (m_depth == 0 || sqlite3_get_autocommit(m_db)) return nullptr;
  // Rows changed by any statement but the tables' own writes: nothing is
  // known any more.
  if (sqlite3_total_changes64(m_db) != m_knownChanges) {
    ForgetKnown();
    m_knownChanges = sqlite3_total_changes64(m_db);
  }
  if (!cached) cached = &m_known[table];
  ESqliteKnownRows& known = *cached;
  // Kept small: a transaction that reads many rows reads them again.
  if (known.records.size() > kMaxKnownRecords || known.answers.size() > kMaxKnownAnswers) known.Forget();
  return &known;
}

void ESqliteDatabase::KnownWritten() { m_knownChanges = sqlite3_total_changes64(m_db); }

void ESqliteDatabase::ForgetKnown() {
  for (auto& [name, known] : m_known) known.Forget();
  m_knownChanges = -1;
}

void ESqliteDatabase::DeferWrites(const std::string& table, bool on) {
  ESqliteKnownRows& known = m_known[table];
  // Writes deferred already stay so until they are written or undone.
  known.defer = on;
  if (known.name.empty()) {
    known.name = table;
    m_deferred.push_back(&known);
  }
}

bool ESqliteDatabase::DeferWrite(ESqliteKnownRows& known, int64_t pos, const void* record, int size,
                                 const std::vector<const std::string*>& keys) {
  if (!known.defer || m_depth == 0 || sqlite3_get_autocommit(m_db)) return false;
  const auto it = known.rows.find(pos);
  if (it == known.rows.end() || it->second.empty()) return false;
  std::vector<ESqliteKnownRows::Version>& versions = it->second;
  // A key that changes is written: the indexes follow it in SQLite.
  if (!versions.back().known || !SameKeys(versions.back(), keys)) return false;
  const int level = DeferLevel();
  if (versions.back().level != level) versions.push_back(versions.back());
  ESqliteKnownRows::Version& version = versions.back();
  version.level = level;
  version.storedAt = -1;
  DeferredAt(level, known, pos);
  version.record.assign(static_cast<const char*>(record), static_cast<size_t>(size));
  // Every key as it was: the answers found stay, only the record changes.
  known.records[pos] = version.record;
  // Rows read ahead are no longer as the transaction holds them.
  Changed();
  return true;
}

void ESqliteDatabase::DeferredStored(ESqliteKnownRows& known, int64_t pos, const void* record, int size,
                                     const std::vector<const std::string*>* keys) {
  auto it = known.rows.find(pos);
  if (it == known.rows.end()) {
    if (!known.defer || !keys || known.rows.size() >= kMaxDeferredRows) return;
    it = known.rows.emplace(pos, std::vector<ESqliteKnownRows::Version>()).first;
  }
  const int level = DeferLevel();
  std::vector<ESqliteKnownRows::Version>& versions = it->second;
  if (versions.empty() || versions.back().level != level) versions.emplace_back();
  ESqliteKnownRows::Version& version = versions.back();
  version.level = level;
  version.storedAt = level;
  DeferredAt(level, known, pos);
  version.known = keys != nullptr;
  version.keys.clear();
  version.nullKeys = 0;
  if (keys) {
    version.record.assign(static_cast<const char*>(record), static_cast<size_t>(size));
    version.keys.reserve(keys->size());
    for (size_t i = 0; i < keys->size(); ++i) {
      version.keys.push_back((*keys)[i] ? *(*keys)[i] : std::string());
      // A key past the mask's bits is never taken for one without a value.
      if (!(*keys)[i]) version.nullKeys |= i < 64 ? uint64_t{1} << i : 0;
    }
    if (keys->size() > 64) version.known = false;
  } else {
    version.record.clear();
  }
}

void ESqliteDatabase::DeferredStoredAll(ESqliteKnownRows& known) {
  for (auto& [pos, versions] : known.rows) DeferredStored(known, pos, nullptr, 0, nullptr);
}

int ESqliteDatabase::FlushDeferred(ESqliteKnownRows& known) {
  if (known.rows.empty()) return dbOk;
  bool pending = false;
  for (const auto& [pos, versions] : known.rows)
    if (!versions.empty() && versions.back().storedAt < 0) {
      pending = true;
      break;
    }
  if (!pending) return dbOk;
  // A failed statement may have ended the transaction: nothing is written
  // outside it.
  if (m_depth == 0 || sqlite3_get_autocommit(m_db)) return dbIoError;
  if (!known.store &&
      sqlite3_prepare_v3(m_db,
                         ("UPDATE " + Quote(known.name) + " SET rec = ?1 WHERE pos = ?2 AND rec IS NOT ?1").c_str(), -1,
                         SQLITE_PREPARE_PERSISTENT, &known.store, nullptr) != SQLITE_OK) {
    sqlite3_finalize(known.store);
    known.store = nullptr;
    return dbIoError;
  }
  if (!BeforeWrite()) return dbIoError;
  const int level = DeferLevel();
  for (auto& [pos, versions] : known.rows) {
    if (versions.empty() || versions.back().storedAt >= 0) continue;
    ESqliteKnownRows::Version& version = versions.back();
    sqlite3_bind_blob(known.store, 1, version.record.data(), static_cast<int>(version.record.size()), SQLITE_STATIC);
    sqlite3_bind_int64(known.store, 2, pos);
    const int rc = sqlite3_step(known.store);
    sqlite3_reset(known.store);
    sqlite3_clear_bindings(known.store);
    if (rc != SQLITE_DONE) {
      // What the statement did is not known: the transaction is to be
      // undone, and nothing more is written from memory meanwhile.
      KnownWritten();
      return rc == SQLITE_INTERRUPT ? dbInterrupted : dbIoError;
    }
    version.storedAt = level;
    DeferredAt(level, known, pos);
  }
  KnownWritten();
  return dbOk;
}

int ESqliteDatabase::FlushAllDeferred() {
  for (ESqliteKnownRows* known : m_deferred)
    if (const int status = FlushDeferred(*known); status != dbOk) return status;
  return dbOk;
}

void ESqliteDatabase::DeferredAt(int level, ESqliteKnownRows& known, int64_t pos) {
  if (level < 2) return;  // the transaction's end takes every row
  if (m_deferredAt.size() <= static_cast<size_t>(level)) m_deferredAt.resize(level + 1);
  auto& rows = m_deferredAt[level];
  if (rows.empty() || rows.back().first != &known || rows.back().second != pos) rows.emplace_back(&known, pos);
}

void ESqliteDatabase::EndDeferredLevel(int level, bool kept) {
  if (level <= 1) {
    // The transaction's end: SQLite holds all of it, or none.
    m_deferredAt.clear();
    for (ESqliteKnownRows* known : m_deferred) {
      if (known->rows.empty()) continue;
      known->rows.clear();
      if (!kept) known->Forget();
    }
    return;
  }
  // The rows of the levels that end: this one, and on a rollback those
  // inside it that never ended (none: each level ends before its outer one).
  std::vector<std::pair<ESqliteKnownRows*, int64_t>> touched;
  for (size_t at = static_cast<size_t>(level); at < m_deferredAt.size(); ++at) {
    if (touched.empty())
      touched.swap(m_deferredAt[at]);
    else
      touched.insert(touched.end(), m_deferredAt[at].begin(), m_deferredAt[at].end());
    m_deferredAt[at].clear();
  }
  for (const auto& [known, pos] : touched) {
    const auto it = known->rows.find(pos);
    if (it == known->rows.end()) continue;
    std::vector<ESqliteKnownRows::Version>& versions = it->second;
    if (kept) {
      if (!versions.empty() && versions.back().level == level) {
        if (versions.size() >= 2 && versions[versions.size() - 2].level == level - 1) {
          versions[versions.size() - 2] = std::move(versions.back());
          versions.pop_back();
        }
        versions.back().level = level - 1;
      }
      for (ESqliteKnownRows::Version& version : versions)
        if (version.storedAt == level) version.storedAt = level - 1;
      // The level around holds them now.
      DeferredAt(level - 1, *known, pos);
    } else {
      bool dropped = false;
      while (!versions.empty() && versions.back().level >= level) {
        versions.pop_back();
        dropped = true;
      }
      // The savepoint took back what was written in SQLite since it.
      for (ESqliteKnownRows::Version& version : versions)
        if (version.storedAt >= level) version.storedAt = -1;
      if (dropped) known->records.erase(it->first);
    }
    if (versions.empty()) known->rows.erase(it);
  }
  touched.clear();
  // The largest list goes back for the next level's rows.
  if (m_deferredAt.size() > static_cast<size_t>(level) && m_deferredAt[level].capacity() < touched.capacity())
    m_deferredAt[level].swap(touched);
}

bool ESqliteDatabase::Run(Verb verb, int depth) {
  Changed();
  // A new transaction, its end or a rollback: what the tables knew goes.
  if (depth == 0 || verb == verbRollbackTo) ForgetKnown();
  sqlite3_stmt* stmt = VerbStatement(verb, depth);
  if (!stmt) return false;
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE;
}

uint64_t ESqliteDatabase::MapCommitStamp() {
  if (m_private) return 0;
  if (!m_walIndex) {
    // The index exists once the connection has read the database. It is
    // read through the connection's own mapping: opening and closing the
    // index file here would drop the locks SQLite holds on it for this
    // process, and another program opening the database would then take it
    // for the only user and truncate the index under this one.
    sqlite3_file* file = nullptr;
    volatile void* region = nullptr;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
        file->pMethods && file->pMethods->iVersion >= 2 && file->pMethods->xShmMap &&
        file->pMethods->xShmMap(file, 0, kWalIndexRegion, 0, &region) == SQLITE_OK && region)
      m_walIndex = static_cast<const unsigned char*>(const_cast<void*>(region));
    if (!m_walIndex) return ++m_unreadStamps | (uint64_t{1} << 63);
  }
  return CommitStamp();
}

bool ESqliteDatabase::SetPrivateCache(int kib) { return m_private && SetCache(kib); }

bool ESqliteDatabase::SetCache(int kib) {
  if (kib <= 0) return false;
  if (!m_cacheSet) {
    // The cache it had, for ResetCache.
    sqlite3_stmt* stmt = nullptr;
    const bool read = sqlite3_prepare_v2(m_db, "PRAGMA cache_size", -1, &stmt, nullptr) == SQLITE_OK &&
                      sqlite3_step(stmt) == SQLITE_ROW;
    if (read) m_cacheBefore = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    if (!read) return false;
  }
  // A setting of the connection, not of its tables: the statements stay.
  const std::string pragma = "PRAGMA cache_size=-" + std::to_string(kib);
  if (sqlite3_exec(m_db, pragma.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  m_cacheSet = true;
  // The file's pages read where the system holds them, up to the same
  // size: a run reads most of them once at least, which else costs a
  // system call and a copy each (its cache starts empty at each run, and
  // after any commit of another connection). Read-only mapping: writes go
  // through the journal as before. Refused, the run reads as before.
  if (!m_private) {
    const std::string mapped = "PRAGMA mmap_size=" + std::to_string(int64_t{kib} * 1024);
    m_mapped = sqlite3_exec(m_db, mapped.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  return true;
}

bool ESqliteDatabase::ResetCache() {
  if (!m_cacheSet) return false;
  m_cacheSet = false;
  const std::string pragma = "PRAGMA cache_size=" + std::to_string(m_cacheBefore);
  sqlite3_exec(m_db, pragma.c_str(), nullptr, nullptr, nullptr);
  if (m_mapped) sqlite3_exec(m_db, "PRAGMA mmap_size=0", nullptr, nullptr, nullptr);
  m_mapped = false;
  sqlite3_db_release_memory(m_db);
  return true;
}

bool ESqliteDatabase::BeginReadSnapshot() {
  if (m_snapshot || m_depth > 0 || m_private) return false;
  // Prepared once: a pass may take a view for each document it reads.
  if (!m_snapshotRead &&
      sqlite3_prepare_v2(m_db, "SELECT count(*) FROM sqlite_schema", -1, &m_snapshotRead, nullptr) != SQLITE_OK) {
    sqlite3_finalize(m_snapshotRead);
    m_snapshotRead = nullptr;
    return false;
  }
  m_snapshot = m_snapshotRead;
  if (sqlite3_step(m_snapshot) != SQLITE_ROW) {
    sqlite3_reset(m_snapshot);
    m_snapshot = nullptr;
    return false;
  }
  return true;
}

void ESqliteDatabase::EndReadSnapshot() {
  if (!m_snapshot) return;
  sqlite3_reset(m_snapshot);
  m_snapshot = nullptr;
  // What is read from now on may be newer.
  ++m_generation;
}

bool ESqliteDatabase::Begin() {
  // The outermost transaction takes the write lock at once, on the
  // dossier as it stands (a view held for reads goes first); a nested
  // one's savepoint waits for its first write (BeforeWrite): one that
  // writes nothing has nothing to undo nor to keep.
  if (m_depth == 0) EndReadSnapshot();
  if (m_depth > 0 && (m_joinNested || m_joinedLevels > 0)) {
    // Joined: no savepoint, now or at its first write.
    ++m_depth;
    ++m_joinedLevels;
    return true;
  }
  if (m_depth == 0 && !Run(verbBegin, 0)) return false;
  if (m_depth == 0) m_savepointsSent = 1;
  ++m_depth;
  return true;
}

bool ESqliteDatabase::SetJournal(bool on) {
  if (!m_private || m_depth != 0) return false;
  sqlite3_stmt* stmt = VerbStatement(on ? verbJournalOn : verbJournalOff, 0);
  if (!stmt) return false;
  // The pragma answers with the mode it left the database in.
  const char* mode =
      sqlite3_step(stmt) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : nullptr;
  const bool set = mode && std::strcmp(mode, on ? "memory" : "off") == 0;
  sqlite3_reset(stmt);
  return set;
}

bool ESqliteDatabase::SendSavepoints() {
  for (; m_savepointsSent < m_depth - m_joinedLevels; ++m_savepointsSent)
    if (!Run(verbBegin, m_savepointsSent)) return false;
  return true;
}

bool ESqliteDatabase::SetCommitsSynced(bool synced) {
  if (!m_syncedCommits) return false;
  // Only how commits wait for the disk changes: no table nor structure is
  // touched, so the statements kept for the tables and what is known of
  // their rows stay (through Exec, every opening of a record, which sets it
  // around its registration, would prepare its tables' statements again).
  return sqlite3_exec(m_db, synced ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", nullptr, nullptr,
                      nullptr) == SQLITE_OK;
}

bool ESqliteDatabase::Commit() {
  if (m_depth == 0) return false;
  if (m_joinedLevels > 0) {
    --m_joinedLevels;
    --m_depth;
    return true;
  }
  if (m_depth == m_joinedUndoneAt) {
    // A transaction that joined this one was undone: the whole of it goes.
    Rollback();
    return false;
  }
  // The deferred writes go with the outermost transaction.
  if (m_depth == 1 && FlushAllDeferred() != dbOk) {
    Rollback();
    return false;
  }
  if (m_depth > m_savepointsSent) {
    EndDeferredLevel(m_depth, true);
    --m_depth;
    return true;
  }
  if (!Run(verbCommit, m_depth - 1)) return false;
  EndDeferredLevel(m_depth, true);
  --m_depth;
  m_savepointsSent = m_depth;
  return true;
}

bool ESqliteDatabase::Rollback() {
  if (m_depth == 0) return false;
  if (m_joinedLevels > 0) {
    // Undone with the transaction it joined, at its end.
    m_joinedUndoneAt = m_depth - m_joinedLevels;
    --m_joinedLevels;
    --m_depth;
    return true;
  }
  if (m_depth == m_joinedUndoneAt) m_joinedUndoneAt = 0;
  EndDeferredLevel(m_depth, false);
  if (m_depth > m_savepointsSent) {
    --m_depth;  // its savepoint never went: nothing was written in it
    return true;
  }
  ++m_structureChanges;
  m_tablesKnown.clear();
  m_columnsKnown.clear();
  m_keysKnown.clear();
  --m_depth;
  m_savepointsSent = m_depth;
  if (m_depth == 0) {
    // A failed statement may already have ended the transaction.
    if (sqlite3_get_autocommit(m_db)) {
      ForgetKnown();
      Changed();
      return true;
    }
    return Run(verbRollback, 0);
  }
  return Run(verbRollbackTo, m_depth) && Run(verbCommit, m_depth);
}

std::vector<EDbStoredTable> ESqliteDatabase::StoredTables() {
  std::vector<EDbStoredTable> tables;
  if (FlushAllDeferred() != dbOk) return tables;
  // Tables of records: those with a "rec" column; their keys are their
  // "kN" columns, described by the index on each.
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(
          m_db,
          "SELECT t.name, c.name, coalesce((SELECT il.\"unique\" * 2 + il.partial FROM pragma_index_list(t.name) il "
          "JOIN pragma_index_info(il.name) ii WHERE ii.seqno = 0 AND ii.name = c.name LIMIT 1), 2) "
          "FROM sqlite_schema t JOIN pragma_table_info(t.name) c WHERE t.type = 'table' AND "
          "EXISTS (SELECT 1 FROM pragma_table_info(t.name) r WHERE r.name = 'rec') "
          "AND (c.name = 'rec' OR (c.name GLOB 'k[0-9]*' AND NOT substr(c.name, 2) GLOB '*[^0-9]*')) "
          "ORDER BY t.name, c.name = 'rec' DESC, c.name",
          -1, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return tables;
  }
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const char* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    const char* column = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    if (std::string(column) == "rec") {
      tables.push_back({Chaine(name), {}});
      continue;
    }
    const int flags = sqlite3_column_int(stmt, 2);
    tables.back().keys.push_back({std::atoi(column + 1), (flags & 2) != 0, (flags & 1) != 0});
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) tables.clear();
  return tables;
}

bool ESqliteDatabase::EngineVersion(int& major, int& minor) const {
  const int version = sqlite3_libversion_number();
  major = version / 1000000;
  minor = version / 1000 % 1000;
  return true;
}

int ESqliteDatabase::FileFormat() const {
  // The header holds the schema format number at bytes 44 to 47; a
  // database in memory, or not yet written, has none.
  const char* path = sqlite3_db_filename(m_db, "main");
  if (!path || !*path) return -1;
  std::ifstream file(path, std::ios::binary);
  unsigned char header[48];
  if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return -1;
  return header[44] << 24 | header[45] << 16 | header[46] << 8 | header[47];
}
