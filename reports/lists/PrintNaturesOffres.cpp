#include "reports/lists/PrintNaturesOffres.h"

#include <memory>

#include "dict/NaturesOffres.h"
#include "reports/framework/COptionReferenceRanges.h"
#include "reports/framework/ReportCommand.h"
#include "reports/lists/ListReport.h"
#include "ui/controls/GEditCombo.h"

SPrintNaturesOffres::SPrintNaturesOffres() {
  m_tableId = dict::NaturesOffres::kTableId;
  SetModelFamily(kFamilleNaturesOffres);
}

CPrintNaturesOffres::CPrintNaturesOffres(SPrintNaturesOffres* provider, QWidget* parent)
    : CPrintDlg(dict::NaturesOffres::kTableId, provider, 0, parent),
      m_provider(provider),
      m_page(new COptionNaturesOffres) {
  std::fill(provider->Criteria(), provider->Criteria() + SPrintNaturesOffres::kCriteriaSize, 0);
  AddOptionPage(m_page);
  SetReportName(FromQString(LoadText(kStringReportName)) + Chaine(kTitreNaturesOffres));
  setWindowTitle(ToQString(GetReportName()));
}

bool CPrintNaturesOffres::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  setWindowTitle(ToQString(GetReportName()));
  SetAdvancedExportEnabled(false);
  return true;
}

bool CPrintNaturesOffres::ApplyOptions() {
  CPrintDlg::ApplyOptions();
  SPrintNaturesOffres& p = *m_provider;
  sKeyRange& range = p.KeyRange();
  range = sKeyRange();
  range.key = 1;
  p.m_bounded = 0;
  if (!m_page->IsShown() || m_page->GetRangeCount() < 1) return true;
  const Chaine from = COptionRanges::GetBound(m_page->GetFrom(0));
  if (from.IsEmpty()) return true;
  const int width = dict::NaturesOffres::Libelle.width;
  PutBound(range.low, width, from, false);
  PutBound(range.high, width, COptionRanges::GetBound(m_page->GetTo(0)), true);
  range.lowLength = range.highLength = width;
  p.m_bounded = 1;
  return true;
}

int PrintNaturesOffresCallback(SReport* handle) {
  auto* provider = static_cast<SPrintNaturesOffres*>(handle->pProvider);
  return PlayTableList(handle, provider->Natures(), provider->Criteria(), SPrintNaturesOffres::kCriteriaSize) ? 0 : 1;
}

void PrintNaturesOffres(const std::vector<int32_t>* selection, QWidget* parent) {
  if (!ListRightGranted(kCommandPrintNaturesOffres, parent)) return;
  auto provider = std::make_unique<SPrintNaturesOffres>();
  if (selection) provider->Selection() = *selection;
  provider->SetDocumentTitle(kTitreNaturesOffres);
  RunTempReportDialog<CPrintNaturesOffres>(std::move(provider), parent, &PrintNaturesOffresCallback,
                                           Chaine(kTitreNaturesOffres), Chaine(kFamilleNaturesOffres), false, true);
}
