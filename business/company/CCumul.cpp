#include "business/company/CCumul.h"

#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/GTableClasses.h"
#include "data/Rounding.h"

TRALON_TABLE_CLASS(CCumul);

namespace {

namespace K = dict::Cumul;

// The key of (kind, account, year, month).
void CleCumul(uint8_t* cle, int kind, const Chaine& compte, int annee, int mois) {
  std::memset(cle, 0, K::Mois.End());
  RecordPut<int32_t>(cle, K::Type.offset, kind);
  RecordPutText(cle, K::Compte.offset, K::Compte.width, compte.GetString());
  RecordPut<int16_t>(cle, K::Annee.offset, static_cast<int16_t>(annee));
  RecordPut<int16_t>(cle, K::Mois.offset, static_cast<int16_t>(mois));
}

}  // namespace

CCumul::CCumul() : GDataTable(kTableId) {}

void CCumul::SetRangeCompte(int kind, const Chaine& compte, const EDate& du, const EDate& au) {
  // Bounded by (year, month) pairs: a period across a year end takes the
  // months of both years, and only those.
  uint8_t bas[K::Mois.End()], haut[K::Mois.End()];
  CleCumul(bas, kind, compte, du.GetYear(), du.GetMonth());
  CleCumul(haut, kind, compte, au.GetYear(), au.GetMonth());
  SetKeyRange(0, bas, sizeof bas, haut, sizeof haut);
}

void CCumul::CumulAdd(uint8_t* a, const uint8_t* b) {
  const int decimales = EAppServices::CurrentDecimals().amounts;
  for (int offset : {kNbDebit, kNbCredit}) RecordPut<int32_t>(a, offset, RecordGet<int32_t>(a, offset) + RecordGet<int32_t>(b, offset));
  for (int offset : {kDebit, kCredit})
    RecordPut<double>(a, offset, RoundedToDecimals(RecordGet<double>(a, offset) + RecordGet<double>(b, offset), decimales));
  RecordPut<int32_t>(a, kNbTotal, RecordGet<int32_t>(a, kNbDebit) + RecordGet<int32_t>(a, kNbCredit));
  const double solde = RoundedToDecimals(RecordGet<double>(a, kDebit) - RecordGet<double>(a, kCredit), decimales);
  RecordPut<double>(a, kSolde, solde);
  RecordPut<double>(a, kSoldeDebiteur, solde > 0 ? solde : 0.0);
  RecordPut<double>(a, kSoldeCrediteur, solde < 0 ? -solde : 0.0);
}

int CCumul::Cumuler(int kind, const Chaine& compte, const EDate& du, const EDate& au, uint8_t* accumulateur) {
  if (!accumulateur || au < du) return 0;
  SetRangeCompte(kind, compte, du, au);
  int n = 0;
  for (long p = GetFirst(0); p >= 0; p = GetNext()) {
    CumulAdd(accumulateur, static_cast<const uint8_t*>(GetBuffer()) + kBloc);
    ++n;
  }
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  return n;
}
