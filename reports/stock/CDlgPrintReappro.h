#pragma once
// The dialog of the reorder report: the general page (which stock counts,
// the sales of a period, dormant and non-invoiceable articles), the
// article, supplier, generic-article (when the company uses variant axes)
// and collection pages and, with several depots, the depots page. Its
// apply step copies the pages into the provider.
#include "reports/framework/CPrintDlg.h"

class COptionArticle;
class COptionArticleGenerique;
class COptionCollection;
class COptionFournisseur;
class COptionPrintDepots;
class COptionReappro;
class SPrintReappro;

class CDlgPrintReappro : public CPrintDlg {
 public:
  enum { kStringTitle = 4835, kStringPreview = 4836 };
  explicit CDlgPrintReappro(SPrintReappro* provider, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  // False, the dialog kept open, when a page's saved filter or order is
  // refused.
  bool ApplyOptions() override;

  COptionReappro* GetGeneralPage() const { return m_general; }
  COptionArticle* GetArticlePage() const { return m_articles; }
  COptionFournisseur* GetSupplierPage() const { return m_suppliers; }
  COptionArticleGenerique* GetGenericPage() const { return m_generic; }
  COptionCollection* GetCollectionPage() const { return m_collections; }
  COptionPrintDepots* GetDepotPage() const { return m_depots; }

  // The virtual-stock mode of the stock choice (25528 to 25531) once the
  // component lines of the orders that count are known.
  static uint8_t ModeOf(int stockChoice);

 private:
  SPrintReappro* m_provider;
  COptionReappro* m_general = nullptr;
  COptionArticle* m_articles = nullptr;
  COptionFournisseur* m_suppliers = nullptr;
  COptionArticleGenerique* m_generic = nullptr;
  COptionCollection* m_collections = nullptr;
  COptionPrintDepots* m_depots = nullptr;
};
