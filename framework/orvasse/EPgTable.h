#pragma once
// EPgTable: a stored table in PostgreSQL, laid out as in SQLite: "pos int8
// PRIMARY KEY", "rec bytea" and one bytea column "kN" per key with its index
// (UNIQUE for a key without duplicates, on (kN, pos) otherwise, leaving out
// null keys), and beside it "<name>$values". New records take their
// positions from the table's sequence "<name>$pos", in blocks of
// kPositionBlock that each connection keeps for itself (EPgTableTexts): a
// position is never given twice, whatever the stations insert at once, and
// one known beforehand lets an insertion wait for the next statement. The
// positions of a deleted record are not given again. The values of an
// autoincrement key come the same way from a sequence of the key's,
// "<name>$id<key>", made on first need.
// Walks read rows ahead in batches, as the SQLite engine does.
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/orvasse/ECoarseClock.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/EPgDatabase.h"
#include "framework/orvasse/EPgReadCache.h"

// What the tables of one name share on a connection (EPgDatabase::TextsOf):
// the name as SQL, and the texts of their statements by the keys they were
// made for, so that opening a table builds none of them again.
struct EPgTableTexts {
  std::string name;      // quoted
  std::string values;    // quoted
  std::string sequence;  // of the positions, quoted
  // The positions this connection took from the sequence and has not
  // given yet, `next` to `last`: they hold while the structure and the
  // reads are those they were taken under (a table made again has a new
  // sequence; a rollback may have undone what made it).
  struct Positions {
    int64_t next = 0, last = -1;
    uint64_t structure = 0, epoch = 0;
    // The structure stamp at which the sequence was found.
    std::optional<uint64_t> found;
  } positions;
  // The values of an autoincrement key, by key number, taken from the
  // key's sequence "<name>$id<key>" in blocks, as the positions are: the
  // block `next` to `last` holds while the sequence it came from (`oid`)
  // is there, which is asked again once the structure moved (a rollback
  // may have undone what made it, a table made again has a new one).
  // `floor`: the highest value known stored (by this connection with a
  // value of its own, or found stored) that the next block must pass.
  struct Counter {
    std::string sequence;  // quoted
    int64_t next = 0, last = -1, floor = 0;
    int64_t oid = 0;
    // The structure stamp at which the sequence was found.
    std::optional<uint64_t> found;
  };
  std::map<int, Counter> counters;
  // What is kept for one list of keys: the statement texts by kind, and
  // the structure stamp at which the keys' columns were found (Open).
  struct ForKeys {
    std::vector<EDbKeyDef> keys;
    std::map<int, std::string> sql;
    std::optional<uint64_t> checked;
  };
  std::deque<ForKeys> byKeys;  // a table keeps its entry's address
  ForKeys& Of(const std::vector<EDbKeyDef>& keys);
};

class EPgTable : public EDbTable {
 public:
  static std::unique_ptr<EPgTable> Open(EPgDatabase& db, const std::string& name, const std::vector<EDbKeyDef>& keys,
                                        bool create);
  ~EPgTable() override;

  int64_t Read(int key, Seek seek, const std::string& value, int64_t pos, const EDbBounds& bounds, void* record,
               int size, std::string& keyOut, int& status) override;
  int64_t ReadOn(int key, bool forward, const std::string* value, int64_t pos, const EDbBounds& bounds, int wanted,
                 bool positionOnly, void* record, int size, std::string& keyOut, bool& keyLater, KeyOf keyOf,
                 void* context, int& status) override;
  int64_t ReadFirstOn(int key, bool forward, const EDbBounds& bounds, int wanted, bool positionOnly, void* record,
                      int size, std::string& keyOut, bool& keyLater, int& status) override;
  const void* ServedRecord(int size) override;
  bool ReadAheadEqual(int key, const std::vector<std::string>& values, int& status) override;
  int64_t ReadAt(int64_t pos, void* record, int size, int& status) override;
  int64_t ReadServedAt(int64_t pos, void* record, int size, int& status) override;
  int64_t ReadAfter(int64_t after, void* record, int size, int& status) override;
  int Insert(const void* record, int size, const std::vector<const std::string*>& keys, int64_t& pos) override;
  int Update(int64_t pos, const void* record, int size, const std::vector<const std::string*>& keys,
             uint64_t fixed) override;
  int Delete(int64_t pos, bool values) override;
  int DeleteEqual(int key, const std::string& value, bool values, int64_t& pos) override;
  int DeleteRange(int key, const EDbBounds& bounds, bool values, int64_t& count) override;
  int64_t Count() override;
  int GetRecordLength() override;
  int64_t CountBefore(int key, const std::string& value, int64_t pos, const EDbBounds& bounds, bool after) override;
  bool AddKey(const EDbKeyDef& def, bool (*keyOf)(void*, const void*, int, std::string&), void* context,
              const std::string& description) override;
  std::vector<std::pair<int, std::string>> ReadBuiltKeys() override;
  bool UseKey(const EDbKeyDef& def) override;
  int64_t SchemaStamp() override { return static_cast<int64_t>(m_db.StructureStamp()); }
  int WriteValue(int64_t pos, uint32_t variable, const void* data, size_t size) override;
  int ReadValue(int64_t pos, uint32_t variable, std::string& out) override;
  int DeleteValue(int64_t pos, uint32_t variable) override;
  int64_t ReadRow(int64_t after, EDbRow& row, int& status) override;
  int InsertRow(const EDbRow& row) override;
  int ReadValues(int64_t pos, std::vector<std::pair<uint32_t, std::string>>& out) override;
  int NextCounter(const EDbCounter& counter, int32_t& value) override;
  void CounterStored(int key, int32_t value) override;
  bool CounterTaken(const EDbCounter& counter, int32_t value, int& status) override;

 private:
  EPgTable(EPgDatabase& db, const std::string& name, const std::vector<EDbKeyDef>& keys);
  const EDbKeyDef* KeyDef(int key) const;
  // The statement text of `slot`, made by `make` the first time only.
  template <typename Make>
  const std::string& Sql(int slot, Make&& make) {
    const auto it = m_sql->find(slot);
    return it != m_sql->end() ? it->second : m_sql->emplace(slot, make()).first->second;
  }
  // With `stored`, the row's stored keys follow the read key (KeyColumns).
  const std::string& ReadSql(int key, Seek seek, bool low, bool high, bool stored);
  // `sql`, the read of one record, locking the row it finds when the
  // table locks the rows it reads in this transaction (LockRowsRead).
  const std::string& Locking(const std::string& sql);
  // The first rows of a walk from the lowest key (`forward`) or the
  // highest, within the bounds asked for: parameters as ReadSql's, the row
  // count $5.
  const std::string& StartSql(int key, bool forward, bool low, bool high);
  // ", k0, k1, ...": the columns of the keys, in their order.
  std::string KeyColumns() const;
  // A record written at its own position: $1 the position, $2 the record,
  // then the keys; the rows inserted back (none when the position or a
  // unique key is taken), the sequence moved past the position.
  const std::string& InsertRowSql();
  // The statement making the positions' sequence (or, named, a counter's,
  // in blocks of `block`): its first block starts at 1.
  std::string SequenceSql() const;
  std::string SequenceSql(const std::string& sequence, int64_t block) const;
  // The counter of key `key`, its sequence named.
  EPgTableTexts::Counter& CounterOf(int key);
  // The counter's sequence there (`oid`), made past the highest stored
  // value of key `key` for a table that has none yet; false on failure
  // (`status`).
  bool FindCounter(EPgTableTexts::Counter& counter, const EDbCounter& key, int64_t& oid, int& status);
  // Whether a stored record holds `value` of key `key`, as far as the
  // transaction knows: the counter then passes the highest stored value.
  bool PassTaken(const EDbCounter& key, int32_t value, int& status);
  // The next block of the counter's sequence, past its floor: its last
  // value back.
  std::string CounterBlockSql(const EPgTableTexts::Counter& counter) const;

  // The positions' sequence there, made for a table that has none yet
  // (made before sequences gave positions) past its highest position.
  bool HasPositions();
  // The next position of the connection's block, 0 when it has none.
  int64_t KnownPosition();
  // Position `pos` given: the next one of the block, or, taken with a new
  // block, the first of it.
  void PositionGiven(int64_t pos, bool newBlock);
  // A new record: at its own position with `at` ($1 the position, $2 the
  // record, then the keys; the rows inserted counted), else $1 the record,
  // then the keys, at the first position of a new block of the sequence,
  // its position back; with `checked`, for a table without rules of the
  // server's (OwnRulesOnly), whose unique keys it looks up itself.
  const std::string& InsertSql(bool at, bool checked);
  // A new record at a position given ($1), the record ($2) and its keys,
  // and those values.
  const std::string& InsertAtSql();
  void InsertAtArgs(EPgDatabase::Args& args, int64_t pos, const void* record, int size,
                    const std::vector<const std::string*>& keys) const;
  // The index of the table's one unique key when `keys` gives it a value;
  // -1 for none, several, or a null value.
  int UniqueKeyOf(const std::vector<const std::string*>& keys) const;
  // InsertSql(at, true) telling also the next value stored of unique key
  // `key` (an index) after the record's: the position inserted (null:
  // refused), then that value (null: none).
  const std::string& InsertLearningSql(bool at, int key);
  // Deletion `deletion` (RETURNING pos) with the values of the records
  // it deletes; their positions back.
  std::string WithValues(const std::string& deletion) const;
  // Runs a read by key: `value`, `pos`, the bounds and the row count.
  // With `known`, the caller serves the records this transaction wrote
  // from its cache (EPgDatabase::RunReadOf).
  PGresult* RunRead(const std::string& sql, const std::string& value, int64_t pos, const EDbBounds& bounds,
                    int64_t limit, bool known, int& status);
  bool ServeFromBatch(int key, bool forward, const std::string& value, int64_t pos, const EDbBounds& bounds,
                      void* record, int size, std::string& keyOut, int64_t& found, int& status);
  // The next row of the batch; false when more rows may follow it.
  bool ServeNext(void* record, int size, std::string& keyOut, int64_t& found, int& status);
  // The next batch of a walk after (`value`, `pos`), or with `start` its
  // first one from the lowest key (`forward`) or the highest.
  int64_t ReadBatch(int key, bool forward, bool start, const std::string& value, int64_t pos,
                    const EDbBounds& bounds, int wanted, void* record, int size, std::string& keyOut, int& status);
  // Whether the rows of the batch still hold as stored, `now` the time
  // just read.
  bool BatchHolds(std::chrono::steady_clock::time_point now);
  // The walk's reads by key of Read and ReadOn.
  int64_t ReadWalk(int key, bool forward, const std::string& value, int64_t pos, const EDbBounds& bounds, int wanted,
                   void* record, int size, std::string& keyOut, int& status);
  // `record`, or m_padded for a walk that asks for no copy.
  void* OwnCopy(void* record, int size);
  // The row ServeNext served last without a copy (ServedRecord), and its
  // record padded when stored shorter than asked.
  int m_servedRow = -1;
  std::string m_padded;
  // ReadWalk served the last row from the transaction's knowledge, into
  // m_padded.
  bool m_servedKnown = false;
  // The answer to the rows asked for ahead when they are the `limit` rows
  // after `value` and `pos` that the walk asks for now, it went on without
  // a pause and with no write between (`steady`), and no other connection
  // committed since; null otherwise, forgotten then.
  PGresult* TakeAhead(int key, bool forward, const std::string& value, int64_t pos, const EDbBounds& bounds,
                      int limit, bool steady);
  // `now`: the time just read.
  bool ChangedElsewhere(std::chrono::steady_clock::time_point now);
  // Whether the walk paused since it was last served a row, `now` the time
  // just read: the time statements waited for a read sent ahead is the
  // connection's, not a pause.
  bool Paused(std::chrono::steady_clock::time_point now) const;
  void Served(std::chrono::steady_clock::time_point now);
  // The reads of this transaction, null outside one.
  EPgReadCache* Cache();
  // A write that may have changed anything forgets them.
  void Forget();
  // A record written at `pos` with its stored keys (`keys` null: the
  // record deleted): known at its position, and at its place in the order
  // of every key.
  void Written(int64_t pos, const void* record, int size, const std::vector<const std::string*>* keys);
  // The record at `pos` as a read that locked its row found it (row `row`
  // of `result`: the record in column `recordColumn`, the stored keys from
  // `firstKey`): known as stored, its row held, from then on; what was
  // known of its place in each key's order moved.
  void LockedRead(int64_t pos, PGresult* result, int row, int recordColumn, int firstKey);
  // The position of the record of unique key `key` valued `value` whose
  // row the transaction holds, as known; -1 when none is.
  int64_t HeldRecord(const EPgReadCache& cache, int key, const std::string& value) const;
  // ReadAheadEqual of a table that locks the rows it reads, inside a
  // transaction that runs beside others.
  bool LockAheadEqual(int key, const std::vector<std::string>& values, int& status);
  // The record at `pos` known as `record` with its stored `keys` (null:
  // known gone).
  void Know(EPgReadCache& cache, int64_t pos, const void* record, int size,
             const std::vector<const std::string*>* keys);
  // The stored keys of the record at `pos` that row `row` of `result`
  // holds from column `first` on (KeyColumns).
  void Stored(EPgReadCache& cache, int64_t pos, PGresult* result, int row, int first);
  // Whether an update of the record at `pos`, as this transaction wrote or
  // read it, to `keys` cannot be refused by a key (`fixed`: the keys that
  // must keep their value, by index); `keepsKeys` tells whether every key
  // keeps its value.
  bool UpdateCertain(const EPgReadCache& cache, int64_t pos, const std::vector<const std::string*>& keys,
                     uint64_t fixed, bool& keepsKeys) const;
  // Whether this transaction knows that no record is at `pos`.
  static bool Deleted(const EPgReadCache& cache, int64_t pos);
  // Whether the record at `pos`, as this transaction wrote or read it, is
  // `size` bytes equal to `record`.
  bool SameRecord(const EPgReadCache& cache, int64_t pos, const void* record, int size) const;
  // Whether the stored table has no rule that the engine did not make, so
  // that a write it knows cannot be refused by its own keys cannot be
  // refused at all (but for a failure of the server).
  // `ask`: asked about even before the transaction wrote the table.
  bool OwnRulesOnly(EPgReadCache& cache, bool ask);
  // Whether no record holds any of the unique keys `keys`, as far as the
  // transaction knows for certain.
  bool KeysFree(const EPgReadCache& cache, const std::vector<const std::string*>& keys) const;
  // The same for the unique key of index `index` and `value`.
  bool KeyFree(const EPgReadCache& cache, size_t index, const std::string& value) const;
  // A read by key served from what the transaction knows; false when it
  // does not know enough.
  bool Known(EPgReadCache& cache, int key, Seek seek, const std::string& value, const EDbBounds& bounds,
             void* record, int size, std::string& keyOut, int64_t& found, int& status);
  // A walk's step (Read with seekAfter or seekBeforeCursor from `value`
  // and `pos`) served the same way.
  bool KnownStep(EPgReadCache& cache, int key, bool forward, const std::string& value, int64_t pos,
                 const EDbBounds& bounds, void* record, int size, std::string& keyOut, int64_t& found, int& status);
  // Both: the first record at or after `start` (`forward`) or the last one
  // before it, within `bounds`, of value `*equal` when given.
  bool KnownFrom(EPgReadCache& cache, int key, bool forward, EPgKeyPlaceView start, const std::string* equal,
                 const EDbBounds& bounds, void* record, int size, std::string& keyOut, int64_t& found, int& status);
  // What the server answered to a read by key (`found` -1: nothing).
  void Learn(EPgReadCache& cache, int key, Seek seek, const std::string& value, const EDbBounds& bounds,
             int64_t found, const std::string& foundKey, const std::string& record);
  void ResetKeyStatements();

  EPgDatabase& m_db;
  std::string m_raw;     // as given
  EPgTableTexts& m_texts;
  const std::string& m_name;    // quoted
  const std::string& m_values;  // quoted
  std::vector<EDbKeyDef> m_keys;
  EPgTableTexts::ForKeys* m_forKeys;  // for m_keys
  std::map<int, std::string>* m_sql;  // statement texts by kind, for m_keys
  std::map<std::string, std::string> m_lockingSql;  // the reads of Locking, by the text they lock with
  EPgReadCache* m_cache;   // shared by the tables of this name

  // Rows read ahead, served from the server's answer itself.
  struct FreeResult {
    void operator()(PGresult* result) const;
  };
  struct Batch {
    int key = -1;
    bool forward = true;
    bool hasLow = false, hasHigh = false;
    std::string low, high;
    uint64_t generation = 0;
    uint64_t commitStamp = 0;
    ECoarseClock::time_point when;
    std::chrono::steady_clock::time_point served;  // when a row was served last
    std::chrono::steady_clock::duration waited{};  // EPgDatabase::WaitedAhead then
    std::unique_ptr<PGresult, FreeResult> rows;    // pos, rec, key
    size_t count = 0;
    size_t next = 0;
    int limit = 0;
    std::string lastKey;
    int64_t lastPos = -1;
    // The key of the last row served, or the one the rows follow.
    std::string_view LastKey() const;
  } m_batch;
  // The next rows of a walk, asked for while it goes through the last
  // ones read (EPgDatabase::SendAhead): what was asked, and when.
  struct Ahead {
    bool sent = false;
    int key = -1;
    bool forward = true;
    bool hasLow = false, hasHigh = false;
    std::string low, high;
    std::string from;  // the key and position the rows follow
    int64_t fromPos = -1;
    int limit = 0;
    uint64_t commitStamp = 0;
    ECoarseClock::time_point when;
  } m_ahead;
};
