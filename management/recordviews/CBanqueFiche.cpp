#include "management/recordviews/CBanqueFiche.h"

#include <cstring>

#include "base/Chaine.h"
#include "business/catalogue/RecordBytes.h"
#include "business/parties/CBanque.h"
#include "business/parties/PartiesCommon.h"
#include "framework/quenti/EBIC.h"
#include "framework/quenti/EIBAN.h"

namespace {
constexpr int kLargeurs[CBanqueFiche::kNbRib] = {5, 5, 11, 2};

Chaine Texte(const uint8_t* record, int offset, int width) {
  return Chaine(reinterpret_cast<const char*>(record + offset), width, true);
}
}  // namespace

const CBanqueFiche::Compte CBanqueFiche::kBanque = {
    CBanque::kIBAN, CBanque::kBIC, CBanque::kTexteBIC, CBanque::kTailleTexteBIC,
    {CBanque::kCodeBanque, CBanque::kCodeGuichet, CBanque::kNumCompte, CBanque::kCleRIB}};

int CBanqueFiche::LargeurRib(Rib field) { return kLargeurs[field]; }

bool CBanqueFiche::IsRibVisible(const uint8_t* record, const Compte& compte) {
  const auto iban = RecordGet<EIBAN>(record, compte.iban);
  return iban.IsEmpty() || iban.GetCountry() == "FR";
}

bool CBanqueFiche::RibVersIban(uint8_t* record, const Compte& compte) {
  if (!IsRibVisible(record, compte)) return false;
  Chaine parts[kNbRib];
  for (int i = 0; i < kNbRib; ++i) parts[i] = Texte(record, compte.rib[i], kLargeurs[i] + 1);
  EIBAN iban = RecordGet<EIBAN>(record, compte.iban);
  const EIBAN before = iban;
  if (!iban.SetRIB(parts[ribBanque], parts[ribGuichet], parts[ribCompte], parts[ribCle])) return false;
  RecordPut(record, compte.iban, iban);
  return iban != before;
}

bool CBanqueFiche::IbanVersRib(uint8_t* record, const Compte& compte) {
  char* text = reinterpret_cast<char*>(record);
  const auto iban = RecordGet<EIBAN>(record, compte.iban);
  if (parties::IsIBANFrancais(iban)) {
    parties::CopierRIB(iban, text + compte.rib[ribBanque], text + compte.rib[ribGuichet], text + compte.rib[ribCompte],
                       text + compte.rib[ribCle]);
    // The IBAN is built back from its RIB: typed check digits are replaced
    // by the right ones.
    return RibVersIban(record, compte);
  }
  for (int i = 0; i < kNbRib; ++i) std::memset(text + compte.rib[i], 0, kLargeurs[i] + 1);
  return false;
}

void CBanqueFiche::CompleterRib(uint8_t* record, Rib field, const Compte& compte) {
  char* value = reinterpret_cast<char*>(record + compte.rib[field]);
  const int width = kLargeurs[field];
  const int length = static_cast<int>(strnlen(value, width + 1));
  if (length == 0 || length >= width) return;
  std::memmove(value + width - length, value, length);
  std::memset(value, '0', width - length);
  value[width] = 0;
}

CBanqueFiche::Bic CBanqueFiche::PrendreBic(uint8_t* record, const Compte& compte) {
  const Chaine text = Texte(record, compte.texteBic, compte.tailleTexteBic);
  const EBIC bic(text);
  RecordPut(record, compte.bic, bic);
  if (text.IsEmpty()) return bicVide;
  if (!bic.IsEmpty() && bic.IsValid()) return bicValide;
  std::memset(record + compte.texteBic, 0, compte.tailleTexteBic);
  RecordPut(record, compte.bic, EBIC());
  return bicRefuse;
}
