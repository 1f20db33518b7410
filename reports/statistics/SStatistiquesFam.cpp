#include "reports/statistics/SStatistiquesFam.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "business/catalogue/CFamille.h"
#include "business/catalogue/CGamme.h"
#include "business/catalogue/CStatGroupe.h"
#include "business/catalogue/RecordBytes.h"
#include "business/parties/CFamCli.h"
#include "business/parties/CStatTiers.h"
#include "data/EAppServices.h"
#include "dict/Collection.h"
#include "dict/Depot.h"
#include "dict/FamCli.h"
#include "dict/Famille.h"
#include "dict/FamilleFourn.h"
#include "dict/StatCollection.h"
#include "dict/StatFamArt.h"
#include "dict/StatFamCli.h"
#include "dict/StatFamFrn.h"
#include "dict/TQstat.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/plandor/PlandorPage.h"
#include "framework/qt/QtText.h"
#include "framework/yelbrin/EIxIndex.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportRecords.h"
#include "reports/framework/RunStructure.h"
#include "reports/statistics/MonthlyPartyStats.h"

namespace {

namespace SfArt = dict::StatFamArt;
namespace SfColl = dict::StatCollection;
namespace SfCli = dict::StatFamCli;
namespace SfFrn = dict::StatFamFrn;
namespace SfTQ = dict::TQstat;

constexpr int kStatFamNameWidth = 33;

// Where a kind's family table keeps its code and its name.
const DFieldLayout& StatFamCodeField(statfam::Kind kind) {
  switch (kind) {
    case statfam::Kind::articles: return dict::Famille::Code;
    case statfam::Kind::clients: return dict::FamCli::Code;
    case statfam::Kind::fournisseurs: return dict::FamilleFourn::Code;
    case statfam::Kind::collections: break;
  }
  return dict::Collection::Code;
}
const DFieldLayout& StatFamNameField(statfam::Kind kind) {
  switch (kind) {
    case statfam::Kind::articles: return dict::Famille::Libelle;
    case statfam::Kind::clients: return dict::FamCli::Libelle;
    case statfam::Kind::fournisseurs: return dict::FamilleFourn::Libelle;
    case statfam::Kind::collections: break;
  }
  return dict::Collection::Libelle;
}
int StatFamRecordSize(statfam::Kind kind) {
  switch (kind) {
    case statfam::Kind::articles: return dict::Famille::kSize;
    case statfam::Kind::clients: return dict::FamCli::kSize;
    case statfam::Kind::fournisseurs: return dict::FamilleFourn::kSize;
    case statfam::Kind::collections: break;
  }
  return dict::Collection::kSize;
}

// Where the statistics of a group of articles (an article family or a
// collection) keep the figures the report reads.
struct StatFamGroupLayout {
  int size;
  const char* file;
  int net4, marge4, ventes4, montant4;
  DFieldLayout libelle;
  int serieNet, serieMarge, serieVentes, serieVentesWidth, serieMontant;
};
const StatFamGroupLayout& StatFamGroupOf(statfam::Kind kind) {
  static const StatFamGroupLayout families = {
      SfArt::kSize,           SfArt::kFile,       SfArt::MontantVentesNet4.offset,     SfArt::Marge4.offset,
      SfArt::Ventes4.offset,  SfArt::MontantVentes4.offset, SfArt::SerieLibelle, SfArt::SerieMontantVentesNet.offset,
      SfArt::SerieMarge.offset, SfArt::SerieVentes.offset, SfArt::SerieVentes.width, SfArt::SerieMontantVentes.offset};
  static const StatFamGroupLayout collections = {
      SfColl::kSize,          SfColl::kFile,      SfColl::MontantVentesNet4.offset,    SfColl::Marge4.offset,
      SfColl::Ventes4.offset, SfColl::MontantVentes4.offset, SfColl::SerieLibelle, SfColl::SerieMontantVentesNet.offset,
      SfColl::SerieMarge.offset, SfColl::SerieVentes.offset, SfColl::SerieVentes.width, SfColl::SerieMontantVentes.offset};
  return kind == statfam::Kind::collections ? collections : families;
}

// One family's statistics of the period, or a sum of families, in the
// statistics table of the kind.
class StatFamFigures {
 public:
  explicit StatFamFigures(statfam::Kind kind) : m_kind(kind) {
    if (kind == statfam::Kind::articles)
      m_group = std::make_unique<CStatFamArt>();
    else if (kind == statfam::Kind::collections)
      m_group = std::make_unique<CStatCollection>();
    else if (kind == statfam::Kind::clients)
      m_cli = std::make_unique<CStatFamCli>();
    else
      m_frn = std::make_unique<CStatFamFrn>();
    Table().InitBuffer();
    Clear();
  }
  GDataTable& Table() const {
    return m_group ? static_cast<GDataTable&>(*m_group) : m_cli ? static_cast<GDataTable&>(*m_cli) : *m_frn;
  }
  uint8_t* Buffer() const { return static_cast<uint8_t*>(Table().GetBuffer()); }
  int Size() const {
    return m_group ? StatFamGroupOf(m_kind).size : m_kind == statfam::Kind::clients ? SfCli::kSize : SfFrn::kSize;
  }
  const char* RubricName() const {
    return m_group ? StatFamGroupOf(m_kind).file : m_kind == statfam::Kind::clients ? SfCli::kFile : SfFrn::kFile;
  }

  // The family's figures of the period (the article families' and
  // collections' in `depot`, or over every depot without `perDepot`);
  // whether there are any.
  bool Compute(const Chaine& code, const Chaine& depot, bool perDepot, const EDate& start, const EDate& end) {
    if (m_group) {
      if (!(perDepot ? m_group->CalcStats(code, depot, start, end) : m_group->CalcStatsAllDepots(code, start, end)))
        return false;
      const uint8_t* r = Buffer();
      const StatFamGroupLayout& g = StatFamGroupOf(m_kind);
      for (int offset : {g.net4, g.marge4, g.ventes4, g.montant4})
        if (RecordGet<double>(r, offset) != 0) return true;
      return false;
    }
    CStatTiers& t = m_cli ? static_cast<CStatTiers&>(*m_cli) : *m_frn;
    return t.CalcStats(code, start, end) && t.HasActivity();
  }
  void Clear() {
    if (m_group)
      m_group->RazFigures();
    else
      (m_cli ? static_cast<CStatTiers&>(*m_cli) : *m_frn).RazFigures();
  }
  // Adds another family's figures: quantities are added only within one
  // family, so a total carries none.
  void Add(const StatFamFigures& family) {
    if (m_group)
      m_group->AjouterStats(family.Buffer(), false);
    else
      (m_cli ? static_cast<CStatTiers&>(*m_cli) : *m_frn).AjouterStats(family.Buffer());
  }
  double Value(statfam::Figure figure) const {
    const uint8_t* r = Buffer();
    switch (m_kind) {
      case statfam::Kind::articles:
      case statfam::Kind::collections: {
        const StatFamGroupLayout& g = StatFamGroupOf(m_kind);
        return RecordGet<double>(r, figure == statfam::Figure::quantity ? g.ventes4
                                    : figure == statfam::Figure::margin ? g.marge4
                                                                        : g.net4);
      }
      case statfam::Kind::clients:
        return RecordGet<double>(r, figure == statfam::Figure::margin ? SfCli::MargePeriode.offset : SfCli::CAAchatsPeriode.offset);
      case statfam::Kind::fournisseurs:
        return RecordGet<double>(r, SfFrn::CAAchatsPeriode.offset);
    }
    return 0;
  }

 private:
  statfam::Kind m_kind;
  std::unique_ptr<CStatGroupe> m_group;
  std::unique_ptr<CStatFamCli> m_cli;
  std::unique_ptr<CStatFamFrn> m_frn;
};

// The chart of the twelve months in `stat`: a family's (every series the
// kind has, but a pie's first only), or a total's (articles: turnover and
// margin; customers: the same, turnover only once ranked; suppliers: the
// purchases).
void StatFamFillChart(statfam::Kind kind, plandor::ChartData& chart, const Chaine& title, const uint8_t* stat, bool pie,
                      bool total, bool ranked) {
  using monthlystats::Series;
  const int turnover = SStatistiquesFam::kStringTurnover, margin = SStatistiquesFam::kStringMargin;
  switch (kind) {
    case statfam::Kind::articles:
    case statfam::Kind::collections: {
      const StatFamGroupLayout& g = StatFamGroupOf(kind);
      const monthlystats::Labels labels{g.libelle.offset, g.libelle.width};
      // The register program's collection chart: margin and quantity only.
      const EAppServices* app = EAppServices::Get();
      const bool shortChart = kind == statfam::Kind::collections && app && app->IsFrontOffice();
      if (total)
        monthlystats::FillChart(chart, title, stat, labels, {{g.serieNet, turnover}, {g.serieMarge, margin}}, pie);
      else if (shortChart)
        monthlystats::FillChart(chart, title, stat, labels,
                                {{g.serieNet, turnover},
                                 {g.serieMarge, margin},
                                 {g.serieVentes, SStatistiquesFam::kStringQuantity, g.serieVentesWidth}},
                                pie);
      else
        monthlystats::FillChart(chart, title, stat, labels,
                                {{g.serieNet, turnover},
                                 {g.serieMarge, margin},
                                 {g.serieVentes, SStatistiquesFam::kStringQuantity, g.serieVentesWidth},
                                 {g.serieMontant, SStatistiquesFam::kStringCount, 8, false}},
                                pie);
      break;
    }
    case statfam::Kind::clients:
      monthlystats::FillChart(chart, title, stat, {SfCli::LibelleEmplacement.offset, SfCli::LibelleEmplacement.width},
                              {{SfCli::EmplacementCASerieMois.offset, turnover}, {SfCli::EmplacementMargeSerieMois.offset, margin}},
                              pie || (total && ranked));
      break;
    case statfam::Kind::fournisseurs:
      monthlystats::FillChart(chart, title, stat, {SfFrn::LibelleEmplacement.offset, SfFrn::LibelleEmplacement.width},
                              {{SfFrn::EmplacementSerieMoisDouze.offset, turnover}}, true);
      break;
  }
}

}  // namespace

namespace statfam {

const Desc& DescOf(statfam::Kind kind) {
  static const Desc kDescs[] = {
      {statfam::Kind::articles, "StatFamilleArt", 4888, 20115, dict::Famille::kTableId, "Graphique Famille Article",
       "Calcul des stocks"},
      {statfam::Kind::clients, "StatFamilleClient", 4889, 20116, dict::FamCli::kTableId, "Graphique Famille Client",
       "Préparation des stats Famille de client"},
      {statfam::Kind::fournisseurs, "StatFamilleFourn", 4891, 20117, dict::FamilleFourn::kTableId,
       "Graphique Famille Fournisseur", "Tri statistiques Familles Fournisseurs"},
      {statfam::Kind::collections, "StatCollectionArt", 7066, 20419, dict::Collection::kTableId, "Graphique Collection",
       "Tri des collection d'articles"},
  };
  return kDescs[static_cast<int>(kind)];
}

Chaine Title(statfam::Kind kind) {
  const Chaine text = FromQString(LoadText(DescOf(kind).title));
  if (kind != statfam::Kind::collections) return text;
  Chaine title;
  title.Format(text.GetString(), FromQString(TableHeader(dict::Collection::kTableId)).GetString());
  return title;
}

Chaine ModelKey(statfam::Kind kind, const EDate& start, const EDate& end, uint8_t* over12) {
  return MonthlyModelKey(DescOf(kind).structure, start, end, over12);
}

}  // namespace statfam

SStatistiquesFam::SStatistiquesFam(statfam::Kind kind) : m_kind(kind) {
  m_tableId = static_cast<int>(Desc().familyTable);
  SetPeriod(EDate(), EDate());
}

SStatistiquesFam::~SStatistiquesFam() = default;

void SStatistiquesFam::SetPeriod(const EDate& start, const EDate& end) {
  m_options.debut = start.GetSDate();
  m_options.fin = end.GetSDate();
  SetModelFamily(statfam::ModelKey(m_kind, start, end, &m_options.sur12Mois));
}

int SStatistiquesFam::CodeWidth() const { return StatFamCodeField(m_kind).width; }

void SStatistiquesFam::SetCriteria(const Chaine& codeFrom, const Chaine& codeTo, const Chaine& nameFrom,
                                   const Chaine& nameTo) {
  std::memset(m_options.criteres, 0, sizeof m_options.criteres);
  const int w = CodeWidth();
  char* c = m_options.criteres;
  const auto put = [](char* at, int width, const Chaine& text) {
    std::memcpy(at, text.GetString(), std::min<size_t>(static_cast<size_t>(text.GetLength()), static_cast<size_t>(width - 1)));
  };
  put(c, w, codeFrom);
  put(c + w, w, codeTo);
  put(c + 2 * w, kStatFamNameWidth, nameFrom);
  put(c + 2 * w + kStatFamNameWidth, kStatFamNameWidth, nameTo);
}

std::unique_ptr<EDataTable> SStatistiquesFam::NewFamilies() const {
  // The family tables read their criteria from the options block, from
  // its start (the period first).
  const auto* block = reinterpret_cast<const uint8_t*>(&m_options);
  static_assert(offsetof(StatFamOptions, criteres) == CFamille::kSelCodeDe &&
                offsetof(StatFamOptions, criteres) == CFamilleFourn::kSelCodeDe);
  std::unique_ptr<EDataTable> table;
  switch (m_kind) {
    case statfam::Kind::articles: {
      auto t = std::make_unique<CFamille>();
      t->SetSelection(block);
      table = std::move(t);
      break;
    }
    case statfam::Kind::clients: {
      auto t = std::make_unique<CFamCli>();
      t->SetFiltre(reinterpret_cast<const FamCliFilter*>(m_options.criteres));
      table = std::move(t);
      break;
    }
    case statfam::Kind::fournisseurs: {
      auto t = std::make_unique<CFamilleFourn>();
      t->SetSelection(block);
      table = std::move(t);
      break;
    }
    // The collections' bounds act only through the order's key range.
    case statfam::Kind::collections: table = std::make_unique<CCollection>(); break;
  }
  // The family page's saved filter too.
  table->SetCondition(GetCondition());
  return table;
}

std::vector<Chaine> SStatistiquesFam::Depots() const {
  std::vector<Chaine> codes;
  if (!ByDepot()) {
    codes.push_back(Chaine());
    return codes;
  }
  EDataTable depots(dict::Depot::kTableId, nullptr);
  for (long pos = depots.GetFirst(0); pos >= 0; pos = depots.GetNext()) {
    const Chaine code = RecordText(static_cast<const uint8_t*>(depots.GetBuffer()), dict::Depot::Code);
    if ((!m_depotFrom.IsEmpty() && code < m_depotFrom) || (!m_depotTo.IsEmpty() && code > m_depotTo)) continue;
    codes.push_back(code);
  }
  return codes;
}

void SStatistiquesFam::SortRange(const EIxIndex* index) {
  sKeyRange& range = KeyRange();
  m_bounded = 0;
  if (!index || index->Count() == 0) return;
  std::unique_ptr<EDataTable> table = NewFamilies();
  const int w = CodeWidth();
  const char* c = m_options.criteres;
  // The three family tables name their code and their name alike.
  const struct {
    const DFieldLayout& field;
    const char* variable;
    const char *from, *to;
    int width;
  } bounds[] = {{StatFamCodeField(m_kind), "Code", c, c + w, w},
                {StatFamNameField(m_kind), "Libelle", c + 2 * w, c + 2 * w + kStatFamNameWidth, kStatFamNameWidth}};
  for (const auto& b : bounds) {
    if (index->GetField(0) != b.field.id || b.to[0] == 0) continue;
    const Chaine from(b.from, b.width, true), to(b.to, b.width, true);
    const std::vector<uint8_t> low = CPrintDlg::MakeKeyBound(from, b.variable, table->GetRubric(), false);
    const std::vector<uint8_t> high = CPrintDlg::MakeKeyBound(to, b.variable, table->GetRubric(), true);
    if (low.empty() || high.empty()) return;
    if (table->InitSegment(0, &range, low.data(), 0) && table->InitSegment(0, &range, high.data(), 1)) m_bounded = 1;
  }
}

bool SStatistiquesFam::BuildRanking(const std::function<void(const Chaine&, const Chaine&)>& progress) {
  m_rankingTable = std::make_unique<CTQstat>();
  m_rankingKey = -1;
  const bool byDepot = ByDepot();
  // The look-up key, then the figure downwards with the code after it:
  // equal figures come in code order (by depot first).
  const int lookup = byDepot ? m_rankingTable->CreerIndex({SfTQ::CodeDepot.id, SfTQ::Code.id}, 0x02)
                             : m_rankingTable->CreerIndex({SfTQ::Code.id}, 0x02);
  if (lookup < 0) {
    m_rankingTable.reset();
    return false;
  }
  m_rankingKey = byDepot ? m_rankingTable->CreerIndex({SfTQ::CodeDepot.id, SfTQ::Ranking.id, SfTQ::Code.id},
                                                      std::vector<uint32_t>{0x03, 0x43, 0x03})
                         : m_rankingTable->CreerIndex({SfTQ::Ranking.id, SfTQ::Code.id}, std::vector<uint32_t>{0x43, 0x02});
  if (m_rankingKey < 0) return true;
  std::unique_ptr<EDataTable> families = NewFamilies();
  StatFamFigures stats(m_kind);
  const EDate start = GetStart(), end = GetEnd();
  const DFieldLayout &codeField = StatFamCodeField(m_kind), &nameField = StatFamNameField(m_kind);
  for (const Chaine& depot : Depots()) {
    for (long pos = families->GetFirst(0); pos >= 0; pos = families->GetNext()) {
      if (!families->IsInFilter()) continue;
      const auto* f = static_cast<const uint8_t*>(families->GetBuffer());
      const Chaine code = RecordText(f, codeField);
      if (progress) progress(code, RecordText(f, nameField));
      if (!stats.Compute(code, depot, byDepot, start, end)) continue;
      // Each family is computed once per depot: its row is new.
      m_rankingTable->InitBuffer();
      auto* row = static_cast<uint8_t*>(m_rankingTable->GetBuffer());
      RecordPutText(row, SfTQ::Code.offset, SfTQ::Code.width, code.GetString());
      if (byDepot) RecordPutText(row, SfTQ::CodeDepot.offset, SfTQ::CodeDepot.width, depot.GetString());
      RecordPut<double>(row, SfTQ::Ranking.offset, stats.Value(m_ranking));
      if (m_rankingTable->Insert() < 0) {
        m_rankingTable.reset();
        return false;
      }
    }
  }
  return true;
}

int SStatistiquesFam::Callback(SReport* handle) { return static_cast<SStatistiquesFam*>(handle->pProvider)->Play(handle); }

int SStatistiquesFam::Play(SReport* handle) {
  TReportTralon report(handle);
  const statfam::Desc& d = Desc();
  const bool ranked = IsRanking(), byDepot = ByDepot(), articles = HasDepots();
  if (ranked && !m_rankingTable) return 0;
  std::unique_ptr<EDataTable> families = NewFamilies();
  EDataTable depots(dict::Depot::kTableId, nullptr);
  StatFamFigures stats(m_kind), depotTotal(m_kind), total(m_kind);
  AddOptionsRubric(&m_options, sizeof m_options);
  if (!ranked) ApplyRangeTo(*families);
  AddInfosRubrics();
  std::vector<uint8_t> family(static_cast<size_t>(StatFamRecordSize(m_kind)), 0);
  std::vector<uint8_t> stat(static_cast<size_t>(stats.Size()), 0), depot(dict::Depot::kSize, 0);
  if (families->GetRubric()) AddRubricToReport(families->GetRubric()->GetName(), family.data(), GetEngineParams());
  AddRubricToReport(stats.RubricName(), stat.data(), GetEngineParams());
  if (articles) AddRubricToReport(dict::Depot::kFile, depot.data(), GetEngineParams());
  CRunStructure structure;
  if (structure.Create(d.structure, sizeof(StatFamOptions))) {
    structure.AddField("DateDebut", 4, offsetof(StatFamOptions, debut), 4);
    structure.AddField("DateFin", 4, offsetof(StatFamOptions, fin), 4);
    structure.AddField("Sur12Mois", 14, offsetof(StatFamOptions, sur12Mois), 1);
    AddRubricToReport(d.structure, &m_options, GetEngineParams());
  }
  const int rowSection = articles ? int{sectionArticleFamily} : int{sectionFamily};
  const int totalSection = articles ? int{sectionArticleTotal} : int{sectionTotal};
  const EDate start = GetStart(), end = GetEnd();
  const DFieldLayout &codeField = StatFamCodeField(m_kind), &nameField = StatFamNameField(m_kind);
  int printed = 0, result = 1;
  const auto show = [&](const StatFamFigures& figures) { std::memcpy(stat.data(), figures.Buffer(), stat.size()); };
  const auto fill = [&](const char* chart, const Chaine& title, bool isTotal) {
    if (!report.EnsureStarted()) return false;
    StatFamFillChart(m_kind, report.Charts().Chart(chart), title, stat.data(),
                     report.GetChartType(chart) == QStringLiteral("pie"), isTotal, ranked);
    return true;
  };
  const auto openDepot = [&](const Chaine& code) {
    if (printed) report.StartPage();
    ReadByCode(depots, code, dict::Depot::Code.width, depot);
    return (result = report.StartAndPlay(sectionDepot)) != 0;
  };
  const auto closeDepot = [&]() {
    show(depotTotal);
    depotTotal.Clear();
    result = fill(monthlystats::kTotalChart, FromQString(LoadText(kStringDepotTotal)), true) &&
             report.StartAndPlay(sectionDepotTotal);
    return result != 0;
  };
  // The family `f` whose figures `stats` holds: totalled, charted, played.
  const auto print = [&](const uint8_t* f) {
    std::memcpy(family.data(), f, family.size());
    total.Add(stats);
    if (byDepot) depotTotal.Add(stats);
    show(stats);
    if (!fill(d.chart, RecordText(f, nameField), false) || !(result = report.StartAndPlay(rowSection))) {
      result = 0;
      return false;
    }
    ++printed;
    return true;
  };
  if (!ranked) {
    for (const Chaine& depotCode : Depots()) {
      bool depotPrinted = false;
      for (long pos = families->GetFirst(); pos >= 0; pos = families->GetNext()) {
        if (!families->IsInFilter()) continue;
        const auto* f = static_cast<const uint8_t*>(families->GetBuffer());
        if (!stats.Compute(RecordText(f, codeField), depotCode, byDepot, start, end)) continue;
        if (byDepot && !depotPrinted && !openDepot(depotCode)) break;
        depotPrinted = true;
        if (!print(f)) break;
      }
      // The depot being read closes even when a play failed.
      const bool failed = !result;
      if (byDepot && depotPrinted) closeDepot();
      if (failed || !result) break;
    }
  } else {
    CTQstat& work = *m_rankingTable;
    Chaine currentDepot;
    bool depotOpen = false;
    work.SetKeyRange(m_rankingKey >= 0 ? m_rankingKey : CTQstat::kCleCode, nullptr, 0, nullptr, 0);
    work.SetOrder(true);
    for (long pos = m_rankingKey >= 0 ? work.GetFirst() : -1; pos >= 0; pos = work.GetNext()) {
      if (m_firstN > 0 && printed >= m_firstN) break;
      const auto* row = static_cast<const uint8_t*>(work.GetBuffer());
      const Chaine code = RecordText(row, SfTQ::Code), depotCode = byDepot ? RecordText(row, SfTQ::CodeDepot) : Chaine();
      std::vector<uint8_t> f(family.size(), 0);
      if (!ReadByCode(*families, code, codeField.width, f)) continue;
      if (!stats.Compute(code, depotCode, byDepot, start, end)) continue;
      if (byDepot && (!depotOpen || depotCode != currentDepot)) {
        if (depotOpen && !closeDepot()) break;
        if (!openDepot(depotCode)) break;
        depotOpen = true;
        currentDepot = depotCode;
      }
      if (!print(f.data())) break;
    }
    if (byDepot && depotOpen && result && printed) closeDepot();
  }
  if (!printed) return 0;
  if (result) {
    show(total);
    result = fill(monthlystats::kTotalChart, FromQString(LoadText(kStringTotal)), true) &&
             report.StartAndPlay(totalSection);
  }
  return report.End() && result;
}
