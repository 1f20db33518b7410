#pragma once
// The stock rotation ranking's dialog: its "Général" page (the period, the
// first N and the grouping levels), then the article page, the generic
// article and collection pages when the company uses variant axes (the
// collections by code only), and the supplier page.
#include "framework/orvasse/EDate.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/statistics/CPrintPalmaresCommandes.h"

class COptionArticle;
class COptionArticleGenerique;
class COptionCollection;
class COptionFournisseur;
class SPrintRotationStock;

class COptionPalmaresRotation : public COptionPeriodeMensuelle {
 public:
  enum { IDD = 4467 };

  explicit COptionPalmaresRotation(QWidget* parent = nullptr);
  void OnInitDialog() override;

  int NombrePremiers = 0;

  // The grouping levels offered, in the list's order: generic article,
  // axis 1, axis 2 with more than one axis, axis 3 with more than two.
  static std::vector<palmares::Level> Choices(int axisCount);

  // The count, the grouping box and the list of levels.
  const PalmaresGroupingControls& Grouping() const { return m_grouping; }

 private:
  QVBoxLayout* m_column;
  PalmaresGroupingControls m_grouping;
};

class CPrintPalmaresRotationStock : public CPrintDlg {
 public:
  explicit CPrintPalmaresRotationStock(SPrintRotationStock* provider, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool ApplyOptions() override;

  COptionPalmaresRotation* GetGeneralPage() const { return m_general; }
  COptionArticle* GetArticlePage() const { return m_articles; }
  COptionArticleGenerique* GetGenericPage() const { return m_generic; }
  COptionCollection* GetCollectionPage() const { return m_collections; }
  COptionFournisseur* GetSupplierPage() const { return m_suppliers; }

 private:
  SPrintRotationStock* m_provider;
  COptionPalmaresRotation* m_general = nullptr;
  COptionArticle* m_articles = nullptr;
  COptionArticleGenerique* m_generic = nullptr;
  COptionCollection* m_collections = nullptr;
  COptionFournisseur* m_suppliers = nullptr;
  EDate m_start, m_end;
};
