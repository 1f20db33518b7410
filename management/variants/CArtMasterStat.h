#pragma once
// The figures pages of the generic article window, summed over the variant
// articles under the node selected in the variant tree: "Statistiques"
// (the twelve months ending with the current one, for the depot of the
// tab or "Tous") and, with two depots or more, "Statistiques::Etat du
// stock" (today's stock, one row per depot and the total). Both are
// computed again on activation, on a tab change and on a new selection in
// the tree. The statistics page follows the generic article's family:
// quantities in hours for a family billed by time; turnover and margins
// alone for a family outside stock management. "&K" is kept under "Stats
// en K" of the window's settings key. Their grids show their side headings
// whole and their column headings flat. User-interface thread.
#include "management/statpages/CArtEtatStock.h"
#include "management/statpages/CArtStat.h"
#include "management/statpages/CGridStatData.h"

class CArtMasterStat : public CStatStockPage {
 public:
  enum { IDD = 4618, IDC_AFFICHAGE = 25143 };
  // The settings key of the generic article window.
  static constexpr const char* kCleReglages = "Fiche Articles Collectifs";
  // `statistiques`: the sums over the variants (not owned).
  explicit CArtMasterStat(IStatistiquesFiche* statistiques, QWidget* parent = nullptr)
      : CStatStockPage(IDD, kindArtMaster, statistiques, kCleReglages, parent) {}
};

class CArtMasterEtatStock : public CEtatStockPage {
 public:
  enum { IDD = 28040 };
  explicit CArtMasterEtatStock(IStatistiquesFiche* statistiques, QWidget* parent = nullptr)
      : CEtatStockPage(IDD, "Grilles/Article Collectif/Stats.Stock/EtatStock", false, statistiques, parent) {
    GetRowSource()->FitRowHeadings(GetGrid());
    GetRowSource()->FlatColumnHeadings(GetGrid());
  }
};
