// The portfolios of orders and quotes, run on the report bench: which lines
// they keep, and the breaks and totals around them.
#include <gtest/gtest.h>

#include <memory>

#include "business/documents/TypePiece.h"
#include "dict/Ligne.h"
#include "reports/documents/CEtatCommandes.h"
#include "reports/documents/SPrintPortefeuille.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"

namespace portefeuille_test {

namespace L = dict::Ligne;
using report_bench::Document;
using report_bench::Section;

// The sections of every portfolio, with the fields the tests read.
std::vector<Section> Sections() {
  const std::vector<std::string> total{"Ligne.CodeTiers", "Ligne.CodeArticle", "Ligne.Quantite", "Ligne.MontantHT"};
  std::vector<Section> sections{
      {0, {"Depot.Code"}},
      {1, {"Ligne.NumPiece", "Ligne.CodeArticle", "Ligne.CodeTiers", "Ligne.Quantite", "Ligne.MontantHT"}},
      {2, {"Ligne.Quantite", "Ligne.MontantHT", "Devises.Code"}},
      {10, {"LigneComp.CodeArticle", "LigneComp.Quantite"}},
  };
  for (int s = 3; s <= 8; ++s) sections.push_back({s, total});
  sections.push_back({9, {"Depot.Code", "Ligne.Quantite"}});
  return sections;
}

const EDate kDate(2024, 4, 10);

class Portefeuille : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    m_dossier.Currency("EUR", "Euro", 1);
    for (const char* code : {"A1", "A2"}) m_dossier.Article(code);
    for (const char* code : {"C1", "C2"}) m_dossier.Customer(code);
  }
  // A document of `type` of the day, and a line of `quantity` at 10.
  Document Doc(uint8_t type, const char* prefix, int number, const char* party, report_bench::Fields header = {}) {
    return m_dossier.AddDocument(type, prefix, number, kDate, party, header);
  }
  long Line(const Document& d, const char* article, double quantity, report_bench::Fields fields = {}) {
    fields.push_back({"PxUnitHT", 10.0});
    return m_dossier.Line(d, article, quantity, fields);
  }
  // Runs the portfolio of `provider` in `sort` (none: the line key 0).
  int Play(SPrintPortefeuille* provider, const EIxIndex* sort = nullptr, std::vector<Section> sections = Sections()) {
    m_run = std::make_unique<report_bench::Run>(provider->GetType() == TypePiece::kDevis ? kFamillePortefeuilleDevis
                                                : provider->GetType() == TypePiece::kCommandeFournisseur
                                                    ? kFamilleCommandesFourn
                                                    : kFamilleCommandesClients,
                                                std::move(sections));
    if (sort) {
      provider->KeyRange().key = sort->KeyNumber();
      provider->m_sortFieldId = static_cast<int>(sort->GetField(sort->Count() - 1));
    }
    return m_run->Play(provider, &SPrintPortefeuille::Callback, sort);
  }
  // The documents of the lines played, in order.
  std::vector<std::string> Numbers() const {
    std::vector<std::string> numbers;
    for (const report_bench::Played& p : m_run->Of(1)) numbers.push_back(p["Ligne.NumPiece"]);
    return numbers;
  }

  report_bench::Dossier m_dossier;
  std::unique_ptr<report_bench::Run> m_run;
};

TEST_F(Portefeuille, OrderChoicesAndTheDeliveryDateThatDecides) {
  const Document open = Doc(TypePiece::kCommandeClient, "CC", 1, "C1");
  Line(open, "A1", 5);                           // something left
  Line(open, "A2", 3, {{"QteLivree", 3}});       // nothing left
  const Document closed = Doc(TypePiece::kCommandeClient, "CC", 2, "C1", {{"Cloture", 1}});
  Line(closed, "A1", 4, {{"QteLivree", 4}});
  // Lines without a delivery date of their own: their document's, else
  // the document date, decides.
  const Document dated = Doc(TypePiece::kCommandeClient, "CC", 3, "C2", {{"DateLivraison", EDate(2024, 5, 2)}});
  Line(dated, "A1", 1);
  const Document late = Doc(TypePiece::kCommandeClient, "CC", 4, "C2", {{"DateLivraison", EDate(2024, 7, 1)}});
  Line(late, "A1", 1);
  Line(Doc(TypePiece::kCommandeClient, "CC", 5, "C2"), "A1", 1);
  // A supplier order of the same articles is none of the customers'.
  Line(Doc(TypePiece::kCommandeFournisseur, "CC", 6, "C2"), "A1", 1);
  struct Case {
    int choice;  // 0 not delivered, 1 settled, 2 all
    std::vector<std::string> numbers;
  };
  const Case cases[] = {{0, {"1", "3", "5"}}, {1, {"1", "2"}}, {2, {"1", "1", "2", "3", "5"}}};
  for (const Case& c : cases) {
    auto* provider = new SPrintCommandesClient;
    provider->m_nonLivrees = c.choice == 0;
    provider->m_soldees = c.choice == 1;
    provider->m_toutes = c.choice == 2;
    provider->m_livraisonDebut = kDate;
    provider->m_livraisonFin = EDate(2024, 6, 30);
    EXPECT_EQ(Play(provider), 0);
    EXPECT_EQ(Numbers(), c.numbers) << c.choice << ": " << m_run->Text();
  }
}

TEST_F(Portefeuille, DepotChangeInsideOneCustomerClosesTheCustomerFirst) {
  m_dossier.AddDepot("2", "Annexe");
  const Document d = Doc(TypePiece::kCommandeClient, "CC", 1, "C1");
  Line(d, "A1", 1, {{"CodeDepot", "1"}});
  Line(d, "A1", 2, {{"CodeDepot", "2"}});
  Line(Doc(TypePiece::kCommandeClient, "CC", 2, "C2"), "A2", 4, {{"CodeDepot", "2"}});
  const EIxIndex byDepotAndCustomer = m_dossier.Sort("Ligne", {"CodeDepot", "CodeTiers"});
  auto* provider = new SPrintCommandesClient;
  provider->m_depotDe = "1";
  provider->m_depotA = "2";
  EXPECT_EQ(Play(provider, &byDepotAndCustomer), 0);
  EXPECT_EQ(m_run->Sections(), (std::vector<int>{0, 1, 5, 9, 0, 1, 5, 1, 5, 9, 2})) << m_run->Text();
  const auto& s = m_run->Stream();
  EXPECT_EQ(s[2]["Ligne.CodeTiers"], "C1");
  EXPECT_EQ(s[2].Number("Ligne.Quantite"), 1);
  EXPECT_EQ(s[3]["Depot.Code"], "1");
  EXPECT_EQ(s[3].Number("Ligne.Quantite"), 1);
  EXPECT_EQ(s[4]["Depot.Code"], "2");
  EXPECT_EQ(s[9].Number("Ligne.Quantite"), 6);
  EXPECT_EQ(s[10].Number("Ligne.Quantite"), 7);
  // The line after each total is as it was read.
  EXPECT_EQ(s[5].Number("Ligne.Quantite"), 2);

  // The model that comes with the program prints it.
  auto* printed = new SPrintCommandesClient;
  printed->SetModelFamily(kFamilleCommandesClients);
  printed->m_depotDe = "1";
  printed->m_depotA = "2";
  printed->m_sortFieldId = static_cast<int>(L::CodeTiers.id);
  const QString text = report_bench::PlayProgramModel(printed, &SPrintPortefeuille::Callback,
                                                      m_run->Folder() + "/clients.pdf", &byDepotAndCustomer);
  for (const QString& expected :
       {QStringLiteral("Dépôt 1"), QStringLiteral("CC 1 10/04/2024 C1 A1 A1 1,00 1,00 10,00 10,00"),
        QStringLiteral("Total client C1 1,00 1,00 10,00"), QStringLiteral("Total du dépôt 2"),
        QStringLiteral("Total EUR Euro 7,00 7,00 70,00")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in " << text.toStdString();
}

TEST_F(Portefeuille, CompanyCurrencyMakesOneCurrencyGroup) {
  m_dossier.Currency("USD", "Dollar", 2);
  Line(Doc(TypePiece::kCommandeClient, "CC", 1, "C1"), "A1", 1);
  const Document usd = Doc(TypePiece::kCommandeClient, "CC", 2, "C2", {{"CodeDevise", "USD"}, {"TauxDevise", 2.0}});
  Line(usd, "A1", 1, {{"CodeDevise", "USD"}});
  const EIxIndex byCurrency = m_dossier.Sort("Ligne", {"CodeDevise", "CodeArticle"});
  for (bool company : {true, false}) {
    auto* provider = new SPrintCommandesClient;
    provider->m_printEuro = company;
    EXPECT_EQ(Play(provider, &byCurrency), 0);
    const std::vector<report_bench::Played> totals = m_run->Of(2);
    if (company) {
      // Converted at the document's rate into one total.
      ASSERT_EQ(totals.size(), 1u) << m_run->Text();
      EXPECT_EQ(totals[0].Number("Ligne.MontantHT"), 10 + 5);
    } else {
      ASSERT_EQ(totals.size(), 2u) << m_run->Text();
      EXPECT_EQ(totals[0].Number("Ligne.MontantHT"), 10);
      EXPECT_EQ(totals[0]["Devises.Code"], "EUR");
      EXPECT_EQ(totals[1]["Devises.Code"], "USD");
    }
  }
}

TEST_F(Portefeuille, ComponentsByArticleGatherOrderAndComponentLines) {
  m_dossier.Article("K1");
  Line(Doc(TypePiece::kCommandeClient, "CC", 1, "C1"), "A1", 2);
  const Document composed = Doc(TypePiece::kCommandeClient, "CC", 2, "C2");
  Line(composed, "K1", 1);
  m_dossier.ComponentLine(composed, 1, "A1", 3);
  const EIxIndex byArticle = m_dossier.Sort("Ligne", {"CodeArticle"});
  auto* provider = new SPrintCommandesClient;
  provider->m_composants = true;
  EXPECT_EQ(Play(provider, &byArticle), 0);
  EXPECT_EQ(m_run->Sections(), (std::vector<int>{1, 10, 3, 2})) << m_run->Text();
  const auto& s = m_run->Stream();
  EXPECT_EQ(s[1]["LigneComp.CodeArticle"], "A1");
  EXPECT_EQ(s[1].Number("LigneComp.Quantite"), 3);
  EXPECT_EQ(s[2]["Ligne.CodeArticle"], "A1");
  EXPECT_EQ(s[2].Number("Ligne.Quantite"), 5);
}

TEST_F(Portefeuille, SupplierGroupsEachGetTheirFooterTheLastAtTheEnd) {
  for (const char* code : {"F1", "F2"}) m_dossier.Supplier(code);
  Line(Doc(TypePiece::kCommandeFournisseur, "CF", 1, "F1"), "A1", 1);
  Line(Doc(TypePiece::kCommandeFournisseur, "CF", 2, "F1"), "A2", 2);
  Line(Doc(TypePiece::kCommandeFournisseur, "CF", 3, "F2"), "A1", 4);
  const EIxIndex bySupplier = m_dossier.Sort("Ligne", {"TypePiece", "TypeLigne", "CodeTiers"});
  EXPECT_EQ(Play(new SPrintCommandesFourn, &bySupplier), 0);
  EXPECT_EQ(m_run->Sections(), (std::vector<int>{1, 1, 5, 1, 5, 2})) << m_run->Text();
  const auto& s = m_run->Stream();
  EXPECT_EQ(s[2]["Ligne.CodeTiers"], "F1");
  EXPECT_EQ(s[2].Number("Ligne.Quantite"), 3);
  EXPECT_EQ(s[4]["Ligne.CodeTiers"], "F2");
  EXPECT_EQ(s[5].Number("Ligne.Quantite"), 7);
  auto* printed = new SPrintCommandesFourn;
  printed->SetModelFamily(kFamilleCommandesFourn);
  printed->m_sortFieldId = static_cast<int>(L::CodeTiers.id);
  const QString text = report_bench::PlayProgramModel(printed, &SPrintPortefeuille::Callback,
                                                      m_run->Folder() + "/fournisseurs.pdf", &bySupplier);
  EXPECT_TRUE(text.contains(QStringLiteral("Total fournisseur F2 4,00 4,00 40,00 Total EUR Euro 7,00")))
      << text.toStdString();

  // A cancelled section stops the run without its end.
  std::vector<Section> sections = portefeuille_test::Sections();
  sections[1].stop = true;
  auto* stopped = new report_bench::Stopping<SPrintCommandesFourn>(1);
  EXPECT_EQ(Play(stopped, &bySupplier, sections), 1);
  EXPECT_EQ(m_run->Sections(), (std::vector<int>{1})) << m_run->Text();
  EXPECT_FALSE(m_run->Produced());
}

TEST_F(Portefeuille, QuoteStateAndTheQuoteLineOwnDeliveryDate) {
  Line(Doc(TypePiece::kDevis, "DV", 1, "C1", {{"EtatDevis", 2}}), "A1", 1, {{"DateLivraison", kDate}});
  Line(Doc(TypePiece::kDevis, "DV", 2, "C1", {{"EtatDevis", 1}}), "A1", 1, {{"DateLivraison", kDate}});
  const Document noDate = Doc(TypePiece::kDevis, "DV", 3, "C1", {{"EtatDevis", 2}, {"DateLivraison", kDate}});
  Line(noDate, "A2", 1);
  // An order with a quote's prefix and number.
  Line(Doc(TypePiece::kCommandeClient, "DV", 1, "C1"), "A1", 1, {{"DateLivraison", kDate}});
  struct Case {
    bool accepted;
    EDate deliveryStart;
    std::vector<std::string> numbers;
  };
  const Case cases[] = {
      {false, EDate(), {"1", "2", "3"}},  // an open start: the line without a date too
      {false, kDate, {"1", "2"}},         // a start: the quote lines without a date left out
      {true, EDate(), {"1", "3"}},
  };
  for (const Case& c : cases) {
    auto* provider = new SPrintDevis;
    provider->m_filtreEtat = c.accepted;
    provider->m_etat = 2;
    provider->m_livraisonDebut = c.deliveryStart;
    EXPECT_EQ(Play(provider), 0);
    EXPECT_EQ(Numbers(), c.numbers) << c.accepted << ": " << m_run->Text();
  }
  auto* printed = new SPrintDevis;
  printed->SetModelFamily(kFamillePortefeuilleDevis);
  printed->m_filtreEtat = true;
  printed->m_etat = 2;
  const QString text = report_bench::PlayProgramModel(printed, &SPrintPortefeuille::Callback,
                                                      m_run->Folder() + "/devis.pdf");
  EXPECT_TRUE(text.contains(QStringLiteral("Portefeuille des devis Client"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("DV 3 10/04/2024 C1 A2 A2 1,00"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("DV 2"))) << text.toStdString();
}

}  // namespace portefeuille_test
