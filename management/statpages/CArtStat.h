#pragma once
// The statistics pages of the article, collection and article-family
// record views: month by month over the last twelve months, the stock in
// quantities, the stock in values, or the turnover with its margins, one
// grid shown at a time as the combo box chooses; with at least two depots a
// tab per depot and "Tous" for all of them together. "&K" shows the
// turnover in thousands; its state is kept under "Stats en K" of the
// view's settings key, shared by every record of the kind. In the
// register the article and family pages show the turnover alone, and the
// family page the figures of the register's depot, without tabs.
//
// CStatStockPage holds what they are made of; CArtStat, CCollectionStat
// and CFamilleStat name their form, keys and texts. The generic article's
// page (a fourth kind) shows the sums over its variants and follows its
// family: billed by time, or outside stock management.
#include <functional>
#include <memory>
#include <vector>

#include "management/statpages/EDataStats.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridLayout.h"
#include "ui/views/GResizablePage.h"

class CGridStatMonths;
class IStatistiquesFiche;
class QCheckBox;
class QComboBox;
class QTabBar;

class CStatStockPage : public GResizablePage, public IGridOwner {
 public:
  enum Kind { kindArticle, kindCollection, kindFamille, kindArtMaster };
  enum { IDC_EN_K = 26075, IDC_DEPOTS = 28072, IDC_GRILLE_QTE = 25759, IDC_GRILLE_VAL = 25761, IDC_GRILLE_CA = 25762 };
  enum { kStockQte = 0, kStockVal = 1, kCA = 2 };

  // `settingsKey`: the owning view's settings key; `statistiques`: the
  // kind's statistics table (not owned).
  CStatStockPage(unsigned templateId, Kind kind, IStatistiquesFiche* statistiques, const Chaine& settingsKey,
                 QWidget* parent = nullptr);
  ~CStatStockPage() override;

  // The record shown (the article, collection or family bytes; not owned).
  void SetRecord(const uint8_t* record) { m_record = record; }
  // The generic article's family record (empty: none), read at each
  // computation.
  void SetFamille(std::function<std::vector<uint8_t>()> famille) { m_lireFamille = std::move(famille); }
  // Computes the figures of the record for the depot chosen and shows the
  // grid the combo chooses; the page is then counted as shown.
  bool OnSetActive();
  bool IsShown() const { return m_shown; }
  // The day the months end with (tests; else today).
  void SetToday(const EDate& today);

  // Controls.
  void OnStatsEnK();
  void OnSelchangeAffichage();
  void OnSelchangeDepot();
  // The article page: "Propriétés de l'affichage" of the grid shown.
  void OnProprietes();

  IGridOwner::Kind GetGridOwnerKind() const override { return ownerPropertyPage; }
  void OnGridCommand(int command) override;

  QComboBox* GetAffichage() const { return m_affichage; }
  QTabBar* GetDepots() const { return m_depots; }
  QCheckBox* GetEnK() const { return m_enK; }
  CGridCtrl* GetGrid(int which) const { return m_grids[which]; }
  CGridStatMonths* GetRowSource(int which) const { return m_sources[which].get(); }

 private:
  // The record is billed by time (articles and families).
  bool IsFactureAuTemps() const;
  // The record is outside stock management (articles and families).
  bool IsHorsStock() const;
  void ShowGrid(int which);
  void BuildGrid(int which, const Chaine& key, int placeholder);

  Kind m_kind;
  IStatistiquesFiche* m_stats;
  Chaine m_settingsKey;
  const uint8_t* m_record = nullptr;
  std::function<std::vector<uint8_t>()> m_lireFamille;
  std::vector<uint8_t> m_famille;  // as read at the last computation
  EDate m_today;
  EDataStatsCA m_ca;
  EDataStatsStock m_qte;
  EDataStatsStock m_val;
  std::unique_ptr<CGridStatMonths> m_sources[3];
  CGridLayout m_layouts[3];
  CGridCtrl* m_grids[3] = {};
  QComboBox* m_affichage = nullptr;
  QTabBar* m_depots = nullptr;
  QCheckBox* m_enK = nullptr;
  // A tab per depot and "Tous".
  bool m_onglets = false;
  bool m_shown = false;
  // The stock grids were offered once (a stock record, out of the
  // register): their layouts are kept.
  bool m_stockVu = false;
};

class CArtStat : public CStatStockPage {
 public:
  enum { IDD = 4136, IDC_AFFICHAGE = 25143 };
  CArtStat(IStatistiquesFiche* statistiques, const Chaine& settingsKey, QWidget* parent = nullptr)
      : CStatStockPage(IDD, kindArticle, statistiques, settingsKey, parent) {}
};

class CCollectionStat : public CStatStockPage {
 public:
  enum { IDD = 4720, IDC_AFFICHAGE = 27500 };
  CCollectionStat(IStatistiquesFiche* statistiques, const Chaine& settingsKey, QWidget* parent = nullptr)
      : CStatStockPage(IDD, kindCollection, statistiques, settingsKey, parent) {}
};

class CFamilleStat : public CStatStockPage {
 public:
  enum { IDD = 4391, IDC_AFFICHAGE = 25974 };
  CFamilleStat(IStatistiquesFiche* statistiques, const Chaine& settingsKey, QWidget* parent = nullptr)
      : CStatStockPage(IDD, kindFamille, statistiques, settingsKey, parent) {}
};
