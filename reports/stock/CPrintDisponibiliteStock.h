#pragma once
// The dialog of the stock availability report: the planned delivery date
// with the order, the article page, the generic-article page when the
// company uses variant axes, and the depots page when the dossier has more
// than two depots.
#include "framework/orvasse/EDate.h"
#include "reports/framework/CPrintDlg.h"

class COptionArticle;
class COptionArticleGenerique;
class COptionPrintDepots;
class COptionStockDispo;
class SPrintDispoStock;

class CPrintDisponibiliteStock : public CPrintDlg {
 public:
  enum { kStringTitle = 4860, kStringPreview = 5551 };
  explicit CPrintDisponibiliteStock(SPrintDispoStock* provider, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  // False, the dialog kept open, when a page's saved filter or order is
  // refused.
  bool ApplyOptions() override;

  COptionStockDispo* GetGeneralPage() const { return m_general; }
  COptionArticle* GetArticlePage() const { return m_articles; }
  COptionPrintDepots* GetDepotPage() const { return m_depots; }

 private:
  SPrintDispoStock* m_provider;
  EDate m_date;
  COptionStockDispo* m_general = nullptr;
  COptionArticle* m_articles = nullptr;
  COptionArticleGenerique* m_generic = nullptr;
  COptionPrintDepots* m_depots = nullptr;
};
