// The reorder report, run on the report bench: what each article is to be
// ordered and which sections play around it.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CArticleQteReappro.h"
#include "business/documents/TypePiece.h"
#include "dict/Article.h"
#include "framework/qt/QtText.h"
#include "reports/stock/SPrintReappro.h"
#include "reports/stock/StockCommands.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"

namespace reappro_test {

using report_bench::Section;

const std::vector<Section> kSections = {
    {SPrintReappro::sectionDepot, {"Depot.Code"}},
    {SPrintReappro::sectionArticle, {"Article.CodeArt", "Article.QteACommander"}},
    {SPrintReappro::sectionFamille, {"Famille.Code"}},
    {SPrintReappro::sectionFournisseur, {"Fourn.Code"}},
    {SPrintReappro::sectionLocalisation, {"Localisation.Code"}},
    {SPrintReappro::sectionFinDepot, {"Depot.Code"}},
    {SPrintReappro::sectionFin, {}},
};

class Reappro : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
  }
  // An article to reorder up to `target` below `alert`, with `stock`.
  void Article(const char* code, double stock, double target, double alert, double multiple = 0,
               report_bench::Fields fields = {}) {
    fields.push_back({"StockMini", target});
    fields.push_back({"SeuilReappro", alert});
    fields.push_back({"MultipleReappro", multiple});
    m_dossier.Article(code, fields);
    m_dossier.Stock(code, "1", stock);
  }
  // Runs the report; the callback's result.
  int Play(SPrintReappro* provider, const EIxIndex* sort = nullptr, std::vector<Section> sections = kSections) {
    m_run = std::make_unique<report_bench::Run>(kFamilleReappro, std::move(sections));
    if (sort) provider->KeyRange().key = sort->KeyNumber();
    return m_run->Play(provider, &SPrintReappro::Callback, sort);
  }
  std::vector<int> Sections() const { return m_run->Sections(); }
  // The quantities of the article lines by code.
  std::map<std::string, double> Quantities() const {
    std::map<std::string, double> quantities;
    for (const report_bench::Played& line : m_run->Of(SPrintReappro::sectionArticle))
      quantities[line["Article.CodeArt"]] = line.Number("Article.QteACommander");
    return quantities;
  }

  report_bench::Dossier m_dossier;
  std::unique_ptr<report_bench::Run> m_run;
};

TEST_F(Reappro, QuantityReachesTheTargetRaisedToTheMultipleOfTheSupplierOrTheArticle) {
  // Virtual stock 3, alert 5, target 10: 7 to order.
  Article("MULT6", 3, 10, 5, 6);        // the article's multiple: 7 raised to 12
  Article("FOURN4", 3, 10, 5, 6, {{"CodeFourn", "F1"}});  // the supplier's 4 wins: 8
  Article("FOURN0", 3, 10, 5, 6, {{"CodeFourn", "F2"}});  // the supplier's 0: the article's 6
  Article("AUCUN", 3, 10, 5);           // no multiple at all: 7 as it is
  Article("HAUT", 6, 10, 5, 6);         // above the alert: none
  Article("SEUIL", 5, 10, 5);           // at the alert: ordered
  Article("CIBLE", 10, 10, 12);         // at the target: none
  m_dossier.Supplier("F1");
  m_dossier.Supplier("F2");
  m_dossier.SupplierPrice("FOURN4", "F1", 4);
  m_dossier.SupplierPrice("FOURN0", "F2", 0);
  auto* provider = new SPrintReappro;
  provider->m_mode = SPrintReappro::modeStock;
  EXPECT_EQ(Play(provider), 0);
  EXPECT_EQ(Quantities(), (std::map<std::string, double>{
                              {"MULT6", 12}, {"FOURN4", 8}, {"FOURN0", 12}, {"AUCUN", 7}, {"SEUIL", 5}}))
      << m_run->Text();
  EXPECT_EQ(Sections().back(), SPrintReappro::sectionFin);
}

TEST_F(Reappro, DepotMultipleAppliesWhenTheSupplierHasNoneAndTheDifferenceWithoutAny) {
  m_dossier.AddDepot("2", "Annexe");
  m_dossier.Supplier("F1");
  for (const char* code : {"FOURN0", "SANS", "FOURN4"}) {
    m_dossier.Article(code, {{"CodeFourn", "F1"}});
    m_dossier.Stock(code, "1", 3);
  }
  m_dossier.SupplierPrice("FOURN0", "F1", 0);
  m_dossier.SupplierPrice("FOURN4", "F1", 4);
  m_dossier.DepotReorder("FOURN0", "1", 10, 5, 6);  // supplier's 0: the depot's 6, 7 becomes 12
  m_dossier.DepotReorder("SANS", "1", 10, 5, 0);    // no multiple anywhere: 7
  m_dossier.DepotReorder("FOURN4", "1", 10, 5, 6);  // the supplier's 4: 8
  auto* provider = new SPrintReappro;
  provider->m_mode = SPrintReappro::modeStock;
  provider->m_depotDe = provider->m_depotA = "1";
  EXPECT_EQ(Play(provider), 0);
  EXPECT_EQ(Quantities(), (std::map<std::string, double>{{"FOURN0", 12}, {"SANS", 7}, {"FOURN4", 8}}))
      << m_run->Text();
}

TEST_F(Reappro, FamilyBreaksFollowOnlyGroupsWithLines) {
  m_dossier.Family("A");
  m_dossier.Family("B");
  Article("A1", 20, 10, 5, 0, {{"CodeFam", "A"}});  // nothing to order
  Article("B1", 0, 10, 5, 0, {{"CodeFam", "B"}});
  Article("C1", 20, 10, 5, 0, {{"CodeFam", "C"}});  // nothing either, after B
  const EIxIndex byFamily = m_dossier.Sort("Article", {"CodeFam", "CodeArt"});
  auto* provider = new SPrintReappro;
  provider->m_mode = SPrintReappro::modeStock;
  provider->m_sortFieldId = static_cast<int>(dict::Article::CodeFam.id);
  EXPECT_EQ(Play(provider, &byFamily), 0);
  EXPECT_EQ(Sections(), (std::vector<int>{1, 2, 6})) << m_run->Text();
  EXPECT_EQ(m_run->Stream()[0]["Article.CodeArt"], "B1");
  EXPECT_EQ(m_run->Stream()[1]["Famille.Code"], "B");

  // The model that comes with the program prints it.
  auto* printed = new SPrintReappro;
  printed->SetModelFamily(kFamilleReappro);
  printed->m_mode = SPrintReappro::modeStock;
  printed->m_sortFieldId = static_cast<int>(dict::Article::CodeFam.id);
  const QString text =
      report_bench::PlayProgramModel(printed, &SPrintReappro::Callback, m_run->Folder() + "/reappro.pdf", &byFamily);
  const QString line = QStringLiteral("B1 B1 0,00 5,00 10,00 10,00");
  EXPECT_TRUE(text.contains(line)) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Famille B"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("A1"))) << text.toStdString();
}

TEST_F(Reappro, DepotWithNothingToOrderPrintsNoHeaderFooterOrPage) {
  m_dossier.AddDepot("2", "Annexe");
  m_dossier.AddDepot("3", "Réserve");
  m_dossier.Article("A1");
  for (const char* depot : {"1", "2", "3"}) m_dossier.DepotReorder("A1", depot, 10, 5, 0);
  m_dossier.Stock("A1", "1", 0);
  m_dossier.Stock("A1", "2", 20);
  m_dossier.Stock("A1", "3", 1);
  auto* provider = new SPrintReappro;
  provider->m_mode = SPrintReappro::modeStock;
  provider->m_depotDe = "1";
  provider->m_depotA = "3";
  m_run = std::make_unique<report_bench::Run>(kFamilleReappro, kSections);
  EXPECT_EQ(m_run->Play(provider, &SPrintReappro::Callback, nullptr, m_run->Folder() + "/depots.pdf"), 0);
  EXPECT_EQ(Sections(), (std::vector<int>{0, 1, 5, 0, 1, 5, 6})) << m_run->Text();
  EXPECT_EQ(m_run->Stream()[0]["Depot.Code"], "1");
  EXPECT_EQ(m_run->Stream()[3]["Depot.Code"], "3");
  EXPECT_EQ(m_run->Stream()[4].Number("Article.QteACommander"), 9);
  // Depot 3's block opens the second page, and there is no third.
  const QString file = m_run->Folder() + "/depots.pdf";
  EXPECT_FALSE(PdfPageText(file, 2).isEmpty());
  EXPECT_TRUE(PdfPageText(file, 3).isEmpty()) << PdfPageText(file, 3).toStdString();
}

TEST_F(Reappro, StatesAndKindsDecideWhichArticlesPrint) {
  Article("ACTIF", 0, 10, 5);
  Article("SOMMEIL", 0, 10, 5, 0, {{"Statut", CArticle::statutSommeil}});
  Article("NONFACT", 0, 10, 5, 0, {{"Statut", CArticle::statutNonFacturable}});
  Article("FORFAIT", 0, 10, 5, 0, {{"TypeArt", CArticle::typeForfait}});
  Article("HORS", 0, 10, 5, 0, {{"HorsStock", 1}});
  struct Case {
    bool dormant, notInvoiceable;
    std::vector<std::string> printed;
  };
  const Case cases[] = {{false, false, {"ACTIF"}},
                        {true, false, {"ACTIF", "SOMMEIL"}},
                        {false, true, {"ACTIF", "NONFACT"}},
                        {true, true, {"ACTIF", "NONFACT", "SOMMEIL"}}};
  for (const Case& c : cases) {
    auto* provider = new SPrintReappro;
    provider->m_mode = SPrintReappro::modeStock;
    provider->m_sommeil = c.dormant;
    provider->m_nonFacturables = c.notInvoiceable;
    EXPECT_EQ(Play(provider), 0);
    std::vector<std::string> printed;
    for (const auto& [code, quantity] : Quantities()) printed.push_back(code);
    EXPECT_EQ(printed, c.printed) << c.dormant << c.notInvoiceable;
  }
}

TEST_F(Reappro, SalesOfThePeriodLowerTheVirtualStock) {
  // Stock 8, alert 5, target 10, 4 sold in March: 6 with the sales, none
  // without; the sales written into the statistics (A1) or booked by the
  // stock updates of an invoice and a ticket (B1: 14, that both take down
  // to 8).
  Article("A1", 8, 10, 5);
  m_dossier.Statistic("A1", "1", 2024, 3, {{"VentesMois", 4}});
  m_dossier.Statistic("A1", "1", 2024, 6, {{"VentesMois", 50}});  // after the period
  Article("B1", 14, 10, 5);
  m_dossier.Movement(TypePiece::kFacture, "B1", 4, EDate(2024, 3, 30));
  m_dossier.Movement(TypePiece::kTicketCaisse, "B1", 2, EDate(2024, 4, 2));  // after the period
  for (bool sales : {true, false}) {
    auto* provider = new SPrintReappro;
    provider->m_mode = SPrintReappro::modeStock;
    provider->m_periodeVentes = sales;
    provider->m_debut = EDate(2024, 1, 1);
    provider->m_fin = EDate(2024, 3, 31);
    EXPECT_EQ(Play(provider), 0);
    const std::map<std::string, double> expected = sales ? std::map<std::string, double>{{"A1", 6}, {"B1", 6}}
                                                         : std::map<std::string, double>{};
    EXPECT_EQ(Quantities(), expected) << m_run->Text();
  }
}

TEST_F(Reappro, AllDepotsSumEachDepotWithItsOwnOpenOrders) {
  m_dossier.AddDepot("2", "Annexe");
  m_dossier.Article("A1");
  for (const char* depot : {"1", "2"}) {
    m_dossier.DepotReorder("A1", depot, 10, 5, 0);
    m_dossier.Stock("A1", depot, 0);
  }
  // An open supplier order of 4 in depot 2 only, read from the documents.
  const report_bench::Document order = m_dossier.AddDocument(TypePiece::kCommandeFournisseur, "CF", 1, EDate(2024, 5, 2), "F1");
  m_dossier.Line(order, "A1", 4, {{"CodeDepot", "2"}});
  auto* provider = new SPrintReappro;
  provider->m_mode = SPrintReappro::modeFournisseursComposants;
  EXPECT_EQ(Play(provider), 0);
  // Depot 1 needs 10, depot 2 needs 10 - 4.
  EXPECT_EQ(Quantities(), (std::map<std::string, double>{{"A1", 16}})) << m_run->Text();

  // The open quantities are kept per type and depot: one table answers
  // each depot with its own.
  CArticleQteReappro articles;
  char code[dict::Article::CodeArt.width] = "A1";
  ASSERT_GE(articles.GetEqual(0, code, sizeof code), 0);
  EXPECT_EQ(articles.CalcQteEnCours(TypePiece::kCommandeFournisseur, "1"), 0);
  EXPECT_EQ(articles.CalcQteEnCours(TypePiece::kCommandeFournisseur, "2"), 4);
  EXPECT_EQ(articles.CalcQteEnCours(TypePiece::kCommandeFournisseur, ""), 4);
}

TEST_F(Reappro, CancelledSectionStopsTheRunWithoutItsEnd) {
  for (const char* code : {"A1", "A2", "A3"}) Article(code, 0, 10, 5);
  std::vector<Section> sections = kSections;
  sections[SPrintReappro::sectionArticle].stop = true;
  auto* provider = new report_bench::Stopping<SPrintReappro>(2);
  provider->m_mode = SPrintReappro::modeStock;
  EXPECT_EQ(Play(provider, nullptr, sections), 1);
  // Two lines played, the third refused; no end of the report and no PDF.
  EXPECT_EQ(Sections(), (std::vector<int>{1, 1})) << m_run->Text();
  EXPECT_FALSE(m_run->Produced());

  // Nothing to order: the report ends without a section.
  auto* none = new SPrintReappro;
  none->m_mode = SPrintReappro::modeStock;
  none->m_articles.codeDe = none->m_articles.codeA = "ZZ";
  EXPECT_EQ(Play(none), 0);
  EXPECT_TRUE(Sections().empty()) << m_run->Text();
  EXPECT_TRUE(m_run->Produced());
}

}  // namespace reappro_test
