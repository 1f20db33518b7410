// The article list and labels, run on the report bench: which sections
// play for each article by the supplier test, the family order, the
// quantity mode, the depot and promotion passes and the selection.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "business/catalogue/CPromo.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionEtiquettes.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionPrintDepots.h"
#include "reports/lists/PrintArticles.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"

namespace article_list_test {

using report_bench::Section;
using A = SPrintArticles;

const std::vector<Section> kSections = {
    {A::sectionArticle, {"Article.CodeArt"}},       {A::sectionAvantComposants, {"Article.CodeArt"}},
    {A::sectionComposant, {"Composant.CodeComposant"}}, {A::sectionAvantPrix, {"Article.CodeArt"}},
    {A::sectionPrix, {"ArtFourn.CodeFournisseur"}}, {A::sectionFamille, {"Article.CodeFam"}},
    {A::sectionAvantComposes, {"Article.CodeArt"}}, {A::sectionCompose, {"Composant.CodeCompose"}},
    {A::sectionAvantLies, {"Article.CodeArt"}},     {A::sectionLie, {"ArtLie.CodeArtLie"}},
};

class ArticleList : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
  }
  A* Provider(bool labels, int copies = 1) {
    auto* provider = new A;
    provider->SetModelFamily(labels ? kFamilleArticlesEtiquettes : kFamilleArticlesListe);
    provider->m_labels = labels ? 1 : 0;
    provider->m_copies = copies;
    return provider;
  }
  QString PlayProgramModel(A* provider, const QString& pdf) {
    return report_bench::PlayProgramModel(provider, PrintArticlesCallback, pdf);
  }
  int Play(A* provider, const EIxIndex* sort = nullptr, const std::vector<Section>& sections = kSections) {
    m_run = std::make_unique<report_bench::Run>(provider->GetModelFamily().GetString(), sections);
    return m_run->Play(provider, PrintArticlesCallback, sort);
  }
  std::vector<int> Sections() const { return m_run->Sections(); }
  std::vector<std::string> Labels() const {
    std::vector<std::string> codes;
    for (const report_bench::Played& played : m_run->Of(A::sectionArticle)) codes.push_back(played["Article.CodeArt"]);
    return codes;
  }
  void Promo(const char* code, double value, int mode = 0, EDate start = EDate(2027, 1, 1), EDate end = EDate(2027, 1, 31)) {
    ASSERT_GE(m_dossier.Add("Promo", {{"CodePromo", code}, {"ValeurPromo", value}, {"TypePromo", mode},
                                      {"DateDebut", start}, {"DateFin", end}}), 0);
  }
  void Item(const char* promo, int kind, const char* code, double value) {
    ASSERT_GE(m_dossier.Add("PromItem", {{"CodePromo", promo}, {"TypeItem", kind}, {"CodeItem", code}, {"ValeurItem", value}}), 0);
  }

  report_bench::Dossier m_dossier;
  std::unique_ptr<report_bench::Run> m_run;
};

TEST_F(ArticleList, EachArticleComesWithItsPricesComponentsComposedAndLinkedArticles) {
  m_dossier.Supplier("F1");
  m_dossier.Supplier("F2");
  m_dossier.Article("A1");
  m_dossier.Article("K1", {{"TypeArt", CArticle::typeCompose}});
  m_dossier.SupplierPrice("A1", "F1", 1);
  m_dossier.SupplierPrice("A1", "F2", 1);
  DocumentsDossier::AjouterComposant("K1", "A1", 2, 0, 1);
  ASSERT_GE(m_dossier.Add("ArtLie", {{"CodeArt", "A1"}, {"CodeArtLie", "K1"}, {"QteLiee", 1.0}}), 0);
  EXPECT_EQ(Play(Provider(false)), 0);
  // A1: its line, two prices, the composed K1 that uses it, its linked K1;
  // K1: its line, its component A1.
  EXPECT_EQ(Sections(), (std::vector<int>{0, 3, 4, 4, 6, 7, 8, 9, 0, 1, 2})) << m_run->Text();
  EXPECT_EQ(m_run->Of(A::sectionComposant).at(0)["Composant.CodeComposant"], "A1");
  EXPECT_EQ(m_run->Of(A::sectionCompose).at(0)["Composant.CodeCompose"], "K1");
  EXPECT_TRUE(m_run->Produced());
}

TEST_F(ArticleList, TheSupplierTestOnlyOnceThePageWasShownAndAnyPassingSupplierAccepts) {
  m_dossier.Supplier("OK", "", {{"Etat", 0}});
  m_dossier.Supplier("NO", "", {{"Etat", 1}});
  m_dossier.Article("A0");  // no supplier
  m_dossier.Article("A1");  // failing then passing
  m_dossier.Article("A2");  // passing then failing
  m_dossier.Article("A3");  // failing only
  m_dossier.Article("A4");  // a supplier gone only
  m_dossier.SupplierPrice("A1", "NO", 1);
  m_dossier.SupplierPrice("A1", "OK", 1);
  m_dossier.SupplierPrice("A2", "OK", 1);
  m_dossier.SupplierPrice("A2", "NO", 1);
  m_dossier.SupplierPrice("A3", "NO", 1);
  m_dossier.SupplierPrice("A4", "GONE", 1);
  EXPECT_EQ(Play(Provider(true)), 0);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"A0", "A1", "A2", "A3", "A4"})) << m_run->Text();
  A* shown = Provider(true);
  SupplierFilter active;
  active.etat = 0;
  shown->AttachSupplierCriteria(active, nullptr);
  EXPECT_EQ(Play(shown), 0);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"A1", "A2", "A4"})) << m_run->Text();
}

// The article's line prints its main supplier, else its first one, each
// supplier's record as read (the same supplier again for a later article,
// after another one), and no supplier for an article without price lines.
TEST_F(ArticleList, EachArticlePrintsItsMainSupplierElseItsFirst) {
  m_dossier.Supplier("F1", "Premier");
  m_dossier.Supplier("F2", "Second");
  m_dossier.Article("A1");  // F1, then F2 its main supplier
  m_dossier.Article("A2");  // F1 alone, not main
  m_dossier.Article("A3");  // none
  m_dossier.Article("A4");  // F2 alone, then F1 main: F1 again after F2
  m_dossier.SupplierPrice("A1", "F1", 1);
  m_dossier.SupplierPrice("A1", "F2", 1, {{"Principal", 1}});
  m_dossier.SupplierPrice("A2", "F1", 1);
  m_dossier.SupplierPrice("A4", "F1", 1, {{"Principal", 1}});
  m_dossier.SupplierPrice("A4", "F2", 1);
  std::vector<Section> list = kSections;
  list[A::sectionArticle].fields = {"Article.CodeArt", "ArtFourn.CodeFournisseur", "Fourn.Code", "Fourn.Nom"};
  for (bool shown : {false, true}) {
    A* provider = Provider(false);
    if (shown) provider->AttachSupplierCriteria(SupplierFilter(), nullptr);
    EXPECT_EQ(Play(provider, nullptr, list), 0);
    std::vector<std::string> got;
    for (const report_bench::Played& played : m_run->Of(A::sectionArticle))
      got.push_back(played["Article.CodeArt"] + " " + played["ArtFourn.CodeFournisseur"] + " " + played["Fourn.Code"] +
                    " " + played["Fourn.Nom"]);
    // Once the supplier page was shown, the article without supplier is left out.
    std::vector<std::string> expected = {"A1 F2 F2 Second", "A2 F1 F1 Premier", "A3   ", "A4 F1 F1 Premier"};
    if (shown) expected.erase(expected.begin() + 2);
    EXPECT_EQ(got, expected) << "supplier page shown " << shown << "\n" << m_run->Text();
  }
}

TEST_F(ArticleList, AListByFamilyHeadsEachChangeOfFamily) {
  m_dossier.Article("A1", {{"CodeFam", "A"}});
  m_dossier.Article("A2", {{"CodeFam", "A"}});
  m_dossier.Article("A3");
  m_dossier.Article("A4", {{"CodeFam", "B"}});
  // In the articles' order (A, A, none, B) the family field leads.
  A* provider = Provider(false);
  provider->m_sortFieldId = static_cast<int>(dict::Article::CodeFam.id);
  EXPECT_EQ(Play(provider), 0);
  EXPECT_EQ(Sections(), (std::vector<int>{5, 0, 0, 5, 0, 5, 0})) << m_run->Text();
  // Another order: no heading.
  EXPECT_EQ(Play(Provider(false)), 0);
  EXPECT_EQ(Sections(), (std::vector<int>{0, 0, 0, 0})) << m_run->Text();
}

TEST_F(ArticleList, LabelsByStockPackingAndCopiesInTheSelectionsOrder) {
  const long a1 = m_dossier.Article("A1", {{"Colisage", 2.5f}});
  m_dossier.Article("A2");
  m_dossier.Article("A3");
  const long a4 = m_dossier.Article("A4");
  m_dossier.Stock("A1", "1", 0);
  m_dossier.Stock("A2", "1", -3);
  m_dossier.Stock("A3", "1", 0.2);
  m_dossier.Stock("A4", "1", 4);
  A* stock = Provider(true);
  stock->m_stockMode = 1;
  EXPECT_EQ(Play(stock), 0);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"A3", "A4", "A4", "A4", "A4"})) << m_run->Text();
  A* packing = Provider(true);
  packing->m_packingMode = 1;
  EXPECT_EQ(Play(packing), 0);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"A1", "A1", "A1"})) << m_run->Text();
  A* copies = Provider(true, 3);
  copies->Selection() = {static_cast<int32_t>(a4), static_cast<int32_t>(a1), 999999};
  copies->m_printSelection = 1;
  EXPECT_EQ(Play(copies), 0);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"A4", "A4", "A4", "A1", "A1", "A1"})) << m_run->Text();
}

TEST_F(ArticleList, EachPromotionPassesOverTheArticlesTheExclusionsChoosing) {
  m_dossier.Article("A1", {{"CodeFam", "FAM"}, {"PxVenteTTC0", 20.0}});
  m_dossier.Article("A2", {{"PxVenteTTC0", 20.0}});
  Promo("P1", 10);
  Item("P1", CPromItem::itemFamille, "FAM", 5);
  Promo("P2", 10);  // no item: every article
  Promo("P3", 10, 0, EDate(2027, 1, 10), EDate(2027, 1, 20));
  const struct {
    uint8_t excludeOut, excludeIn, period;
    std::vector<std::string> labels;
  } cases[] = {
      {0, 0, 0, {"A1", "A2", "A1", "A2"}},  // P1 and P2 by code (P1 to P2)
      {1, 0, 0, {"A1", "A1", "A2"}},        // not concerned by P1: A2 skipped there
      {0, 1, 0, {"A2"}},                    // concerned: skipped
      {0, 0, 1, {"A1", "A2", "A1", "A2"}},  // by period 31/12 to 31/01: P3 lies inside, not taken
  };
  for (const auto& c : cases) {
    A* provider = Provider(true);
    provider->m_usePromotions = 1;
    provider->m_promoFrom = "P1";
    provider->m_promoTo = "P2";
    provider->m_excludeOutOfPromotion = c.excludeOut;
    provider->m_excludeInPromotion = c.excludeIn;
    provider->m_periodMode = c.period;
    provider->m_periodStart = EDate(2026, 12, 31);
    provider->m_periodEnd = EDate(2027, 1, 31);
    EXPECT_EQ(Play(provider), 0);
    EXPECT_EQ(Labels(), c.labels) << int(c.excludeOut) << int(c.excludeIn) << int(c.period) << m_run->Text();
  }
  // A code range matching no promotion: nothing printed, the report ended.
  A* none = Provider(true);
  none->m_usePromotions = 1;
  none->m_promoFrom = "X1";
  none->m_promoTo = "X9";
  EXPECT_EQ(Play(none), 0);
  EXPECT_TRUE(Labels().empty()) << m_run->Text();
}

TEST_F(ArticleList, TheModelsReadTheCriteriaTheLineAndWhatThePromotionGives) {
  m_dossier.Article("A1", {{"Designation", "Marteau"}, {"CodeFam", "FAM"}, {"PxVenteHT0", 20.0}, {"Option2", 1}, {"Option3", 1}});
  m_dossier.Article("K1", {{"Designation", "Boite"}, {"TypeArt", CArticle::typeCompose}, {"PxVenteHT0", 40.0}, {"Option2", 1}, {"Option3", 1}});
  DocumentsDossier::AjouterComposant("K1", "A1", 2, 0, 1);
  // The list: the criteria in force, the line's designations and kind.
  std::vector<Section> list = kSections;
  for (const char* f : {"Articles!Liste.CodeDe", "Articles!Liste.CodeA", "Articles!Liste.Etat", "Articles!Liste.FournEtat",
                        "Articles!Liste.DesignationLigne", "Articles!Liste.DesignationArticle",
                        "Articles!Liste.TypeArticle"}) {
    list[A::sectionArticle].fields.push_back(f);
    list[A::sectionComposant].fields.push_back(f);
  }
  A* provider = Provider(false);
  CArticle::Selection selection;
  selection.codeDe = "A";
  selection.codeA = "Z";
  provider->AttachArticleCriteria(selection, nullptr);
  EXPECT_EQ(Play(provider, nullptr, list), 0);
  ASSERT_EQ(m_run->Of(A::sectionArticle).size(), 2u) << m_run->Text();
  const report_bench::Played a1 = m_run->Of(A::sectionArticle).at(0);
  EXPECT_EQ(a1["Articles!Liste.CodeDe"], "A");
  EXPECT_EQ(a1["Articles!Liste.CodeA"], "Z");
  EXPECT_EQ(a1["Articles!Liste.Etat"], "-1");
  EXPECT_EQ(a1["Articles!Liste.FournEtat"], "2");
  EXPECT_EQ(a1["Articles!Liste.DesignationLigne"], "Marteau");
  EXPECT_EQ(a1["Articles!Liste.DesignationArticle"], "Marteau");
  // The component line of K1 names the component, then the composed article.
  ASSERT_EQ(m_run->Of(A::sectionComposant).size(), 1u) << m_run->Text();
  const report_bench::Played component = m_run->Of(A::sectionComposant).at(0);
  EXPECT_EQ(component["Articles!Liste.DesignationLigne"], "Marteau");
  EXPECT_EQ(component["Articles!Liste.DesignationArticle"], "Boite");
  EXPECT_EQ(component["Articles!Liste.TypeArticle"], std::to_string(CArticle::typeCompose));
  EXPECT_EQ(m_run->Of(A::sectionArticle).at(1)["Articles!Liste.DesignationLigne"], "Boite");

  // Labels: the promotional price, the value applied and the mode of each
  // promotion pass; an article the promotion does not concern gets 0.
  Promo("P1", 10);
  Item("P1", CPromItem::itemFamille, "FAM", 25);
  Promo("P2", 5, 1);  // no item: every article, an amount
  std::vector<Section> labels = kSections;
  for (const char* f : {"Articles!Etiquettes.Promotions", "Articles!Etiquettes.PrixPromo",
                        "Articles!Etiquettes.ValeurPromo", "Articles!Etiquettes.ModePromo"})
    labels[A::sectionArticle].fields.push_back(f);
  A* promoted = Provider(true);
  promoted->m_usePromotions = 1;
  promoted->m_promoFrom = "P1";
  promoted->m_promoTo = "P2";
  EXPECT_EQ(Play(promoted, nullptr, labels), 0);
  std::vector<std::string> got;
  for (const report_bench::Played& played : m_run->Of(A::sectionArticle))
    got.push_back(played["Article.CodeArt"] + " " + played["Articles!Etiquettes.Promotions"] + " " +
                  played["Articles!Etiquettes.PrixPromo"] + " " + played["Articles!Etiquettes.ValeurPromo"] + " " +
                  played["Articles!Etiquettes.ModePromo"]);
  EXPECT_EQ(got, (std::vector<std::string>{"A1 1 15 25 0", "K1 1 0 0 0", "A1 1 15 5 1", "K1 1 35 5 1"}))
      << m_run->Text();
}

// A label model of the dossier prints the promotional price on the PDF.
TEST_F(ArticleList, ALabelModelPrintsThePromotionalPrice) {
  m_dossier.Article("A1", {{"Designation", "Marteau"}, {"PxVenteHT0", 20.0}, {"Option2", 1}, {"Option3", 1}});
  Promo("P1", 25);  // no item: every article
  QTemporaryDir folder;
  const QString model = folder.filePath(QStringLiteral("promo.xml"));
  QFile file(model);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"(<model family="Articles!Etiquettes" name="Promo" margin="10">
  <section number="0" height="10"><text x="0" y="0" w="150" h="6">{Article.Designation} promo {Articles!Etiquettes.PrixPromo:2} au lieu de {Article.PxVenteTTC0:2}</text></section>
</model>)");
  file.close();
  A* provider = Provider(true);
  provider->m_usePromotions = 1;
  provider->m_promoFrom = "P1";
  provider->m_promoTo = "P1";
  const QString pdf = folder.filePath(QStringLiteral("promo.pdf"));
  provider->SetModelName("Promo");
  provider->SetModelPath(FromQString(model));
  provider->SetOutputKind(SPrintBase::kOutputPdf);
  provider->SetPrinterId(SPrintOption::kPrinterPdf);
  provider->SetPrefOutputPathName(FromQString(pdf));
  provider->m_outputCommand = ID_REPORT_PDF;
  provider->RunReport(nullptr, PrintArticlesCallback, Chaine("Modele"));
  const QString text = report_bench::PdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("Marteau promo 15.00 au lieu de 20.00")) ||
              text.contains(QStringLiteral("Marteau promo 15,00 au lieu de 20,00")))
      << text.toStdString();
}

TEST_F(ArticleList, ADepotPassPrintsEachDepotsStock) {
  m_dossier.AddDepot("2", "Deux");
  m_dossier.AddDepot("3", "Trois");
  m_dossier.Article("A1");
  m_dossier.Stock("A1", "1", 1);
  m_dossier.Stock("A1", "2", 2);
  m_dossier.Stock("A1", "3", 0);
  A* provider = Provider(true);
  provider->m_stockMode = 1;
  provider->m_depotFrom = "1";
  provider->m_depotTo = "3";
  std::vector<Section> withDepot = kSections;
  withDepot[A::sectionArticle].fields.push_back("Articles!Etiquettes.Depot");
  EXPECT_EQ(Play(provider, nullptr, withDepot), 0);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"A1", "A1", "A1"})) << m_run->Text();
  // Each label names the depot whose stock it counts.
  std::vector<std::string> depots;
  for (const report_bench::Played& played : m_run->Of(A::sectionArticle))
    depots.push_back(played["Articles!Etiquettes.Depot"]);
  EXPECT_EQ(depots, (std::vector<std::string>{"1", "2", "2"})) << m_run->Text();
  // A range with no depot: an empty report, ended.
  A* empty = Provider(true);
  empty->m_stockMode = 1;
  empty->m_depotFrom = "8";
  empty->m_depotTo = "9";
  EXPECT_EQ(Play(empty), 0);
  EXPECT_TRUE(Labels().empty());
}

TEST_F(ArticleList, TheProgramsModelsPrintTheListAndTheLabels) {
  m_dossier.Supplier("F1", "Forge");
  m_dossier.Article("A1", {{"Designation", "Marteau rouge"}, {"PxVenteTTC0", 12.5}});
  m_dossier.Article("K1", {{"Designation", "Boite outils"}, {"TypeArt", CArticle::typeCompose}});
  m_dossier.SupplierPrice("A1", "F1", 1);
  DocumentsDossier::AjouterComposant("K1", "A1", 2, 0, 1);
  QTemporaryDir folder;
  const QString list = PlayProgramModel(Provider(false), folder.filePath(QStringLiteral("liste.pdf")));
  EXPECT_TRUE(list.contains(QStringLiteral("Liste des articles"))) << list.toStdString();
  EXPECT_TRUE(list.contains(QStringLiteral("Marteau rouge"))) << list.toStdString();
  EXPECT_TRUE(list.contains(QStringLiteral("Composants"))) << list.toStdString();
  EXPECT_TRUE(list.contains(QStringLiteral("F1"))) << list.toStdString();
  const QString labels = PlayProgramModel(Provider(true, 2), folder.filePath(QStringLiteral("etiquettes.pdf")));
  EXPECT_EQ(labels.count(QStringLiteral("Marteau rouge")), 2) << labels.toStdString();
  EXPECT_EQ(labels.count(QStringLiteral("Boite outils")), 2) << labels.toStdString();
}

TEST_F(ArticleList, AFailedPlayStopsEveryPassWithoutTheReportsEnd) {
  m_dossier.Article("A1");
  m_dossier.Article("A2");
  Promo("P1", 10);
  Promo("P2", 10);
  std::vector<Section> sections = kSections;
  sections[A::sectionArticle].stop = true;
  auto* provider = new report_bench::Stopping<A>(1);
  provider->SetModelFamily(kFamilleArticlesEtiquettes);
  provider->m_labels = 1;
  provider->m_copies = 3;
  provider->m_usePromotions = 1;
  m_run = std::make_unique<report_bench::Run>(kFamilleArticlesEtiquettes, sections);
  EXPECT_EQ(m_run->Play(provider, PrintArticlesCallback), 1);
  // Every copy of A1 is played, the last deciding; then nothing more, in
  // no promotion, and the report is not ended.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"A1"})) << m_run->Text();
  EXPECT_FALSE(m_run->Produced());
}

TEST_F(ArticleList, TheRegistersListHasNoSupplierSide) {
  m_dossier.Supplier("F1", "Forge");
  m_dossier.Article("A1", {{"Designation", "Marteau rouge"}});
  m_dossier.Article("A0", {{"Designation", "Sans fournisseur"}});
  m_dossier.Article("K1", {{"Designation", "Boite outils"}, {"TypeArt", CArticle::typeCompose}});
  m_dossier.SupplierPrice("A1", "F1", 1);
  DocumentsDossier::AjouterComposant("K1", "A1", 2, 0, 1);
  ASSERT_GE(m_dossier.Add("ArtLie", {{"CodeArt", "A1"}, {"CodeArtLie", "K1"}, {"QteLiee", 1.0}}), 0);
  // No supplier prices (3, 4) nor linked articles (8, 9); the components
  // and composed articles as in the back office. A supplier criterion
  // given anyway tests nothing: the article without supplier prints.
  auto* till = new A(false);
  till->SetModelFamily(kFamilleArticlesListe);
  EXPECT_FALSE(till->HasSuppliers());
  EXPECT_EQ(till->Fournisseurs(), nullptr);
  SupplierFilter active;
  active.etat = 0;
  till->AttachSupplierCriteria(active, nullptr);
  EXPECT_EQ(till->m_supplierPageShown, 0);
  EXPECT_EQ(Play(till), 0);
  EXPECT_EQ(Sections(), (std::vector<int>{0, 0, 6, 7, 0, 1, 2})) << m_run->Text();
  EXPECT_TRUE(m_run->Produced());
  // Labels by copies, the same as the back office's.
  auto* labels = new A(false);
  labels->SetModelFamily(kFamilleArticlesEtiquettes);
  labels->m_labels = 1;
  labels->m_copies = 2;
  EXPECT_EQ(Play(labels), 0);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"A0", "A0", "A1", "A1", "K1", "K1"})) << m_run->Text();
  // The program's model prints the list without any supplier.
  QTemporaryDir folder;
  auto* printed = new A(false);
  printed->SetModelFamily(kFamilleArticlesListe);
  const QString list = PlayProgramModel(printed, folder.filePath(QStringLiteral("liste.pdf")));
  EXPECT_TRUE(list.contains(QStringLiteral("Marteau rouge"))) << list.toStdString();
  EXPECT_TRUE(list.contains(QStringLiteral("Sans fournisseur"))) << list.toStdString();
  EXPECT_TRUE(list.contains(QStringLiteral("Composants"))) << list.toStdString();
  EXPECT_FALSE(list.contains(QStringLiteral("Forge"))) << list.toStdString();
}

class ArticleListDialog : public report_bench::DialogTest {};

TEST_F(ArticleListDialog, TheRegistersDialogHasNoSupplierPage) {
  for (bool labels : {false, true}) {
    std::unique_ptr<A> provider(NewArticlesProvider(nullptr, labels, false));
    CDlgOptionArticles dialog(provider.get());
    Show(dialog);
    EXPECT_EQ(dialog.GetSupplierPage(), nullptr);
    ASSERT_NE(dialog.GetArticlePage(), nullptr);
    EXPECT_EQ(dialog.GetLabelPage() != nullptr, labels);
    dialog.ActivatePage(dialog.GetArticlePage());
    ASSERT_TRUE(dialog.ApplyOptions());
    EXPECT_EQ(provider->m_supplierPageShown, 0);
  }
}

TEST_F(ArticleListDialog, TheListsPagesAndTheLabelsQuantityModes) {
  {
    A provider;
    provider.SetModelFamily(kFamilleArticlesListe);
    CDlgOptionArticles dialog(&provider);
    Show(dialog);
    EXPECT_EQ(dialog.GetReportName(), Chaine("Impression des articles"));
    ASSERT_NE(dialog.GetGeneralPage(), nullptr);
    EXPECT_EQ(dialog.GetLabelPage(), nullptr);
    EXPECT_EQ(dialog.GetDepotsPage(), nullptr);
    ASSERT_TRUE(dialog.ApplyOptions());
    EXPECT_EQ(provider.m_supplierPageShown, 0);
    EXPECT_EQ(provider.m_copies, 1);
    // The supplier page once shown turns the supplier test on.
    dialog.ActivatePage(dialog.GetSupplierPage());
    ASSERT_TRUE(dialog.ApplyOptions());
    EXPECT_EQ(provider.m_supplierPageShown, 1);
  }
  m_dossier.AddDepot("2", "Deux");
  m_dossier.AddDepot("3", "Trois");
  A provider;
  provider.m_labels = 1;
  provider.SetModelFamily(kFamilleArticlesEtiquettes);
  CDlgOptionArticles dialog(&provider);
  Show(dialog);
  EXPECT_EQ(dialog.GetReportName(), Chaine("Impression des étiquettes Articles"));
  EXPECT_FALSE(dialog.IsCommandEnabled(CPrintDlg::ID_ADVANCED_EXPORT));
  ASSERT_NE(dialog.GetLabelPage(), nullptr);
  ASSERT_NE(dialog.GetDepotsPage(), nullptr);
  // The stock at start: the depots page enabled.
  EXPECT_TRUE(dialog.GetLabelPage()->StockActuel);
  EXPECT_TRUE(dialog.GetDepotsPage()->isEnabled());
  ASSERT_TRUE(dialog.ApplyOptions());
  EXPECT_EQ(provider.m_stockMode, 1);
  // The count chosen: the depots page disabled, all depots together.
  dialog.GetLabelPage()->StockActuel = false;
  dialog.OnLabelModeChanged();
  EXPECT_FALSE(dialog.GetDepotsPage()->isEnabled());
  dialog.GetLabelPage()->CopiesEdit().Edit()->setValue(5);
  ASSERT_TRUE(dialog.ApplyOptions());
  EXPECT_EQ(provider.m_stockMode, 0);
  EXPECT_EQ(provider.m_copies, 5);
  EXPECT_TRUE(provider.m_depotFrom.IsEmpty() && provider.m_depotTo.IsEmpty());
  // Copies out of bounds keep the dialog open.
  dialog.GetLabelPage()->CopiesEdit().Edit()->setValue(100);
  EXPECT_FALSE(dialog.ApplyOptions());
  EXPECT_EQ(provider.m_copies, 5);
}

}  // namespace article_list_test
