#include "business/documents/CTQtemp.h"

#include <cstring>

#include "business/catalogue/RecordBytes.h"

namespace {

void Cle(uint8_t (&cle)[CTQtemp::kTailleCle], int32_t type, const char* code, const char* codeSecond) {
  std::memset(cle, 0, sizeof cle);
  RecordPut<int32_t>(cle, 0, type);
  if (code) std::memcpy(cle + 4, code, strnlen(code, CTQtemp::kTailleCode - 1));
  if (codeSecond) std::memcpy(cle + 4 + CTQtemp::kTailleCode, codeSecond, strnlen(codeSecond, CTQtemp::kTailleCodeSecond - 1));
}

}  // namespace

CTQtemp::CTQtemp() : GDataTable(kTableId, nullptr, -1, 0, false) {}

void CTQtemp::SeekCode(int32_t type) {
  uint8_t cle[4];
  RecordPut<int32_t>(cle, 0, type);
  SetKeyRange(0, cle, sizeof cle, nullptr, 0);
}

long CTQtemp::Find(int32_t type, const char* code, const char* codeSecond) {
  uint8_t cle[kTailleCle];
  Cle(cle, type, code, codeSecond);
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  return GetEqual(0, cle, sizeof cle);
}

long CTQtemp::Cumulate(int32_t type, const char* code, double montant1, double montant2, const char* libelle,
                       const char* codeSecond, const char* texte3, double montant3) {
  uint8_t cle[kTailleCle];
  Cle(cle, type, code, codeSecond);
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  const long pos = GetEqual(0, cle, sizeof cle);
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (pos < 0) {
    InitBuffer();
    RecordPut<int32_t>(r, kType, type);
    RecordPutText(r, kCode, kTailleCode, code ? code : "");
    RecordPutText(r, kCodeSecond, kTailleCodeSecond, codeSecond ? codeSecond : "");
    RecordPut<double>(r, kMontant1, montant1);
    RecordPut<double>(r, kMontant2, montant2);
    RecordPut<double>(r, kMontant3, montant3);
    RecordPut<int32_t>(r, kNombre, type == kTypeCompte ? 1 : 0);
    if (libelle) RecordPutText(r, kLibelle, kTailleLibelle, libelle);
    if (texte3) RecordPutText(r, kTexte3, kTailleTexte3, texte3);
    return Insert();
  }
  RecordPut<double>(r, kMontant1, RecordGet<double>(r, kMontant1) + montant1);
  RecordPut<double>(r, kMontant2, RecordGet<double>(r, kMontant2) + montant2);
  RecordPut<double>(r, kMontant3, RecordGet<double>(r, kMontant3) + montant3);
  if (libelle && *libelle) RecordPutText(r, kLibelle, kTailleLibelle, libelle);
  if (type == kTypeCompte) RecordPut<int32_t>(r, kNombre, RecordGet<int32_t>(r, kNombre) + 1);
  return Update(pos);
}

long CTQtemp::Deduct(const char* code, double montant1, double montant2) {
  uint8_t cle[kTailleCle];
  Cle(cle, 0, code, nullptr);
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  const long pos = GetEqual(0, cle, sizeof cle);
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (pos < 0) {
    InitBuffer();
    RecordPut<int32_t>(r, kType, 0);
    RecordPutText(r, kCode, kTailleCode, code ? code : "");
    RecordPut<double>(r, kMontant1, montant1 - montant2);
    return Insert();
  }
  RecordPut<double>(r, kMontant1, RecordGet<double>(r, kMontant1) - montant2);
  return Update(pos);
}

void CTQtemp::AddTotalsTo(double (&totaux)[3]) const {
  const auto* r = static_cast<const uint8_t*>(GetBuffer());
  totaux[0] += RecordGet<double>(r, kMontant1);
  totaux[1] += RecordGet<double>(r, kMontant2);
  totaux[2] += RecordGet<double>(r, kMontant3);
}
