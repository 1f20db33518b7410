#include "framework/orvasse/ESqliteTable.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "framework/orvasse/EDbSql.h"
#include "framework/orvasse/ESqliteDatabase.h"

namespace {

// Slots of the statement cache: fixed ones, then reads by key.
enum StmtSlot { stmtInsert, stmtUpdate, stmtDelete, stmtDeleteValues, stmtReadAt, stmtCount, stmtRecordLength, stmtWriteValue,
                stmtReadValue, stmtDeleteValue, stmtReadAfter, stmtExists, stmtUpdateRecord, stmtDeleteAll,
                stmtDeleteAllValues, stmtKeysAt, stmtHoldsRows, stmtReads = 17 };
static_assert(stmtKeysAt < stmtReads);
// The updates that set the key columns of a mask alone, in slots of their
// own far below those of the counts.
constexpr int kSqliteChangedKeysSlots = std::numeric_limits<int>::min();
constexpr size_t kMaxSqliteChangedKeys = 30;
// The deletions of a key's range, below those of the counts.
constexpr int kSqliteRangeDeleteSlots = -(1 << 20);
// The visits of a key's range, below those.
constexpr int kSqliteVisitSlots = -(1 << 21);
// The read of a row's key and record, in the slots of the reads by key
// under a seek that does not exist.
constexpr int kKeyAtSeek = 7;

// Rows read ahead: the first batch of a walk is small, each following one
// twice as large, up to SqliteBatchCap rows (each batch seeks its first
// row again, and takes the database's read lock); rows older than
// kSqliteBatchAge are read again.
constexpr int kFirstSqliteBatch = 8;
constexpr int kMaxSqliteBatch = 256;              // rows, whatever their size
constexpr int kMaxSmallSqliteBatch = 2048;        // rows, for small records ...
constexpr int kMaxSqliteBatchBytes = 1 << 18;     // ... up to this many record bytes
int SqliteBatchCap(int size) {
  return std::clamp(kMaxSqliteBatchBytes / std::max(size, 1), kMaxSqliteBatch, kMaxSmallSqliteBatch);
}
constexpr std::chrono::milliseconds kSqliteBatchAge{100};
// The record bytes of a walk's earlier batches kept for reads by position.
constexpr size_t kMaxKeptSqliteBytes = 1 << 20;

// Resets a statement when it goes out of scope, releasing its read lock.
class Reset {
 public:
  explicit Reset(sqlite3_stmt* stmt) : m_stmt(stmt) {}
  ~Reset() {
    if (m_stmt) {
      sqlite3_reset(m_stmt);
      sqlite3_clear_bindings(m_stmt);
    }
  }

 private:
  sqlite3_stmt* m_stmt;
};

void BindKey(sqlite3_stmt* stmt, int index, const std::string* key) {
  if (key)
    sqlite3_bind_blob(stmt, index, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
  else
    sqlite3_bind_null(stmt, index);
}

// Keys are stored as blobs: a value of another type (a damaged dossier)
// would compare with the cursor in another order and walks would not move.
bool IsStoredKey(sqlite3_stmt* stmt) { return sqlite3_column_type(stmt, 2) == SQLITE_BLOB; }

void CopyRecord(sqlite3_stmt* stmt, int column, void* record, int size) {
  const void* bytes = sqlite3_column_blob(stmt, column);
  int n = sqlite3_column_bytes(stmt, column);
  if (n > size) n = size;
  if (n > 0) std::memcpy(record, bytes, n);
  if (n < size) std::memset(static_cast<char*>(record) + n, 0, size - n);
}

// A record of the table's size from `bytes` as stored (CopyRecord).
void CopyKnownRecord(const std::string& bytes, void* record, int size) {
  const int n = std::min(static_cast<int>(bytes.size()), size);
  if (n > 0) std::memcpy(record, bytes.data(), n);
  if (n < size) std::memset(static_cast<char*>(record) + n, 0, size - n);
}

// The record at `pos` is now `bytes` with keys `keys` (null: none there;
// `keys` null: the record is gone): answers that named it or that another
// of its keys' values could change go, those of its unique keys are known.
void FollowKnownWrite(ESqliteKnownRows& known, const std::vector<EDbKeyDef>& defs, int64_t pos,
                      const void* bytes, int size, const std::vector<const std::string*>* keys) {
  auto& answers = known.answers;
  // The hashes of the record's keys, computed once: an answer of one value
  // is passed by its hash mostly.
  size_t hashes[64];
  const size_t hashed = keys ? std::min<size_t>({defs.size(), keys->size(), std::size(hashes)}) : 0;
  for (size_t i = 0; i < hashed; ++i) hashes[i] = (*keys)[i] ? std::hash<std::string>{}(*(*keys)[i]) : 0;
  size_t kept = 0;
  for (size_t j = 0; j < answers.size(); ++j) {
    ESqliteKnownRows::Answer& a = answers[j];
    bool holds = a.pos != pos;
    const std::string* value = nullptr;
    if (holds && keys)
      for (size_t i = 0; i < defs.size(); ++i)
        if (defs[i].number == a.key) {
          const bool passed = a.seek == EDbTable::seekEqual && i < hashed && a.lowHash != hashes[i];
          if (!passed && i < keys->size() && (*keys)[i] && a.Covers(*(*keys)[i])) value = (*keys)[i];
          break;
        }
    if (value) {
      // The record written has a key the read looked among, the others
      // are as they were: the record the read found still comes first
      // (last), or this one does now; of two of the same key, which comes
      // first is not known here.
      const bool last = a.seek == EDbTable::seekLast;
      if (a.seek == EDbTable::seekEqual || (a.pos >= 0 && *value == a.stored)) {
        holds = false;
      } else if (a.pos < 0 || (last ? *value > a.stored : *value < a.stored)) {
        a.pos = pos;
        a.stored = *value;
      }
    }
    if (!holds) continue;
    if (kept != j) answers[kept] = std::move(a);
    ++kept;
  }
  answers.resize(kept);
  if (!keys) {
    known.records.erase(pos);
    return;
  }
  known.records[pos].assign(static_cast<const char*>(bytes), static_cast<size_t>(size));
  // The record is often read again by its first key, when that one is
  // unique: its answer is known.
  if (!defs.empty() && defs[0].unique && !keys->empty() && (*keys)[0]) {
    const std::string& value = *(*keys)[0];
    answers.push_back({defs[0].number, EDbTable::seekEqual, std::hash<std::string>{}(value), true, false, value,
                       std::string(), pos, std::string()});
  }
}

}  // namespace

ESqliteTable::ESqliteTable(ESqliteDatabase& db, const std::string& name, const std::vector<EDbKeyDef>& keys)
    : m_db(db), m_raw(name), m_name(ESqliteDatabase::Quote(name)),
      m_values(ESqliteDatabase::Quote(name + "$values")), m_keys(keys), m_spare(db.Statements()),
      m_keyReaders(db.KeyReadersBeforeChange()) {}

ESqliteTable::~ESqliteTable() {
  if (m_keyBeforeChange) std::erase(*m_keyReaders, this);
  for (auto& [slot, stmt] : m_statements) m_spare->GiveBack(stmt);
  m_spare->GiveBytes(std::move(m_batch.bytes));
}

std::unique_ptr<ESqliteTable> ESqliteTable::Open(ESqliteDatabase& db, const std::string& name,
                                                 const std::vector<EDbKeyDef>& keys, bool create) {
  std::unique_ptr<ESqliteTable> table(new ESqliteTable(db, name, keys));
  if (db.TableExists(Chaine(name.c_str()))) {
    // Opening writes nothing: only check that every key has its column.
    if (!db.HasKeyColumns(name, keys)) return nullptr;
    return table;
  }
  if (!create) return nullptr;
  std::string sql = "CREATE TABLE " + table->m_name + "(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL";
  for (const EDbKeyDef& key : keys) sql += ", " + Column(key.number) + " BLOB";
  sql += ")";
  if (!db.Begin()) return nullptr;
  bool ok = db.Exec(sql) &&
            db.Exec("CREATE TABLE IF NOT EXISTS " + table->m_values +
                    "(pos INTEGER NOT NULL, var INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(pos, var))"
                    " WITHOUT ROWID");
  for (const EDbKeyDef& key : keys) ok = ok && table->CreateKey(key);
  if (!ok || !db.Commit()) {
    db.Rollback();
    return nullptr;
  }
  return table;
}

std::string ESqliteTable::Column(int key) { return "k" + std::to_string(key); }

bool ESqliteTable::HasColumn(ESqliteDatabase& db, const std::string& name, int key) {
  return db.HasKeyColumn(name, Column(key));
}

std::string ESqliteTable::KeySql(const std::string& name, const EDbKeyDef& def) {
  const std::string column = Column(def.number);
  return std::string("CREATE ") + (def.unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " +
         ESqliteDatabase::Quote(name + "$" + column) + " ON " + ESqliteDatabase::Quote(name) + "(" + column +
         (def.unique ? "" : ", pos") + ")" + (def.nullable ? " WHERE " + column + " IS NOT NULL" : "");
}

bool ESqliteTable::CreateKey(const EDbKeyDef& def) { return m_db.Exec(KeySql(m_raw, def)); }

int ESqliteTable::StatusOf(int rc) const {
  switch (rc & 0xFF) {
    case SQLITE_OK: case SQLITE_DONE: case SQLITE_ROW: return dbOk;
    case SQLITE_CONSTRAINT: return dbDuplicateKey;
    case SQLITE_INTERRUPT: return dbInterrupted;
    case SQLITE_BUSY: case SQLITE_LOCKED: return dbFileLocked;
    default: return dbIoError;
  }
}

sqlite3_stmt* ESqliteTable::Prepare(int slot, const std::string& sql) {
  sqlite3_stmt* stmt = m_spare->Take(sql);
  if (!stmt && sqlite3_prepare_v3(m_db.Handle(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return nullptr;
  }
  m_statements[slot] = stmt;
  if (slot >= 0 && slot < kFixedSlots) m_fixed[slot] = stmt;
  return stmt;
}

// ?1 the key value, ?2 the cursor's position, ?3 the low bound, ?4 the high
// bound. A key without duplicates orders by its column alone. A read of
// `keyless` rows leaves the key column out, one of `recordless` rows the
// record (null in its place).
sqlite3_stmt* ESqliteTable::ReadStatement(int key, Seek seek, bool low, bool high, bool batch, bool keyless,
                                          bool recordless) {
  const int bounds = (low ? 2 : 0) + (high ? 1 : 0);
  const int slot = stmtReads + (((((key * 8 + seek) * 4 + bounds) * 2 + (batch ? 1 : 0)) * 2 + (keyless ? 1 : 0)) * 2 +
                                (recordless ? 1 : 0));
  auto it = m_statements.find(slot);
  if (it != m_statements.end()) return it->second;
  bool unique = true;
  for (const EDbKeyDef& def : m_keys)
    if (def.number == key) unique = def.unique;
  return Prepare(slot, EDbKeyReadSql(m_name, Column(key), unique, seek, low, high, '?', batch ? "?5" : "1",
                                     std::string(), !keyless, !recordless));
}

// The two parts of a batch read have slots of their own, far above those
// of the reads.
constexpr int kSqliteReadPartSlots = 1 << 24;

bool ESqliteTable::ReadPartStatements(int key, Seek seek, bool low, bool high, bool keyless, bool recordless,
                                      sqlite3_stmt*& same, sqlite3_stmt*& beyond) {
  const int bounds = (low ? 2 : 0) + (high ? 1 : 0);
  const int slot = kSqliteReadPartSlots +
                   ((((key * 8 + seek) * 4 + bounds) * 2 + (keyless ? 1 : 0)) * 2 + (recordless ? 1 : 0)) * 2;
  const auto a = m_statements.find(slot), b = m_statements.find(slot + 1);
  if (a != m_statements.end() && b != m_statements.end()) {
    same = a->second, beyond = b->second;
    return true;
  }
  bool unique = true;
  for (const EDbKeyDef& def : m_keys)
    if (def.number == key) unique = def.unique;
  std::string sameSql, beyondSql;
  if (!EDbKeyReadSqlParts(m_name, Column(key), unique, seek, low, high, '?', "?5", std::string(), !keyless,
                          !recordless, sameSql, beyondSql))
    return false;
  same = a != m_statements.end() ? a->second : Prepare(slot, sameSql);
  beyond = b != m_statements.end() ? b->second : Prepare(slot + 1, beyondSql);
  return same && beyond;
}

// The stored key and record of the row at ?1.
sqlite3_stmt* ESqliteTable::KeyAtStatement(int key) {
  const int slot = stmtReads + (key * 8 + kKeyAtSeek) * 32;
  auto it = m_statements.find(slot);
  if (it != m_statements.end()) return it->second;
  return Prepare(slot, "SELECT " + Column(key) + ", rec FROM " + m_name + " WHERE pos = ?1");
}

sqlite3_stmt* ESqliteTable::RecordAtStatement() {
  return Statement(stmtReadAt, [&] { return "SELECT rec FROM " + m_name + " WHERE pos = ?1"; });
}

bool ESqliteTable::LastKeyIs(const std::string& value) const {
  const Batch& b = m_batch;
  if (b.next == b.first) return b.lastKey == value;
  const Row& row = b.rows[b.next - 1];
  if (row.keyed) return std::string_view(b.bytes.data() + row.at + row.recordSize, row.keySize) == value;
  return m_later.state == Later::known && m_later.pos == row.pos && m_later.key == value;
}

bool ESqliteTable::IsLastServed(const std::string* value, int64_t pos) const {
  if (m_batch.lastPos != pos) return false;
  if (value) return LastKeyIs(*value);
  return m_later.pos == pos && (m_later.state == Later::inBatch || m_later.state == Later::known);
}

bool ESqliteTable::ServeFromBatch(int key, bool forward, const std::string* value, int64_t pos,
                                  const EDbBounds& bounds, bool positionOnly, void* record, int size,
                                  std::string& keyOut, bool* keyLater, int64_t& found, int& status) {
  Batch& b = m_batch;
  if (b.key != key || b.forward != forward || b.generation != m_db.Generation() || (!keyLater && !b.keyed) ||
      (!b.records && (record || !positionOnly)) ||
      !IsLastServed(value, pos) || b.hasLow != (bounds.low != nullptr) || b.hasHigh != (bounds.high != nullptr) ||
      (bounds.low && b.low != *bounds.low) || (bounds.high && b.high != *bounds.high) ||
      ECoarseClock::now() - b.when > kSqliteBatchAge || ChangedElsewhere())
    return false;
  return ServeNext(record, size, keyOut, keyLater, found, status);
}

// The next row of the batch, or the end of the walk when the batch held
// fewer rows than asked; false when more rows may follow. A row read
// without its key says so (`keyLater`) and becomes m_later.
bool ESqliteTable::ServeNext(void* record, int size, std::string& keyOut, bool* keyLater, int64_t& found,
                             int& status) {
  Batch& b = m_batch;
  if (b.next >= b.count) {
    if (static_cast<int>(b.count - b.first) == b.limit) return false;  // more rows may follow
    found = -1;
    status = dbEndOfFile;
    return true;
  }
  const Row& row = b.rows[b.next++];
  const char* bytes = b.bytes.data() + row.at;
  if (record) {
    const int n = std::min(static_cast<int>(row.recordSize), size);
    std::memcpy(record, bytes, n);
    if (n < size) std::memset(static_cast<char*>(record) + n, 0, size - n);
  } else if (row.record) {
    m_served = bytes;
    m_servedSize = row.recordSize;
  }
  b.lastPos = row.pos;
  found = row.pos;
  status = dbOk;
  if (keyLater) *keyLater = !row.keyed;
  if (!row.keyed) {
    m_later.state = Later::inBatch;
    m_later.pos = row.pos;
    if (!m_keyBeforeChange) {
      m_keyBeforeChange = true;
      m_keyReaders->push_back(this);
    }
    return true;
  }
  m_later.state = Later::none;
  // The keys of one index mostly have one length: the string keeps its
  // size and its bytes are written over.
  if (keyOut.size() != row.keySize) keyOut.resize(row.keySize);
  if (row.keySize) std::memcpy(keyOut.data(), bytes + row.recordSize, row.keySize);
  return true;
}

bool ESqliteTable::ChangedElsewhere() const {
  // Inside a transaction of this connection no other one can commit.
  return sqlite3_get_autocommit(m_db.Handle()) && m_db.CommitStamp() != m_batch.commitStamp;
}

// The key of the row served last without it, as it was read: while
// nothing changed since the batch, the stored one; after a change, the
// stored one while the record is still as it was read, else the key of the
// record read (`keyOf`; without it the record is kept for later).
bool ESqliteTable::ResolveLater(KeyOf keyOf, void* context) {
  Later& later = m_later;
  if (later.state == Later::inBatch) {
    const Batch& b = m_batch;
    const Row& row = b.rows[b.next - 1];
    const std::string_view read(b.bytes.data() + row.at, row.recordSize);
    const bool unchanged = b.generation == m_db.Generation() && !ChangedElsewhere();
    later.state = Later::fromRecord;
    if (sqlite3_stmt* stmt = KeyAtStatement(b.key)) {
      Reset reset(stmt);
      sqlite3_bind_int64(stmt, 1, row.pos);
      if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_BLOB) {
        const std::string_view stored(static_cast<const char*>(sqlite3_column_blob(stmt, 1)),
                                      static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
        if (unchanged || stored == read) {
          later.key.assign(static_cast<const char*>(sqlite3_column_blob(stmt, 0)), sqlite3_column_bytes(stmt, 0));
          later.state = Later::known;
        }
      }
    }
    if (later.state == Later::fromRecord) later.record.assign(read);
  }
  if (later.state == Later::fromRecord && keyOf &&
      keyOf(context, later.record.data(), static_cast<int>(later.record.size()), later.key))
    later.state = Later::known;
  return later.state == Later::known;
}

void ESqliteTable::ReadKeyBeforeChange() {
  m_keyBeforeChange = false;
  if (m_later.state == Later::inBatch) ResolveLater(nullptr, nullptr);
}

int64_t ESqliteTable::ReadBatch(int key, bool forward, bool start, const std::string* value, int64_t pos,
                                const EDbBounds& bounds, int wanted, bool positionOnly, void* record, int size,
                                std::string& keyOut, bool* keyLater, KeyOf keyOf, void* context, int& status) {
  // A walk reads the rows in SQLite.
  if (const int flushed = FlushDeferred(); flushed != dbOk) {
    status = flushed;
    return -1;
  }
  Batch& b = m_batch;
  static const std::string none;
  if (start) {
    m_later.state = Later::none;
    value = &none;
    pos = -1;
  } else if (!value) {
    // The walk goes on from the row served without its key.
    if (m_later.pos != pos || !ResolveLater(keyOf, context)) {
      status = dbIoError;
      return -1;
    }
    m_seek = m_later.key;
    value = &m_seek;
  } else {
    m_later.state = Later::none;
  }
  const bool continuing = !start && b.key == key && b.forward == forward && b.lastPos == pos && LastKeyIs(*value) &&
                          b.next >= b.count && b.count > b.first;
  const int cap = SqliteBatchCap(size);
  int limit = continuing ? std::min(b.limit * 2, cap) : kFirstSqliteBatch;
  // A walk that tells how many rows it reads has them in one batch.
  if (wanted > 0) limit = continuing ? std::max(limit, std::min(wanted, cap)) : std::min(wanted, cap);
  // A walk that keeps the positions alone reads no record: its rows come
  // from the key's index alone, with their keys (there is no record to
  // tell later what a key was).
  const bool recordless = positionOnly && !record;
  // The rows of a long walk forward come without their keys, but for the
  // last one, read while the rows are: reading the key column of each row
  // costs about a fifth of the walk. The first rows of a walk come with
  // theirs, as the walks that write between their rows read no further,
  // unless the walk told how far it reads. A walk backward reads every
  // key: only there can a key stored as another type than a blob (a
  // damaged dossier) come up, and it stops it; so can a walk from the
  // lowest key, where such keys sort first.
  const bool keyless = keyLater && forward && !start && (continuing || wanted > 0) && !recordless;
  b.key = -1;
  const Seek seek = start ? (forward ? seekFirst : seekLast) : (forward ? seekAfter : seekBeforeCursor);
  // On a key with duplicates, the rows of the cursor's own value then those
  // beyond it, each by its own statement rather than one joining them
  // (which copies every row it passes on).
  sqlite3_stmt* beyond = nullptr;
  sqlite3_stmt* stmt = nullptr;
  if (start || !ReadPartStatements(key, seek, bounds.low != nullptr, bounds.high != nullptr, keyless, recordless, stmt,
                                   beyond)) {
    beyond = nullptr;
    stmt = ReadStatement(key, seek, bounds.low != nullptr, bounds.high != nullptr, true, keyless, recordless);
  }
  if (!stmt) {
    status = dbIoError;
    return -1;
  }
  Reset reset(stmt), resetBeyond(beyond);
  for (sqlite3_stmt* part : {stmt, beyond}) {
    if (!part) continue;
    if (!start) {
      sqlite3_bind_blob(part, 1, value->data(), static_cast<int>(value->size()), SQLITE_STATIC);
      sqlite3_bind_int64(part, 2, pos);
    }
    if (bounds.low) BindKey(part, 3, bounds.low);
    if (bounds.high) BindKey(part, 4, bounds.high);
    sqlite3_bind_int(part, 5, limit);
  }
  // Taken before the rows: a commit in between reads them again.
  const uint64_t commitStamp = m_db.CommitStamp();
  // Every row's record then key, one after the other in one block kept
  // from batch to batch. Each column is taken once: the connection has no
  // mutex, so its values serve as they are. The rows of the walk's earlier
  // batches stay ahead of them, for the records then read by position,
  // while nothing changed since they were read and they are few.
  size_t count = 0, used = 0;
  if (continuing && b.generation == m_db.Generation() && !ChangedElsewhere() &&
      ECoarseClock::now() - b.keptSince <= kSqliteBatchAge) {
    const Row& last = b.rows[b.count - 1];
    const size_t end = last.at + last.recordSize + last.keySize;
    if (end <= kMaxKeptSqliteBytes) count = b.count, used = end;
  }
  const size_t first = count;
  int rc = SQLITE_DONE;
  // In two parts, the first row beyond is stepped to first: while that
  // statement runs, the rows of both parts come from one snapshot, as from
  // one statement (a statement run to its end ends its snapshot).
  int beyondFirst = SQLITE_DONE;
  bool beyondStepped = false;
  if (beyond) {
    beyondFirst = sqlite3_step(beyond);
    beyondStepped = true;
    if (beyondFirst != SQLITE_ROW && beyondFirst != SQLITE_DONE) {
      status = StatusOf(beyondFirst);
      return -1;
    }
  }
  for (sqlite3_stmt* part = stmt; part;) {
  while (static_cast<int>(count - first) < limit) {
    if (part == beyond && beyondStepped) {
      rc = beyondFirst;  // the row already stepped to
      beyondStepped = false;
    } else {
      rc = sqlite3_step(part);
    }
    if (rc != SQLITE_ROW) break;
    sqlite3_value* storedKey = nullptr;
    if (!keyless) {
      storedKey = sqlite3_column_value(part, 2);
      if (sqlite3_value_type(storedKey) != SQLITE_BLOB) {
        rc = SQLITE_MISMATCH;
        break;
      }
    }
    if (b.rows.size() <= count) b.rows.emplace_back();
    Row& row = b.rows[count++];
    row.pos = sqlite3_column_int64(part, 0);
    sqlite3_value* recordValue = sqlite3_column_value(part, 1);
    const void* rec = sqlite3_value_blob(recordValue);
    row.recordSize = static_cast<uint32_t>(sqlite3_value_bytes(recordValue));
    const void* stored = storedKey ? sqlite3_value_blob(storedKey) : nullptr;
    row.keySize = storedKey ? static_cast<uint32_t>(sqlite3_value_bytes(storedKey)) : 0;
    row.keyed = storedKey != nullptr;
    row.record = !recordless;
    row.at = used;
    used += row.recordSize + row.keySize;
    if (b.bytes.size() < used && !m_spare->TakeBytes(b.bytes, used, row.at))
      b.bytes.resize(std::max(used, 2 * b.bytes.size()));
    char* to = b.bytes.data() + row.at;
    if (row.recordSize) std::memcpy(to, rec, row.recordSize);
    if (row.keySize) std::memcpy(to + row.recordSize, stored, row.keySize);
  }
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) break;
  part = part == stmt ? beyond : nullptr;
  }
  if (rc == SQLITE_ROW) rc = SQLITE_DONE;  // as many rows as asked
  if (rc == SQLITE_DONE && keyless && static_cast<int>(count - first) == limit) {
    // The last row's key, read while the statement still holds the rows'
    // snapshot: the next rows are read after it.
    Row& last = b.rows[count - 1];
    sqlite3_stmt* keyAt = KeyAtStatement(key);
    rc = keyAt ? SQLITE_OK : SQLITE_ERROR;
    if (keyAt) {
      Reset resetKey(keyAt);
      sqlite3_bind_int64(keyAt, 1, last.pos);
      rc = sqlite3_step(keyAt);
      if (rc == SQLITE_ROW && sqlite3_column_type(keyAt, 0) != SQLITE_BLOB) rc = SQLITE_MISMATCH;
      if (rc == SQLITE_ROW) {
        const uint32_t keySize = static_cast<uint32_t>(sqlite3_column_bytes(keyAt, 0));
        if (b.bytes.size() < used + keySize) b.bytes.resize(used + keySize);
        if (keySize) std::memcpy(b.bytes.data() + used, sqlite3_column_blob(keyAt, 0), keySize);
        last.keySize = keySize;
        last.keyed = true;
        rc = SQLITE_DONE;
      } else if (rc == SQLITE_DONE) {
        rc = SQLITE_CORRUPT;  // the row just read is not there
      }
    }
  }
  if (rc == SQLITE_DONE && recordless && static_cast<int>(count - first) == limit) {
    // A walk of positions told how far it reads stops on the batch's last
    // row, whose record the table then reads again (EDataTable's buffer
    // after the walk): read here while the statement still holds the rows'
    // snapshot, it serves that read by position. The key moves behind it.
    Row& last = b.rows[count - 1];
    if (sqlite3_stmt* recordAt = RecordAtStatement()) {
      Reset resetRecord(recordAt);
      sqlite3_bind_int64(recordAt, 1, last.pos);
      if (sqlite3_step(recordAt) == SQLITE_ROW) {
        const void* rec = sqlite3_column_blob(recordAt, 0);
        const auto recordSize = static_cast<uint32_t>(sqlite3_column_bytes(recordAt, 0));
        const size_t at = used;
        used += recordSize + last.keySize;
        if (b.bytes.size() < used) b.bytes.resize(std::max(used, 2 * b.bytes.size()));
        char* to = b.bytes.data() + at;
        if (last.keySize) std::memcpy(to + recordSize, b.bytes.data() + last.at, last.keySize);
        if (recordSize) std::memcpy(to, rec, recordSize);
        last.at = at;
        last.recordSize = recordSize;
        last.record = true;
      }
    }
  }
  if (rc != SQLITE_DONE) {
    status = StatusOf(rc);
    return -1;
  }
  b.key = key;
  b.forward = forward;
  b.keyed = !keyless;
  b.records = !recordless;
  b.hasLow = bounds.low != nullptr;
  b.hasHigh = bounds.high != nullptr;
  if (bounds.low) b.low = *bounds.low;
  if (bounds.high) b.high = *bounds.high;
  b.generation = m_db.Generation();
  b.commitStamp = commitStamp;
  b.when = ECoarseClock::now();
  if (first == 0) b.keptSince = b.when;
  b.first = first;
  b.count = count;
  b.next = first;
  b.limit = limit;
  b.lastKey = *value;
  b.lastPos = pos;
  // The rows just read serve, whatever was committed since they were read.
  int64_t found = -1;
  if (!ServeNext(record, size, keyOut, keyLater, found, status)) status = dbIoError;
  return found;
}

int64_t ESqliteTable::ReadOn(int key, bool forward, const std::string* value, int64_t pos, const EDbBounds& bounds,
                             int wanted, bool positionOnly, void* record, int size, std::string& keyOut,
                             bool& keyLater, KeyOf keyOf, void* context, int& status) {
  keyLater = false;
  m_served = nullptr;
  int64_t found;
  if (ServeFromBatch(key, forward, value, pos, bounds, positionOnly, record, size, keyOut, &keyLater, found, status))
    return found;
  return ReadBatch(key, forward, false, value, pos, bounds, wanted, positionOnly, record, size, keyOut, &keyLater,
                   keyOf, context, status);
}

int64_t ESqliteTable::ReadFirstOn(int key, bool forward, const EDbBounds& bounds, int wanted, bool positionOnly,
                                  void* record, int size, std::string& keyOut, bool& keyLater, int& status) {
  keyLater = false;
  m_served = nullptr;
  return ReadBatch(key, forward, true, nullptr, -1, bounds, wanted, positionOnly, record, size, keyOut, &keyLater,
                   nullptr, nullptr, status);
}

const void* ESqliteTable::ServedRecord(int size) {
  if (!m_served) return nullptr;
  if (m_servedSize >= static_cast<uint32_t>(size)) return m_served;
  // A record stored shorter than the table's: zero-filled past its end.
  m_padded.assign(m_served, m_servedSize);
  m_padded.resize(static_cast<size_t>(size), '\0');
  m_served = m_padded.data();
  m_servedSize = static_cast<uint32_t>(size);
  return m_served;
}

int64_t ESqliteTable::Read(int key, Seek seek, const std::string& value, int64_t pos, const EDbBounds& bounds,
                           void* record, int size, std::string& keyOut, int& status) {
  if (seek == seekAfter || seek == seekBeforeCursor) {
    const bool forward = seek == seekAfter;
    int64_t found;
    if (ServeFromBatch(key, forward, &value, pos, bounds, false, record, size, keyOut, nullptr, found, status))
      return found;
    return ReadBatch(key, forward, false, &value, pos, bounds, 0, false, record, size, keyOut, nullptr, nullptr,
                     nullptr, status);
  }
  // A read made already in the transaction: its answer again. Those of a
  // value, or from it on, without bounds; the first or the last record
  // within bounds.
  const bool fromValue = seek == seekEqual || seek == seekAtOrAfter;
  ESqliteKnownRows* const table = m_db.Known(m_raw, m_knownRows);
  ESqliteKnownRows* known =
      (fromValue && !bounds.low && !bounds.high) || seek == seekFirst || seek == seekLast ? table : nullptr;
  const std::string* low = fromValue ? &value : bounds.low;
  const std::string* high = fromValue ? nullptr : bounds.high;
  const size_t lowHash = known && low ? std::hash<std::string>{}(*low) : 0;
  // Whether the first record of the key is known (none: no value of the
  // key is there to find).
  bool firstKnown = false;
  if (known) {
    for (const ESqliteKnownRows::Answer& a : known->answers) {
      if (a.key != key) continue;
      if (a.seek != seek) {
        if (fromValue && a.seek == seekFirst && !a.hasLow && !a.hasHigh) {
          if (a.pos < 0) {
            status = dbEndOfFile;
            return -1;
          }
          firstKnown = true;
        }
        continue;
      }
      if ((low && a.lowHash != lowHash) || a.hasLow != (low != nullptr) || a.hasHigh != (high != nullptr) ||
          (low && a.low != *low) || (high && a.high != *high))
        continue;
      if (a.pos < 0) {
        status = dbEndOfFile;
        return -1;
      }
      const auto it = known->records.find(a.pos);
      if (it == known->records.end()) break;
      CopyKnownRecord(it->second, record, size);
      keyOut = a.seek == seekEqual ? a.low : a.stored;
      status = dbOk;
      return a.pos;
    }
  }
  // What the answer will have looked among, before `keyOut` (which may be
  // `value`) is written.
  ESqliteKnownRows::Answer answer;
  if (known) {
    answer.key = key;
    answer.seek = seek;
    answer.lowHash = lowHash;
    answer.hasLow = low != nullptr;
    answer.hasHigh = high != nullptr;
    if (low) answer.low = *low;
    if (high) answer.high = *high;
    answer.pos = -1;
  }
  sqlite3_stmt* stmt = ReadStatement(key, seek, bounds.low != nullptr, bounds.high != nullptr, false, false);
  if (!stmt) {
    status = dbIoError;
    return -1;
  }
  Reset reset(stmt);
  if (seek != seekFirst && seek != seekLast) {
    sqlite3_bind_blob(stmt, 1, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    if (seek == seekAfter || seek == seekBeforeCursor) sqlite3_bind_int64(stmt, 2, pos);
  }
  if (bounds.low) BindKey(stmt, 3, bounds.low);
  if (bounds.high) BindKey(stmt, 4, bounds.high);
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW && !IsStoredKey(stmt)) rc = SQLITE_MISMATCH;
  if (rc != SQLITE_ROW) {
    if (known && rc == SQLITE_DONE) {
      known->answers.push_back(std::move(answer));
      // A value looked for in vain is often looked for in a table with
      // nothing at all (the lines' descriptions): the key's first record,
      // once read, answers the next ones there without a read.
      if (fromValue && !firstKnown) {
        std::string first(static_cast<size_t>(std::max(size, 0)), '\0'), firstKey;
        int firstStatus = dbOk;
        Read(key, seekFirst, value, 0, EDbBounds(), first.data(), size, firstKey, firstStatus);
      }
    }
    status = rc == SQLITE_DONE ? dbEndOfFile : StatusOf(rc);
    return -1;
  }
  const int64_t found = sqlite3_column_int64(stmt, 0);
  // The keys of a record written in memory alone are those SQLite holds.
  const std::string* deferred = table ? table->Deferred(found) : nullptr;
  if (deferred)
    CopyKnownRecord(*deferred, record, size);
  else
    CopyRecord(stmt, 1, record, size);
  keyOut.assign(static_cast<const char*>(sqlite3_column_blob(stmt, 2)), sqlite3_column_bytes(stmt, 2));
  status = dbOk;
  if (known) {
    if (deferred)
      known->records[found] = *deferred;
    else
      known->records[found].assign(static_cast<const char*>(sqlite3_column_blob(stmt, 1)),
                                   static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
    answer.pos = found;
    if (seek != seekEqual) answer.stored = keyOut;
    known->answers.push_back(std::move(answer));
  }
  return found;
}

const ESqliteTable::Row* ESqliteTable::BatchRowAt(int64_t pos) const {
  const Batch& b = m_batch;
  const auto now = ECoarseClock::now();
  if (b.key < 0 || b.count == 0 || b.generation != m_db.Generation() || now - b.when > kSqliteBatchAge ||
      ChangedElsewhere())
    return nullptr;
  const size_t start = now - b.keptSince > kSqliteBatchAge ? b.first : 0;
  // Mostly the row served last (a walk's record read again); a walk holds
  // each row once.
  if (b.next > start && b.next <= b.count && b.rows[b.next - 1].pos == pos)
    return b.rows[b.next - 1].record ? &b.rows[b.next - 1] : nullptr;
  for (size_t i = start; i < b.count; ++i)
    if (b.rows[i].pos == pos) return b.rows[i].record ? &b.rows[i] : nullptr;
  return nullptr;
}

int64_t ESqliteTable::ReadAt(int64_t pos, void* record, int size, int& status) {
  // A row the last walk read, nothing changed since: the record as read.
  if (const Row* row = BatchRowAt(pos)) {
    const int n = std::min(static_cast<int>(row->recordSize), size);
    if (n > 0) std::memcpy(record, m_batch.bytes.data() + row->at, n);
    if (n < size) std::memset(static_cast<char*>(record) + n, 0, size - n);
    status = dbOk;
    return pos;
  }
  ESqliteKnownRows* known = m_db.Known(m_raw, m_knownRows);
  if (known) {
    auto it = known->records.find(pos);
    // A record written in memory alone is known at all times.
    if (it == known->records.end())
      if (const std::string* deferred = known->Deferred(pos)) it = known->records.emplace(pos, *deferred).first;
    if (it != known->records.end()) {
      CopyKnownRecord(it->second, record, size);
      status = dbOk;
      return pos;
    }
  }
  sqlite3_stmt* stmt = RecordAtStatement();
  if (!stmt) {
    status = dbIoError;
    return -1;
  }
  Reset reset(stmt);
  sqlite3_bind_int64(stmt, 1, pos);
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW) {
    status = rc == SQLITE_DONE ? dbKeyNotFound : StatusOf(rc);
    return -1;
  }
  CopyRecord(stmt, 0, record, size);
  if (known)
    known->records[pos].assign(static_cast<const char*>(sqlite3_column_blob(stmt, 0)),
                               static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
  status = dbOk;
  return pos;
}

int64_t ESqliteTable::ReadAfter(int64_t after, void* record, int size, int& status) {
  if (const int flushed = FlushDeferred(); flushed != dbOk) {
    status = flushed;
    return -1;
  }
  sqlite3_stmt* stmt =
      Statement(stmtReadAfter, [&] {
        return "SELECT pos, rec FROM " + m_name + " WHERE pos > ?1 ORDER BY pos LIMIT 1";
      });
  if (!stmt) {
    status = dbIoError;
    return -1;
  }
  Reset reset(stmt);
  sqlite3_bind_int64(stmt, 1, after);
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW) {
    status = rc == SQLITE_DONE ? dbEndOfFile : StatusOf(rc);
    return -1;
  }
  CopyRecord(stmt, 1, record, size);
  status = dbOk;
  return sqlite3_column_int64(stmt, 0);
}

int ESqliteTable::Insert(const void* record, int size, const std::vector<const std::string*>& keys, int64_t& pos) {
  ESqliteKnownRows* known = m_db.Known(m_raw, m_knownRows);
  const int status = InsertStored(record, size, keys, pos);
  if (known && status == dbOk) m_db.DeferredStored(*known, pos, record, size, &keys);
  return FollowKnown(known, status, pos, record, size, keys);
}

int ESqliteTable::Update(int64_t pos, const void* record, int size, const std::vector<const std::string*>& keys,
                         uint64_t fixed) {
  ESqliteKnownRows* known = m_db.Known(m_raw, m_knownRows);
  // A row whose keys stay, rewritten again in the transaction: in memory.
  if (known && !known->rows.empty() && m_db.DeferWrite(*known, pos, record, size, keys)) return dbOk;
  const int status = UpdateStored(pos, record, size, keys, fixed);
  if (known && status == dbOk) m_db.DeferredStored(*known, pos, record, size, &keys);
  return FollowKnown(known, status, pos, record, size, keys);
}

int ESqliteTable::FlushDeferred() {
  ESqliteKnownRows* known = m_db.Known(m_raw, m_knownRows);
  return known && !known->rows.empty() ? m_db.FlushDeferred(*known) : dbOk;
}

int ESqliteTable::FollowKnown(ESqliteKnownRows* known, int status, int64_t pos, const void* record, int size,
                              const std::vector<const std::string*>& keys) {
  if (known && status == dbOk) {
    FollowKnownWrite(*known, m_keys, pos, record, size, &keys);
    m_db.KnownWritten();
  } else if (known) {
    known->Forget();  // a write that failed may have changed what it was to change
  }
  return status;
}

int ESqliteTable::Delete(int64_t pos, bool values) {
  ESqliteKnownRows* known = m_db.Known(m_raw, m_knownRows);
  const int status = DeleteStored(pos, values);
  if (known && status == dbOk) m_db.DeferredStored(*known, pos, nullptr, 0, nullptr);
  ForgetKnownAfter(known);
  return status;
}

int ESqliteTable::DeleteAll(bool values) {
  if (const int flushed = FlushDeferred(); flushed != dbOk) return flushed;
  ESqliteKnownRows* known = m_db.Known(m_raw, m_knownRows);
  const int status = DeleteAllStored(values);
  if (known) m_db.DeferredStoredAll(*known);
  ForgetKnownAfter(known);
  return status;
}

int ESqliteTable::DeleteRange(int key, const EDbBounds& bounds, bool values, int64_t& count) {
  if (const int flushed = FlushDeferred(); flushed != dbOk) return flushed;
  ESqliteKnownRows* known = m_db.Known(m_raw, m_knownRows);
  const int status = DeleteRangeStored(key, bounds, values, count);
  if (known) m_db.DeferredStoredAll(*known);
  ForgetKnownAfter(known);
  return status;
}

int ESqliteTable::InsertRow(const EDbRow& row) {
  if (const int flushed = FlushDeferred(); flushed != dbOk) return flushed;
  ESqliteKnownRows* known = m_db.Known(m_raw, m_knownRows);
  const int status = InsertRowStored(row);
  if (known) m_db.DeferredStoredAll(*known);
  ForgetKnownAfter(known);
  return status;
}

void ESqliteTable::ForgetKnownAfter(ESqliteKnownRows* known) {
  // The table alone changed: what is known of the others still holds.
  if (known) {
    known->Forget();
    m_db.KnownWritten();
  }
}

int ESqliteTable::InsertStored(const void* record, int size, const std::vector<const std::string*>& keys,
                               int64_t& pos) {
  if (!m_db.BeforeWrite()) return dbIoError;
  sqlite3_stmt* stmt = Statement(stmtInsert, [&] {
    std::string sql = "INSERT INTO " + m_name + "(rec";
    std::string values = "?1";
    for (size_t i = 0; i < m_keys.size(); ++i) {
      sql += ", " + Column(m_keys[i].number);
      values += ", ?" + std::to_string(i + 2);
    }
    return sql + ") VALUES(" + values + ")";
  });
  if (!stmt) return dbIoError;
  Reset reset(stmt);
  sqlite3_bind_blob(stmt, 1, record, size, SQLITE_STATIC);
  for (size_t i = 0; i < m_keys.size(); ++i) BindKey(stmt, static_cast<int>(i + 2), i < keys.size() ? keys[i] : nullptr);
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) return StatusOf(sqlite3_extended_errcode(m_db.Handle()));
  pos = sqlite3_last_insert_rowid(m_db.Handle());
  return dbOk;
}

int ESqliteTable::UpdateStored(int64_t pos, const void* record, int size,
                               const std::vector<const std::string*>& keys, uint64_t fixed) {
  if (!m_db.BeforeWrite()) return dbIoError;
  const int posIndex = static_cast<int>(m_keys.size() + 2);
  const int maskIndex = posIndex + 1;
  // Most rewrites keep every key: the record alone is written then, where
  // every key column holds the value given. SQLite rewrites the entries of
  // every index whose column an update sets, even to the value it had,
  // each dirtying a page of its index that the commit writes. A rewrite of
  // the very bytes stored, keys included, writes nothing at all
  // (UpdateChangedKeys finds no key changed then).
  if (!m_keys.empty()) {
    // The keys the last such rewrite changed, set again, are as right as
    // any: the others must hold the values given, or nothing is written.
    // A key that may not change is never set so.
    if (m_lastChanged != 0 && (m_lastChanged & fixed) == 0 && UpdateKeysIn(pos, record, size, keys, m_lastChanged))
      return dbOk;
    sqlite3_stmt* alone = Statement(stmtUpdateRecord, [&] {
      std::string sql = "UPDATE " + m_name + " SET rec = ?1 WHERE pos = ?" + std::to_string(posIndex);
      for (size_t i = 0; i < m_keys.size(); ++i)
        sql += " AND " + Column(m_keys[i].number) + " IS ?" + std::to_string(i + 2);
      return sql + " AND rec IS NOT ?1";
    });
    if (!alone) return dbIoError;
    Reset reset(alone);
    sqlite3_bind_blob(alone, 1, record, size, SQLITE_STATIC);
    for (size_t i = 0; i < m_keys.size(); ++i)
      BindKey(alone, static_cast<int>(i + 2), i < keys.size() ? keys[i] : nullptr);
    sqlite3_bind_int64(alone, posIndex, pos);
    const int rc = sqlite3_step(alone);
    if (rc != SQLITE_DONE) return StatusOf(sqlite3_extended_errcode(m_db.Handle()));
    if (sqlite3_changes(m_db.Handle()) == 1) return dbOk;
    // A key changed: only the columns of the keys that did are set, so that
    // the indexes of the others keep their entries.
    if (m_keys.size() <= kMaxSqliteChangedKeys && UpdateChangedKeys(pos, record, size, keys, fixed)) return dbOk;
  }
  sqlite3_stmt* stmt = Statement(stmtUpdate, [&] {
    std::string sql = "UPDATE " + m_name + " SET rec = ?1";
    for (size_t i = 0; i < m_keys.size(); ++i)
      sql += ", " + Column(m_keys[i].number) + " = ?" + std::to_string(i + 2);
    return sql + " WHERE pos = ?" + std::to_string(posIndex) + " AND " +
           EDbFixedKeysSql(m_keys, 2, maskIndex, "?");
  });
  if (!stmt) return dbIoError;
  {
    Reset reset(stmt);
    sqlite3_bind_blob(stmt, 1, record, size, SQLITE_STATIC);
    for (size_t i = 0; i < m_keys.size(); ++i)
      BindKey(stmt, static_cast<int>(i + 2), i < keys.size() ? keys[i] : nullptr);
    sqlite3_bind_int64(stmt, posIndex, pos);
    sqlite3_bind_int64(stmt, maskIndex, static_cast<int64_t>(fixed));
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) return StatusOf(sqlite3_extended_errcode(m_db.Handle()));
    if (sqlite3_changes(m_db.Handle()) == 1) return dbOk;
  }
  if (fixed == 0) return dbKeyNotFound;
  // Nothing updated: the record is gone, or a fixed key would change.
  sqlite3_stmt* exists = Statement(stmtExists, [&] { return "SELECT 1 FROM " + m_name + " WHERE pos = ?1"; });
  if (!exists) return dbIoError;
  Reset reset(exists);
  sqlite3_bind_int64(exists, 1, pos);
  const int rc = sqlite3_step(exists);
  if (rc == SQLITE_ROW) return dbKeyNotModifiable;
  return rc == SQLITE_DONE ? dbKeyNotFound : StatusOf(rc);
}

bool ESqliteTable::UpdateChangedKeys(int64_t pos, const void* record, int size,
                                     const std::vector<const std::string*>& keys, uint64_t fixed) {
  sqlite3_stmt* stored = Statement(stmtKeysAt, [&] {
    std::string sql = "SELECT ";
    for (size_t i = 0; i < m_keys.size(); ++i) sql += (i ? ", " : "") + Column(m_keys[i].number);
    return sql + " FROM " + m_name + " WHERE pos = ?1";
  });
  if (!stored) return false;
  uint64_t changed = 0;
  {
    Reset reset(stored);
    sqlite3_bind_int64(stored, 1, pos);
    if (sqlite3_step(stored) != SQLITE_ROW) return false;
    for (size_t i = 0; i < m_keys.size(); ++i) {
      const std::string* key = i < keys.size() ? keys[i] : nullptr;
      const int column = static_cast<int>(i);
      const bool same =
          key ? sqlite3_column_type(stored, column) == SQLITE_BLOB &&
                    static_cast<size_t>(sqlite3_column_bytes(stored, column)) == key->size() &&
                    (key->empty() || std::memcmp(sqlite3_column_blob(stored, column), key->data(), key->size()) == 0)
              : sqlite3_column_type(stored, column) == SQLITE_NULL;
      if (same) continue;
      // A key that is not modifiable keeps its stored value: the whole
      // update says why it refuses.
      if (fixed & (uint64_t{1} << i)) return false;
      changed |= uint64_t{1} << i;
    }
  }
  // Every key as stored, and the record alone was not written: it is
  // stored as it is given already.
  if (changed == 0) return true;
  // The keys left as they are stay conditions of the update, which holds
  // only on the row as it was read.
  if (!UpdateKeysIn(pos, record, size, keys, changed)) return false;
  m_lastChanged = changed;
  return true;
}

bool ESqliteTable::UpdateKeysIn(int64_t pos, const void* record, int size, const std::vector<const std::string*>& keys,
                                uint64_t changed) {
  sqlite3_stmt* stmt = Statement(kSqliteChangedKeysSlots + static_cast<int>(changed), [&] {
    std::string sql = "UPDATE " + m_name + " SET rec = ?1", where;
    for (size_t i = 0; i < m_keys.size(); ++i) {
      const std::string parameter = "?" + std::to_string(i + 2);
      if (changed & (uint64_t{1} << i))
        sql += ", " + Column(m_keys[i].number) + " = " + parameter;
      else
        where += " AND " + Column(m_keys[i].number) + " IS " + parameter;
    }
    return sql + " WHERE pos = ?" + std::to_string(m_keys.size() + 2) + where;
  });
  if (!stmt) return false;
  Reset reset(stmt);
  sqlite3_bind_blob(stmt, 1, record, size, SQLITE_STATIC);
  for (size_t i = 0; i < m_keys.size(); ++i) BindKey(stmt, static_cast<int>(i + 2), i < keys.size() ? keys[i] : nullptr);
  sqlite3_bind_int64(stmt, static_cast<int>(m_keys.size() + 2), pos);
  const int rc = sqlite3_step(stmt);
  // A unique key taken: the whole update names it.
  return rc == SQLITE_DONE && sqlite3_changes(m_db.Handle()) == 1;
}

int ESqliteTable::DeleteStored(int64_t pos, bool values) {
  if (!m_db.BeforeWrite()) return dbIoError;
  sqlite3_stmt* stmt = Statement(stmtDelete, [&] { return "DELETE FROM " + m_name + " WHERE pos = ?1"; });
  if (!stmt) return dbIoError;
  // The record alone is one statement, which leaves nothing when it fails;
  // with its values, both go or neither.
  if (!values) {
    Reset reset(stmt);
    sqlite3_bind_int64(stmt, 1, pos);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) return StatusOf(rc);
    return sqlite3_changes(m_db.Handle()) == 1 ? dbOk : dbKeyNotFound;
  }
  sqlite3_stmt* side = Statement(stmtDeleteValues, [&] { return "DELETE FROM " + m_values + " WHERE pos = ?1"; });
  if (!side) return dbIoError;
  if (!m_db.Begin()) return dbIoError;
  if (!m_db.BeforeWrite()) {
    m_db.Rollback();
    return dbIoError;
  }
  int rc;
  {
    Reset resetValues(side);
    sqlite3_bind_int64(side, 1, pos);
    rc = sqlite3_step(side);
  }
  bool deleted = false;
  if (rc == SQLITE_DONE) {
    Reset reset(stmt);
    sqlite3_bind_int64(stmt, 1, pos);
    rc = sqlite3_step(stmt);
    deleted = sqlite3_changes(m_db.Handle()) == 1;
  }
  if (rc != SQLITE_DONE || !deleted) {
    int status = rc != SQLITE_DONE ? StatusOf(rc) : dbKeyNotFound;
    m_db.Rollback();
    return status;
  }
  return m_db.Commit() ? dbOk : dbIoError;
}

int ESqliteTable::DeleteAllStored(bool values) {
  // A table already empty is left as it is: emptying it would still write
  // its root page and that of each of its indexes again (with a rollback
  // journal, copy each of them first).
  if (sqlite3_stmt* holds = Statement(stmtHoldsRows, [&] {
        return "SELECT EXISTS(SELECT 1 FROM " + m_name + "), EXISTS(SELECT 1 FROM " + m_values + ")";
      })) {
    Reset reset(holds);
    if (sqlite3_step(holds) == SQLITE_ROW && sqlite3_column_int(holds, 0) == 0 &&
        (!values || sqlite3_column_int(holds, 1) == 0))
      return dbOk;
  }
  sqlite3_stmt* rows = Statement(stmtDeleteAll, [&] { return "DELETE FROM " + m_name; });
  if (!rows) return dbIoError;
  // A private database outside any transaction is emptied without its
  // journal, which would copy every root page first: a failure has it made
  // again (EDataTable::EmptyPrivate). Its journal is back before anything
  // else is written, or the emptying fails.
  if (m_db.IsPrivate() && m_db.Depth() == 0 && m_db.SetJournal(false)) {
    const int status = DeleteAllRows(rows, values);
    return m_db.SetJournal(true) ? status : dbIoError;
  }
  return DeleteAllRows(rows, values);
}

int ESqliteTable::DeleteAllRows(sqlite3_stmt* rows, bool values) {
  if (!values) {
    if (!m_db.BeforeWrite()) return dbIoError;
    Reset reset(rows);
    return StatusOf(sqlite3_step(rows));
  }
  sqlite3_stmt* side = Statement(stmtDeleteAllValues, [&] { return "DELETE FROM " + m_values; });
  if (!side || !m_db.Begin()) return dbIoError;
  int rc = m_db.BeforeWrite() ? SQLITE_DONE : SQLITE_ERROR;
  for (sqlite3_stmt* stmt : {side, rows}) {
    if (rc != SQLITE_DONE) break;
    Reset reset(stmt);
    rc = sqlite3_step(stmt);
  }
  if (rc != SQLITE_DONE) {
    m_db.Rollback();
    return StatusOf(rc);
  }
  return m_db.Commit() ? dbOk : dbIoError;
}

int ESqliteTable::DeleteRangeStored(int key, const EDbBounds& bounds, bool values, int64_t& count) {
  count = 0;
  if (std::none_of(m_keys.begin(), m_keys.end(), [key](const EDbKeyDef& k) { return k.number == key; }))
    return dbInvalidKey;
  // Slots of their own, far below those of the counts.
  const int slot = kSqliteRangeDeleteSlots - (((key * 2 + (bounds.low ? 1 : 0)) * 2 + (bounds.high ? 1 : 0)) * 2);
  const auto where = [&] {
    const std::string k = Column(key);
    std::string sql = " WHERE " + k + " IS NOT NULL";
    if (bounds.low) sql += " AND " + k + " >= ?1";
    if (bounds.high) sql += " AND " + k + " < ?2";
    return sql;
  };
  sqlite3_stmt* rows = Statement(slot, [&] { return "DELETE FROM " + m_name + where(); });
  sqlite3_stmt* side = values ? Statement(slot - 1, [&] {
    return "DELETE FROM " + m_values + " WHERE pos IN (SELECT pos FROM " + m_name + where() + ")";
  })
                              : nullptr;
  if (!rows || (values && !side) || !m_db.Begin()) return dbIoError;
  int rc = m_db.BeforeWrite() ? SQLITE_DONE : SQLITE_ERROR;
  // The values first, while the rows still name them.
  for (sqlite3_stmt* stmt : {side, rows}) {
    if (!stmt || rc != SQLITE_DONE) continue;
    Reset reset(stmt);
    if (bounds.low) BindKey(stmt, 1, bounds.low);
    if (bounds.high) BindKey(stmt, 2, bounds.high);
    rc = sqlite3_step(stmt);
    if (stmt == rows) count = sqlite3_changes64(m_db.Handle());
  }
  if (rc != SQLITE_DONE) {
    count = 0;
    m_db.Rollback();
    return StatusOf(rc);
  }
  if (!m_db.Commit()) {
    count = 0;
    return dbIoError;
  }
  return dbOk;
}

int64_t ESqliteTable::Count() {
  sqlite3_stmt* stmt = Statement(stmtCount, [&] { return "SELECT count(*) FROM " + m_name; });
  if (!stmt) return -1;
  Reset reset(stmt);
  return sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
}

int ESqliteTable::GetRecordLength() {
  sqlite3_stmt* stmt =
      Statement(stmtRecordLength, [&] { return "SELECT length(rec) FROM " + m_name + " ORDER BY pos LIMIT 1"; });
  if (!stmt) return -1;
  Reset reset(stmt);
  return sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
}

int ESqliteTable::VisitRange(int key, const EDbBounds& bounds, int size, KeyOf, void*, Visit visit, void* context) {
  if (std::none_of(m_keys.begin(), m_keys.end(), [key](const EDbKeyDef& k) { return k.number == key; }))
    return dbInvalidKey;
  if (const int flushed = FlushDeferred(); flushed != dbOk) return flushed;
  // Slots of their own, below those of the range deletions.
  const int slot = kSqliteVisitSlots - ((key * 2 + (bounds.low ? 1 : 0)) * 2 + (bounds.high ? 1 : 0));
  sqlite3_stmt* stmt = Statement(slot, [&] {
    const std::string k = Column(key);
    std::string sql = "SELECT pos, rec, " + k + " FROM " + m_name + " WHERE " + k + " IS NOT NULL";
    if (bounds.low) sql += " AND " + k + " >= ?1";
    if (bounds.high) sql += " AND " + k + " < ?2";
    return sql;
  });
  if (!stmt) return dbIoError;
  Reset reset(stmt);
  if (bounds.low) BindKey(stmt, 1, bounds.low);
  if (bounds.high) BindKey(stmt, 2, bounds.high);
  std::string padded;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
    const int n = sqlite3_column_bytes(stmt, 1);
    const void* record = bytes;
    if (n < size) {
      // A shorter stored record as the reads give it.
      padded.assign(static_cast<size_t>(size), '\0');
      if (n > 0) std::memcpy(padded.data(), bytes, static_cast<size_t>(n));
      record = padded.data();
    }
    if (!visit(context, sqlite3_column_int64(stmt, 0), record, sqlite3_column_blob(stmt, 2),
               sqlite3_column_bytes(stmt, 2)))
      return dbOk;
  }
  return rc == SQLITE_DONE ? dbOk : StatusOf(rc);
}

int64_t ESqliteTable::CountBefore(int key, const std::string& value, int64_t pos, const EDbBounds& bounds,
                                  bool after) {
  // Slots of their own below the fixed ones.
  const int slot = -1 - (((key * 2 + (after ? 1 : 0)) * 2 + (bounds.low ? 1 : 0)) * 2 + (bounds.high ? 1 : 0));
  sqlite3_stmt* stmt = Statement(slot, [&] {
    const std::string k = Column(key);
    const char* op = after ? " > " : " < ";
    std::string sql = "SELECT count(*) FROM " + m_name + " WHERE " + k + " IS NOT NULL AND (" + k + op + "?1 OR (" +
                      k + " = ?1 AND pos" + op + "?2))";
    if (bounds.low) sql += " AND " + k + " >= ?3";
    if (bounds.high) sql += " AND " + k + " < ?4";
    return sql;
  });
  if (!stmt) return -1;
  Reset reset(stmt);
  sqlite3_bind_blob(stmt, 1, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  sqlite3_bind_int64(stmt, 2, pos);
  if (bounds.low) BindKey(stmt, 3, bounds.low);
  if (bounds.high) BindKey(stmt, 4, bounds.high);
  return sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
}

void ESqliteTable::ResetWriteStatements() {
  // Statements naming every key column are rebuilt after a key is added.
  m_lastChanged = 0;
  for (auto it = m_statements.begin(); it != m_statements.end();) {
    const bool changedKeys = it->first < kSqliteChangedKeysSlots + (1 << kMaxSqliteChangedKeys);
    if (it->first == stmtInsert || it->first == stmtUpdate || it->first == stmtUpdateRecord ||
        it->first == stmtKeysAt || changedKeys) {
      if (!changedKeys) m_fixed[it->first] = nullptr;
      sqlite3_finalize(it->second);
      it = m_statements.erase(it);
    } else {
      ++it;
    }
  }
}

bool ESqliteTable::AddKey(const EDbKeyDef& def, bool (*keyOf)(void*, const void*, int, std::string&),
                          void* context, const std::string& description) {
  for (const EDbKeyDef& key : m_keys)
    if (key.number == def.number) return false;
  if (FlushDeferred() != dbOk || !m_db.Begin()) return false;
  const std::string column = Column(def.number);
  bool ok = m_db.Exec("ALTER TABLE " + m_name + " ADD COLUMN " + column + " BLOB");
  if (ok) {
    sqlite3_stmt* scan = nullptr;
    sqlite3_stmt* set = nullptr;
    ok = sqlite3_prepare_v2(m_db.Handle(), ("SELECT pos, rec FROM " + m_name).c_str(), -1, &scan, nullptr) ==
             SQLITE_OK &&
         sqlite3_prepare_v2(m_db.Handle(), ("UPDATE " + m_name + " SET " + column + " = ?1 WHERE pos = ?2").c_str(),
                            -1, &set, nullptr) == SQLITE_OK;
    std::string key;
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(scan)) == SQLITE_ROW) {
      bool present = keyOf(context, sqlite3_column_blob(scan, 1), sqlite3_column_bytes(scan, 1), key);
      BindKey(set, 1, present ? &key : nullptr);
      sqlite3_bind_int64(set, 2, sqlite3_column_int64(scan, 0));
      ok = sqlite3_step(set) == SQLITE_DONE;
      sqlite3_reset(set);
    }
    ok = ok && rc == SQLITE_DONE;
    sqlite3_finalize(scan);
    sqlite3_finalize(set);
  }
  ok = ok && CreateKey(def);
  if (ok && !description.empty()) {
    ok = m_db.Exec(std::string("CREATE TABLE IF NOT EXISTS ") + kBuiltKeys +
                   "(tbl TEXT NOT NULL, number INTEGER NOT NULL, def TEXT NOT NULL, PRIMARY KEY(tbl, number))");
    sqlite3_stmt* record = nullptr;
    ok = ok && sqlite3_prepare_v2(m_db.Handle(),
                                  (std::string("INSERT OR REPLACE INTO ") + kBuiltKeys + "(tbl, number, def) VALUES(?1, ?2, ?3)").c_str(),
                                  -1, &record, nullptr) == SQLITE_OK;
    if (ok) {
      sqlite3_bind_text(record, 1, m_raw.data(), static_cast<int>(m_raw.size()), SQLITE_STATIC);
      sqlite3_bind_int(record, 2, def.number);
      sqlite3_bind_text(record, 3, description.data(), static_cast<int>(description.size()), SQLITE_STATIC);
      ok = sqlite3_step(record) == SQLITE_DONE;
    }
    sqlite3_finalize(record);
  }
  if (!ok || !m_db.Commit()) {
    m_db.Rollback();
    return false;
  }
  m_keys.push_back(def);
  ResetWriteStatements();
  return true;
}

std::vector<std::pair<int, std::string>> ESqliteTable::ReadBuiltKeys() {
  std::vector<std::pair<int, std::string>> keys;
  if (!m_db.TableExists(Chaine("$keys"))) return keys;
  sqlite3_stmt* stmt = nullptr;
  const std::string sql = std::string("SELECT number, def FROM ") + kBuiltKeys + " WHERE tbl = ?1 ORDER BY number";
  if (sqlite3_prepare_v2(m_db.Handle(), sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, m_raw.data(), static_cast<int>(m_raw.size()), SQLITE_STATIC);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      const int number = sqlite3_column_int(stmt, 0);
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
      // A reorganised table was made again without the columns of its
      // built keys: their rows describe nothing any more.
      if (text && HasColumn(m_db, m_raw, number)) keys.emplace_back(number, text);
    }
  }
  sqlite3_finalize(stmt);
  return keys;
}

bool ESqliteTable::UseKey(const EDbKeyDef& def) {
  for (const EDbKeyDef& key : m_keys)
    if (key.number == def.number) return true;
  if (!HasColumn(m_db, m_raw, def.number)) return false;
  m_keys.push_back(def);
  ResetWriteStatements();
  return true;
}

int64_t ESqliteTable::SchemaStamp() { return m_db.SchemaVersion(); }

int ESqliteTable::WriteValue(int64_t pos, uint32_t variable, const void* data, size_t size) {
  if (!m_db.BeforeWrite()) return dbIoError;
  sqlite3_stmt* stmt =
      Statement(stmtWriteValue, [&] {
        return "INSERT OR REPLACE INTO " + m_values + "(pos, var, data) VALUES(?1, ?2, ?3)";
      });
  if (!stmt) return dbIoError;
  Reset reset(stmt);
  sqlite3_bind_int64(stmt, 1, pos);
  sqlite3_bind_int64(stmt, 2, variable);
  sqlite3_bind_blob64(stmt, 3, size ? data : "", size, SQLITE_STATIC);
  return StatusOf(sqlite3_step(stmt));
}

int ESqliteTable::ReadValue(int64_t pos, uint32_t variable, std::string& out) {
  sqlite3_stmt* stmt =
      Statement(stmtReadValue, [&] { return "SELECT data FROM " + m_values + " WHERE pos = ?1 AND var = ?2"; });
  if (!stmt) return dbIoError;
  Reset reset(stmt);
  sqlite3_bind_int64(stmt, 1, pos);
  sqlite3_bind_int64(stmt, 2, variable);
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW) {
    out.clear();
    return rc == SQLITE_DONE ? dbKeyNotFound : StatusOf(rc);
  }
  out.assign(static_cast<const char*>(sqlite3_column_blob(stmt, 0)), sqlite3_column_bytes(stmt, 0));
  return dbOk;
}

int ESqliteTable::DeleteValue(int64_t pos, uint32_t variable) {
  if (!m_db.BeforeWrite()) return dbIoError;
  sqlite3_stmt* stmt =
      Statement(stmtDeleteValue, [&] { return "DELETE FROM " + m_values + " WHERE pos = ?1 AND var = ?2"; });
  if (!stmt) return dbIoError;
  Reset reset(stmt);
  sqlite3_bind_int64(stmt, 1, pos);
  sqlite3_bind_int64(stmt, 2, variable);
  return StatusOf(sqlite3_step(stmt));
}

int64_t ESqliteTable::ReadRow(int64_t after, EDbRow& row, int& status) {
  if (const int flushed = FlushDeferred(); flushed != dbOk) {
    status = flushed;
    return -1;
  }
  // Statements of their own, made for each copy: copies are rare.
  std::string sql = "SELECT pos, rec";
  for (const EDbKeyDef& key : m_keys) sql += ", " + Column(key.number);
  sql += " FROM " + m_name + " WHERE pos > ?1 ORDER BY pos LIMIT 1";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(m_db.Handle(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    status = dbIoError;
    return -1;
  }
  sqlite3_bind_int64(stmt, 1, after);
  const int rc = sqlite3_step(stmt);
  int64_t pos = -1;
  if (rc == SQLITE_ROW) {
    pos = row.pos = sqlite3_column_int64(stmt, 0);
    row.record.assign(static_cast<const char*>(sqlite3_column_blob(stmt, 1)), sqlite3_column_bytes(stmt, 1));
    row.keys.assign(m_keys.size(), std::nullopt);
    for (size_t i = 0; i < m_keys.size(); ++i) {
      const int column = static_cast<int>(i + 2);
      if (sqlite3_column_type(stmt, column) == SQLITE_NULL) continue;
      const void* bytes = sqlite3_column_blob(stmt, column);
      row.keys[i] = std::string(static_cast<const char*>(bytes), sqlite3_column_bytes(stmt, column));
    }
    status = dbOk;
  } else {
    status = rc == SQLITE_DONE ? dbEndOfFile : StatusOf(rc);
  }
  sqlite3_finalize(stmt);
  return pos;
}

int ESqliteTable::InsertRowStored(const EDbRow& row) {
  if (!m_db.BeforeWrite()) return dbIoError;
  std::string sql = "INSERT INTO " + m_name + "(pos, rec", values = "?1, ?2";
  for (size_t i = 0; i < m_keys.size(); ++i) {
    sql += ", " + Column(m_keys[i].number);
    values += ", ?" + std::to_string(i + 3);
  }
  sql += ") VALUES(" + values + ")";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(m_db.Handle(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return dbIoError;
  }
  sqlite3_bind_int64(stmt, 1, row.pos);
  sqlite3_bind_blob(stmt, 2, row.record.data(), static_cast<int>(row.record.size()), SQLITE_STATIC);
  for (size_t i = 0; i < m_keys.size(); ++i) {
    const int index = static_cast<int>(i + 3);
    if (i < row.keys.size() && row.keys[i])
      sqlite3_bind_blob(stmt, index, row.keys[i]->data(), static_cast<int>(row.keys[i]->size()), SQLITE_STATIC);
    else
      sqlite3_bind_null(stmt, index);
  }
  const int rc = sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? dbOk : StatusOf(sqlite3_extended_errcode(m_db.Handle()));
}

int ESqliteTable::ReadValues(int64_t pos, std::vector<std::pair<uint32_t, std::string>>& out) {
  out.clear();
  sqlite3_stmt* stmt = nullptr;
  const std::string sql = "SELECT var, data FROM " + m_values + " WHERE pos = ?1 ORDER BY var";
  if (sqlite3_prepare_v2(m_db.Handle(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return dbIoError;
  }
  sqlite3_bind_int64(stmt, 1, pos);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
    out.emplace_back(static_cast<uint32_t>(sqlite3_column_int64(stmt, 0)),
                     std::string(static_cast<const char*>(sqlite3_column_blob(stmt, 1)), sqlite3_column_bytes(stmt, 1)));
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? dbOk : StatusOf(rc);
}
