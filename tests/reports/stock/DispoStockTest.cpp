// The stock availability report, run on the report bench: the open order
// lines due by the planned date move each article's available quantity.
#include <gtest/gtest.h>

#include <memory>

#include "business/documents/TypePiece.h"
#include "dict/Article.h"
#include "reports/stock/SPrintDispoStock.h"
#include "reports/stock/StockCommands.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"

namespace dispo_stock_test {

using report_bench::Section;
using S = SPrintDispoStock;

const std::vector<Section> kSections = {
    {S::sectionDepot, {"Depot.Code"}},
    {S::sectionArticle, {"Article.CodeArt", "Dispo.Disponible"}},
    {S::sectionLignes, {"Article.CodeArt"}},
    {S::sectionClient, {"Ligne.NumPiece", "Dispo.Disponible", "Dispo.Reserve", "Dispo.Commande"}},
    {S::sectionFournisseur, {"Ligne.NumPiece", "Dispo.Disponible", "Dispo.AVenir"}},
    {S::sectionTotalArticle, {"Dispo.Reserve", "Dispo.AVenir", "Dispo.Commande", "Ligne.NumPiece"}},
    {S::sectionGenerique, {"ArtMaster.CodeArtMaster", "StatArt.QteStock"}},
    {S::sectionTotalDepot, {"Depot.Code", "Dispo.Disponible", "StatArt.QteStock"}},
};

const EDate kPrevue(2024, 3, 15);

class DispoStock : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
  }
  // An article whose statistics bring `stock` into `depot` in January.
  void Article(const char* code, double stock, const char* depot = "1", report_bench::Fields fields = {}) {
    m_dossier.Article(code, fields);
    m_dossier.Statistic(code, depot, 2024, 1, {{"EntreesMois", stock}});
  }
  // An order of `type` numbered `number` with one line of `quantity` of
  // `article` due on `delivery`.
  void Order(uint8_t type, int number, const char* article, double quantity, const EDate& delivery,
             report_bench::Fields line = {}, report_bench::Fields header = {}) {
    const report_bench::Document d =
        m_dossier.AddDocument(type, type == TypePiece::kCommandeClient ? "CC" : "CF", number,
                              EDate(2024, 2, number), "T1", header);
    line.push_back({"DateLivraison", delivery});
    m_dossier.Line(d, article, quantity, line);
  }
  int Play(SPrintDispoStock* provider, const EIxIndex* sort = nullptr) {
    provider->m_options.dateLivraison = kPrevue.GetSDate();
    m_run = std::make_unique<report_bench::Run>(kFamilleDispo, kSections);
    if (sort) provider->KeyRange().key = sort->KeyNumber();
    return m_run->Play(provider, &SPrintDispoStock::Callback, sort);
  }

  report_bench::Dossier m_dossier;
  std::unique_ptr<report_bench::Run> m_run;
};

TEST_F(DispoStock, OrderLinesDueByThePlannedDateMoveTheAvailableQuantity) {
  Article("A1", 3);
  Article("A2", 7);
  Order(TypePiece::kCommandeClient, 1, "A1", 5, kPrevue);                   // on the planned date: listed
  Order(TypePiece::kCommandeFournisseur, 2, "A1", 10, EDate(2024, 3, 1));   // listed
  Order(TypePiece::kCommandeClient, 3, "A1", 2, kPrevue + 1);               // the day after: not listed
  Order(TypePiece::kCommandeClient, 4, "A1", 6, EDate(2024, 3, 2), {{"QteLivree", 6}});  // nothing left
  Order(TypePiece::kCommandeClient, 5, "A1", 9, EDate(2024, 3, 2), {}, {{"Cloture", 1}});  // closed order
  // A delivery note, an invoice and a quote of the article are no orders.
  for (uint8_t type : {TypePiece::kBonLivraison, TypePiece::kFacture, TypePiece::kDevis}) {
    const report_bench::Document d = m_dossier.AddDocument(type, "X", 6, EDate(2024, 2, 6), "T1");
    m_dossier.Line(d, "A1", 4, {{"DateLivraison", EDate(2024, 3, 1)}});
  }
  EXPECT_EQ(Play(new SPrintDispoStock), 0);
  const std::vector<int> expected{S::sectionArticle, S::sectionLignes,       S::sectionClient, S::sectionFournisseur,
                                  S::sectionTotalArticle, S::sectionArticle};
  ASSERT_EQ(m_run->Sections(), expected) << m_run->Text();
  const auto& s = m_run->Stream();
  EXPECT_EQ(s[0].Number("Dispo.Disponible"), 3);
  // A customer line of 5 on a stock of 3, then a supplier line of 10.
  EXPECT_EQ(s[2]["Ligne.NumPiece"], "1");
  EXPECT_EQ(s[2].Number("Dispo.Disponible"), -2);
  EXPECT_EQ(s[2].Number("Dispo.Reserve"), 5);
  EXPECT_EQ(s[2].Number("Dispo.Commande"), 5);
  EXPECT_EQ(s[3].Number("Dispo.Disponible"), 8);
  EXPECT_EQ(s[3].Number("Dispo.AVenir"), 10);
  // The totals, with the last line's document.
  EXPECT_EQ(s[4].Number("Dispo.Reserve"), 5);
  EXPECT_EQ(s[4].Number("Dispo.AVenir"), 10);
  EXPECT_EQ(s[4]["Ligne.NumPiece"], "2");
  // An article without a line: its line alone, its stock available.
  EXPECT_EQ(s[5]["Article.CodeArt"], "A2");
  EXPECT_EQ(s[5].Number("Dispo.Disponible"), 7);

  // The model that comes with the program prints it.
  auto* printed = new SPrintDispoStock;
  printed->SetModelFamily(kFamilleDispo);
  printed->m_options.dateLivraison = kPrevue.GetSDate();
  const QString text =
      report_bench::PlayProgramModel(printed, &SPrintDispoStock::Callback, m_run->Folder() + "/dispo.pdf");
  for (const QString& expected : {QStringLiteral("Disponibilité du stock au 15/03/2024"),
                                  QStringLiteral("Commande client CC 1 du 01/02/2024 15/03/2024 5,00 5,00 -2,00"),
                                  QStringLiteral("Commande fournisseur CF 2 du 02/02/2024 01/03/2024 10,00 8,00")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in " << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("CC 3"))) << text.toStdString();
}

// The stock the documents' stock updates booked is what is available: a
// receipt and a delivery note of the article in the depot listed.
TEST_F(DispoStock, StockBookedByTheSavesIsAvailable) {
  m_dossier.AddDepot("2", "Annexe");
  m_dossier.Article("A1");
  m_dossier.Movement(TypePiece::kBonReception, "A1", 9, EDate(2024, 1, 10));
  m_dossier.Movement(TypePiece::kBonLivraison, "A1", 2, EDate(2024, 2, 1));
  Order(TypePiece::kCommandeClient, 1, "A1", 3, kPrevue);
  auto* provider = new SPrintDispoStock;
  std::strcpy(provider->m_options.depotDe, "1");
  std::strcpy(provider->m_options.depotA, "1");
  EXPECT_EQ(Play(provider), 0);
  const std::vector<int> expected{S::sectionDepot, S::sectionArticle, S::sectionLignes, S::sectionClient,
                                  S::sectionTotalArticle, S::sectionTotalDepot};
  ASSERT_EQ(m_run->Sections(), expected) << m_run->Text();
  const auto& s = m_run->Stream();
  EXPECT_EQ(s[1].Number("Dispo.Disponible"), 7);
  EXPECT_EQ(s[3].Number("Dispo.Disponible"), 4);
  EXPECT_EQ(s[5].Number("StatArt.QteStock"), 7);
}

TEST_F(DispoStock, CurrentDepotFramesItsListAndCountsItsOwnLines) {
  m_dossier.AddDepot("2", "Annexe");
  m_dossier.AddDepot("3", "Réserve");
  Article("A1", 3, "1");
  m_dossier.Statistic("A1", "2", 2024, 1, {{"EntreesMois", 40}});
  Order(TypePiece::kCommandeClient, 1, "A1", 1, kPrevue);
  Order(TypePiece::kCommandeClient, 2, "A1", 30, kPrevue, {{"CodeDepot", "2"}});
  // Two variants of one generic article, grouped after them.
  Article("V1", 2, "1", {{"CodeArtMaster", "G"}});
  Article("V2", 4, "1", {{"CodeArtMaster", "G"}});
  m_dossier.Add("ArtMaster", {{"CodeArtMaster", "G"}});
  const EIxIndex byCode = m_dossier.Sort("Article", {"CodeArt"});
  auto* provider = new SPrintDispoStock;
  std::strcpy(provider->m_options.depotDe, "1");
  std::strcpy(provider->m_options.depotA, "1");
  provider->m_sortFieldId = static_cast<int>(dict::Article::CodeArt.id);
  EXPECT_EQ(Play(provider, &byCode), 0);
  const std::vector<int> expected{S::sectionDepot,   S::sectionArticle,  S::sectionLignes,    S::sectionClient,
                                  S::sectionTotalArticle, S::sectionArticle, S::sectionArticle, S::sectionGenerique,
                                  S::sectionTotalDepot};
  ASSERT_EQ(m_run->Sections(), expected) << m_run->Text();
  const auto& s = m_run->Stream();
  EXPECT_EQ(s[0]["Depot.Code"], "1");
  EXPECT_EQ(s[1].Number("Dispo.Disponible"), 3);  // depot 1's statistics only
  EXPECT_EQ(s[3].Number("Dispo.Disponible"), 2);  // depot 2's line left out
  EXPECT_EQ(s[7]["ArtMaster.CodeArtMaster"], "G");
  EXPECT_EQ(s[7].Number("StatArt.QteStock"), 6);
  // The depot's totals: what is available after each article, and the
  // depot's summed stock.
  EXPECT_EQ(s[8].Number("Dispo.Disponible"), 2 + 2 + 4);
  EXPECT_EQ(s[8].Number("StatArt.QteStock"), 9);
}

}  // namespace dispo_stock_test
