#include "management/recordviews/CBanqueFiche.h"

#include <cstring>

#include "base/Chaine.h"
#include "business/catalogue/RecordBytes.h"
#include "business/parties/CBanque.h"
#include "business/parties/PartiesCommon.h"
#include "framework/quenti/EBIC.h"
#include "framework/quenti/EIBAN.h"

namespace {
constexpr int kOffsets[CBanqueFiche::kNbRib] = {CBanque::kCodeBanque, CBanque::kCodeGuichet, CBanque::kNumCompte,
                                                 CBanque::kCleRIB};
constexpr int kLargeurs[CBanqueFiche::kNbRib] = {5, 5, 11, 2};

Chaine Texte(const uint8_t* record, int offset, int width) {
  return Chaine(reinterpret_cast<const char*>(record + offset), width, true);
}
}  // namespace

int CBanqueFiche::OffsetRib(Rib field) { return kOffsets[field]; }
int CBanqueFiche::LargeurRib(Rib field) { return kLargeurs[field]; }

bool CBanqueFiche::IsRibVisible(const uint8_t* record) {
  const auto iban = RecordGet<EIBAN>(record, CBanque::kIBAN);
  return iban.IsEmpty() || iban.GetCountry() == "FR";
}

bool CBanqueFiche::RibVersIban(uint8_t* record) {
  if (!IsRibVisible(record)) return false;
  Chaine parts[kNbRib];
  for (int i = 0; i < kNbRib; ++i) parts[i] = Texte(record, kOffsets[i], kLargeurs[i] + 1);
  EIBAN iban = RecordGet<EIBAN>(record, CBanque::kIBAN);
  const EIBAN before = iban;
  if (!iban.SetRIB(parts[ribBanque], parts[ribGuichet], parts[ribCompte], parts[ribCle])) return false;
  RecordPut(record, CBanque::kIBAN, iban);
  return iban != before;
}

void CBanqueFiche::IbanVersRib(uint8_t* record) {
  char* text = reinterpret_cast<char*>(record);
  const auto iban = RecordGet<EIBAN>(record, CBanque::kIBAN);
  if (parties::IsIBANFrancais(iban)) {
    parties::CopierRIB(iban, text + CBanque::kCodeBanque, text + CBanque::kCodeGuichet, text + CBanque::kNumCompte,
                       text + CBanque::kCleRIB);
    return;
  }
  for (int i = 0; i < kNbRib; ++i) std::memset(text + kOffsets[i], 0, kLargeurs[i] + 1);
}

void CBanqueFiche::CompleterRib(uint8_t* record, Rib field) {
  char* value = reinterpret_cast<char*>(record + kOffsets[field]);
  const int width = kLargeurs[field];
  const int length = static_cast<int>(strnlen(value, width + 1));
  if (length == 0 || length >= width) return;
  std::memmove(value + width - length, value, length);
  std::memset(value, '0', width - length);
  value[width] = 0;
}

CBanqueFiche::Bic CBanqueFiche::PrendreBic(uint8_t* record) {
  const Chaine text = Texte(record, CBanque::kTexteBIC, CBanque::kTailleTexteBIC);
  const EBIC bic(text);
  RecordPut(record, CBanque::kBIC, bic);
  if (text.IsEmpty()) return bicVide;
  if (!bic.IsEmpty() && bic.IsValid()) return bicValide;
  std::memset(record + CBanque::kTexteBIC, 0, CBanque::kTailleTexteBIC);
  RecordPut(record, CBanque::kBIC, EBIC());
  return bicRefuse;
}
