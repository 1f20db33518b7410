#pragma once
// The article list and article labels: one provider and one call-back,
// the labels flag choosing. Each article is handed to PlayArticle, which
// decides whether it prints, how many labels it gets and, in the list, its
// supplier prices, components, the composed articles that use it and its
// linked articles. A label run may repeat the whole pass per depot (its
// stock there) and per promotion (the promotional price of each article).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/SPrintOption.h"
#include "reports/lists/ArticleListRules.h"

class CCondition;
class COptionArticle;
class COptionArticleGenerique;
class COptionEtiquettes;
class COptionFournisseur;
class COptionPrintDepots;
class QWidget;

// The model families.
inline constexpr char kFamilleArticlesListe[] = "Articles!Liste";
inline constexpr char kFamilleArticlesEtiquettes[] = "Articles!Etiquettes";

// The menu commands: "&Articles..." of "Do&nnées", "&Articles stock..." of
// "&Etiquettes".
enum { kCommandPrintArticles = 20019, kCommandEtiquettesArticles = 6206 };

// What a label run hands the model instead of the criteria: the depot
// whose stock is printed (empty otherwise), whether promotions are used and
// what the current promotion gives the article being printed.
#pragma pack(push, 1)
struct ArticleLabelOptions {
  char depot[5] = {};
  uint8_t promotions = 0;
  double promoPrice = 0;
  double promoValue = 0;
  uint8_t promoMode = 0;
};
// The criteria record of the list: the supplier criteria, the article's,
// then the designations and the kind of the line being printed.
struct ArticleListCriteria {
  SupplierFilter supplier;
  char codeDe[17] = {}, codeA[17] = {};
  char designationDe[81] = {}, designationA[81] = {};
  char familleDe[9] = {}, familleA[9] = {};
  int16_t etat = -1;
  char gammeDe1[10] = {}, gammeA1[10] = {}, gammeDe2[10] = {}, gammeA2[10] = {}, gammeDe3[10] = {}, gammeA3[10] = {};
  char autreCodeDe[7] = {}, autreCodeA[7] = {};
  char genericDe[8] = {}, genericA[8] = {};
  char collectionDe[7] = {}, collectionA[7] = {};
  uint8_t reserved[3] = {};
  char designationLigne[81] = {};
  char designationArticle[81] = {};
  uint8_t typeArticle = 0;
};
#pragma pack(pop)
static_assert(sizeof(ArticleLabelOptions) == 23, "the label options of the article labels");
static_assert(sizeof(ArticleListCriteria) == 618, "the criteria record of the article list");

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

  // The register's form (`withSuppliers` false) has no supplier,
  // supplier-price or linked-article table: no supplier test, no main
  // supplier and never sections 3, 4, 8 or 9.
  explicit SPrintArticles(bool withSuppliers = true);
  ~SPrintArticles() override;
  bool HasSuppliers() const { return m_fourns != nullptr; }

  CArticleMasquePxAchat& Articles() { return *m_articles; }
  // Null in the register's form.
  CFourn* Fournisseurs() { return m_fourns.get(); }
  CArtFourn* PrixFournisseurs() { return m_artFourns.get(); }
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
  // The criteria record of the list from the criteria in force.
  ArticleListCriteria CriteriaRecord() const;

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
  // The line part of the registered criteria record (null in a label run
  // or when the model family has no structure).
  void SetCriteriaLine(const void* line, const void* article);

  std::unique_ptr<CArticleMasquePxAchat> m_articles;
  std::unique_ptr<CArticle> m_otherArticles;  // the components' and composed articles' reads
  std::unique_ptr<CPromItem> m_promItems;
  std::unique_ptr<CFourn> m_fourns;
  std::unique_ptr<CArtFourn> m_artFourns;
  CArticle::Selection m_articleSelection;
  SupplierFilter m_supplierFilter;
  std::shared_ptr<CCondition> m_articleCondition, m_supplierCondition;
  Chaine m_lastFamily;
  int m_anySupplierPrice = -1;  // unknown until the first supplier test
  // Which of the tables read beside each article hold any record, asked
  // once at the start of a run: one that holds none is never looked up.
  bool m_anyMemo = true, m_anyImage = true, m_anyComponent = true, m_anyLinked = true;
  // The supplier the supplier table's buffer holds, read during this run
  // (on the run's one view of the dossier): not read again for the next
  // line or article of the same supplier.
  bool ReadSupplier(const char* key);
  // Whether the supplier of `key` passes the supplier criteria (1), fails
  // them (0) or is gone (-1), each supplier read once in a run.
  int SupplierVerdict(const char* key);
  void ForgetSupplier() {
    m_supplierHeld = false;
    m_supplierVerdicts.clear();
    m_supplierRecords.clear();
    m_linesOf.clear();
  }
  std::map<std::string, int8_t> m_supplierVerdicts;
  // The suppliers' records as read in this run (empty: no such supplier),
  // where a copy of the buffer stands for the record.
  std::map<std::string, std::vector<uint8_t>> m_supplierRecords;
  bool m_supplierCopies = false;
  // What the supplier test saw of the current article's price lines: the
  // article, the position of its first line (-1: none) and whether one is
  // its main supplier's.
  std::string m_linesOf;
  long m_firstLine = -1;
  bool m_anyMainLine = false;
  char m_supplierKey[CFourn::kTailleCode] = {};
  bool m_supplierHeld = false;

  friend int PrintArticlesCallback(SReport* handle);
};

// The general page of the list: the selection, the order and the model.
class COptionFicheArticle : public COptionDefault {
 public:
  enum { IDD = 4417 };
  explicit COptionFicheArticle(QWidget* parent = nullptr);
};

class CDlgOptionArticles : public CPrintDlg {
 public:
  enum { IDD = 4037 };
  enum { kStringList = 5547, kStringLabels = 5548, kStringPreviewLabels = 5549, kStringPreviewList = 5550 };

  explicit CDlgOptionArticles(SPrintArticles* provider, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  // False, the dialog kept open, when the labels page or a page's saved
  // filter refuses.
  bool ApplyOptions() override;
  // The depots page follows the labels page's quantity mode: enabled for
  // the stock only.
  void OnLabelModeChanged();

  COptionFicheArticle* GetGeneralPage() const { return m_general; }
  COptionEtiquettes* GetLabelPage() const { return m_labelPage; }
  COptionArticle* GetArticlePage() const { return m_articles; }
  COptionFournisseur* GetSupplierPage() const { return m_suppliers; }
  COptionArticleGenerique* GetGenericPage() const { return m_generic; }
  COptionPrintDepots* GetDepotsPage() const { return m_depots; }

 protected:
  bool event(QEvent* event) override;

 private:
  SPrintArticles* m_provider;
  COptionFicheArticle* m_general = nullptr;
  COptionEtiquettes* m_labelPage = nullptr;
  COptionArticle* m_articles = nullptr;
  COptionFournisseur* m_suppliers = nullptr;
  COptionArticleGenerique* m_generic = nullptr;
  COptionPrintDepots* m_depots = nullptr;
};

// The run: the depot and promotion passes, each article played by
// PlayArticle in the selection's order or the table's. 1 when a play
// failed (the report is then not ended), else 0.
int PrintArticlesCallback(SReport* handle);

// The provider the builder runs: the model family of the list or the
// labels, the selection copied.
SPrintArticles* NewArticlesProvider(const std::vector<int32_t>* selection, bool labels, bool withSuppliers = true);

// The builder: the dialog over `selection` (none: the whole table), then
// the output chosen.
void PrintArticles(const std::vector<int32_t>* selection, bool labels, QWidget* parent = nullptr);
// The register's form of the same: no supplier page, no supplier side.
void PrintArticlesCaisse(const std::vector<int32_t>* selection, bool labels, QWidget* parent = nullptr);
