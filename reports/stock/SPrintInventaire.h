#pragma once
// The stock state report: for every stock-managed article that passes the
// criteria, its stock at the end of the period and, month by month, its
// entries, exits and stock, with a chart per article; per depot (a block
// per depot with its total) or all depots together, optionally grouped by
// family, generic article, main supplier or storage location with a
// subtotal and a chart per group, and closed by a grand total.
//
// The figures come from the stock-state statistics (IStockStateStatistics).
// A period cut inside months (the advanced form) has them computed by
// changing records that are then given back: the run then holds exclusive
// use of the dossier from its start to its end and works inside a
// transaction that it cancels at the end, whatever happens.
//
// Sections: 0 depot heading, 1 article, 2 family subtotal, 3 generic-article
// subtotal, 4 supplier subtotal, 5 storage-location subtotal, 6 depot
// total, 7 grand total. Charts: "Graphique Article", "Graphique Famille
// Article", "Graphique Total".
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/catalogue/CArticle.h"
#include "business/parties/CFourn.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"

class CRunStructure;
namespace plandor {
struct ChartData;
}

// The stock figures of an article (or a sum of them) over a period of at
// most twelve months, month 0 the first.
struct StockFigures {
  double stockFinal = 0;    // quantity at the end of the period
  double valeurFinale = 0;  // its value
  double entrees[12] = {}, sorties[12] = {}, stock[12] = {};           // quantities
  double valEntrees[12] = {}, valSorties[12] = {}, valStock[12] = {};  // values
  void Add(const StockFigures& other);
};

// The stock-state statistics the report reads.
class IStockStateStatistics {
 public:
  virtual ~IStockStateStatistics() = default;
  // The figures of `article` (its record) in `depot` over the period; false
  // when it has none.
  virtual bool CalcStats(const uint8_t* article, const Chaine& depot, const EDate& start, const EDate& end,
                         StockFigures& figures) = 0;
  // The same over every depot.
  virtual bool CalcStatsAllDepots(const uint8_t* article, const EDate& start, const EDate& end,
                                  StockFigures& figures) = 0;
  // Whether the figures of a period that begins or ends inside a month
  // are those of its days (the advanced form is offered only then).
  virtual bool CutsMonths() const { return true; }
};

#pragma pack(push, 1)
// The article criteria of the report options.
struct SCritereArticle {
  char codeDe[17], codeA[17];
  char designationDe[81], designationA[81];
  char familleDe[9], familleA[9];
  int16_t nature;
  char gamme1De[10], gamme1A[10], gamme2De[10], gamme2A[10], gamme3De[10], gamme3A[10];
  char collectionDe[7], collectionA[7];
  char genericDe[8], genericA[8];
  char localisationDe[7], localisationA[7];
  uint8_t reserved[3];
};
// The supplier criteria.
struct SCritereFourn {
  char codeDe[11], codeA[11];
  char nomDe[37], nomA[37];
  char cpDe[10], cpA[10];
  char familleDe[7], familleA[7];
  int16_t etat;
};
// The options of the report, as the structure "EtatdeStock" lays them out.
struct EtatStockOptions {
  sDate debut;
  sDate fin;
  uint8_t sur12Mois;
  SCritereArticle article;
  SCritereFourn fournisseur;
};
#pragma pack(pop)
static_assert(sizeof(SCritereArticle) == 323 && sizeof(SCritereFourn) == 132);

namespace etatstock {

// The model family of the period: "EtatdeStock!sur 12 Mois" when the end
// month is eleven months after the start month, else
// "EtatdeStock!Périodique"; `over12` set to match.
Chaine ModelKey(const EDate& start, const EDate& end, uint8_t* over12 = nullptr);
// Whole months: the first day of the start's month, the last of the end's.
void WholeMonths(EDate& start, EDate& end);
// Fills `chart` with the twelve months of `figures`: series 0 "Stock
// Final", and "Entrées" and "Sorties" unless the model draws it as a pie;
// quantities, or values for `values`; a figure not above 0 shows 0.
void FillChart(plandor::ChartData& chart, const Chaine& title, const StockFigures& figures, const EDate& start,
               bool values, bool pie);
// The fields of the period and of the article criteria in an options
// structure that begins as EtatStockOptions does.
void AddPeriodFields(CRunStructure& options);
// The selection the article table reads from the criteria.
CArticle::Selection SelectionOf(const SCritereArticle& criteria);

}  // namespace etatstock

class SPrintInventaire : public SPrintOption {
 public:
  enum { sectionDepot = 0, sectionArticle = 1, sectionFamily = 2, sectionGeneric = 3, sectionSupplier = 4,
         sectionLocation = 5, sectionDepotTotal = 6, sectionTotal = 7 };
  enum { kStringDepotTotal = 6861, kStringTotal = 4668, kStringFinalStock = 4795, kStringEntries = 5962,
         kStringExits = 5963 };

  SPrintInventaire();

  EtatStockOptions m_options{};
  // The criteria filter only from the pages shown.
  bool m_supplierFilter = false;
  bool m_collectionFilter = false;
  bool m_stockNul = false;
  // The advanced form: a period cut inside months.
  bool m_advanced = false;
  Chaine m_depotFrom, m_depotTo;
  SupplierFilter m_supplierCriteria;
  // The figures (not owned), or those the run keeps (m_ownStatistics).
  IStockStateStatistics* m_statistics = nullptr;
  std::unique_ptr<IStockStateStatistics> m_ownStatistics;
  // Takes (true) or gives back (false) exclusive use of the dossier;
  // whether the asked state holds. The application's dictionary loader
  // by default.
  std::function<bool(bool)> m_exclusive;

  EDate GetStart() const { return EDate(m_options.debut); }
  EDate GetEnd() const { return EDate(m_options.fin); }

  static int Callback(SReport* handle);

 private:
  int Play(SReport* handle);
};
