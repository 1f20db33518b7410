#pragma once
// The report dialog of the monthly article statistics: the "Général" page
// (period of whole months, sort, model), the article page, the
// generic-article page when the company uses variant axes, the supplier
// page (not in the register program) and, with several depots, the depots
// page. The model family follows the period ("!sur 12 Mois" or
// "!Périodique").
#include "framework/orvasse/EDate.h"
#include "reports/framework/CPrintDlg.h"

class COptionArticle;
class COptionArticleGenerique;
class COptionFournisseur;
class COptionMensuellleArticle;
class COptionPrintDepots;
class SPrintStatArticle;

class CDlgPrintStatArticle : public CPrintDlg {
 public:
  // Without suppliers (the register program, as the application says):
  // no supplier page, and no advanced export.
  explicit CDlgPrintStatArticle(SPrintStatArticle* provider, QWidget* parent = nullptr);
  CDlgPrintStatArticle(SPrintStatArticle* provider, bool withSuppliers, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  bool ApplyOptions() override;
  // A period control changed: the model family follows.
  void OnPeriodeModified(intptr_t control);

  COptionMensuellleArticle* GetGeneralPage() const { return m_general; }
  COptionArticle* GetArticlePage() const { return m_articles; }
  COptionFournisseur* GetSupplierPage() const { return m_suppliers; }
  COptionPrintDepots* GetDepotsPage() const { return m_depots; }

 protected:
  bool event(QEvent* event) override;

 private:
  SPrintStatArticle* m_provider;
  bool m_withSuppliers;
  COptionMensuellleArticle* m_general = nullptr;
  COptionArticle* m_articles = nullptr;
  COptionArticleGenerique* m_generic = nullptr;
  COptionFournisseur* m_suppliers = nullptr;
  COptionPrintDepots* m_depots = nullptr;
  EDate m_start, m_end;
};

class QWidget;
// "&Articles..." of the statistics (20036): the dialog, then the output
// chosen.
void RunStatArticle(QWidget* parent);
