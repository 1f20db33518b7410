#include "framework/orvasse/EPgTable.h"

#include <libpq-fe.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <set>
#include <string_view>

#include "framework/orvasse/EDbSql.h"

namespace {

// Kinds of statement texts: fixed ones, then reads by key; the reads
// ahead of key N (ReadAheadEqual) at -1 - N.
enum Slot { slotInsert, slotUpdate, slotDelete, slotDeleteValues, slotReadAt, slotCount, slotRecordLength,
            slotWriteValue, slotReadValue, slotDeleteValue, slotReadAfter, slotReadRow, slotInsertRow,
            slotReadValues, slotFixedKeys, slotWhyNotUpdated, slotInsertAt, slotReadAtStored, slotInsertChecked,
            slotInsertAtChecked, slotDeleteBatch, slotInsertLearning, slotInsertAtLearning, slotCopyRow,
            slotInsertAtArray, slotUpdateArray, slotReads };
// The first rows of a walk from either end of a key's order, in the slots
// of the reads by key under a seek that does not exist (StartSql).
constexpr int kStartSeek = 7;
static_assert(kStartSeek > EDbTable::seekEqual);

// Rows read ahead: the first batch of a walk is small, each following one
// twice as large up to BatchCap (a round trip to the server costs more
// than a step of SQLite, and each batch's wait at its start more than its
// rows); rows older than kBatchAge are read again.
constexpr int kFirstBatch = 8;
constexpr int kMaxBatch = 2048;          // rows, whatever their size
constexpr int kMaxSmallBatch = 8192;     // rows, for small records ...
constexpr int kMaxBatchBytes = 2 << 20;  // ... up to this many record bytes
int BatchCap(int size) { return std::clamp(kMaxBatchBytes / std::max(size, 1), kMaxBatch, kMaxSmallBatch); }
constexpr std::chrono::milliseconds kBatchAge{100};
// Positions a connection takes from a table's sequence at once: the
// sequence moves by as many, and gives the last of them.
constexpr int64_t kPositionBlock = 1024;
// Values of an autoincrement key that a connection takes from the key's
// sequence at once: a block its connection leaves unused is lost, and
// the values are int32, over two million blocks before the limit.
constexpr int64_t kCounterBlock = 1024;
// A block past a floor above the sequence moves the sequence one block at
// a time (nextval, which no other connection's take can undo) up to this
// many blocks, then at once (setval), which only more takes than that
// between its read of the sequence and its write could put back.
constexpr int64_t kCounterSteps = 64;
// Rows read ahead serve a walk that goes on without a pause longer than this.
constexpr std::chrono::microseconds kPause{500};
// A walk whose batches have grown to this many rows asks for the next ones
// while it goes through those it has: the server reads them meanwhile.
constexpr int kAheadFrom = 128;

// Parameters of every read by key: the key value, the cursor's position,
// the low and high bounds, the row count.
const std::vector<unsigned> kReadTypes = {kPgBytea, kPgInt8, kPgBytea, kPgBytea, kPgInt8};

class Clear {
 public:
  explicit Clear(PGresult* result) : m_result(result) {}
  ~Clear() { PQclear(m_result); }

 private:
  PGresult* m_result;
};

void CopyRecord(PGresult* result, int row, int column, void* record, int size) {
  int n = PQgetlength(result, row, column);
  if (n > size) n = size;
  if (n > 0) std::memcpy(record, PQgetvalue(result, row, column), n);
  if (n < size) std::memset(static_cast<char*>(record) + n, 0, size - n);
}

// The values of a read by key (kReadTypes).
void ReadArgs(EPgDatabase::Args& args, const std::string& value, int64_t pos, const EDbBounds& bounds, int64_t limit) {
  args.Bytes(value.data(), value.size());
  args.Int(pos);
  args.Key(bounds.low);
  args.Key(bounds.high);
  args.Int(limit);
}

void CopyBytes(const std::string& bytes, void* record, int size) {
  const int n = std::min(static_cast<int>(bytes.size()), size);
  if (n > 0) std::memcpy(record, bytes.data(), n);
  if (n < size) std::memset(static_cast<char*>(record) + n, 0, size - n);
}

// The most insertions that go without learning after one that learnt in
// vain (EPgReadCache::learnStep).
constexpr int kMaxLearnStep = 1024;

// Reads served from the cache of a transaction, per table, before it is
// emptied.
constexpr size_t kMaxCachedReads = 4096;

std::string Bytes(PGresult* result, int row, int column) {
  return std::string(PQgetvalue(result, row, column), PQgetlength(result, row, column));
}

// The rows that a write changed, from its command tag: no row need come
// back to tell it.
int RowsWritten(PGresult* result) { return std::atoi(PQcmdTuples(result)); }

}  // namespace

EPgTableTexts::ForKeys& EPgTableTexts::Of(const std::vector<EDbKeyDef>& keys) {
  auto same = [&](const ForKeys& entry) {
    return entry.keys.size() == keys.size() &&
           std::equal(keys.begin(), keys.end(), entry.keys.begin(), [](const EDbKeyDef& a, const EDbKeyDef& b) {
             return a.number == b.number && a.unique == b.unique && a.nullable == b.nullable;
           });
  };
  for (ForKeys& entry : byKeys)
    if (same(entry)) return entry;
  ForKeys& entry = byKeys.emplace_back();
  entry.keys = keys;
  return entry;
}

EPgTable::EPgTable(EPgDatabase& db, const std::string& name, const std::vector<EDbKeyDef>& keys)
    : m_db(db), m_raw(name), m_texts(db.TextsOf(name)), m_name(m_texts.name), m_values(m_texts.values),
      m_keys(keys), m_forKeys(&m_texts.Of(keys)), m_sql(&m_forKeys->sql), m_cache(db.CacheOf(name)) {}

EPgTable::~EPgTable() { PQclear(m_db.TakeAhead(this)); }

EPgReadCache* EPgTable::Cache() {
  if (m_db.Depth() == 0) return nullptr;
  if (m_cache->epoch != m_db.ReadEpoch()) {
    Forget();
    m_cache->epoch = m_db.ReadEpoch();
  }
  if (m_cache->transaction != m_db.Transaction()) {
    m_cache->NewTransaction();
    m_cache->transaction = m_db.Transaction();
  }
  if (m_cache->size > kMaxCachedReads || m_cache->records.size() > kMaxCachedReads) Forget();
  return m_cache;
}

void EPgTable::Forget() {
  // The reads that let writes wait take the records they rewrote from
  // here: those writes go first.
  if (m_db.WritesWait()) m_db.Flush();
  m_cache->Forget();
}

namespace {

using KeyPlace = EPgKeyPlace;
using KnownKey = EPgKnownKey;

using PlaceView = EPgKeyPlaceView;

KeyPlace Before(const std::string& key) { return KeyPlace{0, key, INT64_MIN}; }
KeyPlace Place(const std::string& key, int64_t pos) { return KeyPlace{0, key, pos}; }
KeyPlace End(int end) { return KeyPlace{end, std::string(), 0}; }
// The same places as views, for lookups.
PlaceView BeforeView(std::string_view key) { return PlaceView{0, key, INT64_MIN}; }
PlaceView PlaceAt(std::string_view key, int64_t pos) { return PlaceView{0, key, pos}; }
PlaceView EndView(int end) { return PlaceView{end, std::string_view(), 0}; }

bool Forward(EDbTable::Seek seek) {
  return seek == EDbTable::seekFirst || seek == EDbTable::seekAtOrAfter || seek == EDbTable::seekEqual;
}

// The span holding `place` (low <= place <= high); with `strictly`, one
// that also holds places just below it (low < place).
const std::pair<const KeyPlace, KeyPlace>* SpanOf(const KnownKey& known, const PlaceView& place, bool strictly) {
  auto it = strictly ? known.spans.lower_bound(place) : known.spans.upper_bound(place);
  if (it == known.spans.begin()) return nullptr;
  --it;
  if (PlaceView(it->second) < place) return nullptr;
  return &*it;
}

// Adds the span [low, high], merged with those it meets.
void AddSpan(KnownKey& known, KeyPlace low, KeyPlace high) {
  if (high < low) return;
  auto it = known.spans.upper_bound(low);
  if (it != known.spans.begin()) {
    auto before = std::prev(it);
    if (!(before->second < low)) it = before;
  }
  while (it != known.spans.end() && !(high < it->first)) {
    if (it->first < low) low = it->first;
    if (high < it->second) high = it->second;
    it = known.spans.erase(it);
  }
  known.spans.emplace(std::move(low), std::move(high));
}

// One array of `values` in the server's binary form: dimensions, no null,
// the element type, then each value with its length.
std::string ByteaArray(const std::vector<std::string_view>& values) {
  return EPgDatabase::BinaryArray(kPgBytea, std::vector<std::optional<std::string_view>>(values.begin(), values.end()));
}

void Drop(KnownKey& known, int64_t pos) {
  const auto at = known.keyAt.find(pos);
  if (at == known.keyAt.end()) return;
  known.rows.erase(at->second);
  known.keyAt.erase(at);
}

}  // namespace

void EPgTable::Written(int64_t pos, const void* record, int size, const std::vector<const std::string*>* keys) {
  EPgReadCache* cache = Cache();
  if (!cache) return;
  cache->wrote = true;
  cache->writtenIn = m_db.Transaction();
  // Rewritten, its row is locked; inserted, no other transaction sees it.
  if (keys)
    cache->locked.insert(pos);
  else
    cache->locked.erase(pos);
  Know(*cache, pos, record, size, keys);
}

void EPgTable::LockedRead(int64_t pos, PGresult* result, int row, int recordColumn, int firstKey) {
  EPgReadCache* cache = Cache();
  if (!cache) return;
  std::vector<std::string> values(m_keys.size());
  std::vector<const std::string*> keys(m_keys.size(), nullptr);
  for (size_t i = 0; i < m_keys.size(); ++i) {
    if (PQgetisnull(result, row, firstKey + static_cast<int>(i))) continue;
    values[i] = Bytes(result, row, firstKey + static_cast<int>(i));
    keys[i] = &values[i];
  }
  const std::string record = Bytes(result, row, recordColumn);
  // Known at its place in every key's order, for HeldRecord.
  for (const EDbKeyDef& def : m_keys) cache->keys[def.number];
  Know(*cache, pos, record.data(), static_cast<int>(record.size()), &keys);
  cache->locked.insert(pos);
}

void EPgTable::Know(EPgReadCache& into, int64_t pos, const void* record, int size,
                     const std::vector<const std::string*>* keys) {
  EPgReadCache* cache = &into;
  if (keys) {
    // A record written again takes the place of its last version.
    std::optional<std::string>& known = cache->records[pos];
    if (known)
      known->assign(static_cast<const char*>(record), static_cast<size_t>(size));
    else
      known.emplace(static_cast<const char*>(record), static_cast<size_t>(size));
    // Those of this table's keys alone: stored keys of other numbers
    // (another table of the name) go.
    EPgStoredKeys& stored = cache->stored[pos];
    stored.resize(m_keys.size());
    for (size_t i = 0; i < m_keys.size(); ++i) {
      stored[i].first = m_keys[i].number;
      std::optional<std::string>& key = stored[i].second;
      if (i < keys->size() && (*keys)[i]) {
        if (key)
          key->assign(*(*keys)[i]);
        else
          key.emplace(*(*keys)[i]);
      } else {
        key.reset();
      }
    }
  } else {
    cache->records[pos] = std::nullopt;
    cache->stored.erase(pos);
  }
  for (auto it = cache->keys.begin(); it != cache->keys.end();) {
    KnownKey& known = it->second;
    Drop(known, pos);
    if (!keys) {
      ++it;
      continue;
    }
    size_t index = m_keys.size();
    for (size_t i = 0; i < m_keys.size(); ++i)
      if (m_keys[i].number == it->first) index = i;
    // A key this table does not write (another table of the name built
    // it): nothing known of it holds.
    if (index == m_keys.size()) {
      it = cache->keys.erase(it);
      continue;
    }
    // The record's new place: known wherever it lies.
    if (index < keys->size() && (*keys)[index]) {
      known.keyAt[pos] = known.rows.emplace(*(*keys)[index], pos).first;
      ++cache->size;
    }
    ++it;
  }
}

void EPgTable::Stored(EPgReadCache& cache, int64_t pos, PGresult* result, int row, int first) {
  EPgStoredKeys& stored = cache.stored[pos];
  stored.resize(m_keys.size());
  for (size_t i = 0; i < m_keys.size(); ++i) {
    const int column = first + static_cast<int>(i);
    stored[i].first = m_keys[i].number;
    if (PQgetisnull(result, row, column))
      stored[i].second.reset();
    else
      stored[i].second = Bytes(result, row, column);
  }
}

bool EPgTable::UpdateCertain(const EPgReadCache& cache, int64_t pos, const std::vector<const std::string*>& keys,
                             uint64_t fixed, bool& keepsKeys) const {
  const auto entry = cache.stored.find(pos);
  if (entry == cache.stored.end()) return false;
  keepsKeys = true;
  for (size_t i = 0; i < m_keys.size(); ++i) {
    const auto stored = std::find_if(entry->second.begin(), entry->second.end(),
                                     [&](const auto& key) { return key.first == m_keys[i].number; });
    if (stored == entry->second.end()) return false;
    const std::string* now = i < keys.size() ? keys[i] : nullptr;
    if (now ? stored->second && *stored->second == *now : !stored->second) continue;
    keepsKeys = false;
    // A key that must keep its value is refused, with the server's own
    // status; a unique one must take a value that no record holds.
    if ((fixed >> i & 1) != 0 || (m_keys[i].unique && now && !KeyFree(cache, i, *now))) return false;
  }
  return true;
}

bool EPgTable::Deleted(const EPgReadCache& cache, int64_t pos) {
  const auto known = cache.records.find(pos);
  return known != cache.records.end() && !known->second;
}

bool EPgTable::SameRecord(const EPgReadCache& cache, int64_t pos, const void* record, int size) const {
  const auto known = cache.records.find(pos);
  return known != cache.records.end() && known->second && known->second->size() == static_cast<size_t>(size) &&
         std::memcmp(known->second->data(), record, static_cast<size_t>(size)) == 0;
}

bool EPgTable::OwnRulesOnly(EPgReadCache& cache, bool ask) {
  // Asked once in a transaction, with the lock of the table that any
  // change of its structure or of its rules waits for (AskOwnRules): the
  // answer holds until the transaction ends, for its first write of the
  // table as for the later ones. Asked at a write that may wait for the
  // next statement (`ask`) or once the table was written; the other
  // tables that the transaction before wrote are asked about with it.
  if (cache.ownRulesOnly < 0 && (ask || cache.wrote)) m_db.AskOwnRules(m_raw);
  return cache.ownRulesOnly == 1;
}

bool EPgTable::KeysFree(const EPgReadCache& cache, const std::vector<const std::string*>& keys) const {
  for (size_t i = 0; i < m_keys.size(); ++i)
    if (m_keys[i].unique && i < keys.size() && keys[i] && !KeyFree(cache, i, *keys[i])) return false;
  return true;
}

bool EPgTable::KeyFree(const EPgReadCache& cache, size_t index, const std::string& value) const {
  const auto entry = cache.keys.find(m_keys[index].number);
  if (entry == cache.keys.end()) return false;
  const KnownKey& known = entry->second;
  // Every record of that key value known, and none of them.
  const auto* span = SpanOf(known, BeforeView(value), false);
  if (!span || PlaceView(span->second) < PlaceAt(value, INT64_MAX)) return false;
  const auto row = known.rows.lower_bound({value, INT64_MIN});
  return row == known.rows.end() || row->first != value;
}

bool EPgTable::Known(EPgReadCache& cache, int key, Seek seek, const std::string& value,
                     const EDbBounds& bounds, void* record, int size, std::string& keyOut, int64_t& found,
                     int& status) {
  const bool forward = Forward(seek);
  const PlaceView start = seek == seekFirst ? EndView(-1) : seek == seekLast ? EndView(1) : BeforeView(value);
  return KnownFrom(cache, key, forward, start, seek == seekEqual ? &value : nullptr, bounds, record, size, keyOut,
                   found, status);
}

bool EPgTable::KnownStep(EPgReadCache& cache, int key, bool forward, const std::string& value, int64_t pos,
                         const EDbBounds& bounds, void* record, int size, std::string& keyOut, int64_t& found,
                         int& status) {
  const EDbKeyDef* def = KeyDef(key);
  if (!def || pos == INT64_MAX) return false;
  // The place just past the cursor's (forward) or the cursor's own, which
  // the step leaves out: a key without duplicates steps past every
  // position of its value, up to the least value after it.
  if (!def->unique)
    return KnownFrom(cache, key, forward, PlaceAt(value, forward ? pos + 1 : pos), nullptr, bounds, record, size,
                     keyOut, found, status);
  if (!forward) return KnownFrom(cache, key, false, BeforeView(value), nullptr, bounds, record, size, keyOut, found, status);
  std::string next = value;
  next.push_back('\0');
  return KnownFrom(cache, key, true, BeforeView(next), nullptr, bounds, record, size, keyOut, found, status);
}

bool EPgTable::KnownFrom(EPgReadCache& cache, int key, bool forward, PlaceView start, const std::string* equal,
                         const EDbBounds& bounds, void* record, int size, std::string& keyOut, int64_t& found,
                         int& status) {
  const auto entry = cache.keys.find(key);
  if (entry == cache.keys.end()) return false;
  const KnownKey& known = entry->second;
  const std::pair<std::string, int64_t>* answer = nullptr;
  if (forward) {
    // The first record at or after `start`, below `limit`.
    if (bounds.low && start < BeforeView(*bounds.low)) start = BeforeView(*bounds.low);
    PlaceView limit = bounds.high ? BeforeView(*bounds.high) : EndView(1);
    if (equal && PlaceAt(*equal, INT64_MAX) < limit) limit = PlaceAt(*equal, INT64_MAX);
    const auto* span = SpanOf(known, start, false);
    if (!span) return false;
    auto it = start.end < 0 ? known.rows.begin() : known.rows.lower_bound({std::string(start.key), start.pos});
    if (it != known.rows.end() && !(PlaceView(span->second) < PlaceAt(it->first, it->second))) {
      if (PlaceAt(it->first, it->second) < limit) answer = &*it;
    } else if (PlaceView(span->second) < limit) {
      return false;  // the span ends before the limit: more may follow
    }
  } else {
    // The last record before `start`, at or above `limit`.
    if (bounds.high && BeforeView(*bounds.high) < start) start = BeforeView(*bounds.high);
    const PlaceView limit = bounds.low ? BeforeView(*bounds.low) : EndView(-1);
    const auto* span = SpanOf(known, start, true);
    if (!span) return false;
    auto it = start.end > 0 ? known.rows.end() : known.rows.lower_bound({std::string(start.key), start.pos});
    if (it != known.rows.begin() && !(PlaceAt(std::prev(it)->first, std::prev(it)->second) < PlaceView(span->first))) {
      --it;
      if (!(PlaceAt(it->first, it->second) < limit)) answer = &*it;
    } else if (limit < PlaceView(span->first)) {
      return false;
    }
  }
  if (!answer) {
    found = -1;
    status = dbEndOfFile;
    return true;
  }
  const auto stored = cache.records.find(answer->second);
  if (stored == cache.records.end() || !stored->second) return false;
  CopyBytes(*stored->second, record, size);
  keyOut = answer->first;
  found = answer->second;
  status = dbOk;
  return true;
}

void EPgTable::Learn(EPgReadCache& cache, int key, Seek seek, const std::string& value,
                     const EDbBounds& bounds, int64_t found, const std::string& foundKey, const std::string& record) {
  KnownKey& known = cache.keys[key];
  const bool forward = Forward(seek);
  KeyPlace low, high;
  if (forward) {
    low = seek == seekFirst ? End(-1) : Before(value);
    if (bounds.low && low < Before(*bounds.low)) low = Before(*bounds.low);
    high = found >= 0 ? Place(foundKey, found) : bounds.high ? Before(*bounds.high) : End(1);
  } else {
    high = seek == seekLast ? End(1) : Before(value);
    if (bounds.high && Before(*bounds.high) < high) high = Before(*bounds.high);
    low = found >= 0 ? Place(foundKey, found) : bounds.low ? Before(*bounds.low) : End(-1);
  }
  AddSpan(known, std::move(low), std::move(high));
  ++cache.size;
  if (found < 0) return;
  Drop(known, found);
  known.keyAt[found] = known.rows.emplace(foundKey, found).first;
  // A record this transaction rewrote may be newer than the server's,
  // the rewrite still waiting (EPgDatabase::RunReadOf).
  const auto stored = cache.records.emplace(found, record);
  if (!stored.second && !stored.first->second) stored.first->second = record;
  ++cache.size;
}

std::unique_ptr<EPgTable> EPgTable::Open(EPgDatabase& db, const std::string& name, const std::vector<EDbKeyDef>& keys,
                                         bool create) {
  // Every key and the record fit the parameters of one statement.
  if (keys.size() + 2 > static_cast<size_t>(EPgDatabase::Args::kMax)) return nullptr;
  std::unique_ptr<EPgTable> table(new EPgTable(db, name, keys));
  if (db.TableExists(Chaine(name.c_str()))) {
    // The columns of the same keys found since the structure last moved
    // are there still.
    const uint64_t stamp = db.StructureStamp();
    std::optional<uint64_t>& checked = table->m_forKeys->checked;
    if (checked == stamp) return table;
    for (const EDbKeyDef& key : keys)
      if (!db.HasColumn(name, EPgDatabase::Column(key.number))) return nullptr;
    checked = stamp;
    return table;
  }
  if (!create) return nullptr;
  std::string sql = "CREATE TABLE " + table->m_name + "(pos int8 PRIMARY KEY, rec bytea NOT NULL";
  for (const EDbKeyDef& key : keys) sql += ", " + EPgDatabase::Column(key.number) + " bytea";
  sql += ")";
  // One round trip for the table, its side table and its indexes.
  sql += "; CREATE TABLE IF NOT EXISTS " + table->m_values +
         "(pos int8 NOT NULL, var int8 NOT NULL, data bytea NOT NULL, PRIMARY KEY(pos, var))";
  for (const EDbKeyDef& key : keys) sql += "; " + db.KeySql(name, key);
  sql += "; " + table->SequenceSql();
  if (!db.Begin()) return nullptr;
  const bool ok = db.ExecStructure(sql);
  if (!ok || !db.Commit()) {
    db.Rollback();
    return nullptr;
  }
  return table;
}

const EDbKeyDef* EPgTable::KeyDef(int key) const {
  for (const EDbKeyDef& def : m_keys)
    if (def.number == key) return &def;
  return nullptr;
}

const std::string& EPgTable::ReadSql(int key, Seek seek, bool low, bool high, bool stored) {
  const int slot = slotReads + (((key * 8 + seek) * 4 + (low ? 2 : 0) + (high ? 1 : 0)) * 2 + (stored ? 1 : 0));
  auto it = m_sql->find(slot);
  if (it != m_sql->end()) return it->second;
  const EDbKeyDef* def = KeyDef(key);
  const bool unique = !def || def->unique;
  // A read of one record says so in its text: the server plans it as the
  // read of one row once for all, where a count given as a value would
  // have it plan the read again at every run.
  const bool batch = seek == seekAfter || seek == seekBeforeCursor;
  return m_sql
      ->emplace(slot, EDbKeyReadSql(m_name, EPgDatabase::Column(key), unique, seek, low, high, '$', batch ? "$5" : "1",
                                   stored ? KeyColumns() : std::string()))
      .first->second;
}

const std::string& EPgTable::Locking(const std::string& sql) {
  if (!LocksRowsRead() || !m_db.Concurrent()) return sql;
  auto it = m_lockingSql.find(sql);
  if (it == m_lockingSql.end()) it = m_lockingSql.emplace(sql, sql + " FOR UPDATE").first;
  return it->second;
}

const std::string& EPgTable::StartSql(int key, bool forward, bool low, bool high) {
  const int slot = slotReads + (((key * 8 + kStartSeek) * 4 + (low ? 2 : 0) + (high ? 1 : 0)) * 2 + (forward ? 1 : 0));
  return Sql(slot, [&] {
    const EDbKeyDef* def = KeyDef(key);
    return EDbKeyReadSql(m_name, EPgDatabase::Column(key), !def || def->unique, forward ? seekFirst : seekLast, low,
                         high, '$', "$5");
  });
}

std::string EPgTable::KeyColumns() const {
  std::string columns;
  for (const EDbKeyDef& def : m_keys) columns += ", " + EPgDatabase::Column(def.number);
  return columns;
}

PGresult* EPgTable::RunRead(const std::string& sql, const std::string& value, int64_t pos, const EDbBounds& bounds,
                            int64_t limit, bool known, int& status) {
  EPgDatabase::Args args;
  ReadArgs(args, value, pos, bounds, limit);
  auto run = [&] {
    return known ? m_db.RunReadOf(m_raw, sql, kReadTypes, args, status)
                 : m_db.RunOnRecords(sql, kReadTypes, args, status);
  };
  PGresult* result = run();
  // Outside a transaction, a read whose session ended under it (the server
  // restarted, an administrator ended it) is asked once more, on a new
  // session: reading twice changes nothing. Inside one, the loss is the
  // transaction's, for the caller's rollback.
  if (!result && status == dbIoError && m_db.Depth() == 0 && m_db.IsSessionLost()) result = run();
  return result;
}

bool EPgTable::ChangedElsewhere(std::chrono::steady_clock::time_point now) {
  // Inside a transaction of this connection, the write lock keeps every
  // other connection from committing a change.
  return m_db.Depth() == 0 && m_db.CommitStamp(now) != m_batch.commitStamp;
}

bool EPgTable::ServeFromBatch(int key, bool forward, const std::string& value, int64_t pos,
                              const EDbBounds& bounds, void* record, int size, std::string& keyOut, int64_t& found,
                              int& status) {
  Batch& b = m_batch;
  if (b.key != key || b.forward != forward || b.generation != m_db.Generation() || b.lastPos != pos ||
      b.LastKey() != value || b.hasLow != (bounds.low != nullptr) || b.hasHigh != (bounds.high != nullptr) ||
      (bounds.low && b.low != *bounds.low) || (bounds.high && b.high != *bounds.high))
    return false;
  // The time is read once for both.
  const auto now = std::chrono::steady_clock::now();
  if (!BatchHolds(now)) {
    if (b.next < b.count) m_db.CountWalkRowsReadAgain();
    return false;
  }
  Served(now);
  return ServeNext(record, size, keyOut, found, status);
}

bool EPgTable::BatchHolds(std::chrono::steady_clock::time_point now) {
  // A walk that paused (for the user, for another program) reads again:
  // what another connection committed meanwhile may not have been
  // notified yet.
  return ECoarseClock::now() - m_batch.when <= kBatchAge && !Paused(now) && !ChangedElsewhere(now);
}

int64_t EPgTable::ReadServedAt(int64_t pos, void* record, int size, int& status) {
  const Batch& b = m_batch;
  if (b.key >= 0 && b.next > 0 && b.lastPos == pos && b.generation == m_db.Generation() && !Cache() &&
      !(LocksRowsRead() && m_db.Concurrent()) && BatchHolds(std::chrono::steady_clock::now())) {
    CopyRecord(b.rows.get(), static_cast<int>(b.next - 1), 1, record, size);
    status = dbOk;
    return pos;
  }
  return ReadAt(pos, record, size, status);
}

bool EPgTable::Paused(std::chrono::steady_clock::time_point now) const {
  return now - m_batch.served - (m_db.WaitedAhead() - m_batch.waited) > kPause;
}

void EPgTable::Served(std::chrono::steady_clock::time_point now) {
  m_batch.served = now;
  m_batch.waited = m_db.WaitedAhead();
}

bool EPgTable::ServeNext(void* record, int size, std::string& keyOut, int64_t& found, int& status) {
  Batch& b = m_batch;
  if (b.next >= b.count) {
    if (static_cast<int>(b.count) == b.limit) return false;
    found = -1;
    status = dbEndOfFile;
    return true;
  }
  PGresult* rows = b.rows.get();
  const int i = static_cast<int>(b.next++);
  if (record)
    CopyRecord(rows, i, 1, record, size);
  else
    m_servedRow = i;
  keyOut.assign(PQgetvalue(rows, i, 2), PQgetlength(rows, i, 2));
  b.lastPos = found = EPgDatabase::Int(rows, i, 0);
  status = dbOk;
  return true;
}

void EPgTable::FreeResult::operator()(PGresult* result) const { PQclear(result); }

std::string_view EPgTable::Batch::LastKey() const {
  if (next == 0) return lastKey;
  const int i = static_cast<int>(next - 1);
  return {PQgetvalue(rows.get(), i, 2), static_cast<size_t>(PQgetlength(rows.get(), i, 2))};
}

int64_t EPgTable::ReadBatch(int key, bool forward, bool start, const std::string& value, int64_t pos,
                            const EDbBounds& bounds, int wanted, void* record, int size, std::string& keyOut,
                            int& status) {
  Batch& b = m_batch;
  const bool continuing = !start && b.key == key && b.forward == forward && b.lastPos == pos &&
                          b.LastKey() == value && b.next >= b.count && b.count > 0;
  // A walk that tells how many rows it reads has them in one batch; one
  // that goes on doubles its batches as the rows asked for ahead do.
  const int limit = continuing  ? std::min(b.limit * 2, BatchCap(size))
                    : wanted > 0 ? std::min(wanted, BatchCap(size))
                                 : kFirstBatch;
  // A walk that went through the last rows with no write in between.
  const bool steady = continuing && b.generation == m_db.Generation();
  const std::string& sql = start ? StartSql(key, forward, bounds.low != nullptr, bounds.high != nullptr)
                                 : ReadSql(key, forward ? seekAfter : seekBeforeCursor, bounds.low != nullptr,
                                           bounds.high != nullptr, false);
  b.key = -1;
  PGresult* result = TakeAhead(key, forward, value, pos, bounds, limit, steady);
  uint64_t commitStamp;
  ECoarseClock::time_point when;
  if (result) {
    commitStamp = m_ahead.commitStamp;
    when = m_ahead.when;
    status = dbOk;
  } else {
    // Taken before the rows: a commit in between reads them again.
    commitStamp = m_db.CommitStamp();
    result = RunRead(sql, value, pos, bounds, limit, false, status);
    if (!result) return -1;
    when = ECoarseClock::now();
  }
  b.lastKey = value;
  b.rows.reset(result);
  const size_t count = static_cast<size_t>(PQntuples(result));
  b.key = key;
  b.forward = forward;
  b.hasLow = bounds.low != nullptr;
  b.hasHigh = bounds.high != nullptr;
  if (bounds.low) b.low = *bounds.low;
  if (bounds.high) b.high = *bounds.high;
  b.generation = m_db.Generation();
  b.commitStamp = commitStamp;
  b.when = when;
  Served(std::chrono::steady_clock::now());
  b.count = count;
  b.next = 0;
  b.limit = limit;
  b.lastPos = pos;
  // A long walk asks for its next rows now, read by the server while it
  // goes through these.
  if (steady && static_cast<int>(count) == limit && limit >= kAheadFrom) {
    Ahead& a = m_ahead;
    a.key = key;
    a.forward = forward;
    a.hasLow = b.hasLow;
    a.hasHigh = b.hasHigh;
    a.low = b.low;
    a.high = b.high;
    const int last = static_cast<int>(count) - 1;
    a.from.assign(PQgetvalue(result, last, 2), PQgetlength(result, last, 2));
    a.fromPos = EPgDatabase::Int(result, last, 0);
    a.limit = std::min(limit * 2, BatchCap(size));
    a.commitStamp = m_db.CommitStamp();
    a.when = ECoarseClock::now();
    EPgDatabase::Args args;
    ReadArgs(args, a.from, a.fromPos, bounds, a.limit);
    a.sent = m_db.SendAhead(this, sql, args);
  }
  // The rows just read serve, whatever was committed since.
  int64_t found = -1;
  if (!ServeNext(record, size, keyOut, found, status)) status = dbIoError;
  return found;
}

PGresult* EPgTable::TakeAhead(int key, bool forward, const std::string& value, int64_t pos,
                              const EDbBounds& bounds, int limit, bool steady) {
  if (!m_ahead.sent) return nullptr;
  m_ahead.sent = false;
  const Ahead& a = m_ahead;
  // The pause is the walk's, before any wait for the answer.
  const bool paused = Paused(std::chrono::steady_clock::now());
  const bool same = steady && a.key == key && a.forward == forward && a.fromPos == pos && a.from == value &&
                    a.limit == limit && a.hasLow == (bounds.low != nullptr) &&
                    a.hasHigh == (bounds.high != nullptr) && (!bounds.low || a.low == *bounds.low) &&
                    (!bounds.high || a.high == *bounds.high);
  PGresult* result = m_db.TakeAhead(this);
  // A commit of another connection notified since the rows were asked
  // for, or rows grown old, are read again.
  if (result && (!same || paused || ECoarseClock::now() - a.when > kBatchAge ||
                 m_db.CommitStamp() != a.commitStamp)) {
    if (same) m_db.CountWalkRowsReadAgain();
    PQclear(result);
    result = nullptr;
  }
  return result;
}

void* EPgTable::OwnCopy(void* record, int size) {
  if (record) return record;
  m_padded.resize(static_cast<size_t>(size));
  return m_padded.data();
}

int64_t EPgTable::ReadWalk(int key, bool forward, const std::string& value, int64_t pos, const EDbBounds& bounds,
                           int wanted, void* record, int size, std::string& keyOut, int& status) {
  m_servedRow = -1;
  m_servedKnown = false;
  int64_t found;
  // Inside a transaction, a step within what it knows of the key's order
  // (the records it just wrote there, the next ones' places learnt by its
  // insertions and reads) is served without the server, the writes waiting
  // left waiting. A walk that asks for no copy is served from one of its
  // own (ServedRecord).
  if (EPgReadCache* cache = Cache()) {
    if (KnownStep(*cache, key, forward, value, pos, bounds, OwnCopy(record, size), size, keyOut, found, status)) {
      m_batch.key = -1;
      m_servedKnown = !record && found >= 0;
      return found;
    }
  }
  if (ServeFromBatch(key, forward, value, pos, bounds, record, size, keyOut, found, status)) return found;
  return ReadBatch(key, forward, false, value, pos, bounds, wanted, record, size, keyOut, status);
}

int64_t EPgTable::ReadOn(int key, bool forward, const std::string* value, int64_t pos, const EDbBounds& bounds,
                         int wanted, bool positionOnly, void* record, int size, std::string& keyOut, bool& keyLater,
                         KeyOf keyOf, void* context, int& status) {
  (void)keyOf;
  (void)context;
  (void)positionOnly;  // the rows come whole
  keyLater = false;
  if (!value || !KeyDef(key)) {
    m_servedRow = -1;
    m_servedKnown = false;
    status = dbIoError;
    return -1;
  }
  return ReadWalk(key, forward, *value, pos, bounds, wanted, record, size, keyOut, status);
}

int64_t EPgTable::ReadFirstOn(int key, bool forward, const EDbBounds& bounds, int wanted, bool positionOnly,
                              void* record, int size, std::string& keyOut, bool& keyLater, int& status) {
  (void)positionOnly;  // the rows come whole
  keyLater = false;
  m_servedRow = -1;
  m_servedKnown = false;
  static const std::string none;
  if (!KeyDef(key)) {
    status = dbIoError;
    return -1;
  }
  // Inside a transaction, the first row alone, as Read serves it from what
  // the transaction knows; one asked for without a copy is served from one
  // of its own (ServedRecord).
  if (Cache()) {
    const int64_t found =
        Read(key, forward ? seekFirst : seekLast, none, 0, bounds, OwnCopy(record, size), size, keyOut, status);
    m_servedKnown = !record && found >= 0;
    return found;
  }
  return ReadBatch(key, forward, true, none, -1, bounds, wanted, record, size, keyOut, status);
}

const void* EPgTable::ServedRecord(int size) {
  if (m_servedKnown) return m_padded.size() >= static_cast<size_t>(size) ? m_padded.data() : nullptr;
  PGresult* rows = m_batch.rows.get();
  if (m_servedRow < 0 || !rows || m_servedRow >= PQntuples(rows)) return nullptr;
  if (PQgetlength(rows, m_servedRow, 1) >= size) return PQgetvalue(rows, m_servedRow, 1);
  // A record stored shorter than the table's: zero-filled past its end.
  m_padded.resize(static_cast<size_t>(size));
  CopyRecord(rows, m_servedRow, 1, m_padded.data(), size);
  return m_padded.data();
}

int64_t EPgTable::HeldRecord(const EPgReadCache& cache, int key, const std::string& value) const {
  const auto known = cache.keys.find(key);
  if (known == cache.keys.end()) return -1;
  const auto row = known->second.rows.lower_bound({value, INT64_MIN});
  if (row == known->second.rows.end() || row->first != value || cache.locked.count(row->second) == 0) return -1;
  const auto record = cache.records.find(row->second);
  return record != cache.records.end() && record->second ? row->second : -1;
}

int64_t EPgTable::Read(int key, Seek seek, const std::string& value, int64_t pos, const EDbBounds& bounds,
                       void* record, int size, std::string& keyOut, int& status) {
  if (!KeyDef(key)) {
    status = dbIoError;
    return -1;
  }
  if (seek == seekAfter || seek == seekBeforeCursor)
    return ReadWalk(key, seek == seekAfter, value, pos, bounds, 0, record, size, keyOut, status);
  // Inside a transaction, a read within what the transaction knows of the
  // key's order is served without the server. One that is not asks past
  // its far bound, for the same price: the answer tells how far the next
  // records lie, which later reads beyond that bound use (the lines of a
  // new document, each read within a range of its own).
  // A read that locks its row asks for that row alone, the writes
  // waiting sent before it (RunOnRecords), and what it finds is known from
  // then on.
  EPgReadCache* cache = Cache();
  const bool locking = LocksRowsRead() && m_db.Concurrent();
  const bool learning = cache && !locking;
  EDbBounds asked = bounds;
  if (learning) {
    int64_t found = -1;
    if (Known(*cache, key, seek, value, bounds, record, size, keyOut, found, status)) return found;
    (Forward(seek) ? asked.high : asked.low) = nullptr;
  } else if (cache && locking && seek == seekEqual && !bounds.low && !bounds.high &&
             KeyDef(key)->unique && !cache->locked.empty()) {
    // The record of a unique value whose row this transaction holds is as
    // it knows it: no other one can take that value meanwhile.
    if (const int64_t held = HeldRecord(*cache, key, value); held >= 0) {
      CopyBytes(*cache->records[held], record, size);
      keyOut = value;
      status = dbOk;
      return held;
    }
  }
  // Inside a transaction the row comes with every stored key: an update
  // that keeps them all need not wait for the server's answer (Update).
  // An exact read asks there for the first record at or after the value,
  // for the same price: its answer also tells how far the next records
  // lie.
  const Seek ask = learning && seek == seekEqual ? seekAtOrAfter : seek;
  const std::string& sql =
      Locking(ReadSql(key, ask, asked.low != nullptr, asked.high != nullptr, cache != nullptr));
  PGresult* result = RunRead(sql, value, pos, asked, 1, learning, status);
  if (!result) return -1;
  bool none = PQntuples(result) == 0;
  int64_t found = none ? -1 : EPgDatabase::Int(result, 0, 0);
  if (learning && !none && Deleted(*cache, found)) {
    // A deletion of this transaction still waits (RunReadOf): it goes,
    // and the server answers again.
    PQclear(result);
    if (!m_db.Flush()) {
      status = dbIoError;
      return -1;
    }
    result = RunRead(sql, value, pos, asked, 1, false, status);
    if (!result) return -1;
    none = PQntuples(result) == 0;
    found = none ? -1 : EPgDatabase::Int(result, 0, 0);
  }
  Clear clear(result);
  if (learning) {
    // `value` may be `keyOut` itself: it is read before the key is written.
    Learn(*cache, key, ask, value, asked, found, none ? std::string() : Bytes(result, 0, 2),
          none ? std::string() : Bytes(result, 0, 1));
    if (!none) Stored(*cache, found, result, 0, 3);
    int64_t known = -1;
    if (Known(*cache, key, seek, value, bounds, record, size, keyOut, known, status)) return known;
    // What was just learnt always answers it.
    status = dbIoError;
    return -1;
  }
  if (none) {
    status = dbEndOfFile;
    return -1;
  }
  if (cache) LockedRead(found, result, 0, 1, 3);
  CopyRecord(result, 0, 1, record, size);
  keyOut = Bytes(result, 0, 2);
  status = dbOk;
  return found;
}

bool EPgTable::ReadAheadEqual(int key, const std::vector<std::string>& values, int& status) {
  status = dbOk;
  EPgReadCache* cache = Cache();
  const EDbKeyDef* def = KeyDef(key);
  if (!cache || !def || !def->unique) return true;
  if (LocksRowsRead() && m_db.Concurrent()) return LockAheadEqual(key, values, status);
  // The values the transaction does not know yet, once each.
  std::vector<const std::string*> asked;
  {
    std::set<std::string_view> seen;
    char none = 0;
    std::string keyOut;
    for (const std::string& value : values) {
      int64_t found = -1;
      int known = dbOk;
      if (!seen.insert(value).second ||
          Known(*cache, key, seekEqual, value, EDbBounds(), &none, 0, keyOut, found, known))
        continue;
      asked.push_back(&value);
    }
  }
  if (asked.empty()) return true;
  std::vector<std::string_view> views;
  views.reserve(asked.size());
  for (const std::string* value : asked) views.emplace_back(*value);
  const std::string array = ByteaArray(views);
  // Each value as a read by key asks for it (Read): the first record at or
  // after it, with its stored keys, one row per value in their order.
  const std::string& sql = Sql(-1 - key, [&] {
    const std::string k = EPgDatabase::Column(key);
    return "SELECT t.* FROM unnest($1::bytea[]) WITH ORDINALITY v(value, n) LEFT JOIN LATERAL (SELECT pos, rec, " +
           k + " AS found" + KeyColumns() + " FROM " + m_name + " WHERE " + k + " >= v.value ORDER BY " + k +
           " LIMIT 1) t ON true ORDER BY v.n";
  });
  EPgDatabase::Args args;
  args.Bytes(array.data(), array.size());
  PGresult* result = m_db.RunReadOf(m_raw, sql, {kPgByteaArray}, args, status);
  if (!result) return false;
  Clear clear(result);
  if (PQntuples(result) != static_cast<int>(asked.size())) {
    status = dbIoError;
    return false;
  }
  for (int row = 0; row < PQntuples(result); ++row) {
    const bool none = PQgetisnull(result, row, 0);
    const int64_t found = none ? -1 : EPgDatabase::Int(result, row, 0);
    // A deletion of this transaction still waiting hides what the server
    // answered: that value is read as usual.
    if (!none && Deleted(*cache, found)) continue;
    Learn(*cache, key, seekAtOrAfter, *asked[row], EDbBounds(), found, none ? std::string() : Bytes(result, row, 2),
          none ? std::string() : Bytes(result, row, 1));
    if (!none) Stored(*cache, found, result, row, 3);
  }
  return true;
}

bool EPgTable::LockAheadEqual(int key, const std::vector<std::string>& values, int& status) {
  // Every record of the values, its row locked, in the key's order: two
  // transactions locking records of one table this way never wait for
  // each other in a circle. The records found are read from here on
  // without the server (Read); the values not found are asked again when
  // read.
  const std::set<std::string_view> seen(values.begin(), values.end());
  if (seen.empty()) return true;
  const std::string array = ByteaArray(std::vector<std::string_view>(seen.begin(), seen.end()));
  const std::string& sql = Sql(-1000000 - key, [&] {
    const std::string k = EPgDatabase::Column(key);
    return "SELECT pos, rec" + KeyColumns() + " FROM " + m_name + " WHERE " + k + " = ANY($1::bytea[]) ORDER BY " +
           k + " FOR UPDATE";
  });
  EPgDatabase::Args args;
  args.Bytes(array.data(), array.size());
  PGresult* result = m_db.RunOnRecords(sql, {kPgByteaArray}, args, status);
  if (!result) return false;
  Clear clear(result);
  for (int row = 0; row < PQntuples(result); ++row) LockedRead(EPgDatabase::Int(result, row, 0), result, row, 1, 2);
  return true;
}

int64_t EPgTable::ReadAt(int64_t pos, void* record, int size, int& status) {
  EPgReadCache* cache = Cache();
  const bool locking = LocksRowsRead() && m_db.Concurrent();
  if (cache && (!locking || cache->locked.count(pos) != 0)) {
    const auto it = cache->records.find(pos);
    if (it != cache->records.end()) {
      if (!it->second) {
        status = dbKeyNotFound;
        return -1;
      }
      CopyBytes(*it->second, record, size);
      status = dbOk;
      return pos;
    }
  }
  const std::string& sql = Locking(
      cache ? Sql(slotReadAtStored, [&] { return "SELECT rec" + KeyColumns() + " FROM " + m_name + " WHERE pos = $1"; })
            : Sql(slotReadAt, [&] { return "SELECT rec FROM " + m_name + " WHERE pos = $1"; }));
  EPgDatabase::Args args;
  args.Int(pos);
  // A record this transaction wrote is known: none is asked for.
  PGresult* result = cache && !locking ? m_db.RunReadOf(m_raw, sql, {kPgInt8}, args, status)
                                       : m_db.RunOnRecords(sql, {kPgInt8}, args, status);
  if (!result) return -1;
  Clear clear(result);
  if (PQntuples(result) == 0) {
    if (cache) cache->records[pos] = std::nullopt;
    status = dbKeyNotFound;
    return -1;
  }
  CopyRecord(result, 0, 0, record, size);
  if (cache && locking) {
    LockedRead(pos, result, 0, 0, 1);
  } else if (cache) {
    cache->records[pos] = Bytes(result, 0, 0);
    Stored(*cache, pos, result, 0, 1);
  }
  status = dbOk;
  return pos;
}

int64_t EPgTable::ReadAfter(int64_t after, void* record, int size, int& status) {
  const std::string& sql =
      Sql(slotReadAfter, [&] { return std::string("SELECT pos, rec FROM " + m_name + " WHERE pos > $1 ORDER BY pos LIMIT 1"); });
  EPgDatabase::Args args;
  args.Int(after);
  PGresult* result = m_db.RunOnRecords(sql, {kPgInt8}, args, status);
  if (!result) return -1;
  Clear clear(result);
  if (PQntuples(result) == 0) {
    status = dbEndOfFile;
    return -1;
  }
  CopyRecord(result, 0, 1, record, size);
  status = dbOk;
  return EPgDatabase::Int(result, 0, 0);
}

std::string EPgTable::SequenceSql() const { return SequenceSql(m_texts.sequence, kPositionBlock); }

std::string EPgTable::SequenceSql(const std::string& sequence, int64_t block) const {
  const std::string size = std::to_string(block);
  // Two transactions that run beside each other making one sequence: the
  // second waits for the first, then finds it made (else the server
  // refuses it a name taken meanwhile). The lock is the name's hash with 5
  // in the high half.
  return "SELECT pg_advisory_xact_lock((5::int8 << 32) | (hashtext(current_schema() || '/' || " +
         m_db.Literal(sequence) + ")::int8 & 4294967295)); CREATE SEQUENCE IF NOT EXISTS " + sequence +
         " INCREMENT BY " + size + " MINVALUE 1 START WITH " + size;
}

bool EPgTable::HasPositions() {
  EPgTableTexts::Positions& positions = m_texts.positions;
  const uint64_t structure = m_db.StructureStamp();
  if (positions.found == structure) return true;
  EPgDatabase::Args args;
  args.Text(m_texts.sequence);
  int status = dbOk;
  PGresult* result = m_db.RunOnCatalog("SELECT to_regclass($1) IS NOT NULL", {kPgText}, args, status);
  if (!result) return false;
  const bool there = PQntuples(result) == 1 && PQgetvalue(result, 0, 0)[0] == 1;
  PQclear(result);
  // A table made before its positions came from a sequence: the sequence
  // starts past its highest position.
  if (!there && !m_db.ExecStructure(SequenceSql() + "; SELECT setval(" + m_db.Literal(m_texts.sequence) +
                                    ", h) FROM (SELECT max(pos) AS h FROM " + m_name + ") t WHERE h IS NOT NULL"))
    return false;
  positions.found = m_db.StructureStamp();
  return true;
}

int64_t EPgTable::KnownPosition() {
  const EPgTableTexts::Positions& positions = m_texts.positions;
  if (positions.next > positions.last || positions.structure != m_db.StructureStamp() ||
      positions.epoch != m_db.ReadEpoch())
    return 0;
  return positions.next;
}

void EPgTable::PositionGiven(int64_t pos, bool newBlock) {
  EPgTableTexts::Positions& positions = m_texts.positions;
  if (newBlock) {
    positions.last = pos + kPositionBlock - 1;
    positions.structure = m_db.StructureStamp();
    positions.epoch = m_db.ReadEpoch();
  }
  positions.next = pos + 1;
}

EPgTableTexts::Counter& EPgTable::CounterOf(int key) {
  EPgTableTexts::Counter& counter = m_texts.counters[key];
  if (counter.sequence.empty()) counter.sequence = m_db.Quote(m_raw + "$id" + std::to_string(key));
  return counter;
}

bool EPgTable::FindCounter(EPgTableTexts::Counter& counter, const EDbCounter& key, int64_t& oid, int& status) {
  for (bool made = false;; made = true) {
    EPgDatabase::Args args;
    args.Text(counter.sequence);
    PGresult* result = m_db.RunOnCatalog("SELECT coalesce(to_regclass($1)::oid::int8, 0)", {kPgText}, args, status);
    if (!result) return false;
    oid = PQntuples(result) == 1 ? EPgDatabase::Int(result, 0, 0) : 0;
    PQclear(result);
    if (oid != 0) return true;
    if (made) {
      status = dbIoError;
      return false;
    }
    // A table made before its values came from a sequence: the first
    // block passes its highest value.
    int32_t highest = 0;
    if (!HighestCounter(key, highest, status)) return false;
    counter.floor = std::max<int64_t>(counter.floor, highest);
    // Not a change of the tables' structure: what this connection and the
    // others know of them still holds.
    if (!m_db.Exec(SequenceSql(counter.sequence, kCounterBlock))) {
      status = dbIoError;
      return false;
    }
  }
}

std::string EPgTable::CounterBlockSql(const EPgTableTexts::Counter& counter) const {
  const std::string name = m_db.Literal(counter.sequence);
  const std::string next = "nextval(" + name + ")";
  const std::string block = std::to_string(kCounterBlock);
  // n: the blocks to take for the last one to start past the floor ($1),
  // from the highest value the blocks gave so far.
  return "SELECT CASE WHEN n <= 1 THEN " + next + " WHEN n <= " + std::to_string(kCounterSteps) + " THEN (SELECT max(" +
         next + ") FROM generate_series(1, n)) ELSE (SELECT " + next + " FROM (SELECT setval(" + name +
         ", $1)) m) END FROM (SELECT ($1 - CASE WHEN is_called THEN last_value ELSE last_value - " + block + " END + " +
         std::to_string(kCounterBlock - 1) + ") / " + block + " + 1 AS n FROM " + counter.sequence + ") s";
}

int EPgTable::NextCounter(const EDbCounter& key, int32_t& value) {
  EPgTableTexts::Counter& counter = CounterOf(key.key);
  constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
  int status = dbOk;
  for (;;) {
    if (counter.found != m_db.StructureStamp()) {
      int64_t oid = 0;
      if (!FindCounter(counter, key, oid, status)) return status;
      if (oid != counter.oid) counter.last = -1;
      counter.oid = oid;
      counter.found = m_db.StructureStamp();
    }
    if (counter.next > counter.last) {
      // At the limit, the record that set the floor there may be gone.
      if (counter.floor >= kLimit) {
        int32_t highest = 0;
        if (!HighestCounter(key, highest, status)) return status;
        counter.floor = highest;
        if (counter.floor >= kLimit) return dbDuplicateKey;
      }
      EPgDatabase::Args args;
      args.Int(counter.floor);
      PGresult* result = m_db.RunOnRecords(CounterBlockSql(counter), {kPgInt8}, args, status);
      if (!result) return status;
      counter.last = EPgDatabase::Int(result, 0, 0);
      PQclear(result);
      counter.next = counter.last - kCounterBlock + 1;
      counter.floor = 0;
    }
    if (counter.next > kLimit) return dbDuplicateKey;
    // A value stored with a value of its own, or copied, may lie in the
    // block: inside a transaction, what it read tells, and what it reads
    // here lets the insertion go with the next statement (Insert).
    value = static_cast<int32_t>(counter.next);
    if (!PassTaken(key, value, status)) return status;
  }
}

void EPgTable::CounterStored(int key, int32_t value) {
  EPgTableTexts::Counter& counter = CounterOf(key);
  if (value < counter.next) return;
  if (value <= counter.last) {
    counter.next = int64_t{value} + 1;
    return;
  }
  // Past the block: the next one passes it.
  counter.floor = std::max<int64_t>(counter.floor, value);
  counter.last = -1;
}

bool EPgTable::CounterTaken(const EDbCounter& key, int32_t value, int& status) {
  // What this connection knew of the table let the value through: the
  // server tells.
  Forget();
  return PassTaken(key, value, status);
}

bool EPgTable::PassTaken(const EDbCounter& key, int32_t value, int& status) {
  std::string stored, found;
  key.keyOf(key.context, value, stored);
  char none = 0;
  status = dbOk;
  if (Read(key.key, seekEqual, stored, 0, EDbBounds(), &none, 0, found, status) < 0) {
    if (status == dbEndOfFile) status = dbOk;
    return false;
  }
  int32_t highest = 0;
  if (!HighestCounter(key, highest, status)) return false;
  CounterStored(key.key, highest);
  return true;
}

int EPgTable::Insert(const void* record, int size, const std::vector<const std::string*>& keys, int64_t& pos) {
  bool own;
  if (!m_db.Own(own)) return dbIoError;
  if (!HasPositions()) return m_db.Finish(own, dbIoError);
  m_db.Changed(m_raw);
  EPgReadCache* cache = Cache();
  // The next position of the connection's block, when it has one, is
  // given without asking the sequence.
  const int64_t next = KnownPosition();
  // Inside the caller's transaction, a record whose position is known and
  // whose unique keys are known free cannot be refused: it goes with the
  // next statement. A conflict all the same would be an error there, never
  // a record silently left out.
  if (!own && cache && next > 0 && KeysFree(*cache, keys) && OwnRulesOnly(*cache, true)) {
    EPgDatabase::Args args;
    InsertAtArgs(args, next, record, size, keys);
    std::vector<unsigned> types(m_keys.size() + 2, kPgBytea);
    types[0] = kPgInt8;
    const std::string& sql = InsertAtSql();
    const std::string& several = Sql(slotInsertAtArray, [&] {
      std::string columns = "pos, rec", arrays = "$1::int8[], $2::bytea[]";
      for (size_t i = 0; i < m_keys.size(); ++i) {
        columns += ", " + EPgDatabase::Column(m_keys[i].number);
        arrays += ", $" + std::to_string(i + 3) + "::bytea[]";
      }
      return "INSERT INTO " + m_name + "(" + columns + ") SELECT * FROM unnest(" + arrays + ")";
    });
    m_db.DeferWrite(sql, types, args, m_raw, false, -1, &sql, &several);
    cache->learnt = false;
    cache->learnStep = 1;
    pos = next;
    PositionGiven(pos, false);
    Written(pos, record, size, &keys);
    return dbOk;
  }
  EPgDatabase::Args args;
  if (next) args.Int(next);
  args.Bytes(record, size);
  for (size_t i = 0; i < m_keys.size(); ++i) args.Key(i < keys.size() ? keys[i] : nullptr);
  std::vector<unsigned> types(m_keys.size() + (next ? 2 : 1), kPgBytea);
  if (next) types[0] = kPgInt8;
  int status = dbOk;
  const bool checked = cache && OwnRulesOnly(*cache, false);
  // Inside the caller's transaction, a table of one unique key learns
  // with the insertion where the next stored value of that key lies: the
  // records it inserts after this one up to there (the lines of a new
  // document, records added one after the other) are known free, and go
  // with the next statement. That knowledge holds because no other
  // station writes while this transaction holds the dossier's lock
  // (EPgDatabase::Begin): a design without that lock must drop it.
  int learning = !own && checked ? UniqueKeyOf(keys) : -1;
  if (learning >= 0) {
    if (cache->learnt) {
      cache->learnt = false;
      cache->learnStep = std::min(cache->learnStep * 2, kMaxLearnStep);
      cache->learnAfter = cache->learnStep;
    }
    if (cache->learnAfter > 0) {
      --cache->learnAfter;
      learning = -1;
    }
  }
  const std::string& sql = learning >= 0 ? InsertLearningSql(next != 0, learning) : InsertSql(next != 0, checked);
  PGresult* result = m_db.RunOnRecords(sql, types, args, status);
  if (result) {
    const bool inserted = learning >= 0 ? PQntuples(result) == 1 && !PQgetisnull(result, 0, 0)
                                        : RowsWritten(result) == 1;
    if (inserted) {
      pos = next ? next : EPgDatabase::Int(result, 0, 0);
      PositionGiven(pos, next == 0);
      if (learning >= 0) {
        // Nothing is stored from the record's value to the next one (none:
        // to the end), under the write lock; the record itself is known
        // as written, just after.
        std::string after;
        EDbBounds bounds;
        if (!PQgetisnull(result, 0, 1)) {
          after = Bytes(result, 0, 1);
          bounds.high = &after;
        }
        Learn(*cache, m_keys[static_cast<size_t>(learning)].number, seekAtOrAfter,
              *keys[static_cast<size_t>(learning)], bounds, -1, std::string(), std::string());
        cache->learnt = true;
      }
      Written(pos, record, size, &keys);
    } else {
      status = dbDuplicateKey;
    }
    PQclear(result);
  } else {
    Forget();
  }
  return m_db.Finish(own, status);
}

const std::string& EPgTable::InsertAtSql() {
  return Sql(slotInsertAt, [&] {
    std::string columns = "pos, rec", values = "$1, $2";
    for (size_t i = 0; i < m_keys.size(); ++i) {
      columns += ", " + EPgDatabase::Column(m_keys[i].number);
      values += ", $" + std::to_string(i + 3);
    }
    return "INSERT INTO " + m_name + "(" + columns + ") VALUES(" + values + ")";
  });
}

void EPgTable::InsertAtArgs(EPgDatabase::Args& args, int64_t pos, const void* record, int size,
                            const std::vector<const std::string*>& keys) const {
  args.Int(pos);
  args.Bytes(record, size);
  for (size_t i = 0; i < m_keys.size(); ++i) args.Key(i < keys.size() ? keys[i] : nullptr);
}

int EPgTable::UniqueKeyOf(const std::vector<const std::string*>& keys) const {
  int unique = -1;
  for (size_t i = 0; i < m_keys.size(); ++i) {
    if (!m_keys[i].unique) continue;
    if (unique >= 0 || i >= keys.size() || !keys[i]) return -1;
    unique = static_cast<int>(i);
  }
  return unique;
}

const std::string& EPgTable::InsertLearningSql(bool at, int key) {
  return Sql(at ? slotInsertAtLearning : slotInsertLearning, [&] {
    const std::string column = EPgDatabase::Column(m_keys[static_cast<size_t>(key)].number);
    const std::string value = "$" + std::to_string((at ? 3 : 2) + key);
    // The insertion as checked, its position back; then the key's next
    // stored value, from the index alone.
    std::string insert = InsertSql(at, true);
    if (at) insert += " RETURNING pos";
    return "WITH i AS (" + insert + ") SELECT (SELECT pos FROM i), (SELECT " + column + " FROM " + m_name +
           " WHERE " + column + " > " + value + " ORDER BY " + column + " LIMIT 1)";
  });
}

const std::string& EPgTable::InsertSql(bool at, bool checked) {
  const int slot = at ? (checked ? slotInsertAtChecked : slotInsertRow) : (checked ? slotInsertChecked : slotInsert);
  return Sql(slot, [&] {
    // Without a position, the first of a new block: a refused insertion
    // takes none.
    const size_t first = at ? 3 : 2;
    std::string columns = "pos, rec";
    std::string values = at ? "$1, $2"
                            : "nextval(" + m_db.Literal(m_texts.sequence) + ") - " +
                                  std::to_string(kPositionBlock - 1) + ", $1";
    std::string free;
    for (size_t i = 0; i < m_keys.size(); ++i) {
      const std::string column = EPgDatabase::Column(m_keys[i].number);
      const std::string value = "$" + std::to_string(first + i);
      columns += ", " + column;
      values += ", " + value;
      if (m_keys[i].unique)
        free += " AND NOT EXISTS (SELECT 1 FROM " + m_name + " WHERE " + column + " = " + value + ")";
    }
    const std::string insert = "INSERT INTO " + m_name + "(" + columns + ") SELECT " + values;
    const std::string returning = at ? "" : " RETURNING pos";
    // A unique key taken leaves no row and no error, which would end the
    // transaction. Where the table has no rule of the server's, the
    // insertion looks its keys up itself, for less of the server's work
    // than ON CONFLICT (no speculative insertion); the position is free
    // under the write lock.
    if (checked) return insert + " WHERE TRUE" + free + returning;
    return insert + " ON CONFLICT DO NOTHING" + returning;
  });
}

int EPgTable::Update(int64_t pos, const void* record, int size, const std::vector<const std::string*>& keys,
                     uint64_t fixed) {
  const int posIndex = static_cast<int>(m_keys.size() + 2);
  const int maskIndex = posIndex + 1;
  // The keys that must keep their value are compared with the stored ones
  // in the update itself: one round trip, nothing read first. `parameter`
  // names the values: parameters ("$"), or the columns of the rows of
  // arrays.
  const auto update = [&](const std::string& parameter, const std::string& from) {
    // A unique key that another record holds updates nothing, without an
    // error that would end the transaction; the write lock keeps it so.
    const std::string p = parameter + std::to_string(posIndex);
    std::string set = "rec = " + parameter + "1", taken;
    for (size_t i = 0; i < m_keys.size(); ++i) {
      const std::string column = EPgDatabase::Column(m_keys[i].number);
      const std::string value = parameter + std::to_string(i + 2);
      set += ", " + column + " = " + value;
      // Looked up only when the record's key changes: it alone can hold
      // the value it keeps.
      if (m_keys[i].unique)
        taken += " AND (" + column + " IS NOT DISTINCT FROM " + value + " OR NOT EXISTS (SELECT 1 FROM " + m_name +
                 " WHERE " + column + " = " + value + " AND pos <> " + p + "))";
    }
    return "UPDATE " + m_name + " SET " + set + from + " WHERE pos = " + p + " AND " +
           EDbFixedKeysSql(m_keys, 2, maskIndex, parameter) + taken;
  };
  const std::string& sql = Sql(slotUpdate, [&] { return update("$", ""); });
  const std::string& fixedSql = Sql(slotFixedKeys, [&] { return EDbFixedKeysSql(m_keys, 2, maskIndex, "$"); });
  bool own;
  if (!m_db.Own(own)) return dbIoError;
  m_db.Changed(m_raw);
  EPgDatabase::Args args;
  args.Bytes(record, size);
  for (size_t i = 0; i < m_keys.size(); ++i) args.Key(i < keys.size() ? keys[i] : nullptr);
  args.Int(pos);
  args.Int(static_cast<int64_t>(fixed));
  std::vector<unsigned> types(m_keys.size() + 1, kPgBytea);
  types.push_back(kPgInt8);
  types.push_back(kPgInt8);
  // Inside the caller's transaction, a record it read or wrote before,
  // rewritten with its fixed keys as stored and its unique keys as stored
  // or known free, cannot be refused: the update goes with the next
  // statement, in place of one of the same record still waiting. One that
  // changes no byte of the record nor of its keys need not go at all, but
  // to a table with rules of the server's, which may refuse it.
  if (!own) {
    EPgReadCache* cache = Cache();
    bool keepsKeys = true;
    const bool certain = cache && UpdateCertain(*cache, pos, keys, fixed, keepsKeys);
    if (certain && keepsKeys && SameRecord(*cache, pos, record, size) && OwnRulesOnly(*cache, true)) {
      // Written for the next transaction all the same: likely to be
      // rewritten then, it is asked about with the others (AskOwnRules).
      cache->writtenIn = m_db.Transaction();
      return dbOk;
    }
    if (certain && OwnRulesOnly(*cache, true)) {
      // A record this transaction inserted, its insertion still waiting,
      // is inserted as rewritten: one statement (EPgDatabase::Compact).
      // Rewrites keeping their keys go with the others of the table.
      const std::string* several = nullptr;
      if (keepsKeys)
        several = &Sql(slotUpdateArray, [&] {
          std::string columns, arrays;
          for (int i = 1; i <= maskIndex; ++i) {
            columns += std::string(i > 1 ? ", " : "") + "a" + std::to_string(i);
            arrays += std::string(i > 1 ? ", " : "") + "$" + std::to_string(i) +
                      (i >= posIndex ? "::int8[]" : "::bytea[]");
          }
          return update("v.a", " FROM unnest(" + arrays + ") AS v(" + columns + ")");
        });
      m_db.DeferWrite(sql, types, args, m_raw, keepsKeys, posIndex - 1, &InsertAtSql(), several);
      Written(pos, record, size, &keys);
      return dbOk;
    }
  }
  int status = dbOk;
  PGresult* result = m_db.RunOnRecords(sql, types, args, status);
  if (result) {
    const bool updated = RowsWritten(result) == 1;
    PQclear(result);
    if (updated) Written(pos, record, size, &keys);
    if (!updated) {
      // No row: the record is gone, a fixed key would change, or one of
      // its keys is taken. The same values tell which.
      const std::string& why = Sql(slotWhyNotUpdated, [&] {
        return "SELECT (" + fixedSql + ")::int4 FROM " + m_name + " WHERE pos = $" + std::to_string(posIndex);
      });
      PGresult* found = m_db.RunOnRecords(why, types, args, status);
      if (found)
        status = PQntuples(found) == 0                  ? dbKeyNotFound
                 : EPgDatabase::Int(found, 0, 0) != 0 ? dbDuplicateKey
                                                      : dbKeyNotModifiable;
      PQclear(found);
    }
  } else {
    Forget();
  }
  return m_db.Finish(own, status);
}

std::string EPgTable::WithValues(const std::string& deletion) const {
  // One statement: the records and their values go, or neither.
  return "WITH d AS (" + deletion + "), v AS (DELETE FROM " + m_values +
         " WHERE pos IN (SELECT pos FROM d)) SELECT pos FROM d";
}

int EPgTable::Delete(int64_t pos, bool values) {
  const std::string& sql = Sql(values ? slotDeleteValues : slotDelete, [&] {
    const std::string deletion = "DELETE FROM " + m_name + " WHERE pos = $1";
    return values ? WithValues(deletion + " RETURNING pos") : deletion;
  });
  // With its values, inside a savepoint as on SQLite: a failure (a side
  // table gone) leaves the caller's transaction going.
  bool own = values;
  if (values ? !m_db.Begin() : !m_db.Own(own)) return dbIoError;
  m_db.Changed(m_raw);
  EPgDatabase::Args args;
  args.Int(pos);
  // Inside the caller's transaction, a record without values that it read
  // or wrote there (under the write lock no other station removes it)
  // cannot fail to go: the deletion goes with the next statement, as an
  // update does, reads of this table by key letting it wait (Read), and
  // deletions one after another go as one. A table with rules of the
  // server's may refuse it.
  if (!own && !values) {
    EPgReadCache* cache = Cache();
    const auto known = cache ? cache->records.find(pos) : decltype(cache->records)::iterator();
    if (cache && known != cache->records.end() && known->second && OwnRulesOnly(*cache, true)) {
      const std::string& batch =
          Sql(slotDeleteBatch, [&] { return "DELETE FROM " + m_name + " WHERE pos = ANY($1)"; });
      m_db.DeferDelete(sql, batch, pos, m_raw);
      Written(pos, nullptr, 0, nullptr);
      return dbOk;
    }
  }
  int status = dbOk;
  PGresult* result = m_db.RunOnRecords(sql, {kPgInt8}, args, status);
  if (result) {
    if ((values ? PQntuples(result) : RowsWritten(result)) != 1) status = dbKeyNotFound;
    PQclear(result);
    if (status == dbOk) Written(pos, nullptr, 0, nullptr);
  } else {
    Forget();
  }
  return m_db.Finish(own, status);
}

int EPgTable::DeleteEqual(int key, const std::string& value, bool values, int64_t& pos) {
  pos = -1;
  const EDbKeyDef* def = KeyDef(key);
  if (!def) return dbIoError;
  // Statements of their own, below those of CountBefore.
  const int slot = INT_MIN / 2 + key * 2 + (values ? 1 : 0);
  const std::string& sql = Sql(slot, [&] {
    const std::string k = EPgDatabase::Column(key);
    // One statement, nothing read first: the record of the lowest
    // position among those of the value.
    const std::string where =
        def->unique ? k + " = $1"
                    : "pos = (SELECT pos FROM " + m_name + " WHERE " + k + " = $1 ORDER BY pos LIMIT 1)";
    const std::string deletion = "DELETE FROM " + m_name + " WHERE " + where + " RETURNING pos";
    return values ? WithValues(deletion) : deletion;
  });
  // As Delete: with its values inside a savepoint.
  bool own = values;
  if (values ? !m_db.Begin() : !m_db.Own(own)) return dbIoError;
  m_db.Changed(m_raw);
  EPgDatabase::Args args;
  args.Bytes(value.data(), value.size());
  int status = dbOk;
  // The writes waiting go before it, in the same round trip.
  PGresult* result = m_db.RunOnRecords(sql, {kPgBytea}, args, status);
  if (result) {
    if (PQntuples(result) == 1)
      pos = EPgDatabase::Int(result, 0, 0);
    else
      status = dbKeyNotFound;
    PQclear(result);
    if (status == dbOk) Written(pos, nullptr, 0, nullptr);
  } else {
    Forget();
  }
  status = m_db.Finish(own, status);
  if (status != dbOk) pos = -1;
  return status;
}

int EPgTable::DeleteRange(int key, const EDbBounds& bounds, bool values, int64_t& count) {
  count = 0;
  if (!KeyDef(key)) return dbInvalidKey;
  // Statements of their own, below those of DeleteEqual.
  const int slot = INT_MIN / 4 + ((key * 2 + (bounds.low ? 1 : 0)) * 2 + (bounds.high ? 1 : 0)) * 2 + (values ? 1 : 0);
  const std::string& sql = Sql(slot, [&] {
    const std::string k = EPgDatabase::Column(key);
    std::string deletion = "DELETE FROM " + m_name + " WHERE " + k + " IS NOT NULL";
    int n = 0;
    if (bounds.low) deletion += " AND " + k + " >= $" + std::to_string(++n);
    if (bounds.high) deletion += " AND " + k + " < $" + std::to_string(++n);
    deletion += " RETURNING pos";
    return values ? WithValues(deletion) : deletion;
  });
  // One statement: the records (and their values) go, or none; inside a
  // savepoint, so that a failure leaves the caller's transaction going.
  const bool own = true;
  if (!m_db.Begin()) return dbIoError;
  m_db.Changed(m_raw);
  EPgDatabase::Args args;
  std::vector<unsigned> types;
  for (const std::string* bound : {bounds.low, bounds.high})
    if (bound) {
      args.Bytes(bound->data(), bound->size());
      types.push_back(kPgBytea);
    }
  int status = dbOk;
  // The writes waiting go before it, in the same round trip.
  PGresult* result = m_db.RunOnRecords(sql, types, args, status);
  if (result) {
    count = PQntuples(result);
    for (int i = 0; i < count; ++i) Written(EPgDatabase::Int(result, i, 0), nullptr, 0, nullptr);
    PQclear(result);
  } else {
    Forget();
  }
  status = m_db.Finish(own, status);
  if (status != dbOk) count = 0;
  return status;
}

int64_t EPgTable::Count() {
  const std::string& sql = Sql(slotCount, [&] { return std::string("SELECT count(*) FROM " + m_name); });
  EPgDatabase::Args args;
  int status;
  PGresult* result = m_db.Run(sql, {}, args, status);
  if (!result) return -1;
  const int64_t count = EPgDatabase::Int(result, 0, 0);
  PQclear(result);
  return count;
}

int EPgTable::GetRecordLength() {
  const std::string& sql =
      Sql(slotRecordLength, [&] { return std::string("SELECT length(rec) FROM " + m_name + " ORDER BY pos LIMIT 1"); });
  EPgDatabase::Args args;
  int status;
  PGresult* result = m_db.Run(sql, {}, args, status);
  if (!result) return -1;
  const int length = PQntuples(result) == 1 ? static_cast<int>(EPgDatabase::Int(result, 0, 0)) : 0;
  PQclear(result);
  return length;
}

int64_t EPgTable::CountBefore(int key, const std::string& value, int64_t pos, const EDbBounds& bounds, bool after) {
  if (!KeyDef(key)) return -1;
  const int slot = -1 - (((key * 2 + (after ? 1 : 0)) * 2 + (bounds.low ? 1 : 0)) * 2 + (bounds.high ? 1 : 0));
  const std::string& sql = Sql(slot, [&] {
    const std::string k = EPgDatabase::Column(key);
    const char* op = after ? " > " : " < ";
    std::string text = "SELECT count(*) FROM " + m_name + " WHERE " + k + " IS NOT NULL AND (" + k + op + "$1 OR (" +
                       k + " = $1 AND pos" + op + "$2))";
    if (bounds.low) text += " AND " + k + " >= $3";
    if (bounds.high) text += " AND " + k + " < $4";
    return text + " AND $5::int8 IS NULL";
  });
  EPgDatabase::Args args;
  args.Bytes(value.data(), value.size());
  args.Int(pos);
  args.Key(bounds.low);
  args.Key(bounds.high);
  args.Null();
  int status;
  PGresult* result = m_db.RunOnRecords(sql, kReadTypes, args, status);
  if (!result) return -1;
  const int64_t count = EPgDatabase::Int(result, 0, 0);
  PQclear(result);
  return count;
}

void EPgTable::ResetKeyStatements() {
  m_forKeys = &m_texts.Of(m_keys);
  m_sql = &m_forKeys->sql;
}

bool EPgTable::AddKey(const EDbKeyDef& def, bool (*keyOf)(void*, const void*, int, std::string&), void* context,
                      const std::string& description) {
  if (KeyDef(def.number)) return false;
  if (!m_db.Begin()) return false;
  const std::string column = EPgDatabase::Column(def.number);
  bool ok = m_db.ExecStructure("ALTER TABLE " + m_name + " ADD COLUMN " + column + " bytea");
  if (ok) {
    EPgDatabase::Args none;
    int status;
    PGresult* rows = m_db.Run("SELECT pos, rec FROM " + m_name, {}, none, status);
    ok = rows != nullptr;
    std::string key;
    for (int i = 0; ok && i < PQntuples(rows); ++i) {
      const bool present = keyOf(context, PQgetvalue(rows, i, 1), PQgetlength(rows, i, 1), key);
      EPgDatabase::Args args;
      args.Key(present ? &key : nullptr);
      args.Int(EPgDatabase::Int(rows, i, 0));
      PGresult* set =
          m_db.Run("UPDATE " + m_name + " SET " + column + " = $1 WHERE pos = $2", {kPgBytea, kPgInt8}, args, status);
      ok = set != nullptr;
      PQclear(set);
    }
    PQclear(rows);
  }
  ok = ok && m_db.ExecStructure(m_db.KeySql(m_raw, def));
  if (ok && !description.empty()) {
    ok = m_db.ExecStructure(std::string("CREATE TABLE IF NOT EXISTS ") + kBuiltKeys +
                            "(tbl text NOT NULL, number int4 NOT NULL, def text NOT NULL, PRIMARY KEY(tbl, number))");
    EPgDatabase::Args args;
    args.Text(m_raw);
    args.Int(def.number);
    args.Text(description);
    int status;
    PGresult* result = ok ? m_db.Run(std::string("INSERT INTO ") + kBuiltKeys +
                                         "(tbl, number, def) VALUES($1, $2, $3) ON CONFLICT (tbl, number) DO UPDATE "
                                         "SET def = EXCLUDED.def",
                                     {kPgText, kPgInt8, kPgText}, args, status)
                          : nullptr;
    ok = result != nullptr;
    PQclear(result);
  }
  if (!ok || !m_db.Commit()) {
    m_db.Rollback();
    return false;
  }
  m_keys.push_back(def);
  ResetKeyStatements();
  return true;
}

std::vector<std::pair<int, std::string>> EPgTable::ReadBuiltKeys() {
  std::vector<std::pair<int, std::string>> keys;
  if (!m_db.TableExists(Chaine("$keys"))) return keys;
  EPgDatabase::Args args;
  args.Text(m_raw);
  int status;
  PGresult* result = m_db.Run(std::string("SELECT number, def FROM ") + kBuiltKeys + " WHERE tbl = $1 ORDER BY number",
                              {kPgText}, args, status);
  if (!result) return keys;
  for (int i = 0; i < PQntuples(result); ++i) {
    const int number = static_cast<int>(EPgDatabase::Int(result, i, 0));
    if (m_db.HasColumn(m_raw, EPgDatabase::Column(number))) keys.emplace_back(number, Bytes(result, i, 1));
  }
  PQclear(result);
  return keys;
}

bool EPgTable::UseKey(const EDbKeyDef& def) {
  if (KeyDef(def.number)) return true;
  if (!m_db.HasColumn(m_raw, EPgDatabase::Column(def.number))) return false;
  m_keys.push_back(def);
  ResetKeyStatements();
  return true;
}

int EPgTable::WriteValue(int64_t pos, uint32_t variable, const void* data, size_t size) {
  const std::string& sql = Sql(slotWriteValue, [&] { return std::string("INSERT INTO " + m_values +
                                                                 "(pos, var, data) VALUES($1, $2, $3) ON CONFLICT "
                                                                 "(pos, var) DO UPDATE SET data = EXCLUDED.data"); });
  bool own;
  if (!m_db.Own(own)) return dbIoError;
  m_db.Changed(m_raw);
  EPgDatabase::Args args;
  args.Int(pos);
  args.Int(variable);
  args.Bytes(data, size);
  int status;
  PQclear(m_db.Run(sql, {kPgInt8, kPgInt8, kPgBytea}, args, status));
  return m_db.Finish(own, status);
}

int EPgTable::ReadValue(int64_t pos, uint32_t variable, std::string& out) {
  const std::string& sql =
      Sql(slotReadValue, [&] { return std::string("SELECT data FROM " + m_values + " WHERE pos = $1 AND var = $2"); });
  EPgDatabase::Args args;
  args.Int(pos);
  args.Int(variable);
  int status;
  out.clear();
  PGresult* result = m_db.Run(sql, {kPgInt8, kPgInt8}, args, status);
  if (!result) return status;
  if (PQntuples(result) == 1)
    out = Bytes(result, 0, 0);
  else
    status = dbKeyNotFound;
  PQclear(result);
  return status;
}

int EPgTable::DeleteValue(int64_t pos, uint32_t variable) {
  const std::string& sql =
      Sql(slotDeleteValue, [&] { return std::string("DELETE FROM " + m_values + " WHERE pos = $1 AND var = $2"); });
  bool own;
  if (!m_db.Own(own)) return dbIoError;
  m_db.Changed(m_raw);
  EPgDatabase::Args args;
  args.Int(pos);
  args.Int(variable);
  int status;
  PQclear(m_db.Run(sql, {kPgInt8, kPgInt8}, args, status));
  return m_db.Finish(own, status);
}

int64_t EPgTable::ReadRow(int64_t after, EDbRow& row, int& status) {
  const std::string& sql = Sql(slotReadRow, [&] {
    std::string columns = "pos, rec";
    for (const EDbKeyDef& key : m_keys) columns += ", " + EPgDatabase::Column(key.number);
    return "SELECT " + columns + " FROM " + m_name + " WHERE pos > $1 ORDER BY pos LIMIT 1";
  });
  EPgDatabase::Args args;
  args.Int(after);
  PGresult* result = m_db.Run(sql, {kPgInt8}, args, status);
  if (!result) return -1;
  Clear clear(result);
  if (PQntuples(result) == 0) {
    status = dbEndOfFile;
    return -1;
  }
  row.pos = EPgDatabase::Int(result, 0, 0);
  row.record = Bytes(result, 0, 1);
  row.keys.assign(m_keys.size(), std::nullopt);
  for (size_t i = 0; i < m_keys.size(); ++i)
    if (!PQgetisnull(result, 0, static_cast<int>(i + 2))) row.keys[i] = Bytes(result, 0, static_cast<int>(i + 2));
  status = dbOk;
  return row.pos;
}

const std::string& EPgTable::InsertRowSql() {
  return Sql(slotCopyRow, [&] {
    // The sequence past the position, so that no block gives it: the
    // highest position its blocks gave is its value once called, else
    // the block before its first.
    return "WITH i AS (" + InsertSql(true, false) + " RETURNING pos) SELECT (SELECT count(*) FROM i), (SELECT " +
           "setval(" + m_db.Literal(m_texts.sequence) + ", i.pos) FROM i, " + m_texts.sequence +
           " s WHERE i.pos > CASE WHEN s.is_called THEN s.last_value ELSE s.last_value - " +
           std::to_string(kPositionBlock) + " END)";
  });
}

int EPgTable::InsertRow(const EDbRow& row) {
  bool own;
  if (!m_db.Own(own)) return dbIoError;
  if (!HasPositions()) return m_db.Finish(own, dbIoError);
  const std::string& sql = InsertRowSql();
  m_db.Changed(m_raw);
  // A block of this connection holding the position gives none of it.
  EPgTableTexts::Positions& positions = m_texts.positions;
  if (row.pos >= positions.next && row.pos <= positions.last) positions.last = -1;
  Forget();
  EPgDatabase::Args args;
  args.Int(row.pos);
  args.Bytes(row.record.data(), row.record.size());
  for (size_t i = 0; i < m_keys.size(); ++i) {
    if (i < row.keys.size() && row.keys[i])
      args.Bytes(row.keys[i]->data(), row.keys[i]->size());
    else
      args.Null();
  }
  std::vector<unsigned> types = {kPgInt8};
  types.resize(m_keys.size() + 2, kPgBytea);
  int status;
  PGresult* result = m_db.Run(sql, types, args, status);
  if (result) {
    if (PQntuples(result) != 1 || EPgDatabase::Int(result, 0, 0) != 1) status = dbDuplicateKey;
    PQclear(result);
  }
  return m_db.Finish(own, status);
}

int EPgTable::ReadValues(int64_t pos, std::vector<std::pair<uint32_t, std::string>>& out) {
  const std::string& sql =
      Sql(slotReadValues, [&] { return std::string("SELECT var, data FROM " + m_values + " WHERE pos = $1 ORDER BY var"); });
  out.clear();
  EPgDatabase::Args args;
  args.Int(pos);
  int status;
  PGresult* result = m_db.Run(sql, {kPgInt8}, args, status);
  if (!result) return status;
  for (int i = 0; i < PQntuples(result); ++i)
    out.emplace_back(static_cast<uint32_t>(EPgDatabase::Int(result, i, 0)), Bytes(result, i, 1));
  PQclear(result);
  return dbOk;
}
