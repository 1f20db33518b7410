#pragma once
// ESqliteTable: a stored table in SQLite: "pos INTEGER PRIMARY KEY", "rec"
// (the record bytes) and one column "kN" per key with its index (UNIQUE for
// a key without duplicates, on (kN, pos) otherwise, leaving out null keys),
// and beside it "<name>$values" for the variable-length values. Reads are
// prepared once per kind and kept, so that walking a table parses no SQL.
#include <chrono>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/orvasse/ECoarseClock.h"
#include "framework/orvasse/EDbEngine.h"

class ESqliteDatabase;
class ESqliteStatements;
struct ESqliteKnownRows;
struct sqlite3_stmt;

class ESqliteTable : public EDbTable {
 public:
  // The table `name`; with `create`, made empty when missing. Null when it
  // is missing or lacks the column of a key.
  static std::unique_ptr<ESqliteTable> Open(ESqliteDatabase& db, const std::string& name,
                                            const std::vector<EDbKeyDef>& keys, bool create);
  ~ESqliteTable() override;
  // The SQL making the index of key `def` of table `name`.
  static std::string KeySql(const std::string& name, const EDbKeyDef& def);
  // The column of key `key`, and whether table `name` has it.
  static std::string Column(int key);
  static bool HasColumn(ESqliteDatabase& db, const std::string& name, int key);

  int64_t Read(int key, Seek seek, const std::string& value, int64_t pos, const EDbBounds& bounds, void* record,
               int size, std::string& keyOut, int& status) override;
  int64_t ReadOn(int key, bool forward, const std::string* value, int64_t pos, const EDbBounds& bounds, int wanted,
                 bool positionOnly, void* record, int size, std::string& keyOut, bool& keyLater, KeyOf keyOf,
                 void* context, int& status) override;
  int64_t ReadFirstOn(int key, bool forward, const EDbBounds& bounds, int wanted, bool positionOnly, void* record,
                      int size, std::string& keyOut, bool& keyLater, int& status) override;
  const void* ServedRecord(int size) override;
  int64_t ReadAt(int64_t pos, void* record, int size, int& status) override;
  int64_t ReadAfter(int64_t after, void* record, int size, int& status) override;
  int Insert(const void* record, int size, const std::vector<const std::string*>& keys, int64_t& pos) override;
  int Update(int64_t pos, const void* record, int size, const std::vector<const std::string*>& keys,
             uint64_t fixed) override;
  int Delete(int64_t pos, bool values) override;
  // Deletes every row, with `values` every variable-length value too in
  // the same transaction; dbOk or the failure's status, nothing deleted
  // then.
  int DeleteAll(bool values);
  int DeleteRange(int key, const EDbBounds& bounds, bool values, int64_t& count) override;
  // One statement over the key's column: the records as SQLite holds
  // them, not copied.
  int VisitRange(int key, const EDbBounds& bounds, int size, KeyOf keyOf, void* keyContext, Visit visit,
                 void* context) override;
  int64_t Count() override;
  int GetRecordLength() override;
  int64_t CountBefore(int key, const std::string& value, int64_t pos, const EDbBounds& bounds, bool after) override;
  bool AddKey(const EDbKeyDef& def, bool (*keyOf)(void*, const void*, int, std::string&), void* context,
              const std::string& description) override;
  std::vector<std::pair<int, std::string>> ReadBuiltKeys() override;
  bool UseKey(const EDbKeyDef& def) override;
  int64_t SchemaStamp() override;
  int WriteValue(int64_t pos, uint32_t variable, const void* data, size_t size) override;
  int ReadValue(int64_t pos, uint32_t variable, std::string& out) override;
  int DeleteValue(int64_t pos, uint32_t variable) override;
  int64_t ReadRow(int64_t after, EDbRow& row, int& status) override;
  int InsertRow(const EDbRow& row) override;
  int ReadValues(int64_t pos, std::vector<std::pair<uint32_t, std::string>>& out) override;
  // Called by the connection before it changes anything: the key of the
  // row ReadOn served without it is read while it is still as it was.
  void ReadKeyBeforeChange();

 private:
  ESqliteTable(ESqliteDatabase& db, const std::string& name, const std::vector<EDbKeyDef>& keys);
  // The writes themselves; the public ones keep what the transaction knows
  // of the table (ESqliteDatabase::Known) up to date around them.
  int InsertStored(const void* record, int size, const std::vector<const std::string*>& keys, int64_t& pos);
  int UpdateStored(int64_t pos, const void* record, int size, const std::vector<const std::string*>& keys,
                   uint64_t fixed);
  int DeleteStored(int64_t pos, bool values);
  int DeleteAllStored(bool values);
  // DeleteAllStored's deletions, by `rows` (with the values too).
  int DeleteAllRows(sqlite3_stmt* rows, bool values);
  int DeleteRangeStored(int key, const EDbBounds& bounds, bool values, int64_t& count);
  int InsertRowStored(const EDbRow& row);
  // After the write of `record` at `pos` with `keys`, which ended with
  // `status`: `known` (what was known of the table before it, or null)
  // follows it. Returns `status`.
  int FollowKnown(ESqliteKnownRows* known, int status, int64_t pos, const void* record, int size,
                  const std::vector<const std::string*>& keys);
  // After a write that `known` (what was known of the table before it, or
  // null) does not follow: none of it holds any more.
  void ForgetKnownAfter(ESqliteKnownRows* known);
  // The writes of the table kept in memory (ESqliteDatabase::DeferWrites),
  // written before a statement that reads or changes its rows in SQLite.
  int FlushDeferred();
  bool CreateKey(const EDbKeyDef& def);
  // The update of a row some of whose keys changed, after the record alone
  // could not be written: the columns of the changed keys alone are set,
  // so that the indexes of the others keep their entries. False when it
  // wrote nothing (the row gone or changed, a key that may not change, a
  // unique key taken): the update of every key says why then. True without
  // a write when no key changed (the record was stored as given).
  bool UpdateChangedKeys(int64_t pos, const void* record, int size, const std::vector<const std::string*>& keys,
                         uint64_t fixed);
  // The record and the columns of the keys in `changed` set at `pos`, where
  // every other key column holds the value given: whether it wrote the row.
  bool UpdateKeysIn(int64_t pos, const void* record, int size, const std::vector<const std::string*>& keys,
                    uint64_t changed);
  // The cached statement for `sql`, prepared on first use; null on error.
  // The cached statement of `slot`, prepared from `sql()` the first time
  // only: a write or a read does not build its text again.
  template <typename Sql>
  sqlite3_stmt* Statement(int slot, Sql&& sql) {
    if (slot >= 0 && slot < kFixedSlots && m_fixed[slot]) return m_fixed[slot];
    const auto it = m_statements.find(slot);
    return it != m_statements.end() ? it->second : Prepare(slot, sql());
  }
  sqlite3_stmt* Prepare(int slot, const std::string& sql);
  sqlite3_stmt* ReadStatement(int key, Seek seek, bool low, bool high, bool batch, bool keyless,
                              bool recordless = false);
  // The batch read of ReadStatement in its two parts (EDbKeyReadSqlParts),
  // for a read after or before the cursor on a key with duplicates; false
  // for any other read, or when a part does not prepare.
  bool ReadPartStatements(int key, Seek seek, bool low, bool high, bool keyless, bool recordless, sqlite3_stmt*& same,
                          sqlite3_stmt*& beyond);
  sqlite3_stmt* KeyAtStatement(int key);
  // The record of the row at ?1.
  sqlite3_stmt* RecordAtStatement();
  // Walking on (GetNext, GetPrevious) reads rows ahead in batches; the rows
  // serve while nothing was written through the connection nor committed by
  // another (the database's commit stamp), and while they are fresh. A null
  // `keyLater` asks for every row's key; else a row may come without it
  // (ReadOn). A null `value` goes on from the row served without its key.
  // A batch read without records serves a walk of positions only.
  bool ServeFromBatch(int key, bool forward, const std::string* value, int64_t pos, const EDbBounds& bounds,
                      bool positionOnly, void* record, int size, std::string& keyOut, bool* keyLater,
                      int64_t& found, int& status);
  bool ServeNext(void* record, int size, std::string& keyOut, bool* keyLater, int64_t& found, int& status);
  // The next batch of a walk after (`value`, `pos`), or with `start` its
  // first one from the lowest key (`forward`) or the highest.
  int64_t ReadBatch(int key, bool forward, bool start, const std::string* value, int64_t pos, const EDbBounds& bounds,
                    int wanted, bool positionOnly, void* record, int size, std::string& keyOut, bool* keyLater, KeyOf keyOf,
                    void* context, int& status);
  // Whether the row served last is the one of key `value` (null: the one
  // served without its key) at `pos`.
  bool IsLastServed(const std::string* value, int64_t pos) const;
  bool LastKeyIs(const std::string& value) const;
  bool ResolveLater(KeyOf keyOf, void* context);
  void ResetWriteStatements();
  int StatusOf(int rc) const;
  // Another connection committed since the batch was read.
  bool ChangedElsewhere() const;

  ESqliteDatabase& m_db;
  std::string m_raw;     // as given
  std::string m_name;    // quoted
  std::string m_values;  // quoted
  std::vector<EDbKeyDef> m_keys;
  // The keys the last rewrite that changed some changed (0: none known):
  // a run of like rewrites (a column settled row after row) sets them at
  // once, the others being conditions, before asking the row for its keys.
  uint64_t m_lastChanged = 0;
  std::map<int, sqlite3_stmt*> m_statements;
  // Where they go when the table closes, and come from when it opens.
  std::shared_ptr<ESqliteStatements> m_spare;
  // The statements of the fixed slots again, found without a look-up.
  static constexpr int kFixedSlots = 16;
  sqlite3_stmt* m_fixed[kFixedSlots] = {};

  struct Row {
    int64_t pos;
    size_t at;  // of its record in the batch's bytes, its key after it
    uint32_t recordSize, keySize;
    bool keyed;   // read with its key
    bool record;  // read with its record (a walk of positions reads none)
  };
  struct Batch {
    int key = -1;
    bool forward = true;
    bool keyed = true;  // every row read with its key
    bool records = true;  // every row read with its record
    bool hasLow = false, hasHigh = false;
    std::string low, high;
    uint64_t generation = 0;
    uint64_t commitStamp = 0;
    ECoarseClock::time_point when;
    std::vector<Row> rows;  // kept allocated from batch to batch
    std::string bytes;      // the rows' records and keys, kept the same way
    size_t count = 0;       // rows held, those of this batch from `first`
    size_t first = 0;       // before it, rows of the walk's earlier batches
    ECoarseClock::time_point keptSince;  // when the first row held was read
    size_t next = 0;        // next row to serve
    int limit = 0;          // rows asked for
    std::string lastKey;    // the key the batch was read after
    int64_t lastPos = -1;   // the row served last
  } m_batch;
  // The row ReadOn served last without its key: that row of the batch,
  // its key read since, or its record as read, for the key to be computed.
  struct Later {
    enum State { none, inBatch, known, fromRecord } state = none;
    int64_t pos = -1;
    std::string key;
    std::string record;
  } m_later;
  // The record of the row served last without a copy (ServedRecord): in
  // the batch's bytes, or padded here when stored shorter than asked.
  const char* m_served = nullptr;
  uint32_t m_servedSize = 0;
  std::string m_padded;
  // The row at `pos` among the rows the last walk read while they are
  // still what the table holds (as a walk would serve them); null
  // otherwise.
  const Row* BatchRowAt(int64_t pos) const;
  std::string m_seek;              // the key a walk goes on from
  bool m_keyBeforeChange = false;  // in m_keyReaders: m_later's key is read before the next change
  std::shared_ptr<std::vector<ESqliteTable*>> m_keyReaders;
  ESqliteKnownRows* m_knownRows = nullptr;  // what the connection knows of the table (ESqliteDatabase::Known)
};
