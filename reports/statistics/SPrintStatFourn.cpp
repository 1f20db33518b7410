#include "reports/statistics/SPrintStatFourn.h"

#include <cstddef>
#include <vector>

#include "business/parties/CStatTiers.h"
#include "dict/Fourn.h"
#include "dict/StatFrn.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportRecords.h"
#include "reports/framework/RunStructure.h"
#include "reports/statistics/MonthlyPartyStats.h"

namespace statfourn {

Chaine ModelKey(const EDate& start, const EDate& end, uint8_t* over12) {
  return MonthlyModelKey(kReportName, start, end, over12);
}

void FillChart(plandor::ChartData& chart, const Chaine& title, const uint8_t* stat, bool) {
  monthlystats::FillChart(chart, title, stat, {dict::StatFrn::LibelleEmplacement.offset, dict::StatFrn::LibelleEmplacement.width},
                          {{dict::StatFrn::ValeursMensuel0.offset, SPrintStatFourn::kStringTurnover}}, true);
}

}  // namespace statfourn

SPrintStatFourn::SPrintStatFourn() { m_tableId = CFourn::kTableId; }
SPrintStatFourn::~SPrintStatFourn() = default;

int SPrintStatFourn::Callback(SReport* handle) { return static_cast<SPrintStatFourn*>(handle->pProvider)->Play(handle); }

int SPrintStatFourn::Play(SReport* handle) {
  namespace F = dict::Fourn;
  TReportTralon report(handle);
  CFourn fourns;
  CStatFrn stats, total;
  AddOptionsRubric(&m_options, sizeof m_options);
  ApplyRangeTo(fourns);
  if (m_supplierPage) {
    fourns.SetFiltre(&m_options.fournisseur);
    fourns.SetCondition(GetCondition());
  }
  AddInfosRubrics();
  std::vector<uint8_t> fourn(F::kSize, 0), stat(dict::StatFrn::kSize, 0);
  AddRubricToReport("Fourn", fourn.data(), GetEngineParams());
  AddRubricToReport("StatFrn", stat.data(), GetEngineParams());
  constexpr int kFilter = offsetof(StatFournOptions, fournisseur);
  CRunStructure structure;
  monthlystats::AddOptionsStructure(
      structure, *this, statfourn::kReportName, &m_options, sizeof m_options,
      {offsetof(StatFournOptions, debut), offsetof(StatFournOptions, fin), offsetof(StatFournOptions, sur12Mois),
       kFilter + static_cast<int>(offsetof(SupplierFilter, codeDe)),
       kFilter + static_cast<int>(offsetof(SupplierFilter, codeA)),
       kFilter + static_cast<int>(offsetof(SupplierFilter, nomDe)),
       kFilter + static_cast<int>(offsetof(SupplierFilter, nomA)), static_cast<int>(sizeof(SupplierFilter::codeDe)),
       static_cast<int>(sizeof(SupplierFilter::nomDe))});
  total.InitBuffer();
  total.RazFigures();
  const EDate start = GetStart(), end = GetEnd();
  monthlystats::PartyPlay play(report, fourn, stat, statfourn::kChart, &statfourn::FillChart);
  for (long pos = fourns.GetFirst(); pos >= 0; pos = fourns.GetNext()) {
    if (m_supplierPage && !fourns.IsInFilter()) continue;
    const auto* r = static_cast<const uint8_t*>(fourns.GetBuffer());
    const Chaine code(reinterpret_cast<const char*>(r + F::Code.offset), F::Code.width, true);
    if (!stats.CalcStats(code, start, end) || !stats.HasActivity()) continue;
    const auto* figures = static_cast<const uint8_t*>(stats.GetBuffer());
    total.AjouterStats(figures);
    if (!play.Print(r, figures, Chaine(reinterpret_cast<const char*>(r + F::Nom.offset), F::Nom.width, true))) break;
  }
  const int result = play.Finish(static_cast<const uint8_t*>(total.GetBuffer()));
  // The table must not keep pointers to the criteria past the run.
  fourns.SetFiltre(nullptr);
  fourns.SetCondition(nullptr);
  return result;
}
