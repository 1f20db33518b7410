#include "reports/statistics/CDlgPrintRepresentant.h"

#include <algorithm>
#include <cstring>

#include "dict/Representant.h"
#include "framework/qt/QtText.h"
#include "framework/yelbrin/EIxIndex.h"
#include "reports/framework/COptionCommission.h"
#include "reports/framework/COptionPrintDevises.h"
#include "reports/framework/COptionRanges.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "reports/statistics/SPrintComRep.h"

namespace comrep {

void SortRange(const EIxIndex* index, const RepresentantFilter& criteria, sKeyRange& range, uint8_t& bounded) {
  const int key = range.key;
  range = sKeyRange();
  range.key = key;
  bounded = 0;
  if (!index || index->Count() == 0) return;
  const uint32_t field = index->GetField(0);
  const Chaine codeFrom(criteria.codeDe, sizeof criteria.codeDe, true), codeTo(criteria.codeA, sizeof criteria.codeA, true);
  const Chaine nameFrom(criteria.nomDe, sizeof criteria.nomDe, true), nameTo(criteria.nomA, sizeof criteria.nomA, true);
  if (field == dict::Representant::Code.id && !codeTo.IsEmpty()) {
    PutTextKeyBounds(range, 0, dict::Representant::Code.width, codeFrom, codeTo);
    bounded = 1;
  } else if (field == dict::Representant::Nom.id && !nameTo.IsEmpty()) {
    PutTextKeyBounds(range, 0, dict::Representant::Nom.width, nameFrom, nameTo);
    bounded = 1;
  }
}

}  // namespace comrep

namespace {

void ComRepCopyBound(char* target, size_t size, const Chaine& text) {
  std::memset(target, 0, size);
  std::memcpy(target, text.GetString(), std::min(size - 1, static_cast<size_t>(text.GetLength())));
}

}  // namespace

CDlgPrintRepresentant::CDlgPrintRepresentant(SPrintComRep* provider, QWidget* parent)
    : CPrintDlg(dict::Representant::kTableId, provider, 0, parent), m_provider(provider) {
  provider->m_options = ComRepOptions{};
  m_general = new COptionCommission;
  AddOptionPage(m_general);
  m_representatives = new COptionRepresentant;
  AddOptionPage(m_representatives);
  m_currencies = new COptionPrintDevises(true);
  AddOptionPage(m_currencies);
}

bool CDlgPrintRepresentant::OnInitDialog() {
  SetReportName(FromQString(LoadText(SPrintComRep::kStringDialogTitle)));
  setWindowTitle(ToQString(GetReportName()));
  CPrintDlg::OnInitDialog();
  m_general->SetPeriodes(&m_dates[0], &m_dates[1], &m_dates[2], &m_dates[3], GetReportName());
  return true;
}

bool CDlgPrintRepresentant::ApplyOptions() {
  CPrintDlg::ApplyOptions();
  SPrintComRep& p = *m_provider;
  ComRepOptions& o = p.m_options;
  o.ventesDebut = m_dates[0].GetSDate();
  o.ventesFin = m_dates[1].GetSDate();
  o.encaissementDebut = m_dates[2].GetSDate();
  o.encaissementFin = m_dates[3].GetSDate();
  o.representant = RepresentantFilter{};
  o.representant.etat = CRepresentant::etatTous;
  p.m_representantPage = m_representatives->IsShown();
  if (p.m_representantPage) {
    RepresentantFilter& r = o.representant;
    ComRepCopyBound(r.codeDe, sizeof r.codeDe, COptionRanges::GetBound(m_representatives->GetFrom(0)));
    ComRepCopyBound(r.codeA, sizeof r.codeA, COptionRanges::GetBound(m_representatives->GetTo(0)));
    ComRepCopyBound(r.nomDe, sizeof r.nomDe, COptionRanges::GetBound(m_representatives->GetFrom(1)));
    ComRepCopyBound(r.nomA, sizeof r.nomA, COptionRanges::GetBound(m_representatives->GetTo(1)));
    r.etat = static_cast<int16_t>(m_representatives->GetState());
    p.SetCondition(m_representatives->GetCondition());
  }
  sKeyRange& range = p.KeyRange();
  range.key = std::max(GetSortKeyNumber(), 0);
  comrep::SortRange(GetSortIndex(), o.representant, range, p.m_bounded);
  if (m_currencies->IsShown()) {
    p.m_deviseLocale = m_currencies->IsLocalCurrency();
    p.m_deviseDe = p.m_deviseLocale ? Chaine() : m_currencies->GetFirstLabel();
    p.m_deviseA = p.m_deviseLocale ? Chaine() : m_currencies->GetLastLabel();
  } else {
    p.m_deviseLocale = ReportKey(GetReportName())["DeviseLocale"].Get(1u) != 0;
    p.m_deviseDe = p.m_deviseA = Chaine();
  }
  return true;
}
