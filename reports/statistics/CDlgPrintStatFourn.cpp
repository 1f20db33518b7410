#include "reports/statistics/CDlgPrintStatFourn.h"

#include <algorithm>

#include "framework/qt/QtText.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/statistics/SPrintStatFourn.h"

COptionPeriodeStatFrn::COptionPeriodeStatFrn(QWidget* parent)
    : COptionPeriodeMensuelle(IDD, ToQString(Chaine("Général")), parent, hasDynamicSort | hasAscending | hasModel) {}

CDlgPrintStatFourn::CDlgPrintStatFourn(SPrintStatFourn* provider, QWidget* parent)
    : CMonthlyStatDlg(CFourn::kTableId, provider, 0, parent), m_provider(provider) {
  provider->m_options = StatFournOptions{};
  m_period = new COptionPeriodeStatFrn;
  AddOptionPage(m_period);
  m_suppliers = new COptionFournisseur;
  AddOptionPage(m_suppliers);
}

bool CDlgPrintStatFourn::OnInitDialog() {
  SetReportName(FromQString(LoadText(kStringReportName) + LoadText(SPrintStatFourn::kStringTitle)));
  setWindowTitle(ToQString(GetReportName()));
  CPrintDlg::OnInitDialog();
  m_period->SetPeriode(&m_start, &m_end, GetReportName());
  OnPeriodeModified(COptionPeriode::IDC_START);
  return true;
}

void CDlgPrintStatFourn::OnPeriodeModified(intptr_t) {
  StatFournOptions& o = m_provider->m_options;
  o.debut = m_start.GetSDate();
  o.fin = m_end.GetSDate();
  m_provider->SetModelFamily(statfourn::ModelKey(m_start, m_end, &o.sur12Mois));
  if (m_period->IsInitialised()) m_period->FillModelCombo();
}

bool CDlgPrintStatFourn::ApplyOptions() {
  CPrintDlg::ApplyOptions();
  SPrintStatFourn& p = *m_provider;
  StatFournOptions& o = p.m_options;
  o.debut = m_start.GetSDate();
  o.fin = m_end.GetSDate();
  p.SetModelFamily(statfourn::ModelKey(m_start, m_end, &o.sur12Mois));
  p.m_supplierPage = m_suppliers->IsShown();
  o.fournisseur = SupplierFilter();
  if (p.m_supplierPage) {
    o.fournisseur = m_suppliers->GetFilter();
    p.SetCondition(m_suppliers->GetCondition());
  }
  // The order chosen, bounded by the range of its first field when that
  // range's upper bound is given.
  p.KeyRange() = sKeyRange{};
  p.m_bounded = 0;
  p.KeyRange().key = std::max(GetSortKeyNumber(), 0);
  SupplierKeyRange(GetSortIndex(), p, o.fournisseur);
  return true;
}
