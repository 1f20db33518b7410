#pragma once
// ESqliteDatabase: the SQLite engine: one database file in WAL mode with
// synchronous=FULL, so that a committed transaction survives a crash and an
// interrupted one leaves nothing. Every SQL text of the framework is here
// and in ESqliteTable: names are quoted identifiers, values are bound.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/orvasse/EDbEngine.h"

struct sqlite3;
struct sqlite3_stmt;
class ESqliteTable;

// The prepared statements that closed table objects of a connection left,
// for the next table object that runs the same SQL: a document's tables
// are opened and closed many times, each opening preparing its statements
// again else. Statements go back reset and unbound; a change of structure
// through the connection (ESqliteDatabase::StructureChanges) or its end
// drops them. Shared by the connection and its tables, so that a table
// closed after its connection gives its statements back to nothing.
// It keeps too the largest block a closed table read its rows into: each
// long walk of a new table object would else grow one anew, a megabyte of
// fresh pages.
class ESqliteStatements {
 public:
  ~ESqliteStatements() { Close(); }
  // A statement of `sql` left, or null.
  sqlite3_stmt* Take(const std::string& sql);
  // Keeps `stmt` for another table, or finalizes it.
  void GiveBack(sqlite3_stmt* stmt);
  // The rows' block left by a closed table, for a walk whose rows need
  // more than kMinBytes: when it holds at least `size` bytes, swapped with
  // `bytes`, whose first `kept` bytes it takes; false else.
  bool TakeBytes(std::string& bytes, size_t size, size_t kept);
  // Keeps the rows' block of a table that closes, when the largest.
  void GiveBytes(std::string&& bytes);
  // The structure changed: what was prepared before goes.
  void Drop();
  // The connection ends: nothing is kept any more.
  void Close();

 private:
  static constexpr size_t kMax = 512;
  static constexpr size_t kMinBytes = 1u << 16, kMaxBytes = 8u << 20;
  std::mutex m_mutex;
  bool m_closed = false;
  std::string m_bytes;
  std::unordered_multimap<std::string, sqlite3_stmt*> m_spare;
};

// What the tables of one name read and wrote inside the outermost
// transaction of a connection (ESqliteDatabase::Known): the records by
// position, and the answers of reads by key (the record found, or none).
// Every write through the tables follows it there: an answer goes when the
// record it found changes, or when a record written has a key it looked
// among.
struct ESqliteKnownRows {
  struct Answer {
    int key;
    int seek;  // EDbTable::Seek: seekEqual (`low` alone), seekAtOrAfter (from `low` on), seekFirst or seekLast
    size_t lowHash = 0;  // std::hash of `low`: most answers differ there alone (first, with the key and the seek)
    bool hasLow, hasHigh;
    std::string low, high;  // the values looked among: low included, high excluded
    int64_t pos;            // -1: no record there
    std::string stored;     // the key of the record found (seekEqual: `low`)
    bool Covers(const std::string& value) const {
      if (seek == EDbTable::seekEqual) return value == low;
      return (!hasLow || value >= low) && (!hasHigh || value < high);
    }
  };
  std::unordered_map<int64_t, std::string> records;
  std::vector<Answer> answers;
  // What the table knows it may read again; the deferred writes stay.
  void Forget() {
    records.clear();
    answers.clear();
  }

  // Deferred writes (ESqliteDatabase::DeferWrites). A row rewritten in the
  // transaction has what it holds at the end of each level of nesting it
  // was written in, innermost last: a rollback of a level drops that
  // level's, a commit makes them the level's around it. A rewrite that
  // keeps every key of the row changes the last one in memory alone; the
  // record goes to SQLite when the transaction commits or before anything
  // else reads or changes the table in SQLite.
  struct Version {
    int level;     // the level of nesting it holds at the end of (ESqliteDatabase::DeferLevel)
    int storedAt;  // the level SQLite holds it at (its savepoint undoes it), -1: in memory alone
    bool known;    // record and keys are here; else SQLite holds them (a delete, a range changed)
    std::string record;
    std::vector<std::string> keys;  // its keys' values, as the write gave them
    uint64_t nullKeys = 0;          // the keys without a value
  };
  std::string name;    // the table's, when its writes are deferred
  bool defer = false;  // rewrites of rows whose keys stay are deferred
  std::unordered_map<int64_t, std::vector<Version>> rows;
  sqlite3_stmt* store = nullptr;  // writes a deferred record
  // The record at `pos` as the transaction holds it, when a write kept it
  // here; null: as SQLite holds it.
  const std::string* Deferred(int64_t pos) const {
    if (rows.empty()) return nullptr;
    const auto it = rows.find(pos);
    return it != rows.end() && !it->second.empty() && it->second.back().known ? &it->second.back().record : nullptr;
  }
};

class ESqliteDatabase : public EDbDatabase {
 public:
  // Opens (creating when missing) the database at `path`; null on failure.
  // A `temporary` database (a working file that goes with its table) is
  // never synced to the disk: a crash of the system may lose it, which
  // loses nothing that was stored.
  static std::unique_ptr<ESqliteDatabase> Open(const Chaine& path, bool temporary = false);
  // A database of this connection alone, without a name: kept in memory
  // until it outgrows its cache, gone when it is closed.
  static std::unique_ptr<ESqliteDatabase> OpenPrivate();
  // The database at `path` for reading only: never made when missing,
  // never written (the engine refuses every write), its file left as it
  // was. Null when there is no readable database there.
  static std::unique_ptr<ESqliteDatabase> OpenReadOnly(const Chaine& path);
  ~ESqliteDatabase() override;
  ESqliteDatabase(const ESqliteDatabase&) = delete;
  ESqliteDatabase& operator=(const ESqliteDatabase&) = delete;

  std::unique_ptr<EDbTable> OpenTable(const Chaine& name, const std::vector<EDbKeyDef>& keys, bool create) override;
  int CheckTable(const Chaine& name, const std::vector<EDbKeyDef>& keys) override;
  bool TableExists(const Chaine& name) override;
  bool DropTable(const Chaine& name) override;
  bool RenameTable(const Chaine& from, const Chaine& to, const std::vector<EDbKeyDef>& keys) override;
  bool Backup(const Chaine& path) override;
  bool EngineVersion(int& major, int& minor) const override;
  // The schema format number of the database file's header.
  int FileFormat() const override;
  bool Begin() override;
  bool Commit() override;
  bool Rollback() override;
  // Between FULL and NORMAL (which in WAL mode syncs at the checkpoints
  // only); a database whose commits are not synced keeps its setting.
  bool SetCommitsSynced(bool synced) override;
  std::pair<uint64_t, uint64_t> DataStamp() override { return {m_generation, CommitStamp()}; }
  // The view is a read of the schema left open: SQLite keeps the read
  // transaction of a statement that has not been reset.
  bool BeginReadSnapshot() override;
  void EndReadSnapshot() override;
  int Depth() const override { return m_depth; }
  void SetProgress(EDbProgress* progress) override { m_progress = progress; }
  EDbProgress* GetProgress() const override { return m_progress; }
  std::vector<EDbStoredTable> StoredTables() override;

  sqlite3* Handle() const { return m_db; }
  // Made by OpenPrivate: no other connection can reach it.
  bool IsPrivate() const { return m_private; }
  // A private database keeps up to `kib` KiB of its pages in memory
  // before it writes them to its file (false for any other database);
  // ResetCache gives back the cache it had and frees what is over it
  // (false when SetPrivateCache had not changed it).
  bool SetPrivateCache(int kib);
  // The same for any database of this connection, for a long run of work
  // in one transaction whose pages would not stay in the usual cache
  // (false, nothing changed, when the setting is refused).
  bool SetCache(int kib);
  bool ResetCache();
  // Counts the changes made through this connection (writes, transaction
  // boundaries), so that tables know when rows they read ahead went stale.
  uint64_t Generation() const { return m_generation; }
  void Changed() {
    if (!m_keyReaders->empty()) ReadKeysBeforeChange();
    ++m_generation;
  }
  // Before a write: the savepoints of the nested transactions begun since
  // the last ones sent go first (Begin), then Changed. False when one could
  // not be made: the write must not run.
  bool BeforeWrite() {
    if (m_snapshot) EndReadSnapshot();
    if (m_savepointsSent < m_depth - m_joinedLevels && !SendSavepoints()) return false;
    Changed();
    return true;
  }
  // While on, a transaction begun inside another one opens no savepoint:
  // it joins the one around it (and so do those begun inside it), and its
  // Rollback undoes nothing at once but has the transaction it joined
  // undone whole (whose Commit then rolls it back and fails). For a run
  // that undoes everything on any failure, so that its many small writes
  // pay no savepoint each.
  void SetJoinNested(bool on) { m_joinNested = on; }
  bool IsJoinNested() const { return m_joinNested; }
  // A private database's rollback journal off (or on again, in memory),
  // outside any transaction: for a write whose failure has the database
  // made again, which then needs none. False when it could not be changed.
  bool SetJournal(bool on);
  // The tables whose walk served a row without reading its key: each reads
  // it at the next change, before the change is made. Shared with the
  // tables, which may outlive the connection.
  using KeyReaders = std::vector<ESqliteTable*>;
  const std::shared_ptr<KeyReaders>& KeyReadersBeforeChange() const { return m_keyReaders; }
  // Counts what may have changed the stored structure here: statements run
  // as text and rollbacks.
  uint64_t StructureChanges() const { return m_structureChanges; }
  // Moves with every commit to the database, of this connection or
  // another one: the change counter and frame count of the header of the
  // WAL index, which every connection to the database shares in memory, so
  // that it costs no system call (SQLite's own data_version does). Never
  // the same twice while the index cannot be read. Asked at every row a
  // walk serves from the rows it read ahead.
  uint64_t CommitStamp() {
    if (!m_walIndex) return MapCommitStamp();
    // iChange (offset 8) and mxFrame (offset 16) of the first copy of the
    // header, which a commit writes last.
    const uint32_t change = __atomic_load_n(reinterpret_cast<const uint32_t*>(m_walIndex + 8), __ATOMIC_ACQUIRE);
    const uint32_t frames = __atomic_load_n(reinterpret_cast<const uint32_t*>(m_walIndex + 16), __ATOMIC_ACQUIRE);
    return (uint64_t{change} << 32 | frames) & ~(uint64_t{1} << 63);
  }
  // What the tables of `table` read and wrote in the outermost transaction
  // under way, which holds the database's write lock: no other connection
  // changes a row before it ends, and every change through this one goes
  // through the tables, which keep it up to date (KnownWritten after each
  // write). Null outside a transaction. Forgotten at the transaction's end,
  // at any rollback (of a savepoint too), at SQL run as text, and when the
  // rows changed otherwise than through the tables.
  // `cached` holds what it gave the table before (null at first): the
  // connection keeps each for its whole life.
  ESqliteKnownRows* Known(const std::string& table, ESqliteKnownRows*& cached);
  // After a write the table followed in Known.
  void KnownWritten();
  void ForgetKnown();
  // While on, inside a transaction, a rewrite of a row of `table` that
  // keeps every key the row has is kept in memory (ESqliteKnownRows::rows)
  // and written once: when the outermost transaction commits, or before any
  // other statement reads or changes the table in SQLite (a walk, a visit,
  // a read after a row, a delete of a range, SQL text, a backup). Reads by
  // position and by any key get the record as written. The first rewrite
  // of a row in a transaction is written, which tells its keys. A savepoint
  // rolled back undoes the deferred writes made since it began, and a
  // rollback of the whole transaction all of them. For long runs of
  // rewrites of the same rows (a recalculation's articles and customers).
  void DeferWrites(const std::string& table, bool on);
  // The level of nesting a write is made at: joined transactions count as
  // the one they joined.
  int DeferLevel() const { return m_depth - m_joinedLevels; }
  // Kept in memory instead of written, when `known`'s writes are deferred
  // and the row's keys are those it holds: true then.
  bool DeferWrite(ESqliteKnownRows& known, int64_t pos, const void* record, int size,
                  const std::vector<const std::string*>& keys);
  // After a write that SQLite made on a row of `known` (`keys` null: the
  // row deleted, or changed in a way not known), what it holds now.
  void DeferredStored(ESqliteKnownRows& known, int64_t pos, const void* record, int size,
                      const std::vector<const std::string*>* keys);
  // After a statement that changed rows of `known` not named: none of them
  // is known any more.
  void DeferredStoredAll(ESqliteKnownRows& known);
  // The deferred writes of `known` (of every table) written to SQLite at the
  // current level; dbOk, or the status of the write that failed.
  int FlushDeferred(ESqliteKnownRows& known);
  int FlushAllDeferred();
  // Runs SQL text built by the engine only (no data in it); false on error.
  bool Exec(const std::string& sql);
  // "name" as an SQL identifier.
  static std::string Quote(const std::string& name);
  // Whether table `name` has the column of key `key`; answered from the
  // schema cache while the schema stays as it was read.
  bool HasKeyColumn(const std::string& name, const std::string& column);
  // Whether it has the column of each of `keys` (ESqliteTable::Column),
  // answered at once for the same name and keys while the schema stays.
  bool HasKeyColumns(const std::string& name, const std::vector<EDbKeyDef>& keys);
  // The schema's version (SQLite's schema_version), -1 when it cannot be
  // read: read again only once this connection changed the structure or
  // rolled back, or a connection committed (CommitStamp).
  int64_t SchemaVersion();
  // The statements its closed tables left (ESqliteStatements).
  const std::shared_ptr<ESqliteStatements>& Statements() const { return m_statements; }

 private:
  explicit ESqliteDatabase(sqlite3* db);
  static int OnProgress(void* self);
  // Transaction statements, prepared once: every write outside a
  // transaction of the caller brackets itself in one.
  enum Verb { verbBegin, verbCommit, verbRollback, verbRollbackTo, verbJournalOff, verbJournalOn };
  sqlite3_stmt* VerbStatement(Verb verb, int depth);
  bool Run(Verb verb, int depth);
  void ReadKeysBeforeChange();
  // CommitStamp before the index is mapped: maps it (none for a private
  // database).
  uint64_t MapCommitStamp();

  sqlite3* m_db;
  std::map<int, sqlite3_stmt*> m_verbs;  // by verb and depth
  const unsigned char* m_walIndex = nullptr;  // the index's header, in the connection's own mapping
  uint64_t m_unreadStamps = 0;
  bool m_private = false;  // no other connection can change it
  bool m_cacheSet = false;  // SetPrivateCache changed the cache
  int m_cacheBefore = 0;    // the cache_size it had then
  bool m_mapped = false;    // SetCache mapped the file too
  static std::unique_ptr<ESqliteDatabase> Connect(const char* name, bool readOnly = false);
  int m_depth = 0;
  sqlite3_stmt* m_snapshot = nullptr;  // the read held open (BeginReadSnapshot)
  sqlite3_stmt* m_snapshotRead = nullptr;  // its statement, kept prepared
  // The transactions of m_depth that SQLite has: the outermost, then the
  // nested ones whose savepoint went, each before the first write in it.
  int m_savepointsSent = 0;
  bool SendSavepoints();
  bool m_joinNested = false;   // SetJoinNested
  int m_joinedLevels = 0;      // the innermost levels of m_depth that joined
  int m_joinedUndoneAt = 0;    // the level they joined, when one was rolled back
  EDbProgress* m_progress = nullptr;
  uint64_t m_generation = 0;
  uint64_t m_structureChanges = 0;
  std::unordered_map<std::string, ESqliteKnownRows> m_known;
  std::vector<ESqliteKnownRows*> m_deferred;  // the tables DeferWrites named, in m_known
  // The end of level `level` for the deferred writes: kept (a commit) or
  // undone (a rollback).
  void EndDeferredLevel(int level, bool kept);
  // The rows whose versions a level of nesting holds or SQLite holds at it
  // (a row may come more than once), by level: the end of a level looks at
  // those alone, not at every row deferred in the transaction.
  std::vector<std::vector<std::pair<ESqliteKnownRows*, int64_t>>> m_deferredAt;
  void DeferredAt(int level, ESqliteKnownRows& known, int64_t pos);
  int64_t m_knownChanges = -1;  // the connection's row changes Known is up to date with
  std::shared_ptr<ESqliteStatements> m_statements = std::make_shared<ESqliteStatements>();
  std::shared_ptr<KeyReaders> m_keyReaders = std::make_shared<KeyReaders>();

  // What is known of the schema (tables present, key columns present) as
  // of its version m_schemaVersion: opening a table asks the same questions
  // each time, and any change of the schema, by any connection, moves the
  // version and empties the cache. A rollback empties it too, as it may
  // take a change back to an earlier version.
  bool SchemaCurrent();
  sqlite3_stmt* m_schemaVersionStmt = nullptr;
  int64_t m_schemaVersion = -1;
  uint64_t m_schemaVersionChanges = 0, m_schemaVersionCommit = 0;
  bool m_syncedCommits = false;  // opened with synchronous=FULL  // what it was read after
  std::map<std::string, bool> m_tablesKnown;
  std::map<std::string, bool> m_columnsKnown;
  std::unordered_map<std::string, bool> m_keysKnown;  // HasKeyColumns: the name, then the keys' numbers
};

// While it lives, the transactions begun on `database`, when it is SQLite's,
// inside the one under way join it (SetJoinNested); the switch as it was
// afterwards. Nothing on another engine, which keeps its savepoints.
class ESqliteJoinNested {
 public:
  explicit ESqliteJoinNested(EDbDatabase* database)
      : m_database(dynamic_cast<ESqliteDatabase*>(database)), m_before(m_database && m_database->IsJoinNested()) {
    if (m_database) m_database->SetJoinNested(true);
  }
  ~ESqliteJoinNested() {
    if (m_database) m_database->SetJoinNested(m_before);
  }
  ESqliteJoinNested(const ESqliteJoinNested&) = delete;
  ESqliteJoinNested& operator=(const ESqliteJoinNested&) = delete;

 private:
  ESqliteDatabase* m_database;
  bool m_before;
};
