#include "management/recordviews/CConsulteCptaCalc.h"

#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Ecriture.h"

namespace {
namespace E = dict::Ecriture;
// The account as key 1 compares it.
constexpr int kCompte = 16;
}  // namespace

void STotauxCompta::Ajouter(double debitEcriture, double creditEcriture, int decimals) {
  if (debitEcriture != 0) ++nbDebit;
  if (creditEcriture != 0) ++nbCredit;
  nbTotal = nbDebit + nbCredit;
  CalcRoundedInPlace(&debit, kCalcAdd, debitEcriture, decimals, true);
  CalcRoundedInPlace(&credit, kCalcAdd, creditEcriture, decimals, true);
  CalcRounded(debit, kCalcSubtract, credit, &solde, decimals, true);
  soldeDebiteur = solde >= 0 ? solde : 0;
  soldeCrediteur = solde < 0 ? -solde : 0;
}

void STotauxCompta::Ajouter(const STotauxCompta& autre, int decimals) {
  nbDebit += autre.nbDebit;
  nbCredit += autre.nbCredit;
  nbTotal = nbDebit + nbCredit;
  CalcRoundedInPlace(&debit, kCalcAdd, autre.debit, decimals, true);
  CalcRoundedInPlace(&credit, kCalcAdd, autre.credit, decimals, true);
  CalcRounded(debit, kCalcSubtract, credit, &solde, decimals, true);
  soldeDebiteur = solde >= 0 ? solde : 0;
  soldeCrediteur = solde < 0 ? -solde : 0;
}

CEcritureConsult::CEcritureConsult() : GDataTable(static_cast<int>(E::kTableId)) {}

bool CEcritureConsult::IsInFilter() {
  const uint8_t* r = static_cast<const uint8_t*>(GetBuffer());
  const bool lettree = r[E::TesteMarqueCasesControle.offset] != 0;
  if (m_lettrage == lettrees && !lettree) return false;
  if (m_lettrage == nonLettrees && lettree) return false;
  if (m_debutExercice.IsValid() && RecordGet<EDate>(r, E::DateEcriture.offset) < m_debutExercice) m_avant = true;
  return true;
}

void CConsulteCptaCalc::Calculer(CEcritureConsult& ecritures, const Chaine& compte, const Exercice& exercice,
                                 const EDate& debutMois, const EDate& fin, bool ouverture,
                                 const std::function<void()>& etape) {
  const int decimals = EAppServices::CurrentDecimals().amounts;
  m_lettrees = m_nonLettrees = m_toutes = m_cloture = STotauxCompta{};
  m_echu = m_aEchoir = m_total = 0;
  m_soldes.clear();
  EDate today = m_today;
  if (today.IsEmpty()) today.Today();

  uint8_t low[kCompte + sizeof(sDate)] = {}, high[kCompte + sizeof(sDate)] = {};
  std::memcpy(low, compte.GetString(), std::min<size_t>(kCompte, compte.GetLength()));
  std::memcpy(high, low, kCompte);
  const EDate premier(1, 1, 1);
  std::memcpy(low + kCompte, &premier.GetSDate(), sizeof(sDate));
  std::memcpy(high + kCompte, &fin.GetSDate(), sizeof(sDate));
  ecritures.SetKeyRange(1, low, sizeof(low), high, sizeof(high));
  ecritures.SetOrder(true);
  ecritures.SetDebutExercice(exercice.debut);
  ecritures.ResetAvant();

  if (ouverture) {
    // The opening: the entries from the fiscal year's start to the day
    // before the first month, whatever their lettering.
    m_ouverture = STotauxCompta{};
    const CEcritureConsult::Lettrage lettrage = ecritures.GetLettrage();
    ecritures.SetLettrage(CEcritureConsult::toutes);
    for (long p = ecritures.GetFirst(1); p >= 0; p = ecritures.GetNext()) {
      const uint8_t* r = static_cast<const uint8_t*>(ecritures.GetBuffer());
      const EDate date = RecordGet<EDate>(r, E::DateEcriture.offset);
      if (date < exercice.debut || date >= debutMois) continue;
      m_ouverture.Ajouter(RecordGet<double>(r, E::Debit.offset), RecordGet<double>(r, E::Credit.offset), decimals);
    }
    ecritures.SetLettrage(lettrage);
    ecritures.ResetAvant();
  }

  double solde = 0;
  int lues = 0;
  for (long p = ecritures.GetFirst(1); p >= 0; p = ecritures.GetNext()) {
    const uint8_t* r = static_cast<const uint8_t*>(ecritures.GetBuffer());
    const double debit = RecordGet<double>(r, E::Debit.offset);
    const double credit = RecordGet<double>(r, E::Credit.offset);
    const bool lettree = r[E::TesteMarqueCasesControle.offset] != 0;
    // A carry-forward entry after the carry-forward date is already in
    // the figures carried forward.
    const bool reportee = r[E::MarqueReport.offset] != 0 && exercice.report.IsValid() &&
                          RecordGet<EDate>(r, E::DateEcriture.offset) > exercice.report;
    if (!reportee) {
      (lettree ? m_lettrees : m_nonLettrees).Ajouter(debit, credit, decimals);
      m_toutes.Ajouter(debit, credit, decimals);
    }
    CalcRoundedInPlace(&solde, kCalcAdd, reportee ? 0 : debit - credit, decimals, true);
    m_soldes[p] = solde;
    if (!lettree) {
      const EDate echeance = RecordGet<EDate>(r, E::CompareDateJourSolde.offset);
      CalcRoundedInPlace(echeance < today ? &m_echu : &m_aEchoir, kCalcAdd, debit - credit, decimals, true);
    }
    if (etape && ++lues % 100 == 0) etape();
  }
  m_total = CalcRounded(m_aEchoir, kCalcAdd, m_echu, nullptr, decimals, true);
  m_cloture.Ajouter(m_toutes, decimals);
}

double CConsulteCptaCalc::GetSolde(long position) const {
  const auto found = m_soldes.find(position);
  return found == m_soldes.end() ? 0 : found->second;
}
