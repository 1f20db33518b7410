#pragma once
// EPgDatabase: the PostgreSQL engine, for a dossier that several
// workstations share. The tables of a dossier live in one schema of a
// database, as in SQLite: "pos" (int8, the record's position), "rec" (the
// record's bytes as bytea) and one bytea column "kN" per key, compared byte
// by byte, so that the order of a key is the same on both engines.
//
// Writers of a dossier take one write lock at the start of their outermost
// transaction (an advisory lock of the schema), as SQLite's immediate
// transactions do: what a transaction read stays true until it commits,
// and no write meets another one's uncommitted rows. A commit that wrote
// notifies the other connections of the dossier, which tells them that
// rows they read ahead may have changed (CommitStamp), and moves the
// dossier's commit counter, which tells the next transaction of another
// connection whether what it read in earlier ones still holds (ReadEpoch),
// with the names of the tables it wrote (kCommitTables): what was read of
// the others still holds.
//
// Every statement with values is prepared once per connection and run with
// its values bound; names are quoted identifiers. No password is ever
// stored: the server authenticates the user itself (peer authentication)
// or libpq finds the password in the user's ~/.pgpass or service file.
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/orvasse/EDbEngine.h"

// Type oids of the parameters sent to the server.
inline constexpr unsigned kPgBytea = 17;
inline constexpr unsigned kPgInt8 = 20;
inline constexpr unsigned kPgText = 25;
inline constexpr unsigned kPgByteaArray = 1001;
inline constexpr unsigned kPgInt8Array = 1016;

struct pg_conn;
struct EPgReadCache;
struct EPgTableTexts;
struct pg_result;
typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

// Where a dossier's database is: the connection file of a data folder
// ("tralon.pg"), lines "name = value" with the names host, port, dbname,
// user, service, connect_timeout (seconds) and schema (the schema holding
// the dossier's tables; "public" when not given). A missing value is left
// to libpq, which reads PGHOST, PGPORT, PGDATABASE, PGUSER and PGSERVICE.
struct EPgConnection {
  std::map<std::string, std::string> values;  // libpq's names
  std::string schema = "public";

  // A connection file is a few lines.
  static constexpr size_t kMaxFileSize = 64 * 1024;
  // The server's longest name.
  static constexpr size_t kMaxSchemaName = 63;
  // How long a connection may take when the file does not say.
  static constexpr std::chrono::seconds kConnectTimeout{15};
  static constexpr long kMaxConnectTimeout = 3600;

  // Reads `path`, a regular file of at most kMaxFileSize bytes; false, with
  // `error` saying why, when it cannot be read, names an unknown value,
  // holds a password or a schema that SchemaError refuses.
  bool Read(const Chaine& path, std::string& error);
  bool Write(const Chaine& path) const;
  // Why `schema` cannot hold a dossier (empty, a zero byte, longer than
  // the server keeps, one of the server's own); empty when it can.
  static std::string SchemaError(const std::string& schema);
  std::chrono::seconds ConnectTimeout() const;
};

class EPgDatabase : public EDbDatabase {
 public:
  // Connects to the dossier's database; with `create`, makes its schema
  // when missing. Null with `error` (the server's or libpq's message) on
  // failure.
  static std::unique_ptr<EPgDatabase> Open(const EPgConnection& connection, bool create, std::string& error);
  // Connects to another dossier's database for reading only: every
  // transaction of the session is read-only, so that the server refuses
  // any write, and nothing is made there (neither schema nor table).
  static std::unique_ptr<EPgDatabase> OpenReadOnly(const EPgConnection& connection, std::string& error);
  ~EPgDatabase() override;
  EPgDatabase(const EPgDatabase&) = delete;
  EPgDatabase& operator=(const EPgDatabase&) = delete;

  std::unique_ptr<EDbTable> OpenTable(const Chaine& name, const std::vector<EDbKeyDef>& keys, bool create) override;
  int CheckTable(const Chaine& name, const std::vector<EDbKeyDef>& keys) override;
  bool TableExists(const Chaine& name) override;
  bool DropTable(const Chaine& name) override;
  bool RenameTable(const Chaine& from, const Chaine& to, const std::vector<EDbKeyDef>& keys) override;
  // Writes an SQLite copy of the dossier's tables at `path`.
  bool Backup(const Chaine& path) override;
  bool Begin() override;
  bool BeginConcurrent() override;
  uint64_t Conflicts() const override { return m_conflicts; }
  bool Commit() override;
  bool Rollback() override;
  int Depth() const override { return m_depth; }
  // The advisory lock that every connection holding record locks of the
  // dossier holds shared (EPgLocks), as SQL: the schema's hash with 1 in
  // the high half, apart from the write lock (the hash alone).
  static constexpr const char* kLocksTakenKey =
      "((1::int8 << 32) | (hashtext(current_schema())::int8 & 4294967295))";
  // Inside a transaction: whether another connection held record locks of
  // the dossier when it began (none can take one until it ends).
  bool LocksElsewhere() const { return m_depth == 0 || m_locksElsewhere; }
  // Inside a transaction that BeginConcurrent began: other connections
  // may commit while it runs.
  bool Concurrent() const { return m_depth > 0 && m_concurrent; }
  std::pair<uint64_t, uint64_t> DataStamp() override { return {m_generation, CommitStamp()}; }
  void SetProgress(EDbProgress* progress) override { m_progress = progress; }
  EDbProgress* GetProgress() const override { return m_progress; }
  std::string LastError() const override { return m_error; }
  // The server's version.
  bool EngineVersion(int& major, int& minor) const override;

  // A descriptor that becomes readable when the program is asked to end
  // (its signal handler's pipe, never read here): a connection under way
  // gives up then. -1 for none.
  static void SetEndRequestFd(int fd);
  // A session that the server ended (it stopped, its network went) is
  // lost with what it held: a transaction under way fails whole, the
  // next statement outside one connects again (at most once a second,
  // within the connection's time-out), takes again the locks the
  // program holds (`retake`: the statements, each answering true or
  // nothing) and goes on. LastError says why while it cannot.
  void SetRetakeLocks(std::function<std::vector<std::string>()> retake) { m_retakeLocks = std::move(retake); }
  // True once for each loss of the session, to tell the user once, with
  // libpq's reason.
  bool TakeConnectionLost(std::string& reason) override;
  // Sessions begun again so far.
  uint64_t Reconnections() const { return m_reconnections; }
  // The session ended and has not been begun again yet.
  bool IsSessionLost() const { return m_sessionLost; }
  // `text` as an SQL literal.
  std::string Literal(const std::string& text) const;
  std::vector<EDbStoredTable> StoredTables() override;

  // The connection, with no read sent ahead still answering on it.
  PGconn* Handle() {
    Settle();
    return m_conn;
  }
  const std::string& Schema() const { return m_schema; }
  uint64_t Generation() const { return m_generation; }
  // A write of the transaction; with `table` (its name as given), a write
  // of that table's records alone.
  void Changed() {
    Changed(std::string());
  }
  void Changed(const std::string& table);
  // Moves with every commit that another connection of the dossier made
  // (as far as its notification arrived) and with this one's writes.
  uint64_t CommitStamp();
  // The same, `now` the time the caller has just read.
  uint64_t CommitStamp(std::chrono::steady_clock::time_point now);
  // Moves whenever the stored structure may have changed: this connection
  // changed it or rolled back, another one committed a change of it.
  uint64_t StructureStamp();

  // "name" as an SQL identifier.
  std::string Quote(const std::string& name) const;
  // Runs SQL text built by the engine (no values in it); false on error.
  bool Exec(const std::string& sql);
  // The same for a change of structure.
  bool ExecStructure(const std::string& sql);

  // A statement with bound values: text values, their lengths and formats
  // (1: binary). Types of the parameters are given at preparation.
  struct Args {
    static constexpr int kMax = 64;
    const char* values[kMax] = {};
    int lengths[kMax] = {};
    int formats[kMax] = {};
    char ints[kMax][8] = {};
    int count = 0;
    void Bytes(const void* data, size_t size);
    void Key(const std::string* key) { key ? Bytes(key->data(), key->size()) : Null(); }
    void Text(const std::string& text) { Bytes(text.data(), text.size()); }
    void Int(int64_t value);
    void Null();
  };
  // Runs the statement of text `sql` (prepared on first use, with `types`
  // the type oids of its parameters) with `args`; binary results. Null
  // when it failed, with LastError and `status` set. The savepoints, the
  // preparation and the statements deferred meanwhile go with it, in one
  // round trip.
  PGresult* Run(const std::string& sql, const std::vector<unsigned>& types, const Args& args, int& status);
  // The same for a statement on records alone (a read or a write of a
  // table, no lock of the server): the deferred locks keep waiting. Within
  // the transaction no other station can ask for them (LocksElsewhere),
  // and the statements of this connection never meet its own locks; they
  // reach the server with a statement of another kind or the
  // transaction's end, or never, given back before then (TakeBack).
  PGresult* RunOnRecords(const std::string& sql, const std::vector<unsigned>& types, const Args& args, int& status);
  // The same for a read by key of table `table` (its name as given) whose
  // caller serves every record this transaction wrote from what it knows
  // of it: the waiting writes that cannot change which rows it finds nor
  // their keys (rewrites keeping every key, writes of other tables) keep
  // waiting as well, unless a savepoint waits, so that a later rewrite of
  // the same record can take the place of one (Compact). So do the
  // deletions waiting (DeferDelete): a row they remove is one the caller
  // knows deleted.
  PGresult* RunReadOf(const std::string& table, const std::string& sql, const std::vector<unsigned>& types,
                      const Args& args, int& status);
  // The same for a read of the server's catalogue, which no write of a
  // table changes: every waiting write keeps waiting, unless a savepoint
  // waits.
  PGresult* RunOnCatalog(const std::string& sql, const std::vector<unsigned>& types, const Args& args, int& status);
  // A statement whose answer is known before it runs (a record lock
  // certain to be granted): sent with the next statement (but one on
  // records alone, RunOnRecords), the end of the transaction or Flush, in
  // the order deferred. Only inside a transaction.
  void Defer(const std::string& sql, const std::vector<unsigned>& types, const Args& args);
  // Takes back the latest lock deferred by `sql` with `args` while it has
  // not reached the server: its release need not reach it either, and
  // nothing ran on the server in between that another station could tell
  // apart. False when no such lock waits.
  bool TakeBack(const std::string& sql, const Args& args);
  bool HasDeferred() const { return !m_deferred.empty(); }
  // Whether a deferred write waits (DeferWrite).
  bool WritesWait() const;
  // A write certain to succeed (its record there, none of its keys
  // changing) deferred the same way, with the savepoints it belongs in:
  // a failure of the server shows on the statement it goes with, or on
  // the commit. Only inside a transaction. With `row`, the index of the
  // value that names the written row: a write of the same row by the same
  // statement still waiting then, in the same savepoint, gives way to it
  // (Compact). `table` is the written table's name as given; `keepsKeys`
  // says that the write leaves the rows of the table and their keys as
  // they were (RunReadOf). `insertAs`: of an insertion at a position
  // given, its own statement; of a rewrite of a row, the statement that
  // inserts a row of the same table at a position given, with the
  // record and keys of the rewrite's: one still waiting for the same row
  // takes the rewrite's values in its place (Compact).
  // `arraySql`: the same statement for several rows at once, each of its
  // values the array of the rows' values at that place (int8[] for int8,
  // bytea[] for bytea): writes of a table waiting one after the other by
  // the same statement go as one, in their order (BatchRows). Only for
  // writes that leave every other row and key of the table as they were
  // when they run together: insertions at given positions, rewrites
  // keeping their keys.
  void DeferWrite(const std::string& sql, const std::vector<unsigned>& types, const Args& args,
                  const std::string& table, bool keepsKeys, int row = -1, const std::string* insertAs = nullptr,
                  const std::string* arraySql = nullptr);
  // The deletion of the record at `pos` of `table` (its name as given),
  // certain to succeed, deferred the same way by `sql` (one int8 value,
  // the position). A read of the table by RunReadOf lets it wait: its
  // caller takes a row at a position it knows deleted for the sign that
  // the deletion still waits (Flush, then read again). Deletions waiting
  // one after another go as one statement, `batchSql` (one int8[] value,
  // the positions).
  void DeferDelete(const std::string& sql, const std::string& batchSql, int64_t pos, const std::string& table);
  // A read sent before its rows are asked for (the next rows of a walk),
  // its answer for `owner` alone (TakeAhead): only outside a transaction,
  // with no statement waiting, and for a statement already prepared.
  // Another statement on the connection waits for the answer first and
  // keeps it for `owner`; a read sent ahead for another owner drops it.
  // False when it was not sent. A failure of the server shows on the
  // reads that follow, never through the read sent ahead.
  bool SendAhead(const void* owner, const std::string& sql, const Args& args);
  // The answer to the read that `owner` sent ahead, waited for when it
  // has not come yet; null when there is none or it failed. The caller
  // clears it; the database forgets it either way.
  PGresult* TakeAhead(const void* owner);
  // How long statements have waited, in all, for the answer to a read
  // sent ahead before they could go: time that no caller paused.
  std::chrono::steady_clock::duration WaitedAhead() const { return m_waitedAhead; }
  // Sends what waits (savepoints, deferred statements) now.
  bool Flush();
  // A one-dimension array of `values` (null for a null element) of the
  // type `element` (an oid), in the server's binary form.
  static std::string BinaryArray(unsigned element, const std::vector<std::optional<std::string_view>>& values);
  // Exchanges with the server so far: each one a message and its answer.
  uint64_t RoundTrips() const { return m_roundTrips; }
  // Statements sent so far (a text of several counts as one), whichever
  // round trip took them.
  uint64_t StatementsRun() const { return m_statementsRun; }
  // Rows a walk had, or had asked for ahead, and read again because the
  // walk paused, they grew old or another connection committed: each
  // time costs the walk a round trip, and its batches start small again
  // when it was within one.
  uint64_t WalkRowsReadAgain() const { return m_walkRowsReadAgain; }
  void CountWalkRowsReadAgain() { ++m_walkRowsReadAgain; }
  // Whether the result came from a statement that succeeded.
  int StatusOf(PGresult* result);
  // The write lock for a write outside a transaction of the caller: a
  // transaction of its own, committed by Finish.
  bool Own(bool& own);
  int Finish(bool own, int status);

  // Whether table `name` has column `column`; cached until the structure
  // moves.
  bool HasColumn(const std::string& name, const std::string& column);
  // SQL of the index of key `def` on table `name`.
  std::string KeySql(const std::string& name, const EDbKeyDef& def) const;
  static std::string Column(int key) { return "k" + std::to_string(key); }

  // Reading a big-endian integer of a binary result.
  static int64_t Int(PGresult* result, int row, int column);

  // What the tables of one name learnt inside a transaction of this
  // connection (EPgReadCache.h).
  EPgReadCache* CacheOf(const std::string& table);
  // What the tables of one name share on this connection (EPgTable.h).
  EPgTableTexts& TextsOf(const std::string& table);
  // Asks the server whether table `asking` (its name as given), those
  // that this transaction wrote, and those that the one before wrote while
  // its reads hold, have rules the engine did not make, for those not
  // asked yet in the transaction (EPgReadCache::ownRulesOnly), taking
  // first the lock of each that a write takes, for the transaction.
  void AskOwnRules(const std::string& asking);
  // Moves at the start of an outermost transaction when another
  // connection may have written since this one's last transaction, at
  // every rollback and with every change of structure by this connection:
  // what transactions read before it moved need not hold any more.
  uint64_t ReadEpoch() const { return m_readEpoch; }
  // Moves at the start of every outermost transaction.
  uint64_t Transaction() const { return m_transactions; }
  // The sequence of the dossier's schema that every commit that wrote
  // moves, under kCommitLockKey.
  static constexpr const char* kCommitCounter = "\"$commits\"";
  // Beside it, what each of those commits wrote: one row a commit, its
  // counter's value and the names of the tables it wrote (the empty name:
  // anything, a change of structure among it). A transaction of another
  // connection that finds a row for every commit since its last one
  // forgets only what it read of those tables; one missing (a program
  // that does not keep them, rows pruned) has it forget everything.
  static constexpr const char* kCommitTables = "\"$commit_tables\"";
  // Rows older than that many commits go.
  static constexpr int64_t kCommitTablesKept = 4096;
  // The lock that a commit that writes takes from its number to its end:
  // commits are numbered in the order they end, so that a transaction
  // that reads the counter knows that every commit numbered below it has
  // ended (the schema's hash with 4 in the high half).
  static constexpr const char* kCommitLockKey =
      "((4::int8 << 32) | (hashtext(current_schema())::int8 & 4294967295))";
  // The session's setting holding the number of its last commit, which
  // its next transaction leaves aside among the others'.
  static constexpr const char* kOwnStamp = "tralon.stamp";

 private:
  explicit EPgDatabase(PGconn* conn, const std::string& schema);
  // Waits for `conn`, started, to connect: false, with `error`, when it
  // failed, the time-out went by or the program is asked to end.
  static bool WaitConnected(PGconn* conn, std::chrono::seconds timeout, std::string& error);
  // A new connection to the server of `connection`; null, with `error`, on
  // failure.
  static PGconn* Connect(const EPgConnection& connection, std::string& error);
  // The settings of a new session; with `create`, makes the schema.
  bool StartSession(bool create);
  // Whether the session is there to use; outside a transaction, begins it
  // again when the server ended it.
  bool Alive();
  // Runs SQL text as it is, without the savepoints waiting.
  bool Send(const std::string& sql);
  // One statement of a pipeline: SQL text without values (`name` null), or
  // a prepared statement (`prepare`: prepared first from `sql`).
  struct Step {
    const std::string* sql = nullptr;
    const std::string* name = nullptr;
    const std::vector<unsigned>* types = nullptr;
    bool prepare = false;
    int count = 0;
    const char* const* values = nullptr;
    const int* lengths = nullptr;
    const int* formats = nullptr;
  };
  // A statement deferred, its values its own.
  struct Deferred {
    enum Kind { kLock, kWrite, kText };
    Kind kind = kLock;
    std::string sql;
    std::vector<unsigned> types;
    std::string data;          // the values, one after the other
    std::vector<int> lengths;  // ... their lengths, -1 for null
    std::vector<const char*> pointers;
    std::vector<int> formats;
    size_t Count() const { return lengths.size(); }
    // Value `i`; null for none.
    std::optional<std::string_view> Value(size_t i) const;
    // Takes the values of `args`, in place of any before.
    void Store(const Args& args);
    int row = -1;  // of a write: the index of the value naming its row
    std::string table;       // of a write: the table written
    bool keepsKeys = false;  // ... leaving its rows and their keys as they were
    std::string insertAs;    // DeferWrite
    // Of a deletion (DeferDelete): the statement deleting several
    // positions at once; empty for any other write.
    std::string batchSql;
    std::string arraySql;  // DeferWrite
  };
  // Sends `steps` in one round trip; the result of the last one (null when
  // any failed, with `status` of the first failure, LastError, and
  // m_failedStep its index).
  PGresult* Pipeline(const std::vector<Step>& steps, int& status);
  void ForgetPrepared(const std::vector<Step>& steps);
  // Adds to `steps` the savepoints waiting (`texts` holds their text),
  // then the deferred statements; `savepoints` false leaves them out.
  // Returns the index in `steps` past the savepoints.
  // With `locksWait`, the deferred locks stay deferred.
  size_t Waiting(std::vector<Step>& steps, std::vector<std::string>& texts, bool savepoints, bool locksWait = false);
  // Whether the savepoints of nested transactions committed since the
  // last ones sent are released before the next ones, or left beneath
  // them (a statement less; the server takes a savepoint of a name it
  // has as a new one, the newest of a name being the one rolled back to),
  // up to a bound of savepoints left in a transaction. KeepCommitted
  // counts those left once the savepoints went.
  bool ReleasesCommitted() const;
  void KeepCommitted();
  void DeferText(const std::string& sql);
  // Drops the deferred writes that later ones rewrite.
  void Compact();
  // Gives the deferred insertions the values of the rewrites of their
  // rows that follow them, dropping those (DeferWrite's `insertAs`).
  void FoldIntoInsertions();
  // Makes one statement of the deletions deferred one after another.
  void BatchDeletions();
  // Between savepoints and locks, puts the deferred writes of each table
  // together, each table's in their order, where the table was first
  // written: with no rule of the server's on them (DeferWrite), the
  // tables' rows end the same.
  void GroupByTable();
  // Makes one statement (`arraySql`) of the writes deferred one after
  // another by the same statement with one, each of a row of its own.
  void BatchRows();
  void DropDeferredWrites();
  // The state once the steps that Waiting added went through.
  void Sent(bool savepoints, bool locksWait = false);
  // `readOf`: the table of a read for RunReadOf; `lead`, SQL texts without
  // values run just before the statement, in the same round trip.
  PGresult* Run(const std::string& sql, const std::vector<unsigned>& types, const Args& args, int& status,
                bool locksWait, const std::string* readOf = nullptr, const std::vector<std::string>* lead = nullptr);
  bool Begin(bool concurrent);
  // Ends the outermost transaction with `verb` (COMMIT or ROLLBACK) and
  // the deferred statements; PGresult of the verb, null on failure.
  PGresult* End(const std::vector<std::string>& verbs, bool deferredFirst, int& status);
  // Whether the commit counter can be read and moved by this connection,
  // made when missing. Sets m_notify.
  bool CommitCounter();
  const std::string& NameOf(const std::string& sql, const std::vector<unsigned>& types, bool& prepare);
  // `now`: the time, when the caller has just read it.
  void Notified(std::optional<std::chrono::steady_clock::time_point> now = std::nullopt);
  bool CacheCurrent();
  // The sequences of the autoincrement keys of table `table` (EPgTable),
  // their names as stored, into `names`; false on failure.
  bool CounterSequences(const std::string& table, std::vector<std::string>& names);
  // Forgets what this connection read of the tables that other
  // connections' commits wrote, `tables` their names one a line.
  void ForgetWritten(std::string_view tables);
  // Waits for the answer of the read sent ahead, if any, and keeps it for
  // its owner: before any other statement on the connection.
  void Settle();
  // The session ended (`reason`: libpq's words): given up until the next
  // statement outside a transaction begins another.
  void SessionLost(const std::string& reason);

  PGconn* m_conn;
  EPgConnection m_connection;   // what it connected with, to connect again
  bool m_sessionLost = false;   // the session ended, not begun again yet
  bool m_lostUntold = false;    // ... TakeConnectionLost not asked since
  std::string m_lostReason;     // ... libpq's words when it went
  std::optional<std::chrono::steady_clock::time_point> m_triedAt;  // the last try to begin it again
  std::function<std::vector<std::string>()> m_retakeLocks;
  uint64_t m_reconnections = 0;
  const void* m_aheadOwner = nullptr;    // the owner of the read sent ahead (SendAhead)
  bool m_aheadSent = false;              // ... its answer still on the connection
  PGresult* m_aheadResult = nullptr;     // ... its answer, once waited for
  std::chrono::steady_clock::duration m_waitedAhead{};
  std::string m_schema;
  std::string m_channel;  // quoted
  std::string m_error;
  std::string m_errorState;  // the server's code of the last error, empty for none given
  uint64_t m_conflicts = 0;   // deadlocks and serialisation failures the server reported
  int m_lastStatus = dbOk;
  int m_depth = 0;
  int m_savepoints = 0;         // nested transactions whose savepoint the server has
  int m_serverSavepoints = 0;   // ... with those committed since, not released yet
  int m_keptSavepoints = 0;     // committed savepoints left on the server beneath newer ones
  uint64_t m_readEpoch = 0;
  uint64_t m_transactions = 0;
  bool m_hasStamp = false;      // the commit counter is there for this connection
  int64_t m_stamp = -1;         // ... where this connection's last transaction left it; -1: unknown
  std::string m_notify;         // the commit's move of the counter and notification, but its payload
  bool m_hasCommitTables = false;          // kCommitTables is there for this connection
  std::set<std::string> m_writtenTables;   // by the outermost transaction, "" for anything
  bool m_wrote = false;         // the outermost transaction wrote
  bool m_structure = false;     // ... or changed the structure
  bool m_locksElsewhere = true; // LocksElsewhere
  bool m_concurrent = false;    // the outermost transaction began by BeginConcurrent
  EDbProgress* m_progress = nullptr;
  uint64_t m_generation = 0;
  uint64_t m_commits = 0;       // notifications of other connections' commits
  uint64_t m_structures = 0;    // of their changes of structure, and this one's
  std::chrono::steady_clock::time_point m_polled;  // when the socket was last read for them
  std::unordered_map<std::string, std::string> m_prepared;  // SQL text -> statement name
  std::vector<Deferred> m_deferred;
  uint64_t m_roundTrips = 0;
  uint64_t m_statementsRun = 0;
  uint64_t m_walkRowsReadAgain = 0;
  uint64_t m_statements = 0;  // names given to prepared statements
  size_t m_failedStep = 0;
  uint64_t m_cacheStamp = ~uint64_t{0};
  std::map<std::string, bool> m_tablesKnown;
  std::map<std::string, bool> m_columnsKnown;
  // The schema's whole catalogue, read in one statement once a few
  // look-ups since the last change of structure missed the maps above
  // (opening a dossier checks every table): what it does not list does
  // not exist. Forgotten with them.
  struct StoredIndex {
    bool unique, partial;
    std::string column;
  };
  bool LoadCatalogue();
  int m_catalogueMisses = 0;
  bool m_catalogueLoaded = false;
  std::set<std::string> m_catalogueTables;
  std::set<std::string> m_catalogueColumns;                             // table '\0' column
  std::map<std::string, std::map<std::string, StoredIndex>> m_catalogueIndexes;  // by table, by index
  std::unordered_map<std::string, std::unique_ptr<EPgReadCache>> m_caches;  // by table name
  std::unordered_map<std::string, std::unique_ptr<EPgTableTexts>> m_texts;  // by table name
};
