#pragma once
// SVersion: what the conversion hooks learn of the record they convert:
// the version of the stored data (the dossier dictionary's version before
// the reorganisation), the version it goes to, and the old record's fields
// by name.
#include <cstdint>

class EFieldSet;

struct SVersion {
  uint32_t version = 0;
  uint32_t newVersion = 0;
  // The old record as read from the old table, bound again for every
  // record; its fields keep the old layout whatever the new one is.
  EFieldSet* oldRecord = nullptr;
};
