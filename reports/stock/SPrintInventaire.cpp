#include "reports/stock/SPrintInventaire.h"

#include <cstring>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "dict/ArtFourn.h"
#include "dict/ArtMaster.h"
#include "dict/Article.h"
#include "dict/Collection.h"
#include "dict/Depot.h"
#include "dict/Famille.h"
#include "dict/Fourn.h"
#include "dict/Localisation.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/plandor/PlandorPage.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportAppServices.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportRecords.h"
#include "reports/framework/RunStructure.h"

namespace A = dict::Article;

namespace {

Chaine Text(const uint8_t* r, const DFieldLayout& field) { return RecordText(r, field); }

// Exclusive use of the dossier held for the life of the object.
class ExclusiveUse {
 public:
  explicit ExclusiveUse(const std::function<bool(bool)>& exclusive) : m_exclusive(exclusive) {
    m_held = m_exclusive && m_exclusive(true);
  }
  ~ExclusiveUse() {
    if (m_held) m_exclusive(false);
  }
  ExclusiveUse(const ExclusiveUse&) = delete;
  ExclusiveUse& operator=(const ExclusiveUse&) = delete;
  bool IsHeld() const { return m_held; }

 private:
  const std::function<bool(bool)>& m_exclusive;
  bool m_held = false;
};

// A transaction whose changes are always given back.
class CancelledTransaction {
 public:
  explicit CancelledTransaction(EDataTable& table) : m_table(table) { m_started = table.StartTransaction(); }
  ~CancelledTransaction() {
    if (m_started) m_table.AbortTransaction();
  }
  CancelledTransaction(const CancelledTransaction&) = delete;
  CancelledTransaction& operator=(const CancelledTransaction&) = delete;
  bool IsStarted() const { return m_started; }

 private:
  EDataTable& m_table;
  bool m_started = false;
};

}  // namespace

void StockFigures::Add(const StockFigures& o) {
  stockFinal += o.stockFinal;
  valeurFinale += o.valeurFinale;
  for (int i = 0; i < 12; ++i) {
    entrees[i] += o.entrees[i];
    sorties[i] += o.sorties[i];
    stock[i] += o.stock[i];
    valEntrees[i] += o.valEntrees[i];
    valSorties[i] += o.valSorties[i];
    valStock[i] += o.valStock[i];
  }
}

namespace etatstock {

Chaine ModelKey(const EDate& start, const EDate& end, uint8_t* over12) {
  return MonthlyModelKey("EtatdeStock", start, end, over12);
}

void WholeMonths(EDate& start, EDate& end) {
  if (start.IsValid()) start = EDate(start.GetYear(), start.GetMonth(), 1);
  if (end.IsValid()) end = EDate(end.GetYear(), end.GetMonth(), end.GetLastDayOfMonth());
}

void FillChart(plandor::ChartData& chart, const Chaine& title, const StockFigures& f, const EDate& start,
               bool values, bool pie) {
  chart.title = ToQString(title);
  chart.categories.clear();
  chart.series.clear();
  auto positive = [](double v) { return v > 0 ? v : 0.0; };
  std::vector<double> stock(12), entries(12), exits(12);
  for (int i = 0; i < 12; ++i) {
    EDate month = start.IsValid() ? EDate(start.GetYear(), start.GetMonth(), 1) : start;
    month.SetNbMonths(i);
    chart.categories.push_back(ToQString(month.DateToString(EDate::formatMonthYear)));
    stock[i] = positive(values ? f.valStock[i] : f.stock[i]);
    entries[i] = positive(values ? f.valEntrees[i] : f.entrees[i]);
    exits[i] = positive(values ? f.valSorties[i] : f.sorties[i]);
  }
  chart.series.emplace_back(LoadText(SPrintInventaire::kStringFinalStock), stock);
  if (pie) return;
  chart.series.emplace_back(LoadText(SPrintInventaire::kStringEntries), entries);
  chart.series.emplace_back(LoadText(SPrintInventaire::kStringExits), exits);
}

void AddPeriodFields(CRunStructure& options) {
  options.AddField("DateDebut", 4, offsetof(EtatStockOptions, debut), 4);
  options.AddField("DateFin", 4, offsetof(EtatStockOptions, fin), 4);
  options.AddField("Sur12Mois", 14, offsetof(EtatStockOptions, sur12Mois), 1);
  const int criteria = offsetof(EtatStockOptions, article);
  options.AddField("CodeDe", 7, criteria + offsetof(SCritereArticle, codeDe), 17);
  options.AddField("CodeA", 7, criteria + offsetof(SCritereArticle, codeA), 17);
  options.AddField("FamilleDe", 7, criteria + offsetof(SCritereArticle, familleDe), 9);
  options.AddField("FamilleA", 7, criteria + offsetof(SCritereArticle, familleA), 9);
}

CArticle::Selection SelectionOf(const SCritereArticle& c) {
  CArticle::Selection s;
  s.codeDe = Bound(c.codeDe);
  s.codeA = Bound(c.codeA);
  s.designationDe = Bound(c.designationDe);
  s.designationA = Bound(c.designationA);
  s.familleDe = Bound(c.familleDe);
  s.familleA = Bound(c.familleA);
  s.statut = c.nature;
  s.gammeDe[0] = Bound(c.gamme1De);
  s.gammeA[0] = Bound(c.gamme1A);
  s.gammeDe[1] = Bound(c.gamme2De);
  s.gammeA[1] = Bound(c.gamme2A);
  s.gammeDe[2] = Bound(c.gamme3De);
  s.gammeA[2] = Bound(c.gamme3A);
  s.genericDe = Bound(c.genericDe);
  s.genericA = Bound(c.genericA);
  // Collections are checked on the collection record.
  return s;
}

}  // namespace etatstock

SPrintInventaire::SPrintInventaire() {
  m_tableId = A::kTableId;
  m_options.article.nature = -1;
  m_options.fournisseur.etat = 2;
  m_exclusive = [](bool exclusive) {
    ReportAppServices* app = ReportAppServices::Get();
    return app && app->SetDossierExclusive(exclusive);
  };
}

int SPrintInventaire::Callback(SReport* handle) { return static_cast<SPrintInventaire*>(handle->pProvider)->Play(handle); }

int SPrintInventaire::Play(SReport* handle) {
  if (!m_statistics) return 0;
  // The advanced form changes records to compute its months: nobody else
  // may work on the dossier until every figure is read, and the changes
  // are given back at the end.
  std::unique_ptr<ExclusiveUse> exclusive;
  if (m_advanced) {
    exclusive = std::make_unique<ExclusiveUse>(m_exclusive);
    if (!exclusive->IsHeld()) return 0;
  }
  CArticle articles;
  std::unique_ptr<CancelledTransaction> transaction;
  if (m_advanced) {
    transaction = std::make_unique<CancelledTransaction>(articles);
    if (!transaction->IsStarted()) return 0;
  }
  TReportTralon report(handle);
  EDataTable families(dict::Famille::kTableId, nullptr), generics(dict::ArtMaster::kTableId, nullptr);
  EDataTable locations(dict::Localisation::kTableId, nullptr), depots(dict::Depot::kTableId, nullptr);
  EDataTable supplierPrices(dict::ArtFourn::kTableId, nullptr), collections(dict::Collection::kTableId, nullptr);
  CFourn suppliers;
  suppliers.SetFiltre(&m_supplierCriteria);

  AddOptionsRubric(&m_options, sizeof m_options);
  AddInfosRubrics();
  std::vector<uint8_t> article(A::kSize, 0), family(dict::Famille::kSize, 0), generic(dict::ArtMaster::kSize, 0);
  std::vector<uint8_t> supplier(dict::Fourn::kSize, 0), location(dict::Localisation::kSize, 0);
  std::vector<uint8_t> depot(dict::Depot::kSize, 0), collection(dict::Collection::kSize, 0);
  StockFigures shown;
  AddRubricToReport("Article", article.data(), GetEngineParams());
  AddRubricToReport("Famille", family.data(), GetEngineParams());
  AddRubricToReport("ArtMaster", generic.data(), GetEngineParams());
  AddRubricToReport("Fourn", supplier.data(), GetEngineParams());
  AddRubricToReport("Localisation", location.data(), GetEngineParams());
  AddRubricToReport("Depot", depot.data(), GetEngineParams());
  // The figures and the options, as structures of the run.
  CRunStructure figures, options;
  if (figures.Create("EtatStock", sizeof(StockFigures))) {
    figures.AddField("StockFinal", 2, offsetof(StockFigures, stockFinal), 8, 1, 2);
    figures.AddField("ValeurFinale", 2, offsetof(StockFigures, valeurFinale), 8, 1, 2);
    figures.AddField("Entrees", 2, offsetof(StockFigures, entrees), 8, 12, 2);
    figures.AddField("Sorties", 2, offsetof(StockFigures, sorties), 8, 12, 2);
    figures.AddField("Stock", 2, offsetof(StockFigures, stock), 8, 12, 2);
    figures.AddField("ValEntrees", 2, offsetof(StockFigures, valEntrees), 8, 12, 2);
    figures.AddField("ValSorties", 2, offsetof(StockFigures, valSorties), 8, 12, 2);
    figures.AddField("ValStock", 2, offsetof(StockFigures, valStock), 8, 12, 2);
    AddRubricToReport("EtatStock", &shown, GetEngineParams());
  }
  if (options.Create("EtatdeStock", sizeof(EtatStockOptions))) {
    etatstock::AddPeriodFields(options);
    AddRubricToReport("EtatdeStock", &m_options, GetEngineParams());
  }

  // Key range and order of the articles; the article criteria filter them.
  ApplyRangeTo(articles);
  const CArticle::Selection selection = etatstock::SelectionOf(m_options.article);
  articles.SetSelection(&selection);
  const Chaine collectionFrom = Bound(m_options.article.collectionDe);
  const Chaine collectionTo = Bound(m_options.article.collectionA);

  enum { groupNone, groupFamily, groupGeneric, groupSupplier, groupLocation };
  int groupKind = groupNone;
  if (m_sortFieldId == static_cast<int>(A::CodeFam.id)) groupKind = groupFamily;
  else if (m_sortFieldId == static_cast<int>(A::CodeArtMaster.id)) groupKind = groupGeneric;
  else if (m_sortFieldId == static_cast<int>(A::CodeFourn.id)) groupKind = groupSupplier;
  else if (m_sortFieldId == static_cast<int>(A::CodeClassement.id)) groupKind = groupLocation;
  const DFieldLayout* groupField[] = {nullptr, &A::CodeFam, &A::CodeArtMaster, &A::CodeFourn, &A::CodeClassement};

  // The depots walked: those of the range, or once for all together.
  std::vector<Chaine> depotCodes;
  const bool perDepot = !m_depotFrom.IsEmpty() || !m_depotTo.IsEmpty();
  if (perDepot) {
    for (long pos = depots.GetFirst(0); pos >= 0; pos = depots.GetNext()) {
      const Chaine code = Text(static_cast<const uint8_t*>(depots.GetBuffer()), dict::Depot::Code);
      if ((!m_depotFrom.IsEmpty() && code < m_depotFrom) || (!m_depotTo.IsEmpty() && code > m_depotTo)) continue;
      depotCodes.push_back(code);
    }
  } else {
    depotCodes.push_back(Chaine());
  }

  const EDate start = GetStart(), end = GetEnd();
  // Each graph of the list by its own kind: a pie shows the final stock only.
  auto fillChart = [&](const char* name, const Chaine& title, const StockFigures& f, bool values) {
    if (!report.EnsureStarted()) return false;
    CChartList& list = report.Charts(name);
    for (int g = 0; g < list.Size(); ++g)
      etatstock::FillChart(list[g], title, f, start, values, list[g].type == QStringLiteral("pie"));
    return true;
  };
  StockFigures total;
  bool anyPrinted = false;
  int result = 1;
  for (size_t d = 0; d < depotCodes.size(); ++d) {
    const Chaine& depotCode = depotCodes[d];
    StockFigures group, depotTotal;
    bool depotPrinted = false, groupPrinted = false, firstInDepot = true;
    Chaine previousGroup;
    // The closing group's name and its subtotal.
    auto playGroup = [&]() {
      shown = group;
      Chaine title;
      int section = sectionFamily;
      switch (groupKind) {
        case groupFamily: title = Text(family.data(), dict::Famille::Libelle); break;
        case groupGeneric:
          title = Text(generic.data(), dict::ArtMaster::Designation);
          section = sectionGeneric;
          break;
        case groupSupplier:
          title = Text(supplier.data(), dict::Fourn::Nom);
          section = sectionSupplier;
          break;
        default:
          title = Text(location.data(), dict::Localisation::Libelle);
          section = sectionLocation;
          break;
      }
      if (!fillChart("Graphique Famille Article", title, group, false)) return 0;
      return report.StartAndPlay(section);
    };
    if (perDepot) ReadByCode(depots, depotCode, dict::Depot::Code.width, depot);
    for (long pos = articles.GetFirst(); result && pos >= 0; pos = articles.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(articles.GetBuffer());
      if (m_supplierFilter) {
        bool passes = ReadByCode(suppliers, Text(r, A::CodeFourn), dict::Fourn::Code.width, supplier) &&
                      suppliers.IsInFilter();
        if (!passes) {
          std::vector<char> key(dict::ArtFourn::CodeArticle.width, 0);
          std::memcpy(key.data(), r + A::CodeArt.offset, key.size());
          supplierPrices.SetKeyRange(0, key.data(), static_cast<int>(key.size()), key.data(),
                                     static_cast<int>(key.size()));
          for (long p = supplierPrices.GetFirst(); !passes && p >= 0; p = supplierPrices.GetNext())
            passes = ReadByCode(suppliers,
                                Text(static_cast<const uint8_t*>(supplierPrices.GetBuffer()),
                                     dict::ArtFourn::CodeFournisseur),
                                dict::Fourn::Code.width, supplier) &&
                     suppliers.IsInFilter();
        }
        if (!passes) continue;
      }
      if (m_collectionFilter) {
        // The article's own collection, an empty record without one: never
        // the collection of an earlier article.
        const Chaine code = Text(r, A::CodeCollection);
        if (!ReadByCode(collections, code, dict::Collection::Code.width, collection) && !code.IsEmpty()) continue;
        const Chaine read = Text(collection.data(), dict::Collection::Code);
        if ((!collectionFrom.IsEmpty() && read < collectionFrom) || (!collectionTo.IsEmpty() && read > collectionTo))
          continue;
      }
      if (articles.IsHorsStock(true)) continue;
      if (groupKind != groupNone) {
        const Chaine key = Text(r, *groupField[groupKind]);
        if (firstInDepot) {
          previousGroup = key;
        } else if (key != previousGroup) {
          previousGroup = key;
          if (groupPrinted && !(result = playGroup())) break;
          group = StockFigures();
          groupPrinted = false;
        }
      }
      firstInDepot = false;
      StockFigures f;
      const bool hasFigures = perDepot ? m_statistics->CalcStats(r, depotCode, start, end, f)
                                       : m_statistics->CalcStatsAllDepots(r, start, end, f);
      if (!hasFigures && !m_stockNul) continue;
      std::memcpy(article.data(), r, article.size());
      ReadByCode(families, Text(r, A::CodeFam), dict::Famille::Code.width, family);
      ReadByCode(generics, Text(r, A::CodeArtMaster), dict::ArtMaster::CodeArtMaster.width, generic);
      ReadByCode(suppliers, Text(r, A::CodeFourn), dict::Fourn::Code.width, supplier);
      ReadByCode(locations, Text(r, A::CodeClassement), dict::Localisation::Code.width, location);
      if (f.stockFinal == 0 && !m_stockNul) continue;
      if (perDepot && !depotPrinted) {
        if (anyPrinted) report.StartPage();
        if (!(result = report.StartAndPlay(sectionDepot))) break;
      }
      if (groupKind != groupNone) group.Add(f);
      depotTotal.Add(f);
      total.Add(f);
      shown = f;
      if (!fillChart("Graphique Article", Text(r, A::Designation), f, false)) {
        result = 0;
        break;
      }
      if (!(result = report.StartAndPlay(sectionArticle))) break;
      anyPrinted = depotPrinted = groupPrinted = true;
    }
    // The open group's subtotal is played even after a refused section;
    // when it succeeds the walk goes on.
    if (groupKind != groupNone && depotPrinted && groupPrinted) result = playGroup();
    if (!result) break;
    if (!perDepot || !depotPrinted) continue;
    shown = depotTotal;
    if (!fillChart("Graphique Total", FromQString(LoadText(kStringDepotTotal)), depotTotal, true) ||
        !(result = report.StartAndPlay(sectionDepotTotal)))
      break;
  }
  if (anyPrinted && result) {
    shown = total;
    result = fillChart("Graphique Total", FromQString(LoadText(kStringTotal)), total, true) &&
             report.StartAndPlay(sectionTotal);
  }
  if (anyPrinted) return report.End() && result;
  return result;
}
