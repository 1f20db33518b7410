#pragma once
// The article list and article labels: one provider and one call-back,
// the labels flag choosing. Each article is handed to PlayArticle, which
// decides whether it prints, how many labels it gets and, in the list, its
// supplier prices, components, the composed articles that use it and its
// linked articles. A label run may repeat the whole pass per depot (its
// stock there) and per promotion (the promotional price of each article).
#include <cstdint>
#include <memory>

#include "base/Chaine.h"
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArtLie.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CPromo.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/company/CMemos.h"
#include "business/parties/CFourn.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"
#include "reports/lists/ArticleListRules.h"

class CCondition;

// The model families.
inline constexpr char kFamilleArticlesListe[] = "Articles!Liste";
inline constexpr char kFamilleArticlesEtiquettes[] = "Articles!Etiquettes";

// What a label run hands the model instead of the criteria: the depot
// whose stock is printed (empty otherwise) and whether promotions are used.
#pragma pack(push, 1)
struct ArticleLabelOptions {
  char depot[5] = {};
  uint8_t promotions = 0;
};
#pragma pack(pop)
static_assert(sizeof(ArticleLabelOptions) == 6, "the label options of the article labels");

class SPrintArticles : public SPrintOption {
 public:
  enum {
    sectionArticle = 0,
    sectionAvantComposants = 1,
    sectionComposant = 2,
    sectionAvantPrix = 3,
    sectionPrix = 4,
    sectionFamille = 5,
    sectionAvantComposes = 6,
    sectionCompose = 7,
    sectionAvantLies = 8,
    sectionLie = 9,
  };
  // The most labels one article gets in one pass.
  static constexpr int64_t kMaxLabelsPerArticle = 100000;

  SPrintArticles();
  ~SPrintArticles() override;

  CArticleMasquePxAchat& Articles() { return *m_articles; }
  CFourn& Fournisseurs() { return *m_fourns; }
  CArtFourn& PrixFournisseurs() { return *m_artFourns; }
  CPromItem& PromoItems() { return *m_promItems; }

  // The article criteria (and a page's saved filter) attached to the
  // article table, its record filter on.
  void AttachArticleCriteria(const CArticle::Selection& selection, std::shared_ptr<CCondition> condition);
  // The supplier criteria attached to the supplier table; turns the
  // supplier test on.
  void AttachSupplierCriteria(const SupplierFilter& filter, std::shared_ptr<CCondition> condition);

  // Plays everything of the article in the buffer of the article table
  // under `promo` (a positioned promotion table, or null without
  // promotions). False when a play failed (the run stops); true also when
  // the article is skipped.
  bool PlayArticle(TReportTralon& report, CPromo* promo);

  // The depot of the current depot pass (empty: none).
  Chaine m_depotPass;

  // Label settings.
  uint8_t m_supplierPageShown = 0;
  int32_t m_copies = 1;
  uint8_t m_stockMode = 0;
  uint8_t m_packingMode = 0;
  uint8_t m_usePromotions = 0;
  uint8_t m_periodMode = 0;
  uint8_t m_excludeOutOfPromotion = 0;
  uint8_t m_excludeInPromotion = 0;
  uint8_t m_labels = 0;
  EDate m_periodStart, m_periodEnd;
  Chaine m_promoFrom, m_promoTo;
  // The depot bounds of a depot pass (both empty: none).
  Chaine m_depotFrom, m_depotTo;

  ArticleLabelOptions m_labelOptions;
  // What the current promotion gives the article being played.
  ArticleListPromotionPrice m_promotion;

  // The tables a run reads beside the articles.
  CMemos m_memos;
  CImages m_images{true};
  CDepot m_depots;
  CComposant m_composants;
  CArtLie m_artLies;

 private:
  bool PassesSupplierTest();
  void PositionMainSupplier(const Chaine& code);
  bool PlayListDependents(TReportTralon& report, const Chaine& code, uint8_t kind);

  std::unique_ptr<CArticleMasquePxAchat> m_articles;
  std::unique_ptr<CArticle> m_otherArticles;  // the components' and composed articles' reads
  std::unique_ptr<CPromItem> m_promItems;
  std::unique_ptr<CFourn> m_fourns;
  std::unique_ptr<CArtFourn> m_artFourns;
  CArticle::Selection m_articleSelection;
  SupplierFilter m_supplierFilter;
  std::shared_ptr<CCondition> m_articleCondition, m_supplierCondition;
  Chaine m_lastFamily;
};

// The run: the depot and promotion passes, each article played by
// PlayArticle in the selection's order or the table's. 1 when a play
// failed (the report is then not ended), else 0.
int PrintArticlesCallback(SReport* handle);
