#pragma once
// The report dialog of the comparative statistics (customers or suppliers,
// as the provider's party): the four periods and the total's bounds
// ("Périodes"), the party page, the article pages, and the depot page when
// the dossier has several depots. Each period defaults to one of the four
// quarters ending this month; a date saved under its own key ("Stat.Comp
// Date1" to "Stat.Comp Date4") replaces that period's default only.
#include "framework/orvasse/EDate.h"
#include "reports/framework/CPrintDlg.h"

class COptionArticle;
class COptionArticleGenerique;
class COptionClient;
class COptionFournisseur;
class COptionPrintDepots;
class COptionStatComparatives;
class SPrintStatComparative;

class CPrintStatComparatives : public CPrintDlg {
 public:
  explicit CPrintStatComparatives(SPrintStatComparative* provider, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  bool ApplyOptions() override;

  COptionStatComparatives* GetPeriodsPage() const { return m_periods; }
  COptionClient* GetCustomerPage() const { return m_customers; }
  COptionFournisseur* GetSupplierPage() const { return m_suppliers; }
  COptionArticle* GetArticlePage() const { return m_articles; }
  COptionPrintDepots* GetDepotsPage() const { return m_depots; }
  const EDate& GetStart(int n) const { return m_starts[n]; }
  const EDate& GetEnd(int n) const { return m_ends[n]; }

 private:
  SPrintStatComparative* m_provider;
  COptionStatComparatives* m_periods = nullptr;
  COptionClient* m_customers = nullptr;
  COptionFournisseur* m_suppliers = nullptr;
  COptionArticle* m_articles = nullptr;
  COptionArticleGenerique* m_generic = nullptr;
  COptionPrintDepots* m_depots = nullptr;
  EDate m_starts[4], m_ends[4];
};
