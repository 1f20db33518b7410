#include "business/company/CHistDev.h"
#include "data/GTableClasses.h"

#include <cmath>
#include <cstring>

#include "business/company/CSociete.h"
#include "data/EAppServices.h"

CHistDev::CHistDev() : GDataTable(kTableId, nullptr, 2, 0, false) {}

CHistDev::CHistDev(int option1, int option2) : GDataTable(kTableId, nullptr, option1, option2, false) {}

EDate CHistDev::GetAujourdhui() const {
  EDate today;
  today.Today();
  return today;
}

bool CHistDev::GetDeviseDossier(char* code) {
  std::memset(code, 0, kTailleCode);
  // The company's record as the program keeps it; the table is read only
  // without it.
  if (const uint8_t* record = EAppServices::CurrentSocieteRecord()) {
    std::memcpy(code, record + CSociete::kCodeDevise, kTailleCode - 1);
    return true;
  }
  CSociete societe;
  if (societe.GetEqual(0, &CSociete::kNumero, sizeof CSociete::kNumero) < 0) return false;
  std::memcpy(code, static_cast<const uint8_t*>(societe.GetBuffer()) + CSociete::kCodeDevise, kTailleCode - 1);
  return true;
}

bool CHistDev::Cle(char* key, const char* code, const EDate& date) {
  std::memset(key, 0, kTailleCle);
  if (!GetDeviseDossier(key)) return false;
  std::strncpy(key + kDevise, code, kTailleCode - 1);
  std::memcpy(key + kDate, &date, sizeof date);
  return true;
}

void CHistDev::SetRangeDevise(const char* code) {
  char key[kTailleCle];
  Cle(key, code, EDate());
  SetKeyRange(0, key, kTaillePaire, nullptr, 0);
  SetOrder(true);
}

long CHistDev::FindTaux(const char* code, const EDate& date) {
  char key[kTailleCle];
  if (!Cle(key, code, date)) return -1;
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  return GetEqual(0, key, kTailleCle);
}

long CHistDev::SetTaux(const char* code, const EDate& date, double rate) {
  // A rate of 0 would leave the amounts of the currency unconverted.
  if (!(rate > 0) || !std::isfinite(rate)) return -1;
  if (FindTaux(code, date) >= 0) {
    std::memcpy(static_cast<char*>(GetBuffer()) + kTaux, &rate, sizeof rate);
    return Update(-1);
  }
  char key[kTailleCle];
  if (!Cle(key, code, date)) return -1;
  InitBuffer();
  std::memcpy(GetBuffer(), key, kTailleCle);
  std::memcpy(static_cast<char*>(GetBuffer()) + kTaux, &rate, sizeof rate);
  return Insert();
}

void CHistDev::CreerTauxUnitaire(const char* code) {
  SetRangeDevise(code);
  const bool none = GetFirst() < 0;
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  if (none) SetTaux(code, GetAujourdhui(), 1.0);
}

TRALON_TABLE_CLASS(CHistDev);
