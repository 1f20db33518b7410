#include "reports/statistics/CPrintStatFam.h"

#include <algorithm>

#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/COptionPrintDepots.h"
#include "reports/framework/COptionReferenceRanges.h"
#include "reports/framework/COptionStatClassement.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/statistics/SStatistiquesFam.h"

CPrintStatFam::CPrintStatFam(SStatistiquesFam* provider, QWidget* parent, bool registerProgram)
    : CMonthlyStatDlg(static_cast<int>(provider->Desc().familyTable), provider, 0, parent),
      m_provider(provider),
      m_register(registerProgram) {
  provider->m_options = StatFamOptions{};
  provider->m_ranking = statfam::Figure::none;
  provider->m_firstN = 0;
  switch (provider->GetKind()) {
    case statfam::Kind::articles:
      m_general = new COptionStatFamArt;
      m_families = new COptionFamilleArticle;
      break;
    case statfam::Kind::clients:
      m_general = new COptionStatFamTiers;
      m_families = new COptionFamCli;
      break;
    case statfam::Kind::fournisseurs:
      m_general = new COptionStatFamFrn;
      m_families = new COptionFamFrn;
      break;
    case statfam::Kind::collections:
      m_general = new COptionStatCollArt;
      m_collections = new COptionCollection;
      break;
  }
  AddOptionPage(m_general);
  if (m_families)
    AddOptionPage(m_families);
  else
    AddOptionPage(m_collections);
  if (provider->HasDepots() && COptionPrintDepots::HasSeveralDepots()) {
    m_depots = new COptionPrintDepots;
    AddOptionPage(m_depots);
  }
}

bool CPrintStatFam::OnInitDialog() {
  SetReportName(FromQString(LoadText(kStringReportName)) + statfam::Title(m_provider->GetKind()));
  setWindowTitle(ToQString(GetReportName()));
  CPrintDlg::OnInitDialog();
  m_general->SetPeriode(&m_start, &m_end, GetReportName());
  if (m_depots) m_depots->SetDepotKey(GetReportName());
  OnPeriodeModified(COptionPeriode::IDC_START);
  // The register program's article families offer no advanced export,
  // as the application says it is the register.
  const EAppServices* app = EAppServices::Get();
  const bool registerProgram = m_register || (app && app->IsFrontOffice());
  if (registerProgram && m_provider->GetKind() == statfam::Kind::articles) SetAdvancedExportEnabled(false);
  return true;
}

void CPrintStatFam::OnPeriodeModified(intptr_t) {
  m_provider->SetPeriod(m_start, m_end);
  if (m_general->IsInitialised()) m_general->FillModelCombo();
}

bool CPrintStatFam::ApplyOptions() {
  CPrintDlg::ApplyOptions();
  SStatistiquesFam& p = *m_provider;
  p.SetPeriod(m_start, m_end);
  p.SetCriteria(Chaine(), Chaine(), Chaine(), Chaine());
  if (m_families && m_families->IsShown()) {
    p.SetCriteria(COptionRanges::GetBound(m_families->GetFrom(0)), COptionRanges::GetBound(m_families->GetTo(0)),
                  COptionRanges::GetBound(m_families->GetFrom(1)), COptionRanges::GetBound(m_families->GetTo(1)));
    p.SetCondition(m_families->GetCondition());
  }
  if (m_collections && m_collections->IsShown()) {
    p.SetCriteria(m_collections->GetBound(COptionCollection::rangeCode, false),
                  m_collections->GetBound(COptionCollection::rangeCode, true),
                  m_collections->GetBound(COptionCollection::rangeLabel, false),
                  m_collections->GetBound(COptionCollection::rangeLabel, true));
    p.SetCondition(m_collections->GetCondition());
  }
  using statfam::Figure;
  p.m_ranking = m_general->TriChiffreAffaires ? Figure::turnover
                : m_general->TriQuantite      ? Figure::quantity
                : m_general->TriMarge         ? Figure::margin
                                              : Figure::none;
  p.m_firstN = p.IsRanking() ? std::max(0, static_cast<int>(m_general->NombrePremiers)) : 0;
  // The order chosen, bounded by the family range of its first field.
  p.KeyRange() = sKeyRange{};
  p.KeyRange().key = std::max(GetSortKeyNumber(), 0);
  p.SortRange(p.IsRanking() ? nullptr : GetSortIndex());
  p.m_depotFrom = p.m_depotTo = Chaine();
  if (m_depots) m_depots->GetBounds(p.m_depotFrom, p.m_depotTo);
  return true;
}
