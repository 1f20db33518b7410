#pragma once
// The reads of the PostgreSQL engine inside a transaction (EPgTable),
// kept per table name by the connection (EPgDatabase::CacheOf).
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// What the tables of one name read inside transactions of this
// connection: the outermost transaction holds the dossier's write lock,
// so no other connection changes a row before it ends, and what it read
// still holds in the next one while no other connection wrote in between
// (EPgDatabase::ReadEpoch), or wrote only tables of other names
// (EPgDatabase::kCommitTables). A read by key
// tells more than its answer: that no record lies between where it began
// and what answered it. Kept per key as spans of the key's order whose
// records are all known, a read that falls within one is served without
// a round trip. Every write of a table of that name follows it there
// (the record's old place leaves, its new one comes in), so that the
// spans stay whole. It holds for one EPgDatabase::ReadEpoch.
struct EPgKeyPlace {
  int end = 0;  // -1: before every record, 1: after every one
  std::string key;
  int64_t pos = 0;
  bool operator<(const EPgKeyPlace& other) const;
};
// A place looked for, its key another's bytes: ordered as EPgKeyPlace.
struct EPgKeyPlaceView {
  int end = 0;
  std::string_view key;
  int64_t pos = 0;
  EPgKeyPlaceView(int end, std::string_view key, int64_t pos) : end(end), key(key), pos(pos) {}
  EPgKeyPlaceView(const EPgKeyPlace& place) : end(place.end), key(place.key), pos(place.pos) {}  // NOLINT
  bool operator<(const EPgKeyPlaceView& other) const {
    if (end != 0 || other.end != 0) return end < other.end;
    const int c = key.compare(other.key);
    return c != 0 ? c < 0 : pos < other.pos;
  }
};
inline bool EPgKeyPlace::operator<(const EPgKeyPlace& other) const {
  return EPgKeyPlaceView(*this) < EPgKeyPlaceView(other);
}
// The order of places, looked up by a view as well.
struct EPgKeyPlaceLess {
  using is_transparent = void;
  bool operator()(const EPgKeyPlaceView& a, const EPgKeyPlaceView& b) const { return a < b; }
};
struct EPgKnownKey {
  using Rows = std::set<std::pair<std::string, int64_t>>;
  std::map<EPgKeyPlace, EPgKeyPlace, EPgKeyPlaceLess> spans;  // low -> high, both included, apart
  Rows rows;                                 // every record within the spans (and some more)
  std::unordered_map<int64_t, Rows::iterator> keyAt;  // their rows by position
  EPgKnownKey() = default;
  // The places in `keyAt` are those of its own rows.
  EPgKnownKey(const EPgKnownKey&) = delete;
  EPgKnownKey& operator=(const EPgKnownKey&) = delete;
};
// The stored keys of one record, by key number.
using EPgStoredKeys = std::vector<std::pair<int, std::optional<std::string>>>;
struct EPgReadCache {
  uint64_t epoch = ~uint64_t{0};
  std::map<int, EPgKnownKey> keys;  // by key number
  // The stored keys of the records this transaction wrote or read, by
  // position and key number (none: null).
  std::unordered_map<int64_t, EPgStoredKeys> stored;
  uint64_t transaction = 0;  // EPgDatabase::Transaction of the two below
  // Whether this transaction wrote a table of the name: it holds a lock of
  // the table that any change of its structure waits for.
  bool wrote = false;
  // The last transaction of this connection (EPgDatabase::Transaction)
  // that wrote it since the reads began to hold (the epoch), 0 for none:
  // written by the one before, it is likely to be written again. What
  // another connection committed to the table since leaves it: it tells
  // what this connection writes, not what the table holds.
  uint64_t writtenIn = 0;
  // Whether the stored table has no rule the engine did not make (another
  // unique index, a constraint, a trigger) that could refuse a write: -1
  // not asked yet in this transaction.
  int ownRulesOnly = -1;
  std::unordered_map<int64_t, std::optional<std::string>> records;  // by position; none: no record there
  size_t size = 0;                                                  // rows and spans kept
  // Insertions that learn where the next key lies (EPgTable::Insert): one
  // whose span served no later insertion has the next ones go without
  // learning, twice as many each time (`learnAfter` still to go), so that
  // records inserted in no order pay for it only now and then.
  // The records whose rows this transaction holds locked: read through a
  // table that locks the rows it reads (EDbTable::LockRowsRead), or
  // written by it. Inside a transaction that runs beside others, a read
  // that locks takes them from here.
  std::set<int64_t> locked;
  bool learnt = false;  // the last insertion learnt, none went in its span since
  int learnStep = 1;
  int learnAfter = 0;
  void NewTransaction() {
    locked.clear();
    wrote = false;
    ownRulesOnly = -1;
    learnt = false;
    learnStep = 1;
    learnAfter = 0;
  }
  void Forget() {
    NewTransaction();
    keys.clear();
    stored.clear();
    records.clear();
    size = 0;
  }
};
