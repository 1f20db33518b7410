#pragma once
// The monthly statistics of the article, customer and supplier families:
// one row per family with figures in the period (its chart of the twelve
// months that end with the period), then the total of the families
// printed. Ranked by a figure of the period (optionally the first N only),
// the families are first written into a statistics work table (CTQstat)
// and read back by decreasing figure, equal figures in family code order.
// The article families can be printed by depot: a block per depot of the
// range with its header and its total, the ranking's count running over
// every depot.
//
// The article collections print as the article families, by collection
// ("Graphique Collection"), their code and designation bounds acting only
// through the order's key range.
//
// Sections, articles and collections: 0 depot header, 1 family, 3 depot
// total, 4 total;
// customers and suppliers: 0 family, 1 total. Charts: "Graphique Famille
// Article", "Graphique Famille Client" or "Graphique Famille Fournisseur"
// (titled with the family's name), "Graphique Total".
#include <cstdint>
#include <functional>
#include <memory>

#include "base/Chaine.h"
#include "business/documents/CTQstat.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"

class EDataTable;
class EIxIndex;

namespace statfam {

enum class Kind : uint8_t { articles, clients, fournisseurs, collections };
// The figure a ranking orders by.
enum class Figure : uint8_t { none, turnover, quantity, margin };

struct Desc {
  Kind kind;
  const char* structure;  // the model family's stem and the options' structure
  int title;              // string of the report's title
  int command;
  uint32_t familyTable;
  const char* chart;
  const char* progress;   // the ranking pass's progress title
};
const Desc& DescOf(Kind kind);
// The report's title: the collections' names the collections table.
Chaine Title(Kind kind);

// The model family of the period: "!sur 12 Mois" when the end month is the
// eleventh after the start month (days not compared), else "!Périodique".
Chaine ModelKey(Kind kind, const EDate& start, const EDate& end, uint8_t* over12 = nullptr);

}  // namespace statfam

#pragma pack(push, 1)
// The options of the report, as the structure named after the report lays
// them out; the family criteria (code from and to, name from and to) at
// the family table's widths, as its filter reads them.
struct StatFamOptions {
  sDate debut;
  sDate fin;
  char criteres[2 * 9 + 2 * 33];
  uint8_t sur12Mois;
};
#pragma pack(pop)

class SStatistiquesFam : public SPrintOption {
 public:
  enum { sectionDepot = 0, sectionArticleFamily = 1, sectionDepotTotal = 3, sectionArticleTotal = 4 };
  enum { sectionFamily = 0, sectionTotal = 1 };
  enum { kStringTurnover = 4723, kStringMargin = 5961, kStringQuantity = 5959, kStringCount = 5968,
         kStringTotal = 4668, kStringDepotTotal = 6861 };

  explicit SStatistiquesFam(statfam::Kind kind);
  ~SStatistiquesFam() override;

  statfam::Kind GetKind() const { return m_kind; }
  const statfam::Desc& Desc() const { return statfam::DescOf(m_kind); }

  StatFamOptions m_options{};
  // The ranking asked (none: the families in the order chosen), the first
  // m_firstN only (0 all).
  statfam::Figure m_ranking = statfam::Figure::none;
  int m_firstN = 0;
  // The article families' depots: both empty, every depot together; else
  // a block per depot of the range.
  Chaine m_depotFrom, m_depotTo;

  void SetPeriod(const EDate& start, const EDate& end);
  EDate GetStart() const { return EDate(m_options.debut); }
  EDate GetEnd() const { return EDate(m_options.fin); }
  // The family criteria; empty bounds are open.
  void SetCriteria(const Chaine& codeFrom, const Chaine& codeTo, const Chaine& nameFrom, const Chaine& nameTo);
  int CodeWidth() const;
  bool IsRanking() const { return m_ranking != statfam::Figure::none; }
  bool ByDepot() const { return HasDepots() && (!m_depotFrom.IsEmpty() || !m_depotTo.IsEmpty()); }
  // The article families and collections are kept by depot.
  bool HasDepots() const { return m_kind == statfam::Kind::articles || m_kind == statfam::Kind::collections; }

  // Writes the ranking work table: one row per family (per depot and
  // family by depot) with figures in the period, its figure the one
  // ranked. `progress` is told each family (code, name). False, the table
  // dropped, when its first key cannot be made or a row cannot be written;
  // without the second key the table stays empty.
  bool BuildRanking(const std::function<void(const Chaine& code, const Chaine& name)>& progress);
  CTQstat* GetRanking() const { return m_rankingTable.get(); }

  // The sort key range of a family order `index`: by code or by name, from
  // the lower to the upper bound, set only when the upper one is given.
  void SortRange(const EIxIndex* index);

  // The listing, or the ranking once built.
  static int Callback(SReport* handle);

 private:
  int Play(SReport* handle);
  // The family table, its filter on the criteria.
  std::unique_ptr<EDataTable> NewFamilies() const;
  // The depots walked: those of the range, or one empty code for all.
  std::vector<Chaine> Depots() const;

  statfam::Kind m_kind;
  std::unique_ptr<CTQstat> m_rankingTable;
  int m_rankingKey = -1;
};

class SStatistiquesFamArt : public SStatistiquesFam {
 public:
  SStatistiquesFamArt() : SStatistiquesFam(statfam::Kind::articles) {}
};
class SStatistiquesFamCli : public SStatistiquesFam {
 public:
  SStatistiquesFamCli() : SStatistiquesFam(statfam::Kind::clients) {}
};
class SStatistiquesCollArt : public SStatistiquesFam {
 public:
  SStatistiquesCollArt() : SStatistiquesFam(statfam::Kind::collections) {}
};
class SStatistiquesFamFrn : public SStatistiquesFam {
 public:
  SStatistiquesFamFrn() : SStatistiquesFam(statfam::Kind::fournisseurs) {}
};
