#include "reports/statistics/MonthlyPartyStats.h"

#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "framework/plandor/PlandorPage.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportRecords.h"
#include "reports/framework/RunStructure.h"
#include "reports/framework/SPrintOption.h"

namespace monthlystats {

void FillChart(plandor::ChartData& chart, const Chaine& title, const uint8_t* stat, Labels labels,
               std::initializer_list<Series> series, bool firstOnly) {
  chart.title = ToQString(title);
  chart.categories.clear();
  chart.series.clear();
  for (int s = 0; s < 12; ++s)
    chart.categories.push_back(
        ToQString(Chaine(reinterpret_cast<const char*>(stat + labels.offset + labels.width * s), labels.width, true)));
  for (const Series& one : series) {
    std::vector<double> months(12);
    for (int s = 0; s < 12; ++s) {
      const double value = RecordGet<double>(stat, one.offset + one.stride * s);
      months[s] = one.clamp ? std::max(0.0, value) : value;
    }
    chart.series.emplace_back(LoadText(one.caption), months);
    if (firstOnly) break;
  }
}

void AddOptionsStructure(CRunStructure& structure, SPrintOption& provider, const char* name, void* options, int size,
                         const OptionsLayout& l) {
  if (!structure.Create(name, size)) return;
  structure.AddField("DateDebut", 4, l.start, 4);
  structure.AddField("DateFin", 4, l.end, 4);
  structure.AddField("Sur12Mois", 14, l.over12, 1);
  structure.AddField("CodeDe", 7, l.codeFrom, l.codeWidth);
  structure.AddField("CodeA", 7, l.codeTo, l.codeWidth);
  structure.AddField("NomDe", 7, l.nameFrom, l.nameWidth);
  structure.AddField("NomA", 7, l.nameTo, l.nameWidth);
  AddRubricToReport(name, options, provider.GetEngineParams());
}

PartyPlay::PartyPlay(TReportTralon& report, std::vector<uint8_t>& party, std::vector<uint8_t>& stat,
                     const char* partyChart, ChartFill fill)
    : m_report(report), m_party(party), m_stat(stat), m_partyChart(partyChart), m_fill(std::move(fill)) {}

bool PartyPlay::Fill(const char* chart, const Chaine& title) {
  if (!m_report.EnsureStarted()) return false;
  m_fill(m_report.Charts().Chart(chart), title, m_stat.data(), m_report.GetChartType(chart) == QStringLiteral("pie"));
  return true;
}

bool PartyPlay::Print(const uint8_t* record, const uint8_t* figures, const Chaine& name) {
  std::memcpy(m_party.data(), record, m_party.size());
  std::memcpy(m_stat.data(), figures, m_stat.size());
  if (!Fill(m_partyChart, name)) {
    m_result = 0;
    return false;
  }
  if (!(m_result = m_report.StartAndPlay(sectionParty))) return false;
  ++m_printed;
  return true;
}

int PartyPlay::Finish(const uint8_t* figures) {
  if (!m_printed) return 0;
  if (m_result) {
    std::memcpy(m_stat.data(), figures, m_stat.size());
    std::memset(m_party.data(), 0, m_party.size());
    m_result = Fill(kTotalChart, FromQString(LoadText(kStringTotal))) && m_report.StartAndPlay(sectionTotal);
  }
  return m_report.End() && m_result;
}

}  // namespace monthlystats
