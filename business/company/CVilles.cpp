#include "business/company/CVilles.h"

#include <cstring>

#include "business/company/CSociete.h"
#include "data/EAppServices.h"

CVilles::CVilles() : GDataTable(kTableId) {}

void CVilles::InitBuffer() {
  GDataTable::InitBuffer();
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
    std::memcpy(static_cast<char*>(GetBuffer()) + kPays, societe + CSociete::kPaysSociete, sizeof(int16_t));
}

bool CVilles::Existe(const char* code, int16_t country) {
  char key[sizeof country + kTailleCode] = {};
  std::memcpy(key, &country, sizeof country);
  std::strncpy(key + sizeof country, code, kTailleCode - 1);
  return GetEqual(0, key, sizeof key) >= 0;
}
