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
#include "reports/statistics/MonthlyPartyStats.h"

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
               uint8_t& bounded, const Chaine& currencyFrom, const Chaine& currencyTo) {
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
      {C::CodeDevise, currencyFrom, currencyTo},
  };
  for (const Segment& s : segments) {
    if (field != s.layout.id || s.to.IsEmpty()) continue;
    PutTextKeyBounds(range, offset, s.layout.width, s.from, s.to);
    bounded = 1;
    break;
  }
}

void FillChart(plandor::ChartData& chart, const Chaine& title, const uint8_t* stat, bool pie) {
  monthlystats::FillChart(chart, title, stat, {CStatCli::kLibelles, CStatCli::kLibelleSize},
                          {{CStatCli::kSerieCA, SPrintStatClient::kStringTurnover},
                           {CStatCli::kSerieMarge, SPrintStatClient::kStringMargin}},
                          pie);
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
  CRunStructure structure;
  monthlystats::AddOptionsStructure(
      structure, *this, statclient::kReportName, &m_options, sizeof m_options,
      {offsetof(StatClientOptions, debut), offsetof(StatClientOptions, fin), offsetof(StatClientOptions, sur12Mois),
       static_cast<int>(offsetof(StatClientOptions, client) + offsetof(ClientFilter, codeDe)),
       static_cast<int>(offsetof(StatClientOptions, client) + offsetof(ClientFilter, codeA)),
       static_cast<int>(offsetof(StatClientOptions, client) + offsetof(ClientFilter, nomDe)),
       static_cast<int>(offsetof(StatClientOptions, client) + offsetof(ClientFilter, nomA)),
       static_cast<int>(sizeof(ClientFilter::codeDe)), static_cast<int>(sizeof(ClientFilter::nomDe))});
  total.InitBuffer();
  total.RazFigures();
  const EDate start = GetStart(), end = GetEnd();
  monthlystats::PartyPlay play(report, client, stat, "Graphique Client", &statclient::FillChart);
  // One customer whose figures compute and show activity: counted,
  // charted and played.
  auto print = [&](const uint8_t* r) {
    if (!stats.CalcStats(r, start, end) || !stats.HasActivity()) return true;
    total.AjouterStats(static_cast<const uint8_t*>(stats.GetBuffer()));
    return play.Print(r, static_cast<const uint8_t*>(stats.GetBuffer()), Text(r, CClient::kNom, CClient::kNomSize));
  };
  if (ranking) {
    CTQstat& work = *m_ranking;
    work.SetKeyRange(m_rankingKey >= 0 ? m_rankingKey : CTQstat::kCleCode, nullptr, 0, nullptr, 0);
    work.SetOrder(true);
    for (long pos = m_rankingKey >= 0 ? work.GetFirst() : -1; pos >= 0; pos = work.GetNext()) {
      if (m_firstN > 0 && play.Printed() >= m_firstN) break;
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
  return play.Finish(static_cast<const uint8_t*>(total.GetBuffer()));
}
