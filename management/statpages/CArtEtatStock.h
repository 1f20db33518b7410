#pragma once
// The stock-state pages of the article, collection and article-family
// record views (dossiers of at least two depots): the stock of the record
// as of today, one row per depot and a last row "Total" for all depots
// together, computed each time the page is shown. The rows follow the
// depots of the moment.
//
// CEtatStockPage holds what the three are made of; CArtEtatStock,
// CCollectionEtatStock and CFamEtatStock name their form and layout key.
#include <memory>
#include <vector>

#include "management/statpages/EDataStats.h"
#include "ui/grid/CGridLayout.h"
#include "ui/views/GResizablePage.h"

class CGridCtrl;
class IStatistiquesFiche;

class CEtatStockPage : public GResizablePage {
 public:
  enum { IDC_GRILLE = 25759 };

  // `pmpEnPrix`: the weighted average cost with the price decimals (else
  // the quantity decimals).
  CEtatStockPage(unsigned templateId, const Chaine& layoutKey, bool pmpEnPrix, IStatistiquesFiche* statistiques,
                 QWidget* parent = nullptr);
  ~CEtatStockPage() override;

  void SetRecord(const uint8_t* record) { m_record = record; }
  bool OnSetActive();
  bool IsShown() const { return m_shown; }

  CGridCtrl* GetGrid() const { return m_grid; }
  CGridStatEtatStock* GetRowSource() const { return m_source.get(); }
  const std::vector<EDataStatEtatStock::Row>& GetRows() const { return m_rows; }

 private:
  // The figures computed last, into `row` under `label`.
  void Copier(EDataStatEtatStock::Row& row, const Chaine& label);

  IStatistiquesFiche* m_stats;
  const uint8_t* m_record = nullptr;
  std::vector<EDataStatEtatStock::Row> m_rows;
  EDataStatEtatStock m_data;
  std::unique_ptr<CGridStatEtatStock> m_source;
  CGridLayout m_layout;
  CGridCtrl* m_grid = nullptr;
  bool m_shown = false;
};

class CArtEtatStock : public CEtatStockPage {
 public:
  enum { IDD = 28038 };
  explicit CArtEtatStock(IStatistiquesFiche* statistiques, QWidget* parent = nullptr)
      : CEtatStockPage(IDD, "Grilles/Article/Stats.Stock/EtatStock", true, statistiques, parent) {}
};

// The collection page shares the article-family page's saved layout.
class CCollectionEtatStock : public CEtatStockPage {
 public:
  enum { IDD = 28042 };
  explicit CCollectionEtatStock(IStatistiquesFiche* statistiques, QWidget* parent = nullptr)
      : CEtatStockPage(IDD, "Grilles/Famille Article/Stats.Stock/EtatStock", false, statistiques, parent) {}
};

class CFamEtatStock : public CEtatStockPage {
 public:
  enum { IDD = 28041 };
  explicit CFamEtatStock(IStatistiquesFiche* statistiques, QWidget* parent = nullptr)
      : CEtatStockPage(IDD, "Grilles/Famille Article/Stats.Stock/EtatStock", false, statistiques, parent) {}
};
