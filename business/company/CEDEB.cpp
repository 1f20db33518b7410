#include "business/company/CEDEB.h"
#include "data/GTableClasses.h"

#include <cstring>

CEDEB::CEDEB() : GDataTable(kTableId) {}

EDate CEDEB::GetAujourdhui() const {
  EDate today;
  today.Today();
  return today;
}

void CEDEB::InitBuffer() {
  GDataTable::InitBuffer();
  char* r = static_cast<char*>(GetBuffer());
  if (!r) return;  // the table did not open
  const EDate today = GetAujourdhui();
  for (int offset : {kDate, kDebutPeriode, kPeriode}) std::memcpy(r + offset, &today, sizeof today);
  const int16_t niveau = 3;
  std::memcpy(r + kNiveau, &niveau, sizeof niveau);
}

void CEDEB::CalcExtensions() {
  GDataTable::CalcExtensions();
  char* r = static_cast<char*>(GetBuffer());
  EDate period;
  std::memcpy(&period, r + kPeriode, sizeof period);
  Chaine text;
  text.Format("%02d", period.GetMonth() % 100);
  text.CopyToBuffer(r + kMois, 3, 0);
  text.Format("%04d", period.GetYear() % 10000);
  std::memcpy(r + kAnnee, text.GetString() + 2, 2);
}

int32_t CEDEB::ProchainNumero(uint8_t flow) const {
  GDataTable declarations(kTableId);
  declarations.SetKeyRange(0, &flow, 1, nullptr, 0);
  if (declarations.GetLast() < 0) return 1;
  int32_t last;
  std::memcpy(&last, static_cast<const char*>(declarations.GetBuffer()) + kNumero, sizeof last);
  return last + 1;
}

TRALON_TABLE_CLASS(CEDEB);

CLDEB::CLDEB() : GDataTable(kTableId) {}

void CLDEB::SetRangeDeclaration(const void* header) { SetKeyRange(0, header, CEDEB::kPrefixeSize, nullptr, 0); }

TRALON_TABLE_CLASS(CLDEB);
