#include "data/CLockRecord.h"

#include <cstring>
#include <vector>

#include "dict/Societe.h"
#include "framework/lunaro/EField.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/palvik/PCKey.h"

namespace {

// The suffix of the back office's station keys (the register's is "FO").
constexpr const char* kStationSuffix = "BO";
// The company's table and its choice of workstation keys.
constexpr int kCompanyTableId = dict::Societe::kTableId;
constexpr const char* kKeyVersionField = "KeysWorkstationVersion";

// The version of the machine keys: 2 when the company record asks for it.
int StationKeyVersion() {
  EDataTable company(kCompanyTableId, nullptr);
  if (company.IsError() || company.GetFirst(dict::Societe::Key0.number) < 0) return 0;
  EField field = company.Fields()[kKeyVersionField];
  return field.IsBound() && *static_cast<const uint8_t*>(field.GetData()) ? 2 : 0;
}

// A station key as the record stores it: cut to the field, zero-filled.
struct StationField {
  explicit StationField(const Chaine& key) { key.CopyToBuffer(bytes, CLockRecord::kStationWidth, 0); }
  char bytes[CLockRecord::kStationWidth];
};

// The bytes of key 0 of a record: table, position, station.
struct Key0 {
  Key0(uint32_t tableId, long position, const StationField& station) {
    const int32_t pos = static_cast<int32_t>(position);
    std::memcpy(bytes + CLockRecord::kTableOffset, &tableId, 4);
    std::memcpy(bytes + CLockRecord::kPositionOffset, &pos, 4);
    std::memcpy(bytes + CLockRecord::kStationOffset, station.bytes, CLockRecord::kStationWidth);
  }
  char bytes[CLockRecord::kKey0Length];
};

char* Record(CLockRecord& table) { return static_cast<char*>(table.GetBuffer()); }

int32_t Count(CLockRecord& table) {
  int32_t count;
  std::memcpy(&count, Record(table) + CLockRecord::kCountOffset, 4);
  return count;
}

void SetCount(CLockRecord& table, int32_t count) {
  std::memcpy(Record(table) + CLockRecord::kCountOffset, &count, 4);
}

bool IsStation(CLockRecord& table, const StationField& station) {
  return std::memcmp(Record(table) + CLockRecord::kStationOffset, station.bytes, CLockRecord::kStationWidth) == 0;
}

// A registration is worth nothing once the station stopped (its records
// go at its next opening): written alone, its commit does not wait for the
// disk. Within a caller's transaction it is committed as that one is.
class UnsyncedCommit {
 public:
  explicit UnsyncedCommit(CLockRecord& table)
      : m_database(table.GetDatabase() && table.GetDatabase()->Depth() == 0 ? table.GetDatabase() : nullptr),
        m_set(m_database && m_database->SetCommitsSynced(false)) {}
  ~UnsyncedCommit() {
    if (m_set) m_database->SetCommitsSynced(true);
  }
  UnsyncedCommit(const UnsyncedCommit&) = delete;
  UnsyncedCommit& operator=(const UnsyncedCommit&) = delete;

 private:
  EDbDatabase* m_database;
  bool m_set;
};

}  // namespace

CLockRecord::CLockRecord() : GDataTable(kTableId) {}

Chaine GetStationKey() {
  const int version = StationKeyVersion();
  Chaine key;
  if (PCKey::IsRemoteSession()) {
    key = PCKey::LocalUser(version);
    uint32_t session;
    if (PCKey::GetSessionId(session)) {
      Chaine number;
      number.Format("%u", session);
      key += number;
    }
  } else {
    key = PCKey::Local(version);
  }
  return key + kStationSuffix;
}

void ClearStationRecords() {
  CLockRecord table;
  if (table.IsError()) return;
  const StationField station(GetStationKey());
  table.SetKeyRange(CLockRecord::kKeyStation, station.bytes, CLockRecord::kStationWidth, nullptr, 0);
  table.DeleteLoop();
}

void RegisterOpenRecord(uint32_t tableId, long position) {
  if (position == -1) return;
  CLockRecord table;
  if (table.IsError()) return;
  const Key0 key(tableId, position, StationField(GetStationKey()));
  const bool found = table.GetEqual(CLockRecord::kKeyRecord, key.bytes, CLockRecord::kKey0Length) >= 0;
  if (!found) {
    table.InitBuffer();
    std::memcpy(Record(table), key.bytes, CLockRecord::kKey0Length);
    SetCount(table, 0);
  }
  SetCount(table, Count(table) + 1);
  const UnsyncedCommit commit(table);
  const long stored = found ? (table.Update(-1) >= 0 ? table.GetCurrent() : -1) : table.Insert();
  if (stored >= 0) table.MultipleLock(stored, false);
}

void UnregisterOpenRecord(uint32_t tableId, long position) {
  if (position == -1) return;
  CLockRecord table;
  if (table.IsError()) return;
  const Key0 key(tableId, position, StationField(GetStationKey()));
  const long stored = table.GetEqual(CLockRecord::kKeyRecord, key.bytes, CLockRecord::kKey0Length);
  if (stored < 0) return;
  const int32_t count = Count(table) - 1;
  const UnsyncedCommit commit(table);
  // The sign of life stays while a window still shows the record, and only
  // this record's lock goes with the last one.
  if (count > 0) {
    SetCount(table, count);
    table.Update(-1);
    return;
  }
  if (table.DeleteOne(stored)) table.UnlockMultiple(stored);
}

namespace {

// Whether a running station shows the record; this station's own
// registrations count only with `countOwn`.
bool IsRecordShown(uint32_t tableId, long position, bool countOwn) {
  if (position == -1) return false;
  CLockRecord table;
  if (table.IsError()) return false;
  // Compared in the stored form, so that a key longer than the field still
  // finds this station's own records.
  const StationField own(GetStationKey());
  const Key0 key(tableId, position, own);
  // The records of this table and position: the key's segments before the
  // station.
  table.SetKeyRange(CLockRecord::kKeyRecord, key.bytes, CLockRecord::kStationOffset, nullptr, 0);
  for (long stored = table.GetFirst(CLockRecord::kKeyRecord); stored >= 0; stored = table.GetNext()) {
    if (IsStation(table, own)) {
      if (countOwn) return true;
      continue;
    }
    // A running station holds the lock; the record of a stopped one is stale.
    if (table.MultipleLock(stored, false) != stored) return true;
    table.UnlockMultiple(stored);
  }
  return false;
}

}  // namespace

bool IsRecordOpen(uint32_t tableId, long position) { return IsRecordShown(tableId, position, true); }

bool IsRecordOpenElsewhere(uint32_t tableId, long position) { return IsRecordShown(tableId, position, false); }

void ReassignStationRecords(const Chaine& oldKey) {
  CLockRecord table;
  if (table.IsError()) return;
  const StationField old(oldKey);
  table.SetKeyRange(CLockRecord::kKeyStation, old.bytes, CLockRecord::kStationWidth, nullptr, 0);
  std::vector<std::vector<char>> copies;
  for (long stored = table.GetFirst(CLockRecord::kKeyStation); stored >= 0;
       stored = table.GetFirst(CLockRecord::kKeyStation)) {
    copies.emplace_back(Record(table), Record(table) + CLockRecord::kRecordSize);
    if (!table.DeleteOne(stored)) break;
  }
  table.SetKeyRange(CLockRecord::kKeyStation, nullptr, 0, nullptr, 0);
  const StationField station(GetStationKey());
  for (const std::vector<char>& copy : copies) {
    std::memcpy(Record(table), copy.data(), CLockRecord::kRecordSize);
    std::memcpy(Record(table) + CLockRecord::kStationOffset, station.bytes, CLockRecord::kStationWidth);
    table.Insert();
  }
}
