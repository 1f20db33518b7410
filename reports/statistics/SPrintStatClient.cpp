#include "reports/statistics/SPrintStatClient.h"

#include <cstring>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CStatCli.h"
#include "dict/Client.h"
#include "dict/StatCli.h"
#include "dict/TQstat.h"
#include "framework/plandor/PlandorPage.h"
#include "framework/qt/QtText.h"
#include "framework/yelbrin/EIxIndex.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportRecords.h"
#include "reports/framework/RunStructure.h"

namespace {

namespace C = dict::Client;
namespace T = dict::TQstat;

Chaine Text(const uint8_t* r, int offset, int width) {
  return Chaine(reinterpret_cast<const char*>(r + offset), width, true);
}

}  // namespace

namespace statclient {

Chaine ModelKey(const EDate& start, const EDate& end, uint8_t* over12) {
  return MonthlyModelKey(kReportName, start, end, over12);
}

void SortRange(const EIxIndex* index, const ClientFilter& c, int16_t classification, sKeyRange& range,
               uint8_t& bounded) {
  const int key = range.key;
  range = sKeyRange();
  range.key = key;
  bounded = 0;
  if (!index || index->Count() == 0) return;
  int segment = 0, offset = 0;
  uint32_t field = index->GetField(0);
  if (field == C::Statut.id) {
    RecordPut<int16_t>(range.low, 0, classification);
    RecordPut<int16_t>(range.high, 0, classification);
    range.lowLength = range.highLength = offset = C::Statut.width;
    bounded = 1;
    field = ++segment < index->Count() ? index->GetField(segment) : 0;
  }
  struct Segment {
    const DFieldLayout& layout;
    Chaine from, to;
  };
  const Segment segments[] = {
      {C::Code, Bound(c.codeDe), Bound(c.codeA)},
      {C::Nom, Bound(c.nomDe), Bound(c.nomA)},
      {C::CodeFamille, Bound(c.familleDe), Bound(c.familleA)},
      {C::CP, Bound(c.cpDe), Bound(c.cpA)},
      {C::CodeRepresentant, Bound(c.representantDe), Bound(c.representantA)},
  };
  for (const Segment& s : segments) {
    if (field != s.layout.id || s.to.IsEmpty()) continue;
    PutTextKeyBounds(range, offset, s.layout.width, s.from, s.to);
    bounded = 1;
    break;
  }
}

void FillChart(plandor::ChartData& chart, const Chaine& title, const uint8_t* stat, bool pie) {
  chart.title = ToQString(title);
  chart.categories.clear();
  chart.series.clear();
  std::vector<double> turnover(12), margin(12);
  for (int s = 0; s < 12; ++s) {
    chart.categories.push_back(
        ToQString(Text(stat, CStatCli::kLibelles + CStatCli::kLibelleSize * s, CStatCli::kLibelleSize)));
    turnover[s] = std::max(0.0, RecordGet<double>(stat, CStatCli::kSerieCA + 8 * s));
    margin[s] = std::max(0.0, RecordGet<double>(stat, CStatCli::kSerieMarge + 8 * s));
  }
  chart.series.emplace_back(LoadText(SPrintStatClient::kStringTurnover), turnover);
  if (!pie) chart.series.emplace_back(LoadText(SPrintStatClient::kStringMargin), margin);
}

}  // namespace statclient

SPrintStatClient::SPrintStatClient() { m_tableId = C::kTableId; }

int SPrintStatClient::Callback(SReport* handle) { return static_cast<SPrintStatClient*>(handle->pProvider)->Play(handle); }

void SPrintStatClient::PrepareCustomers(CClient& clients) const {
  ApplyRangeTo(clients);
  if (m_customerPage) {
    clients.SetFiltre(&m_options.client);
    clients.SetCondition(GetCondition());
  }
}

bool SPrintStatClient::BuildRanking(const std::function<bool(const Chaine&, const Chaine&)>& progress) {
  m_ranking = std::make_unique<CTQstat>();
  // A unique key on the code, then the value downwards with the code
  // after it: equal values come in code order.
  if (m_ranking->CreerIndex({T::Code.id}, 0x02) < 0) {
    m_ranking.reset();
    return false;
  }
  m_rankingKey = m_ranking->CreerIndex({T::FenetreSurCA.id, T::Code.id}, std::vector<uint32_t>{0x43, 0x02});
  CClient clients;
  PrepareCustomers(clients);
  CStatCli stats;
  const EDate start = GetStart(), end = GetEnd();
  for (long pos = clients.GetFirst(); pos >= 0; pos = clients.GetNext()) {
    if (m_customerPage && !clients.IsInFilter()) continue;
    const auto* r = static_cast<const uint8_t*>(clients.GetBuffer());
    const Chaine code = Text(r, CClient::kCode, CClient::kCodeSize);
    if (progress && !progress(code, Text(r, CClient::kNom, CClient::kNomSize))) {
      m_ranking.reset();
      return false;
    }
    if (!stats.CalcStats(r, start, end) || !stats.HasActivity()) continue;
    const auto* s = static_cast<const uint8_t*>(stats.GetBuffer());
    const double value = RecordGet<double>(s, m_byMargin ? CStatCli::kPeriodeMarge : CStatCli::kPeriodeCA);
    char key[T::Code.width] = {};
    std::memcpy(key, r + CClient::kCode, std::min<int>(CClient::kCodeSize, T::Code.width - 1));
    const bool found = m_ranking->GetEqual(CTQstat::kCleCode, key, CClient::kCodeSize) >= 0;
    if (!found) {
      m_ranking->InitBuffer();
      std::memcpy(m_ranking->GetBuffer(), key, sizeof key);
    }
    RecordPut(static_cast<uint8_t*>(m_ranking->GetBuffer()), T::FenetreSurCA.offset, value);
    if ((found ? m_ranking->Update() : m_ranking->Insert()) < 0) {
      m_ranking.reset();
      return false;
    }
  }
  return true;
}

int SPrintStatClient::Play(SReport* handle) {
  TReportTralon report(handle);
  CClient clients;
  CStatCli stats, total;
  const bool ranking = IsRanking();
  if (ranking && !m_ranking) return 0;
  AddOptionsRubric(&m_options, sizeof m_options);
  if (!ranking) PrepareCustomers(clients);
  AddInfosRubrics();
  std::vector<uint8_t> client(C::kSize, 0), stat(dict::StatCli::kSize, 0);
  AddRubricToReport("Client", client.data(), GetEngineParams());
  AddRubricToReport("StatCli", stat.data(), GetEngineParams());
  CRunStructure options;
  if (options.Create(statclient::kReportName, sizeof(StatClientOptions))) {
    options.AddField("DateDebut", 4, offsetof(StatClientOptions, debut), 4);
    options.AddField("DateFin", 4, offsetof(StatClientOptions, fin), 4);
    options.AddField("Sur12Mois", 14, offsetof(StatClientOptions, sur12Mois), 1);
    const int c = offsetof(StatClientOptions, client);
    options.AddField("CodeDe", 7, c + offsetof(ClientFilter, codeDe), 11);
    options.AddField("CodeA", 7, c + offsetof(ClientFilter, codeA), 11);
    options.AddField("NomDe", 7, c + offsetof(ClientFilter, nomDe), 37);
    options.AddField("NomA", 7, c + offsetof(ClientFilter, nomA), 37);
    AddRubricToReport(statclient::kReportName, &m_options, GetEngineParams());
  }
  total.InitBuffer();
  total.RazFigures();
  const EDate start = GetStart(), end = GetEnd();
  auto isPie = [&](const char* name) { return report.GetChartType(name) == QStringLiteral("pie"); };
  auto fill = [&](const char* name, const Chaine& title) {
    if (!report.EnsureStarted()) return false;
    statclient::FillChart(report.Charts().Chart(name), title, stat.data(), isPie(name));
    return true;
  };
  int printed = 0, result = 1;
  // One customer whose figures compute and show activity: counted,
  // charted and played.
  auto print = [&](const uint8_t* r) {
    if (!stats.CalcStats(r, start, end) || !stats.HasActivity()) return true;
    std::memcpy(client.data(), r, client.size());
    std::memcpy(stat.data(), stats.GetBuffer(), stat.size());
    total.AjouterStats(stat.data());
    if (!fill("Graphique Client", Text(r, CClient::kNom, CClient::kNomSize)) ||
        !(result = report.StartAndPlay(sectionClient)))
      return false;
    ++printed;
    return true;
  };
  if (ranking) {
    CTQstat& work = *m_ranking;
    work.SetKeyRange(m_rankingKey >= 0 ? m_rankingKey : CTQstat::kCleCode, nullptr, 0, nullptr, 0);
    work.SetOrder(true);
    for (long pos = m_rankingKey >= 0 ? work.GetFirst() : -1; pos >= 0; pos = work.GetNext()) {
      if (m_firstN > 0 && printed >= m_firstN) break;
      const Chaine code = Text(static_cast<const uint8_t*>(work.GetBuffer()), T::Code.offset, CClient::kCodeSize);
      char key[CClient::kCodeSize] = {};
      std::memcpy(key, code.GetString(), std::min<int>(code.GetLength(), CClient::kCodeSize - 1));
      if (clients.GetEqual(0, key, CClient::kCodeSize) < 0) continue;
      if (!print(static_cast<const uint8_t*>(clients.GetBuffer()))) break;
    }
  } else {
    for (long pos = clients.GetFirst(); pos >= 0; pos = clients.GetNext()) {
      if (m_customerPage && !clients.IsInFilter()) continue;
      if (!print(static_cast<const uint8_t*>(clients.GetBuffer()))) break;
    }
  }
  if (!printed) return 0;
  if (result) {
    std::memcpy(stat.data(), total.GetBuffer(), stat.size());
    std::memset(client.data(), 0, client.size());
    result = fill("Graphique Total", FromQString(LoadText(kStringTotal))) && report.StartAndPlay(sectionTotal);
  }
  return report.End() && result;
}
