#pragma once
// The entries of the application's caches of reference tables, rebuilt by
// their table classes and read by every combo of currencies or countries.
#include <cstdint>

#pragma pack(push, 1)
// A currency, in the order of the currencies' key 1.
struct SDeviseCache {
  char code[9];
  char libelle[41];
  int32_t deviseIN;
  char symbole[5];
  double taux;       // its working rate, 0 without history
  int32_t position;  // of the record in its table
};

// A country, in the order of the countries' key 1; entry 0 is blank.
struct SPaysCache {
  int16_t id;
  char nom[61];
  uint8_t ue;
  char codeISO[3];
};
#pragma pack(pop)

static_assert(sizeof(SDeviseCache) == 71);
static_assert(sizeof(SPaysCache) == 67);
