#include "reports/statistics/CDlgPrintHistoFraisPort.h"

#include <QCheckBox>
#include <algorithm>
#include <cstring>
#include <vector>

#include "dict/FraisPort.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionJournal.h"
#include "reports/framework/COptionReferenceRanges.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/statistics/SPrintHistoFraisPort.h"

namespace F = dict::FraisPort;

CDlgPrintHistoFraisPort::CDlgPrintHistoFraisPort(SPrintHistoFraisPort* provider, QWidget* parent)
    : CPrintDlg(F::kTableId, provider, 0, parent), m_provider(provider) {
  // The options start cleared, from the period on.
  provider->m_debut = provider->m_fin = EDate();
  provider->m_codeDe = provider->m_codeA = provider->m_libelleDe = provider->m_libelleA = Chaine();
  provider->m_nonRattachees = true;
  m_general = new COptionPeriodeJournalVente;
  m_general->HideDetailChoice(true);
  // The sort of the shipping costs, not the journals' document-type order:
  // the report walks shipping-cost records.
  m_general->SetSortCombo(new CTriVariableComboPrint(false, m_general));
  m_fraisPort = new COptionFraisPort;
  m_fraisPort->m_showExclusion = true;
  AddOptionPage(m_general);
  AddOptionPage(m_fraisPort);
  SetReportName(FromQString(LoadText(kStringImpression)) + SPrintHistoFraisPort::TitreOf(provider->m_achat, provider->m_bons));
  setWindowTitle(ToQString(GetReportName()));
}

bool CDlgPrintHistoFraisPort::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  m_general->SetPeriode(&m_provider->m_debut, &m_provider->m_fin, GetReportName());
  return true;
}

bool CDlgPrintHistoFraisPort::ApplyOptions() {
  CPrintDlg::ApplyOptions();
  SPrintHistoFraisPort& p = *m_provider;
  p.m_nonRattachees = true;
  if (m_fraisPort->IsShown()) {
    p.m_codeDe = COptionRanges::GetBound(m_fraisPort->GetFrom(0));
    p.m_codeA = COptionRanges::GetBound(m_fraisPort->GetTo(0));
    p.m_libelleDe = COptionRanges::GetBound(m_fraisPort->GetFrom(1));
    p.m_libelleA = COptionRanges::GetBound(m_fraisPort->GetTo(1));
    p.m_nonRattachees = !m_fraisPort->GetExclusionBox()->isChecked();
  }
  // The range of the sort's first field, its bounds as key values; an
  // empty bound leaves its end open.
  const bool parLibelle = GetSortFieldId() == static_cast<int>(F::Nom.id);
  const Chaine& de = parLibelle ? p.m_libelleDe : p.m_codeDe;
  const Chaine& a = parLibelle ? p.m_libelleA : p.m_codeA;
  sKeyRange& range = p.KeyRange();
  range = sKeyRange();
  range.key = parLibelle ? 1 : 0;
  const std::vector<uint8_t> bas = MakeKeyBound(de, parLibelle ? "Nom" : "Code", GetTable(), false);
  const std::vector<uint8_t> haut = a.IsEmpty() ? std::vector<uint8_t>() : MakeKeyBound(a, parLibelle ? "Nom" : "Code", GetTable(), true);
  range.lowLength = static_cast<int32_t>(std::min<size_t>(bas.size(), sizeof range.low));
  std::memcpy(range.low, bas.data(), range.lowLength);
  range.highLength = static_cast<int32_t>(std::min<size_t>(haut.size(), sizeof range.high));
  std::memcpy(range.high, haut.data(), range.highLength);
  p.m_bounded = !de.IsEmpty() || !a.IsEmpty();
  return true;
}
