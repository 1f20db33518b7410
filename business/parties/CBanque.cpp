#include "business/parties/CBanque.h"
#include "data/GTableClasses.h"

#include "business/catalogue/CJlEnvoiCaisse.h"
#include "business/catalogue/RecordBytes.h"
#include "business/parties/PartiesCommon.h"
#include "data/BankText.h"
#include "framework/quenti/EBIC.h"
#include "framework/quenti/EIBAN.h"

bool IsIBANFrancais(const uint8_t* banque) {
  return banque && parties::IsIBANFrancais(RecordGet<EIBAN>(banque, CBanque::kIBAN));
}

CBanque::CBanque() : GDataTable(kTableId) {}

bool CBanque::IsIBANFrancais() const { return ::IsIBANFrancais(Record()); }

long CBanque::Update(long position) {
  if (!Record()) return -1;
  CJlEnvoiCaisse journal(GetSchema());
  journal.NoteModification(*this, kJournalBanque, parties::Texte(Record(), kCode, kTailleCode), Chaine(), Chaine());
  return GDataTable::Update(position);
}

void CBanque::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  if (!r) return;
  char* t = reinterpret_cast<char*>(r);
  const auto iban = RecordGet<EIBAN>(r, kIBAN);
  // Another country's account leaves the French fields as they were.
  if (IsIBANFrancais()) parties::CopierRIB(iban, t + kCodeBanque, t + kCodeGuichet, t + kNumCompte, t + kCleRIB);
  const auto bic = RecordGet<EBIC>(r, kBIC);
  if (!bic.IsEmpty()) BicText(bic).CopyToBuffer(t + kTexteBIC, kTailleTexteBIC);
  if (!iban.IsEmpty()) IbanText(iban).CopyToBuffer(t + kTexteIBAN, kTailleTexteIBAN);
  RecordPut<int32_t>(r, kEntier666, 6);
  Chaine chiffres = parties::Texte(r, kChiffres, kTailleChiffres);
  chiffres.KeepChars("0123456789");
  chiffres.CopyToBuffer(t + kChiffresTexte, kTailleChiffresTexte);
}

TRALON_TABLE_CLASS(CBanque);
