#pragma once
// The report dialog of the stock state: the period page first (whole
// months, or any two dates in the advanced form), then the article,
// generic-article and collection pages (when the company uses variants),
// the supplier page and, with more than one depot, the depots page. The
// model family follows the period ("!sur 12 Mois" or "!Périodique").
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/CPrintDlg.h"

class COptionArticle;
class COptionArticleGenerique;
class COptionCollection;
class COptionFournisseur;
class COptionPrintDepots;
class QCheckBox;
class QPushButton;
class SPrintInventaire;
class CDlgPrintInventaire;

class COptionPeriodeEtatStockMensuelle : public COptionPeriodeMensuelle {
 public:
  enum { IDD = 4444, IDC_STOCK_NUL = 25291, IDC_ADVANCED = 27320 };
  explicit COptionPeriodeEtatStockMensuelle(CDlgPrintInventaire* dialog, QWidget* parent = nullptr);
  // "Mode avancé...".
  void OnModeAvance();
  bool IsStockNul() const;
  QPushButton* GetAdvancedButton() const { return m_advanced; }

 private:
  CDlgPrintInventaire* m_owner;
  QCheckBox* m_stockNul = nullptr;
  QPushButton* m_advanced = nullptr;
};

class COptionPeriodeEtatStock : public COptionPeriode {
 public:
  enum { IDD = 4444, IDC_STOCK_NUL = 25291 };
  explicit COptionPeriodeEtatStock(QWidget* parent = nullptr);
  bool IsStockNul() const;

 private:
  QCheckBox* m_stockNul = nullptr;
};

struct SCritereArticle;
class EIxIndex;
class SPrintOption;

namespace etatstock {

// The criteria of the article page and of the generic-article page, those
// shown (either may be null), into `criteria`; the article page's saved
// filter goes to `provider`.
void ReadArticlePages(SCritereArticle& criteria, COptionArticle* articles, COptionArticleGenerique* generic,
                      SPrintOption& provider);
// The provider's key range for the sort `index` of key `keyNumber`,
// bounded by the criteria (an empty "to" leaves its field open; a sort by
// bar code takes every code), and the field that decides its breaks.
void SetArticleSortRange(SPrintOption& provider, int keyNumber, const EIxIndex* index, const SCritereArticle& criteria);

}  // namespace etatstock

class CDlgPrintInventaire : public CPrintDlg {
 public:
  enum { kStringReport = 4794, kStringWarning = 7465 };
  explicit CDlgPrintInventaire(SPrintInventaire* provider, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  bool ApplyOptions() override;
  // A period control changed: the model family follows.
  void OnPeriodeModified(intptr_t control);
  // Moves to the advanced form when the figures follow the days of such a
  // period, exclusive use can be had and the user agrees; false otherwise,
  // nothing changed.
  bool SwitchToAdvanced();

  bool IsMonthly() const { return m_monthly; }
  CPrintDefaultPage* GetPeriodPage() const;
  COptionArticle* GetArticlePage() const { return m_articles; }
  COptionFournisseur* GetSupplierPage() const { return m_suppliers; }
  COptionCollection* GetCollectionPage() const { return m_collections; }

 protected:
  bool event(QEvent* event) override;

 private:
  void AddCriteriaPages();
  void BindPeriode();
  // Whether the figures follow the days of a period cut inside months.
  bool CutsMonths() const;

  SPrintInventaire* m_provider;
  COptionPeriodeEtatStockMensuelle* m_monthlyPage = nullptr;
  COptionPeriodeEtatStock* m_advancedPage = nullptr;
  COptionArticle* m_articles = nullptr;
  COptionArticleGenerique* m_generic = nullptr;
  COptionCollection* m_collections = nullptr;
  COptionFournisseur* m_suppliers = nullptr;
  COptionPrintDepots* m_depots = nullptr;
  EDate m_start, m_end;
  bool m_monthly = true;
};
