#include "reports/statistics/CDlgPrintStatCollection.h"

#include <algorithm>

#include "dict/Collection.h"
#include "framework/qt/QtText.h"
#include "framework/yelbrin/EIxIndex.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionStatPeriodes.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/statistics/SPrintStatCollection.h"

namespace K = dict::Collection;

namespace statcollection {

void SortRange(const EIxIndex* index, const Chaine& codeFrom, const Chaine& codeTo, const Chaine& labelFrom,
               const Chaine& labelTo, sKeyRange& range, uint8_t& bounded) {
  const int key = range.key;
  range = sKeyRange();
  range.key = key;
  bounded = 0;
  if (!index || index->Count() == 0) return;
  const uint32_t field = index->GetField(0);
  if (field == K::Code.id && !codeFrom.IsEmpty()) {
    PutTextKeyBounds(range, 0, K::Code.width, codeFrom, codeTo);
    bounded = 1;
  } else if (field == K::Libelle.id && !labelFrom.IsEmpty()) {
    PutTextKeyBounds(range, 0, K::Libelle.width, labelFrom, labelTo);
    bounded = 1;
  }
}

}  // namespace statcollection

CDlgPrintStatCollection::CDlgPrintStatCollection(SPrintStatCollection* provider, QWidget* parent)
    : CPrintDlg(K::kTableId, provider, 0, parent), m_provider(provider) {
  provider->m_options = StatCollectionOptions{};
  m_periods = new COptionStatCollection;
  AddOptionPage(m_periods);
  m_collections = new COptionCollection;
  AddOptionPage(m_collections);
  m_suppliers = new COptionFournisseur;
  AddOptionPage(m_suppliers);
}

bool CDlgPrintStatCollection::OnInitDialog() {
  SetReportName(FromQString(LoadText(kStringReportName)) + statcollection::Title());
  setWindowTitle(ToQString(GetReportName()));
  CPrintDlg::OnInitDialog();
  EDate* d = m_dates;
  m_periods->SetPeriodes(&d[2], &d[3], &d[4], &d[5], &d[6], &d[7], &d[0], &d[1], "Stat.Coll Date1", "Stat.Coll Date2",
                         "Stat.Coll Date3", "Stat.Coll Date Rec");
  return true;
}

bool CDlgPrintStatCollection::ApplyOptions() {
  CPrintDlg::ApplyOptions();
  SPrintStatCollection& p = *m_provider;
  sDate* dates[8] = {&p.m_options.receptionDebut, &p.m_options.receptionFin, &p.m_options.debut1, &p.m_options.fin1,
                     &p.m_options.debut2,         &p.m_options.fin2,        &p.m_options.debut3, &p.m_options.fin3};
  for (int i = 0; i < 8; ++i) *dates[i] = m_dates[i].GetSDate();
  p.m_codeFrom = p.m_codeTo = p.m_labelFrom = p.m_labelTo = Chaine();
  if (m_collections->IsShown()) {
    p.m_codeFrom = m_collections->GetBound(COptionCollection::rangeCode, false);
    p.m_codeTo = m_collections->GetBound(COptionCollection::rangeCode, true);
    p.m_labelFrom = m_collections->GetBound(COptionCollection::rangeLabel, false);
    p.m_labelTo = m_collections->GetBound(COptionCollection::rangeLabel, true);
  }
  p.m_supplierFilter = m_suppliers->IsShown();
  if (p.m_supplierFilter) {
    p.m_supplierCriteria = m_suppliers->GetFilter();
    p.SetCondition(m_suppliers->GetCondition());
  }
  sKeyRange& range = p.KeyRange();
  range.key = std::max(GetSortKeyNumber(), 0);
  statcollection::SortRange(m_collections->IsShown() ? GetSortIndex() : nullptr, p.m_codeFrom, p.m_codeTo,
                            p.m_labelFrom, p.m_labelTo, range, p.m_bounded);
  return true;
}
