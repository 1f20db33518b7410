#pragma once
// The storage engine behind the data framework. Tables, schema and loader
// know the engine only through these two interfaces, so that another engine
// (a client-server one) can serve a dossier; every SQL text lives in the
// engine. An engine table holds, per record, its position (stable for the
// life of the record), its bytes and the stored form of each of its keys
// (EKeyCodec), and beside the records the variable-length values of each
// record by (position, variable id).
//
// Objects are used by one thread at a time.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Chaine.h"

// Status of an engine call (the values the tables test).
enum EDbStatus {
  dbOk = 0,
  dbIoError = 2,
  dbKeyNotFound = 4,
  dbDuplicateKey = 5,
  dbEndOfFile = 9,
  dbKeyNotModifiable = 10,
  dbInvalidKey = 6,
  dbInterrupted = 30,
  dbRecordLocked = 84,
  dbFileLocked = 85,
};

struct EDbKeyDef {
  int number = 0;
  bool unique = true;
  bool nullable = false;
};

// Bounds of a read in stored key form: low included, high excluded; null
// for no bound.
struct EDbBounds {
  const std::string* low = nullptr;
  const std::string* high = nullptr;
};

// A stored row as it is: position, record bytes and the stored form of each
// key of the table (in the order of the keys it was opened with; none: the
// key is null). Copies between engines go through it.
struct EDbRow {
  int64_t pos = -1;
  std::string record;
  std::vector<std::optional<std::string>> keys;
};

// A stored table and its keys, as the database holds them.
struct EDbStoredTable {
  Chaine name;
  std::vector<EDbKeyDef> keys;
};

// An autoincrement key of a table: its number, the offset of its one
// segment, an int32, in the records, and how its stored form is made from
// a value of it.
struct EDbCounter {
  int key = 0;
  int offset = 0;
  void (*keyOf)(const void* context, int32_t value, std::string& out) = nullptr;
  const void* context = nullptr;
};

// Asked now and then during a long engine call; false stops the call,
// which then fails with dbInterrupted.
class EDbProgress {
 public:
  virtual bool Continue() = 0;

 protected:
  ~EDbProgress() = default;
};

class EDbTable {
 public:
  enum Seek {
    seekFirst,         // lowest key
    seekLast,          // highest key
    seekAtOrAfter,     // first key >= value
    seekAfter,         // first (key, pos) > (value, pos)
    seekBefore,        // last key < value
    seekBeforeCursor,  // last (key, pos) < (value, pos)
    seekEqual,         // first key == value (the lowest position of those)
  };

  virtual ~EDbTable() = default;

  // Reads in the order of key `key` (records whose key is null are not in
  // it), within `bounds`. On success returns the position, copies the record
  // into `record` (`size` bytes, zero-filled past a shorter stored record)
  // and its stored key into `keyOut`; -1 when there is no such record, with
  // `status` dbEndOfFile, or dbIoError / dbInterrupted. `keyOut` may be
  // `value` itself: the value is read before the key is written.
  virtual int64_t Read(int key, Seek seek, const std::string& value, int64_t pos, const EDbBounds& bounds,
                       void* record, int size, std::string& keyOut, int& status) = 0;
  // The stored form of a key computed from a record (false: the key is
  // null), as the table computes it for its writes.
  using KeyOf = bool (*)(void* context, const void* record, int size, std::string& out);
  // A walk's next row: Read with seekAfter (`forward`) or seekBeforeCursor
  // from (`*value`, `pos`). The engine may leave the new row's key unread
  // (`keyLater` set, `keyOut` untouched): a null `value` then reads on from
  // that row, at `pos`, as from its key as it was when the row was read.
  // `keyOf` serves when the stored key can no longer be read as it was
  // (another connection changed the record since). `wanted` (0: unknown)
  // is how many rows the walk means to read from here on, the next batch
  // read ahead about as many. A null `record` copies nothing: ServedRecord
  // then gives the row's bytes, unless `positionOnly` said that the walk
  // needs none (the engine may then read the positions and keys alone).
  virtual int64_t ReadOn(int key, bool forward, const std::string* value, int64_t pos, const EDbBounds& bounds,
                         int wanted, bool positionOnly, void* record, int size, std::string& keyOut,
                         bool& keyLater, KeyOf keyOf, void* context, int& status) {
    (void)keyOf;
    (void)context;
    (void)wanted;
    (void)positionOnly;
    keyLater = false;
    if (!value) {
      status = dbIoError;
      return -1;
    }
    return Read(key, forward ? seekAfter : seekBeforeCursor, *value, pos, bounds, ServeInto(record, size), size,
                keyOut, status);
  }
  // A walk's first row: Read with seekFirst (`forward`) or seekLast, served
  // as ReadOn serves the next ones, which the engine may read with it:
  // `wanted` and `positionOnly` as for ReadOn.
  virtual int64_t ReadFirstOn(int key, bool forward, const EDbBounds& bounds, int wanted, bool positionOnly,
                              void* record, int size, std::string& keyOut, bool& keyLater, int& status) {
    (void)wanted;
    (void)positionOnly;
    keyLater = false;
    static const std::string none;
    return Read(key, forward ? seekFirst : seekLast, none, 0, bounds, ServeInto(record, size), size, keyOut, status);
  }
  // The record of the row the last ReadOn with a null record served:
  // `size` bytes (zero-filled past a shorter stored record), as read, valid
  // until the next call on the table. Not to be written.
  virtual const void* ServedRecord(int size) {
    (void)size;
    return m_served.data();
  }
  // Gives `visit` the position, the record and the stored key of each row
  // of key `key` within `bounds` (a null key never): `size` bytes of
  // record (zero-filled past a shorter stored record), both valid during
  // the call, in no set order; false from `visit` stops. dbOk, or the
  // read's status. Here a walk read in batches (`keyOf` as for ReadOn); an
  // engine may read them in one statement.
  using Visit = bool (*)(void* context, int64_t pos, const void* record, const void* key, int keySize);
  virtual int VisitRange(int key, const EDbBounds& bounds, int size, KeyOf keyOf, void* keyContext, Visit visit,
                         void* context) {
    std::string record(static_cast<size_t>(std::max(size, 0)), '\0'), stored;
    bool later = false;
    int status = dbOk;
    constexpr int kAll = std::numeric_limits<int>::max();
    int64_t pos = ReadFirstOn(key, true, bounds, kAll, false, record.data(), size, stored, later, status);
    while (pos >= 0) {
      if (later) {
        // The key the walk left unread, as the record gives it.
        if (!keyOf || !keyOf(keyContext, record.data(), size, stored)) stored.clear();
      }
      if (!visit(context, pos, record.data(), stored.data(), static_cast<int>(stored.size()))) return dbOk;
      pos = ReadOn(key, true, later ? nullptr : &stored, pos, bounds, kAll, false, record.data(), size, stored, later,
                   keyOf, keyContext, status);
    }
    return status == dbEndOfFile ? dbOk : status;
  }
  // Inside a transaction, reads at once the records of unique key `key`
  // whose stored key is each of `values`, so that the reads of those
  // values by that key that follow in the transaction are served without
  // asking the engine one by one; it changes nothing a read would not.
  // False, with `status`, when the engine failed. An engine whose reads
  // cost no round trip has nothing to gain: it reads nothing.
  virtual bool ReadAheadEqual(int key, const std::vector<std::string>& values, int& status) {
    (void)key;
    (void)values;
    status = dbOk;
    return true;
  }
  // Reads the record at `pos`; -1 when it does not exist.
  virtual int64_t ReadAt(int64_t pos, void* record, int size, int& status) = 0;
  // ReadAt of the row a walk stood on last (ReadOn, ReadFirstOn): the
  // engine may serve it as the walk read it while it still holds it as
  // stored.
  virtual int64_t ReadServedAt(int64_t pos, void* record, int size, int& status) {
    return ReadAt(pos, record, size, status);
  }
  // Walks the records in position order, whatever their keys: the record
  // with the lowest position above `after`; -1 with dbEndOfFile past the
  // last one.
  virtual int64_t ReadAfter(int64_t after, void* record, int size, int& status) = 0;
  // Writes a new record with its stored keys (null: the key is null);
  // sets `pos`. dbDuplicateKey leaves the table unchanged.
  virtual int Insert(const void* record, int size, const std::vector<const std::string*>& keys, int64_t& pos) = 0;
  // Rewrites the record at `pos` with its stored keys. Bit i of `fixed`
  // set: key i must keep its stored value, dbKeyNotModifiable when it would
  // change. dbKeyNotFound when there is no record at `pos`; dbKeyNotFound,
  // dbKeyNotModifiable and dbDuplicateKey leave the table unchanged. One
  // statement: the stored record is not read first.
  virtual int Update(int64_t pos, const void* record, int size, const std::vector<const std::string*>& keys,
                     uint64_t fixed) = 0;
  // Deletes the record, and its variable-length values when its table
  // has any (`values`).
  virtual int Delete(int64_t pos, bool values) = 0;
  // Deletes the record that a read of key `key` equal to stored key
  // `value` finds (the lowest position of those), with its values when
  // `values`; `pos` its position. dbKeyNotFound, nothing deleted, when
  // there is none.
  virtual int DeleteEqual(int key, const std::string& value, bool values, int64_t& pos) {
    std::string found;
    int status = dbOk;
    char none = 0;
    pos = Read(key, seekEqual, value, 0, EDbBounds(), &none, 0, found, status);
    if (pos < 0) return status == dbEndOfFile ? dbKeyNotFound : status;
    return Delete(pos, values);
  }
  // Deletes every record whose key `key` lies within `bounds` (as a read
  // keeps to them: the low bound included, the high one left out, a null
  // key never), with their values when `values`, in one step: all of
  // them or none. `count` the number deleted.
  virtual int DeleteRange(int key, const EDbBounds& bounds, bool values, int64_t& count) = 0;
  // `value`, the value of autoincrement key `counter` for a new record,
  // asked inside the insertion's transaction. Here the highest stored
  // value + 1, read under the write lock that the transaction holds, so
  // that two connections never take the same one. An engine may give
  // values from a counter of its own: unique among every connection's,
  // rising on this connection, not gap-free. dbDuplicateKey past
  // INT32_MAX, or the read's status.
  virtual int NextCounter(const EDbCounter& counter, int32_t& value) {
    int status = dbOk;
    int32_t last = 0;
    if (!HighestCounter(counter, last, status)) return status;
    if (last == std::numeric_limits<int32_t>::max()) return dbDuplicateKey;
    value = last < 0 ? 1 : last + 1;
    return dbOk;
  }
  // A record holding `value` for autoincrement key `key` was written by
  // this connection, whether NextCounter gave the value or its caller
  // did: the values given next come after it.
  virtual void CounterStored(int key, int32_t value) {
    (void)key;
    (void)value;
  }
  // An insertion refused as a duplicate with NextCounter's `value` for
  // `counter`: true when a stored record holds that value (written with a
  // value of its own, copied), NextCounter then giving one past every
  // stored value; false when none does, or on failure (`status`). Here
  // the values never meet a stored one.
  virtual bool CounterTaken(const EDbCounter& counter, int32_t value, int& status) {
    (void)counter;
    (void)value;
    status = dbOk;
    return false;
  }
  // Number of records; -1 on failure.
  virtual int64_t Count() = 0;
  // The length of the stored records (the first one's): 0 when the table
  // is empty, -1 on failure.
  virtual int GetRecordLength() = 0;
  // Number of records of key `key` within `bounds` that come before (with
  // `after`, after) the record of stored key `value` at `pos`; -1 on failure.
  virtual int64_t CountBefore(int key, const std::string& value, int64_t pos, const EDbBounds& bounds,
                              bool after) = 0;

  // Adds key `def` to the table and fills it from the stored records
  // through `keyOf` (false from keyOf: the record's key is null). False,
  // the table unchanged, when a unique key meets a duplicate. A non-empty
  // `description` is stored with the key, in the same transaction, so that
  // every connection opening the table later keeps the key up to date
  // (ReadBuiltKeys).
  virtual bool AddKey(const EDbKeyDef& def, bool (*keyOf)(void* context, const void* record, int size,
                                                          std::string& out), void* context,
                      const std::string& description = std::string()) = 0;
  // The keys added with a description, by number, whose column the stored
  // table has.
  virtual std::vector<std::pair<int, std::string>> ReadBuiltKeys() = 0;
  // Reads and writes key `def` from now on: another connection added it.
  // False when the stored table has no column for it.
  virtual bool UseKey(const EDbKeyDef& def) = 0;
  // Moves whenever the structure of the stored tables changes (a key
  // added by any connection).
  virtual int64_t SchemaStamp() = 0;

  // Variable-length values of a record.
  virtual int WriteValue(int64_t pos, uint32_t variable, const void* data, size_t size) = 0;
  // dbOk with the bytes, dbKeyNotFound when the record has no such value.
  virtual int ReadValue(int64_t pos, uint32_t variable, std::string& out) = 0;
  virtual int DeleteValue(int64_t pos, uint32_t variable) = 0;

  // Copying a table as stored: the row with the lowest position above
  // `after` (-1 with dbEndOfFile past the last one), a row written at its
  // own position (dbDuplicateKey when the position or a unique key is
  // taken), and every variable-length value of a record by variable.
  virtual int64_t ReadRow(int64_t after, EDbRow& row, int& status) = 0;
  virtual int InsertRow(const EDbRow& row) = 0;
  virtual int ReadValues(int64_t pos, std::vector<std::pair<uint32_t, std::string>>& out) = 0;

  // While on, inside a transaction that runs beside others
  // (EDbDatabase::BeginConcurrent), a record this table reads by key or by
  // position (Read but walking on, ReadAt) is read as stored now and kept
  // for the transaction: another transaction reading it the same way
  // waits for this one's end and reads it as this one left it. Walks
  // (seekAfter, seekBeforeCursor, ReadOn, ReadAfter) keep nothing. An
  // engine whose transactions never run side by side has nothing to do.
  void LockRowsRead(bool on) { m_lockRowsRead = on; }
  bool LocksRowsRead() const { return m_lockRowsRead; }

 protected:
  // The value of autoincrement key `counter` of the record highest in
  // its order, 0 when none is stored; false on failure (`status`).
  bool HighestCounter(const EDbCounter& counter, int32_t& value, int& status) {
    std::string record(static_cast<size_t>(counter.offset) + sizeof value, '\0'), stored;
    value = 0;
    status = dbOk;
    if (Read(counter.key, seekLast, std::string(), 0, EDbBounds(), record.data(), static_cast<int>(record.size()),
             stored, status) >= 0) {
      std::memcpy(&value, record.data() + counter.offset, sizeof value);
      return true;
    }
    if (status != dbEndOfFile) return false;
    status = dbOk;
    return true;
  }

 private:
  // Where ReadOn and ReadFirstOn read a record they are given no place for.
  void* ServeInto(void* record, int size) {
    if (record) return record;
    m_served.resize(static_cast<size_t>(size));
    return m_served.data();
  }
  std::string m_served;  // ReadOn's record when it is given none
  bool m_lockRowsRead = false;
};

class EDbDatabase {
 public:
  virtual ~EDbDatabase() = default;

  // Opens the stored table `name` with its keys; with `create`, creates it
  // empty when missing. Null when it cannot (a missing table without
  // `create`, a stored table lacking one of the keys included).
  virtual std::unique_ptr<EDbTable> OpenTable(const Chaine& name, const std::vector<EDbKeyDef>& keys,
                                              bool create) = 0;
  // Checks the stored table `name` against `keys`, making again the index
  // of a key that is missing or not as described. dbOk; dbKeyNotFound when
  // the table or the column of a key is missing; dbDuplicateKey, nothing
  // made, when the stored records break a unique key; dbIoError.
  virtual int CheckTable(const Chaine& name, const std::vector<EDbKeyDef>& keys) = 0;
  virtual bool TableExists(const Chaine& name) = 0;
  virtual bool DropTable(const Chaine& name) = 0;
  // Gives a stored table and its variable-length values the name `to`, with
  // the indexes of `keys` made again under that name. False, nothing
  // renamed, when `from` is missing, `to` exists or a key cannot be made.
  virtual bool RenameTable(const Chaine& from, const Chaine& to, const std::vector<EDbKeyDef>& keys) = 0;
  // Copies the whole database, as committed, into a new file at `path`
  // while it stays open. False, no file left at `path`, on failure.
  virtual bool Backup(const Chaine& path) = 0;

  // Transactions: the outermost one takes the write lock at once; nested
  // ones are savepoints. Begin and Commit return false on failure; Rollback
  // undoes everything since the matching Begin.
  virtual bool Begin() = 0;
  // An outermost transaction that runs beside others of its kind, where
  // the engine can: it excludes only the transactions that Begin starts.
  // A record it reads may be as this connection knew it when it began; one
  // it reads to write again it reads through a table that locks the rows
  // it reads (EDbTable::LockRowsRead), as stored now. An insertion whose
  // unique key another transaction holds waits for that one and is
  // refused once it commits. A station's first record lock waits for the
  // transactions beside others under way to end. Inside a transaction, a
  // savepoint as Begin gives. An engine with one writer at a time begins
  // an ordinary transaction.
  virtual bool BeginConcurrent() { return Begin(); }
  // How many statements of this connection the engine refused because
  // another transaction beside it stood in the way (a deadlock, a
  // serialisation failure): a transaction that failed while it grew was
  // undone by no fault of its own, and may be run again whole.
  virtual uint64_t Conflicts() const { return 0; }
  virtual bool Commit() = 0;
  virtual bool Rollback() = 0;
  virtual int Depth() const = 0;
  // With `synced` false, the commits that follow return before the disk
  // holds them: for records worth nothing once the program stopped (a sign
  // of life), which a crash of the system may lose, never what was
  // committed before or after them with syncs on. False when the engine
  // keeps its commits as they are (then nothing changed).
  virtual bool SetCommitsSynced(bool) { return false; }
  // A value that changes whenever this connection writes or another one
  // commits: what was read while it kept its value still holds.
  virtual std::pair<uint64_t, uint64_t> DataStamp() = 0;
  // Outside a transaction, the reads to come (a report's) read the state
  // of the dossier as of now, one view for them all, and do not each take
  // and give back the engine's read lock; the view goes at the first
  // write or transaction of this connection, or at EndReadSnapshot. False
  // when none was taken (one held already, a transaction open, an engine
  // that reads each statement alike).
  virtual bool BeginReadSnapshot() { return false; }
  virtual void EndReadSnapshot() {}

  // The progress watcher of the calls to come; null for none.
  virtual void SetProgress(EDbProgress* progress) = 0;
  virtual EDbProgress* GetProgress() const = 0;

  // The message of the last failure, as the engine gave it; empty when it
  // gave none.
  virtual std::string LastError() const { return std::string(); }
  // True once for each loss of the connection to a server (`reason`, the
  // words of its client library), to tell the user once.
  virtual bool TakeConnectionLost(std::string& reason) {
    (void)reason;
    return false;
  }
  // The engine's version; false when it does not tell.
  virtual bool EngineVersion(int& major, int& minor) const {
    major = minor = 0;
    return false;
  }
  // The major version of the format of the stored data; -1 when unknown.
  virtual int FileFormat() const { return -1; }
  // Every stored table of records (not their side tables), with its keys;
  // empty on failure.
  virtual std::vector<EDbStoredTable> StoredTables() = 0;
};

// The reads of a scope on one view of the dossier (BeginReadSnapshot),
// given back at its end when the scope took it.
class EDbReadSnapshot {
 public:
  explicit EDbReadSnapshot(EDbDatabase* database)
      : m_database(database && database->BeginReadSnapshot() ? database : nullptr) {}
  ~EDbReadSnapshot() {
    if (m_database) m_database->EndReadSnapshot();
  }
  EDbReadSnapshot(const EDbReadSnapshot&) = delete;
  EDbReadSnapshot& operator=(const EDbReadSnapshot&) = delete;

 private:
  EDbDatabase* m_database;
};
