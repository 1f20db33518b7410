#include "business/company/CDepart.h"
#include "data/GTableClasses.h"

#include <cstring>

#include "business/company/CSociete.h"
#include "data/EAppServices.h"

CDepart::CDepart() : GDataTable(kTableId) {}

void CDepart::InitBuffer() {
  GDataTable::InitBuffer();
  if (!GetBuffer()) return;  // the table did not open
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
    std::memcpy(static_cast<char*>(GetBuffer()) + kPays, societe + CSociete::kPaysSociete, sizeof(int16_t));
}

long CDepart::GetEqual(int key, const void* value, int length) {
  if (length > kTailleCode) return GDataTable::GetEqual(key, value, length);
  if (!GetBuffer() || length < 0) return -1;
  char full[sizeof(int16_t) + kTailleCode] = {};
  std::memcpy(full, static_cast<const char*>(GetBuffer()) + kPays, sizeof(int16_t));
  std::memcpy(full + sizeof(int16_t), value, length);
  return GDataTable::GetEqual(key, full, sizeof full);
}

TRALON_TABLE_CLASS(CDepart);
