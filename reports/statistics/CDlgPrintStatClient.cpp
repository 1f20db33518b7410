#include "reports/statistics/CDlgPrintStatClient.h"

#include <algorithm>

#include "framework/qt/QtText.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/statistics/SPrintStatClient.h"

CDlgPrintStatClient::CDlgPrintStatClient(SPrintStatClient* provider, QWidget* parent, bool registerProgram)
    : CMonthlyStatDlg(CClient::kTableId, provider, 0, parent), m_provider(provider), m_register(registerProgram) {
  provider->m_options = StatClientOptions{};
  m_period = new COperiodeMensuelleClient;
  AddOptionPage(m_period);
  constexpr unsigned kAllRanges = (1u << COptionClient::rangeCount) - 1;
  m_customers = registerProgram ? new COptionClient(COptionClient::IDD, kAllRanges & ~(1u << COptionClient::rangePostCode),
                                                    true)
                                : new COptionClient;
  AddOptionPage(m_customers);
}

bool CDlgPrintStatClient::OnInitDialog() {
  SetReportName(FromQString(LoadText(kStringReportName) + LoadText(SPrintStatClient::kStringTitle)));
  setWindowTitle(ToQString(GetReportName()));
  CPrintDlg::OnInitDialog();
  m_period->SetPeriode(&m_start, &m_end, GetReportName());
  OnPeriodeModified(COptionPeriode::IDC_START);
  if (m_register) SetAdvancedExportEnabled(false);
  return true;
}

void CDlgPrintStatClient::OnPeriodeModified(intptr_t) {
  StatClientOptions& o = m_provider->m_options;
  o.debut = m_start.GetSDate();
  o.fin = m_end.GetSDate();
  m_provider->SetModelFamily(statclient::ModelKey(m_start, m_end, &o.sur12Mois));
  if (m_period->IsInitialised()) m_period->FillModelCombo();
}

bool CDlgPrintStatClient::ApplyOptions() {
  CPrintDlg::ApplyOptions();
  SPrintStatClient& p = *m_provider;
  StatClientOptions& o = p.m_options;
  o.debut = m_start.GetSDate();
  o.fin = m_end.GetSDate();
  p.SetModelFamily(statclient::ModelKey(m_start, m_end, &o.sur12Mois));
  p.m_customerPage = m_customers->IsShown();
  if (p.m_customerPage) {
    o.client = m_customers->GetFilter();
    p.SetCondition(m_customers->GetCondition());
  }
  p.m_classification = p.m_customerPage ? o.client.statut : 0;
  p.m_byTurnover = m_period->IsByTurnover();
  p.m_byMargin = m_period->IsByMargin();
  p.m_firstN = p.IsRanking() ? m_period->GetCount() : 0;
  sKeyRange& range = p.KeyRange();
  range.key = std::max(GetSortKeyNumber(), 0);
  // Ranked, the customers are read by code, the work table giving the
  // order.
  if (p.IsRanking()) range.key = 0;
  statclient::SortRange(p.IsRanking() ? nullptr : GetSortIndex(), o.client, p.m_classification, range,
                        p.m_bounded);
  return true;
}
