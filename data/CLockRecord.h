#pragma once
// CLockRecord: the register of the records that each workstation shows in
// a record window, with the number of its windows showing each. A station
// holds the engine's lock on each of its records as a sign of life: a
// record whose lock another station can take was left by a station that
// has stopped. Each function below builds its own table object and drops
// it before returning; the engine locks outlive it.
// Used on the user-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/LockRecord.h"

class CLockRecord : public GDataTable {
 public:
  static constexpr int kTableId = dict::LockRecord::kTableId;
  // Record layout.
  static constexpr int kRecordSize = dict::LockRecord::kSize;
  static constexpr int kTableOffset = dict::LockRecord::IDTableOuvert.offset;
  static constexpr int kPositionOffset = dict::LockRecord::PositionMoteurOuvert.offset;
  static constexpr int kStationOffset = dict::LockRecord::ClePoste.offset;
  static constexpr int kStationWidth = dict::LockRecord::ClePoste.width;
  static constexpr int kCountOffset = dict::LockRecord::NbOuvert.offset;
  // Key 0: table, position and station, the record's first bytes; key 1:
  // the station.
  static constexpr int kKeyRecord = dict::LockRecord::Key0.number;
  static constexpr int kKeyStation = dict::LockRecord::Key1.number;
  static constexpr int kKey0Length = dict::LockRecord::Key0.length;
  static_assert(kTableOffset == 0 && kKey0Length == kCountOffset);

  // The register of the current dossier; IsError non-zero when it has none.
  CLockRecord();
};

// The key of this workstation: the machine's key (per user and followed by
// the session number in a remote session), then "BO".
Chaine GetStationKey();
// Deletes every record of this station (at the opening of a dossier).
void ClearStationRecords();
// This station shows record `position` of table `tableId` in one more
// window. A position of -1 does nothing.
void RegisterOpenRecord(uint32_t tableId, long position);
// One window fewer; the last one removes the record and its sign of life.
void UnregisterOpenRecord(uint32_t tableId, long position);
// Whether this station or another running one shows the record.
bool IsRecordOpen(uint32_t tableId, long position);
// Whether another running station shows the record.
bool IsRecordOpenElsewhere(uint32_t tableId, long position);
// Moves the records of station `oldKey` to this station.
void ReassignStationRecords(const Chaine& oldKey);
