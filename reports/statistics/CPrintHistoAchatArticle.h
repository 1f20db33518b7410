#pragma once
// The dialog of the article purchase history: the "Général" page (period,
// sort of the articles, model, "Ne pas imprimer le détail...", ascending
// order), then the article, generic article (with variant axes),
// currency and depot (more than two depots) pages. Its apply step copies
// the criteria into the provider.
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/CPrintDlg.h"

class COptionArticle;
class COptionArticleGenerique;
class COptionPrintDepots;
class COptionPrintDevises;
class QCheckBox;
class SPrintHistoAchatArticle;

class COptionPeriodeHistAchArt : public COptionPeriode {
 public:
  enum { IDD = 4740, IDC_NO_DETAIL = 27588 };
  explicit COptionPeriodeHistAchArt(QWidget* parent = nullptr);
  QCheckBox* GetNoDetailBox() const { return m_noDetail; }

 private:
  QCheckBox* m_noDetail = nullptr;
};

class CPrintHistoAchatArticle : public CPrintDlg {
 public:
  enum { kStringImpression = 5545 };
  explicit CPrintHistoAchatArticle(SPrintHistoAchatArticle* provider, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  bool ApplyOptions() override;

  COptionPeriodeHistAchArt* GetGeneralPage() const { return m_general; }
  COptionArticle* GetArticlePage() const { return m_articles; }
  COptionPrintDevises* GetCurrencyPage() const { return m_currencies; }
  COptionPrintDepots* GetDepotPage() const { return m_depots; }

 private:
  SPrintHistoAchatArticle* m_provider;
  COptionPeriodeHistAchArt* m_general = nullptr;
  COptionArticle* m_articles = nullptr;
  COptionArticleGenerique* m_generic = nullptr;
  COptionPrintDevises* m_currencies = nullptr;
  COptionPrintDepots* m_depots = nullptr;
};
