#include "reports/statistics/CPrintStatComparatives.h"

#include "framework/qt/QtText.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionPrintDepots.h"
#include "reports/framework/COptionStatPeriodes.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/statistics/SPrintStatComparative.h"
#include "reports/stock/CDlgPrintInventaire.h"

CPrintStatComparatives::CPrintStatComparatives(SPrintStatComparative* provider, QWidget* parent)
    : CPrintDlg(CTQstat::kTableId, provider, 0, parent), m_provider(provider) {
  // Periods, bounds and criteria start empty; the periods then take the
  // four quarters ending this month.
  provider->m_options = StatCompOptions{};
  provider->m_clientCriteria = ClientFilter();
  provider->m_supplierCriteria = SupplierFilter();
  provider->m_articleCriteria = SCritereArticle{};
  provider->m_articleCriteria.nature = -1;
  provider->m_partyCriteria = provider->m_articleFilter = false;
  EDate today;
  today.Today();
  statcomp::DefaultPeriods(today, m_starts, m_ends);
  m_periods = new COptionStatComparatives;
  AddOptionPage(m_periods);
  if (provider->GetParty() == statcomp::Party::clients) {
    m_customers = new COptionClient;
    AddOptionPage(m_customers);
  } else {
    m_suppliers = new COptionFournisseur;
    AddOptionPage(m_suppliers);
  }
  m_articles = new COptionArticle;
  AddOptionPage(m_articles);
  if (AxesInUse(0) > 0) {
    m_generic = new COptionArticleGenerique;
    AddOptionPage(m_generic);
  }
  if (COptionPrintDepots::HasSeveralDepots()) {
    m_depots = new COptionPrintDepots;
    AddOptionPage(m_depots);
  }
}

bool CPrintStatComparatives::OnInitDialog() {
  SetReportName(FromQString(LoadText(m_provider->Desc().title)));
  setWindowTitle(ToQString(GetReportName()));
  CPrintDlg::OnInitDialog();
  StatCompOptions& o = m_provider->m_options;
  m_periods->SetPeriodes(&m_starts[0], &m_ends[0], "Stat.Comp Date1", &m_starts[1], &m_ends[1], "Stat.Comp Date2",
                         &m_starts[2], &m_ends[2], "Stat.Comp Date3", &m_starts[3], &m_ends[3], "Stat.Comp Date4",
                         &o.caDe, &o.caA);
  if (m_depots) m_depots->SetDepotKey(GetReportName());
  return true;
}

bool CPrintStatComparatives::ApplyOptions() {
  CPrintDlg::ApplyOptions();
  SPrintStatComparative& p = *m_provider;
  for (int k = 0; k < statcomp::kPeriods; ++k) p.SetPeriod(k, m_starts[k], m_ends[k]);
  // The article pages' criteria and saved filter, then the party page's.
  p.SetCondition(nullptr);
  etatstock::ReadArticlePages(p.m_articleCriteria, m_articles, m_generic, p);
  p.m_articleFilter = m_articles->IsShown() || (m_generic && m_generic->IsShown());
  p.m_articleCondition = m_articles->IsShown() ? m_articles->GetCondition() : nullptr;
  p.SetCondition(nullptr);
  if (m_customers && m_customers->IsShown()) {
    p.m_partyCriteria = true;
    p.m_clientCriteria = m_customers->GetFilter();
    p.SetCondition(m_customers->GetCondition());
  } else if (m_suppliers && m_suppliers->IsShown()) {
    p.m_partyCriteria = true;
    p.m_supplierCriteria = m_suppliers->GetFilter();
    p.SetCondition(m_suppliers->GetCondition());
  }
  p.m_depotFrom = p.m_depotTo = Chaine();
  if (m_depots) m_depots->GetBounds(p.m_depotFrom, p.m_depotTo);
  return true;
}
