#include "reports/statistics/SPrintStatComparative.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Depot.h"
#include "dict/Fourn.h"
#include "dict/Ligne.h"
#include "dict/TQstat.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"
#include "framework/plandor/PlandorPage.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportRecords.h"
#include "reports/framework/RunStructure.h"

namespace {

namespace ScL = dict::Ligne;
namespace ScT = dict::TQstat;

// A party's row as the first pass gathers it.
struct StatCompRow {
  double periods[statcomp::kPeriods] = {};
  double total = 0;
};

EDate StatCompLastDay(int year, int month) {
  return EDate(year, month, EDate(year, month, 1).GetLastDayOfMonth());
}

}  // namespace

namespace statcomp {

const Desc& DescOf(Party party) {
  static const Desc kDescs[] = {
      {Party::clients, "StatsComparatives", 4886, 20038, "Graphique Client"},
      {Party::fournisseurs, "StatsComparativesFrn", 7415, 20787, "Graphique Fournisseur"},
  };
  return kDescs[static_cast<int>(party)];
}

void DefaultPeriods(const EDate& today, EDate (&starts)[kPeriods], EDate (&ends)[kPeriods]) {
  // Months counted from year 0: the last month of period 4 is today's.
  int last = today.GetYear() * 12 + today.GetMonth() - 1;
  for (int k = kPeriods - 1; k >= 0; --k, last -= 3) {
    const int first = last - 2;
    starts[k] = EDate(first / 12, first % 12 + 1, 1);
    ends[k] = StatCompLastDay(last / 12, last % 12 + 1);
  }
}

void Totals::Add(const uint8_t* row) {
  for (int k = 0; k < kPeriods; ++k) periods[k] += RecordGet<double>(row, CTQstat::kPeriodes + 8 * k);
  total += RecordGet<double>(row, CTQstat::kTotal);
  for (int k = 0; k < kPeriods - 1; ++k)
    variations[k] = periods[k] == 0 || periods[k + 1] == 0 ? 0.0 : periods[k + 1] / periods[k] - 1;
}

void Totals::WriteTo(uint8_t* row) const {
  for (int k = 0; k < kPeriods; ++k) RecordPut(row, CTQstat::kPeriodes + 8 * k, periods[k]);
  RecordPut(row, CTQstat::kTotal, total);
  for (int k = 0; k < kPeriods - 1; ++k) RecordPut(row, CTQstat::kRatios + 8 * k, variations[k]);
}

}  // namespace statcomp

SPrintStatComparative::SPrintStatComparative(statcomp::Party party) : m_party(party) {
  m_tableId = CTQstat::kTableId;
  m_articleCriteria.nature = -1;
  m_supplierCriteria.etat = 2;
}

SPrintStatComparative::~SPrintStatComparative() = default;

void SPrintStatComparative::SetPeriod(int n, const EDate& start, const EDate& end) {
  if (n < 0 || n >= statcomp::kPeriods) return;
  m_options.periodes[n].debut = start.GetSDate();
  m_options.periodes[n].fin = end.GetSDate();
}

bool SPrintStatComparative::CreateWorkTable() {
  m_work = std::make_unique<CTQstat>();
  const bool byDepot = ByDepot();
  // Look-up on the party (after its depot), print order by decreasing
  // total, equal totals by code.
  const int lookup = byDepot ? m_work->CreerIndex({ScT::CodeDepot.id, ScT::Code.id}, 0x00)
                             : m_work->CreerIndex({ScT::Code.id}, 0x00);
  m_printKey = byDepot ? m_work->CreerIndex({ScT::CodeDepot.id, ScT::Ranking.id, ScT::Code.id},
                                            std::vector<uint32_t>{0x02, 0x42, 0x02})
                       : m_work->CreerIndex({ScT::Ranking.id, ScT::Code.id}, std::vector<uint32_t>{0x42, 0x02});
  if (lookup < 0 || m_printKey < 0) {
    m_work.reset();
    return false;
  }
  return true;
}

bool SPrintStatComparative::Accumulate() {
  if (!m_work) return false;
  // A second run starts from an empty table.
  m_work->SetKeyRange(0, nullptr, 0, nullptr, 0);
  if (m_work->GetFirst() >= 0) {
    if (!m_work->StartTransaction()) return false;
    for (long pos = m_work->GetFirst(); pos >= 0; pos = m_work->GetFirst())
      if (!m_work->DeleteOne(pos)) {
        m_work->AbortTransaction();
        return false;
      }
    if (!m_work->CloseTransaction()) return false;
  }
  const bool customers = m_party == statcomp::Party::clients, byDepot = ByDepot();
  const bool thousands = m_printThousands != 0;
  std::unique_ptr<GDataTable> parties;
  if (customers) {
    auto c = std::make_unique<CClient>();
    if (m_partyCriteria) c->SetFiltre(&m_clientCriteria);
    parties = std::move(c);
  } else {
    auto f = std::make_unique<CFourn>();
    if (m_partyCriteria) f->SetFiltre(&m_supplierCriteria);
    parties = std::move(f);
  }
  if (m_partyCriteria) parties->SetCondition(GetCondition());
  // The party page's criteria (the customers' classification with them)
  // are the party table's own filter.
  CArticle articles;
  const CArticle::Selection selection = etatstock::SelectionOf(m_articleCriteria);
  if (m_articleFilter) {
    articles.SetSelection(&selection);
    articles.SetCondition(m_articleCondition.get());
  }
  CLigne lines;
  CPiece pieces;
  const DFieldLayout& partyCode = customers ? dict::Client::Code : dict::Fourn::Code;
  const std::vector<uint8_t> types = customers ? std::vector<uint8_t>{TypePiece::kFacture, TypePiece::kTicketCaisse}
                                               : std::vector<uint8_t>{TypePiece::kFactureFournisseur};
  std::map<std::string, StatCompRow> rows;
  {
  // The pass writes nothing of the dossier: its reads take one view of it.
  ESchema* schema = ESchema::GetCurrent();
  const EDbReadSnapshot view(schema ? schema->GetDatabase() : nullptr);
  // The document of the last line read, and whether it counts.
  uint8_t lastType = 0;
  char lastPrefix[ScL::Prefixe.width] = {};
  int32_t lastNumber = -1;
  bool lastCounts = false, lastForeign = false;
  for (long pos = parties->GetFirst(); pos >= 0; pos = parties->GetNext()) {
    if (m_partyCriteria && !parties->IsInFilter()) continue;
    const auto* p = static_cast<const uint8_t*>(parties->GetBuffer());
    uint8_t low[ScL::Key2.length] = {}, high[ScL::Key2.length] = {};
    std::memcpy(low, p + partyCode.offset, std::min<int>(partyCode.width, ScL::CodeTiers.width));
    std::memcpy(high, low, ScL::CodeTiers.width);
    // One read of the party's lines of each type, from the first start to
    // the last end; each line counts in every period that holds it.
    EDate first, last;
    for (int k = 0; k < statcomp::kPeriods; ++k) {
      const EDate start = GetStart(k), end = GetEnd(k);
      if (!start.IsValid() || !end.IsValid()) continue;
      if (!first.IsValid() || start < first) first = start;
      if (!last.IsValid() || last < end) last = end;
    }
    if (!first.IsValid() || last < first) continue;
    for (uint8_t type : types) {
      low[ScL::CodeTiers.width] = high[ScL::CodeTiers.width] = type;
      RecordPut<EDate>(low, ScL::CodeTiers.width + 1, first);
      RecordPut<EDate>(high, ScL::CodeTiers.width + 1, last);
      lines.SetKeyRange(ScL::Key2.number, low, sizeof low, high, sizeof high);
      for (long l = lines.GetFirst(); l >= 0; l = lines.GetNext()) {
        const auto* r = static_cast<const uint8_t*>(lines.GetBuffer());
        if (r[ScL::TypeLigne.offset] != CLigne::kLigneArticle) continue;
        const EDate date = RecordGet<EDate>(r, ScL::DatePiece.offset);
        unsigned periods = 0;
        for (int k = 0; k < statcomp::kPeriods; ++k) {
          const EDate start = GetStart(k), end = GetEnd(k);
          if (start.IsValid() && end.IsValid() && !(date < start) && !(end < date)) periods |= 1u << k;
        }
        if (!periods) continue;
        if (byDepot) {
          const Chaine depot = RecordText(r, ScL::CodeDepot);
          if ((!m_depotFrom.IsEmpty() && depot < m_depotFrom) || (!m_depotTo.IsEmpty() && depot > m_depotTo)) continue;
        }
        // A line whose article is gone counts whatever the criteria.
        if (m_articleFilter) {
          char key[dict::Article::CodeArt.width] = {};
          std::memcpy(key, r + ScL::CodeArticle.offset, std::min<int>(ScL::CodeArticle.width, sizeof key) - 1);
          if (articles.GetEqual(0, key, sizeof key) >= 0 && !articles.IsInFilter()) continue;
        }
        const int32_t number = RecordGet<int32_t>(r, ScL::NumPiece.offset);
        if (type != lastType || number != lastNumber || std::memcmp(lastPrefix, r + ScL::Prefixe.offset, sizeof lastPrefix)) {
          lastType = type;
          lastNumber = number;
          std::memcpy(lastPrefix, r + ScL::Prefixe.offset, sizeof lastPrefix);
          char prefix[ScL::Prefixe.width + 1] = {};
          std::memcpy(prefix, lastPrefix, sizeof lastPrefix);
          // A ticket carried into an invoice counts through the invoice.
          lastCounts = pieces.GetPiece(type, prefix, number) >= 0 &&
                       !(type == TypePiece::kTicketCaisse && pieces.IsTicketTransfereFacture());
          lastForeign = lastCounts && pieces.IsEnDevise();
        }
        if (!lastCounts) continue;
        // A line of a document in another currency is recomputed into the
        // company's; the others hold its amounts already.
        if (lastForeign) CalcLigneDocument(lines, static_cast<const uint8_t*>(pieces.GetBuffer()), true);
        double amount = RecordGet<double>(static_cast<const uint8_t*>(lines.GetBuffer()), ScL::MontantHTNet.offset);
        if (thousands) amount /= 1000;
        std::string key(reinterpret_cast<const char*>(low), strnlen(reinterpret_cast<const char*>(low), ScL::CodeTiers.width));
        if (byDepot) key = RecordText(r, ScL::CodeDepot).GetString() + std::string(1, '\0') + key;
        StatCompRow& row = rows[key];
        for (int k = 0; k < statcomp::kPeriods; ++k)
          if (periods & (1u << k)) {
            row.periods[k] += amount;
            row.total += amount;
          }
      }
    }
  }
  lines.SetKeyRange(0, nullptr, 0, nullptr, 0);
  }
  // Every row at once, in one transaction of the work table.
  if (!m_work->StartTransaction()) return false;
  for (const auto& [key, row] : rows) {
    m_work->InitBuffer();
    auto* w = static_cast<uint8_t*>(m_work->GetBuffer());
    std::string code = key, depot;
    if (byDepot) {
      const size_t cut = key.find('\0');
      depot = key.substr(0, cut);
      code = key.substr(cut + 1);
      RecordPutText(w, ScT::CodeDepot.offset, ScT::CodeDepot.width, depot.c_str());
    }
    RecordPutText(w, ScT::Code.offset, ScT::Code.width, code.c_str());
    for (int k = 0; k < statcomp::kPeriods; ++k) RecordPut(w, CTQstat::kPeriodes + 8 * k, row.periods[k]);
    RecordPut(w, CTQstat::kTotal, row.total);
    if (m_work->Insert() < 0) {
      m_work->AbortTransaction();
      return false;
    }
  }
  return m_work->CloseTransaction();
}

int SPrintStatComparative::Callback(SReport* handle) {
  return static_cast<SPrintStatComparative*>(handle->pProvider)->Play(handle);
}

int SPrintStatComparative::Play(SReport* handle) {
  TReportTralon report(handle);
  // The first pass runs here, before anything plays.
  if (!Accumulate()) return 0;
  const bool customers = m_party == statcomp::Party::clients, byDepot = ByDepot();
  // The four labels.
  const QString pattern = LoadText(kStringPeriod);
  QString labels[statcomp::kPeriods];
  for (int k = 0; k < statcomp::kPeriods; ++k) {
    labels[k] = pattern;
    labels[k].replace(pattern.indexOf(QStringLiteral("%s")), 2, ToQString(GetStart(k).DateToString(EDate::formatFull)));
    labels[k].replace(labels[k].indexOf(QStringLiteral("%s")), 2, ToQString(GetEnd(k).DateToString(EDate::formatFull)));
    std::memset(m_options.libelles[k], 0, sizeof m_options.libelles[k]);
    const QByteArray text = FromQString(labels[k]).GetString();
    std::memcpy(m_options.libelles[k], text.constData(), std::min<size_t>(static_cast<size_t>(text.size()), sizeof m_options.libelles[k] - 1));
  }
  AddOptionsRubric(&m_options, sizeof m_options);
  AddInfosRubrics();
  std::unique_ptr<GDataTable> parties;
  if (customers)
    parties = std::make_unique<CClient>();
  else
    parties = std::make_unique<CFourn>();
  const int partySize = customers ? dict::Client::kSize : dict::Fourn::kSize;
  std::vector<uint8_t> party(static_cast<size_t>(partySize), 0), row(ScT::kSize, 0), article(dict::Article::kSize, 0),
      line(ScL::kSize, 0), piece(dict::Piece::kSize, 0), depot(dict::Depot::kSize, 0);
  AddRubricToReport(customers ? dict::Client::kFile : dict::Fourn::kFile, party.data(), GetEngineParams());
  AddRubricToReport(ScT::kFile, row.data(), GetEngineParams());
  AddRubricToReport(dict::Article::kFile, article.data(), GetEngineParams());
  AddRubricToReport(ScL::kFile, line.data(), GetEngineParams());
  AddRubricToReport(dict::Piece::kFile, piece.data(), GetEngineParams());
  AddRubricToReport(dict::Depot::kFile, depot.data(), GetEngineParams());
  CRunStructure structure;
  const char* name = Desc().modelFamily;
  if (structure.Create(name, sizeof(StatCompOptions))) {
    for (int k = 0; k < statcomp::kPeriods; ++k) {
      const std::string n = std::to_string(k + 1);
      structure.AddField(("DateDebut" + n).c_str(), 4, offsetof(StatCompOptions, periodes) + 8 * k, 4);
      structure.AddField(("DateFin" + n).c_str(), 4, offsetof(StatCompOptions, periodes) + 8 * k + 4, 4);
      structure.AddField(("LibellePeriode" + n).c_str(), 7, offsetof(StatCompOptions, libelles) + 48 * k, 48);
    }
    AddRubricToReport(name, &m_options, GetEngineParams());
  }
  EDataTable depots(dict::Depot::kTableId, nullptr);
  // The play reads the parties and depots on one view of the dossier.
  ESchema* schema = ESchema::GetCurrent();
  const EDbReadSnapshot view(schema ? schema->GetDatabase() : nullptr);
  CTQstat& work = *m_work;
  const bool bounded = m_options.caDe != 0 || m_options.caA != 0;
  statcomp::Totals depotTotal, total;
  int printed = 0, result = 1, rank = 0;
  Chaine currentDepot;
  const auto fill = [&](const char* chart, const Chaine& title, const double (&amounts)[statcomp::kPeriods]) {
    if (!report.EnsureStarted()) return false;
    plandor::ChartData& c = report.Charts().Chart(chart);
    c.title = ToQString(title);
    c.categories.clear();
    c.series.clear();
    std::vector<double> values;
    for (int k = 0; k < statcomp::kPeriods; ++k) {
      c.categories.push_back(labels[k]);
      values.push_back(std::max(0.0, amounts[k]));
    }
    c.series.emplace_back(LoadText(kStringTurnover), values);
    return true;
  };
  // A sum played into the row buffer, the row kept aside.
  const auto playTotal = [&](const statcomp::Totals& sum, int title, int section) {
    const std::vector<uint8_t> kept = row;
    std::fill(row.begin(), row.end(), 0);
    sum.WriteTo(row.data());
    result = fill("Graphique Total", FromQString(LoadText(title)), sum.periods) && report.StartAndPlay(section);
    row = kept;
    return result != 0;
  };
  work.SetKeyRange(m_printKey, nullptr, 0, nullptr, 0);
  work.SetOrder(true);
  for (long pos = work.GetFirst(); pos >= 0; pos = work.GetNext()) {
    auto* w = static_cast<uint8_t*>(work.GetBuffer());
    const double sum = RecordGet<double>(w, CTQstat::kTotal);
    if (bounded && !(m_options.caDe <= sum && sum <= m_options.caA)) continue;
    const Chaine depotCode = byDepot ? RecordText(w, ScT::CodeDepot) : Chaine();
    if (byDepot && (!printed || depotCode != currentDepot)) {
      if (printed) {
        if (!playTotal(depotTotal, kStringDepotTotal, sectionDepotTotal)) break;
        report.StartPage();
      }
      depotTotal.Clear();
      ReadByCode(depots, depotCode, dict::Depot::Code.width, depot);
      currentDepot = depotCode;
      if (!(result = report.StartAndPlay(sectionDepot))) break;
    }
    const Chaine code = RecordText(w, ScT::Code);
    if (!ReadByCode(*parties, code, customers ? dict::Client::Code.width : dict::Fourn::Code.width, party))
      RecordPutText(party.data(), customers ? dict::Client::Code.offset : dict::Fourn::Code.offset,
                    customers ? dict::Client::Code.width : dict::Fourn::Code.width, code.GetString());
    // One numbering over every depot.
    work.SetPeriode(++rank);
    std::memcpy(row.data(), w, row.size());
    double amounts[statcomp::kPeriods];
    for (int k = 0; k < statcomp::kPeriods; ++k) amounts[k] = RecordGet<double>(w, CTQstat::kPeriodes + 8 * k);
    const Chaine partyName = RecordText(party.data(), customers ? dict::Client::Nom : dict::Fourn::Nom);
    if (!fill(Desc().chart, partyName, amounts) || !(result = report.StartAndPlay(sectionParty))) {
      result = 0;
      break;
    }
    ++printed;
    depotTotal.Add(row.data());
    total.Add(row.data());
  }
  // Nothing printed, or a play failed: the report is not ended.
  if (!printed || !result) return 0;
  if (byDepot && !playTotal(depotTotal, kStringDepotTotal, sectionDepotTotal)) return 0;
  if (!playTotal(total, kStringTotal, sectionTotal)) return 0;
  return report.End();
}
