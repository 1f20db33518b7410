#include "business/company/CVilles.h"
#include "data/GTableClasses.h"

#include <cstring>

#include "business/company/CSociete.h"
#include "data/EAppServices.h"

namespace {

// The company's country; 0 without a company record.
uint16_t PaysSociete() {
  uint16_t pays = 0;
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
    std::memcpy(&pays, societe + CSociete::kPaysSociete, sizeof pays);
  return pays;
}

}  // namespace

EVillesAuxImport::EVillesAuxImport() : PaysDefaut(PaysSociete()) {}

CVilles::CVilles() : GDataTable(kTableId) {}

void CVilles::InitBuffer() {
  GDataTable::InitBuffer();
  if (!GetBuffer()) return;  // the table did not open
  const uint16_t pays = PaysSociete();
  std::memcpy(static_cast<char*>(GetBuffer()) + kPays, &pays, sizeof pays);
}

bool CVilles::OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) {
  if (!GDataTable::OnImporteFieldsInBuffer(fields, aux, existing)) return false;
  if (auto* options = dynamic_cast<EVillesAuxImport*>(aux); options && !existing)
    std::memcpy(static_cast<char*>(GetBuffer()) + kPays, &options->PaysDefaut, sizeof options->PaysDefaut);
  return true;
}

bool CVilles::Existe(const char* code, int16_t country) {
  char key[sizeof country + kTailleCode] = {};
  std::memcpy(key, &country, sizeof country);
  std::strncpy(key + sizeof country, code, kTailleCode - 1);
  return GetEqual(0, key, sizeof key) >= 0;
}

TRALON_TABLE_CLASS(CVilles);
