#include "management/editor/SPrintRechercheLigne.h"

#include "framework/ketrine/DRubricTable.h"
#include "framework/tervil/CCondition.h"

SPrintRechercheLigne::SPrintRechercheLigne() : m_lignes(std::make_unique<COpenLigne>()) {}

SPrintRechercheLigne::~SPrintRechercheLigne() {
  if (m_lignes) m_lignes->SetCondition(nullptr);
}

void SPrintRechercheLigne::KeepCondition(std::unique_ptr<CCondition> condition) {
  m_kept = std::move(condition);
  if (m_lignes) m_lignes->SetCondition(m_kept.get());
}

int SPrintRechercheLigne::Callback(SReport* handle) {
  auto* provider = dynamic_cast<SPrintRechercheLigne*>(handle->pProvider);
  if (!provider || !provider->m_lignes) return 0;
  COpenLigne& lignes = *provider->m_lignes;
  TReportTralon report(handle);
  provider->AddInfosRubrics();
  if (lignes.GetRubric()) AddRubricToReport(lignes.GetRubric()->GetName(), lignes.GetBuffer(), provider->GetEngineParams());
  const std::vector<int32_t>& selection = provider->Selection();
  const bool selected = provider->m_printSelection != 0;
  size_t next = 0;
  // The next line: the selection's next one (none once a selected line is
  // gone), else the table's next in its range, filter and order.
  auto advance = [&](bool first) -> long {
    if (selected) {
      if (next >= selection.size()) return -1;
      const long position = selection[next++];
      return lignes.RePos(position, true) == position ? position : -1;
    }
    return first ? lignes.GetFirst() : lignes.GetNext();
  };
  int result = 1;
  for (long position = advance(true); position >= 0; position = advance(false))
    if (!report.StartAndPlay(0)) {
      result = 0;
      break;
    }
  if (result && (report.IsStarted() || report.Start())) result = report.End();
  else result = 0;
  lignes.SetCondition(nullptr);
  provider->m_lignes.reset();
  return result;
}
