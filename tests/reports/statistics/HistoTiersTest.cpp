// The customer sales history and the supplier purchase history, run on the
// report bench: the documents each mode reads, the period's ends, the
// listing by article code, the currency blocks, the register and the
// parties that print nothing; the models' PDF text; the commands and the
// dialogs' choices.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

#include "business/documents/TypePiece.h"
#include "business/company/CDevises.h"
#include "business/company/CSociete.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "dict/Ligne.h"
#include "reports/framework/COptionClient.h"
#include "dict/Representant.h"
#include "framework/tervil/CCondition.h"
#include "reports/statistics/SPrintStatClient.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionPrintDevises.h"
#include "reports/statistics/CPrintHistoTiers.h"
#include "reports/statistics/SPrintHistoTiers.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"
#include "tests/reports/statistics/CommandClosing.h"

namespace histo_tiers_test {

using report_bench::Section;
using C = SPrintHistoClient;
using F = SPrintHistoFourn;

std::vector<Section> SectionsClient() {
  return {{C::sectionTiers, {"Client.Code"}},
          {C::sectionLigneTiers, {"Ligne.NumPiece", "Ligne.Quantite"}},
          {C::sectionLigneTiersMarquee, {"Ligne.NumPiece", "Ligne.Quantite"}},
          {C::sectionTotalTiers, {"Client.Code", "Ligne.Quantite"}},
          {C::sectionSousTotalArticle, {"Ligne.CodeArticle", "Ligne.Quantite"}},
          {C::sectionTotalDevise, {"Devises.Code", "Ligne.Quantite"}}};
}

std::vector<Section> SectionsFourn() {
  return {{F::sectionTiers, {"Fourn.Code"}},
          {F::sectionLigneTiers, {"Ligne.NumPiece", "Ligne.Quantite"}},
          {F::sectionLigneTiersMarquee, {"Ligne.NumPiece", "Ligne.Quantite"}},
          {F::sectionTotalTiers, {"Fourn.Code", "Ligne.Quantite"}},
          {F::sectionTotalDevise, {"Devises.Code", "Ligne.Quantite"}}};
}

class HistoTiers : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    m_dossier.Currency("EUR", "Euro", 1);
    m_dossier.Article("A1");
    m_dossier.Article("A2");
  }
  report_bench::Document Piece(uint8_t type, int32_t number, const EDate& date, const char* party = "C1",
                               const report_bench::Fields& f = {}, const char* prefix = "D") {
    return m_dossier.AddDocument(type, prefix, number, date, party, f);
  }
  template <class P>
  P* Provider(int mode = 0, bool local = true) {
    auto* p = new P;
    p->m_mode = mode;
    p->m_printEuro = local;
    p->m_debut = EDate(2026, 1, 1);
    p->m_fin = EDate(2026, 12, 31);
    return p;
  }
  // Fills and plays; the callback's result (-1: the fill failed).
  template <class P>
  int Play(P* provider, std::vector<Section> sections) {
    if (!provider->Fill()) {
      delete provider;
      return -1;
    }
    m_client = std::is_same_v<P, C> || std::is_base_of_v<C, P>;
    m_run = std::make_unique<report_bench::Run>(m_client ? kFamilleHistoClients : kFamilleHistoFournisseurs,
                                                std::move(sections));
    return m_run->Play(provider, &P::Callback);
  }
  // Clears the currency of the lines of document `number` (the bench
  // gives a line the company's).
  static void WithoutCurrency(int32_t number) {
    EDataTable lignes(dict::Ligne::kTableId, nullptr);
    for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext()) {
      auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
      int32_t n = 0;
      std::memcpy(&n, l + dict::Ligne::NumPiece.offset, sizeof n);
      if (n != number) continue;
      std::memset(l + dict::Ligne::CodeDevise.offset, 0, dict::Ligne::CodeDevise.width);
      ASSERT_GE(lignes.Update(), 0);
    }
  }
  int PlayClient(C* p) { return Play(p, SectionsClient()); }
  int PlayFourn(F* p) { return Play(p, SectionsFourn()); }
  // The stream as "0 C1 | 1 7 2 | 3 C1 2 | 5 EUR 2": the party's code, the
  // line's number, the article, the currency, with the quantity.
  std::string Stream() const {
    std::string text;
    for (const report_bench::Played& s : m_run->Stream()) {
      if (!text.empty()) text += " | ";
      text += std::to_string(s.section);
      const auto n = [&](const char* f) { return " " + std::to_string(static_cast<int>(s.Number(f))); };
      const char* tiers = m_client ? "Client.Code" : "Fourn.Code";
      if (s.section == 0) text += " " + s[tiers];
      else if (s.section == 1 || s.section == 2) text += " " + s["Ligne.NumPiece"] + n("Ligne.Quantite");
      else if (s.section == 3) text += " " + s[tiers] + n("Ligne.Quantite");
      else if (m_client && s.section == C::sectionSousTotalArticle) text += " " + s["Ligne.CodeArticle"] + n("Ligne.Quantite");
      else text += " " + s["Devises.Code"] + n("Ligne.Quantite");
    }
    return text;
  }

  report_bench::Dossier m_dossier;
  std::unique_ptr<report_bench::Run> m_run;
  bool m_client = true;
};

// Mode 0 reads the invoices and the tickets, never a delivery note; mode 1
// the notes, the invoices and the tickets, a note and the invoice made
// from it both listed. A ticket taken over by an invoice is never listed;
// the period takes both of its ends, the year's first and last days.
TEST_F(HistoTiers, EachModeReadsItsDocumentsWithinThePeriod) {
  m_dossier.Customer("C1");
  m_dossier.Line(Piece(TypePiece::kFacture, 1, EDate(2026, 1, 1)), "A1", 2);
  m_dossier.Line(Piece(TypePiece::kBonLivraison, 2, EDate(2026, 12, 31)), "A1", 3);
  m_dossier.Line(Piece(TypePiece::kTicketCaisse, 3, EDate(2026, 6, 30)), "A1", 4);
  m_dossier.Line(Piece(TypePiece::kTicketCaisse, 4, EDate(2026, 6, 30), "C1", {{"TypeTransfert", TypePiece::kFacture}}),
                 "A1", 50);
  m_dossier.Line(Piece(TypePiece::kFacture, 5, EDate(2027, 1, 1)), "A1", 60);
  m_dossier.Line(Piece(TypePiece::kFacture, 6, EDate(2025, 12, 31)), "A1", 70);
  EXPECT_EQ(PlayClient(Provider<C>(0)), 1);
  EXPECT_EQ(Stream(), "0 C1 | 1 1 2 | 1 3 4 | 3 C1 6 | 5 EUR 6") << m_run->Text();
  EXPECT_EQ(PlayClient(Provider<C>(1)), 1);
  EXPECT_EQ(Stream(), "0 C1 | 1 2 3 | 1 1 2 | 1 3 4 | 3 C1 9 | 5 EUR 9") << m_run->Text();
  EXPECT_EQ(ToQString(C::TitreOf(0)), QStringLiteral("Historique des ventes par client"));
  EXPECT_EQ(ToQString(C::TitreOf(1)), QStringLiteral("Historique des bons de livraisons par client"));
}

// Listed by article code: a sub-total after each article; a customer
// without lines, or whose only line fails the article criteria, prints
// nothing, not even its header; a line whose document is missing is
// neither printed nor totalled.
TEST_F(HistoTiers, ListingByArticleGivesSubTotalsAndPartiesWithoutLinesPrintNothing) {
  m_dossier.Customer("C1");
  m_dossier.Customer("C2");
  m_dossier.Customer("C3");
  const report_bench::Document d = Piece(TypePiece::kFacture, 1, EDate(2026, 3, 31));
  m_dossier.Line(d, "A2", 3);
  m_dossier.Line(d, "A1", 2);
  m_dossier.Line(Piece(TypePiece::kFacture, 2, EDate(2026, 4, 1)), "A1", 1);
  m_dossier.Line(Piece(TypePiece::kFacture, 3, EDate(2026, 4, 1), "C3"), "A2", 5);
  // A line of C1 whose document is gone.
  m_dossier.Line(report_bench::Document{TypePiece::kFacture, "D", 99, EDate(2026, 5, 1), "C1"}, "A1", 40);
  C* p = Provider<C>();
  p->m_listerPar = C::kListerParArticle;
  EXPECT_EQ(PlayClient(p), 1);
  EXPECT_EQ(Stream(), "0 C1 | 1 1 2 | 1 2 1 | 4 A1 3 | 1 1 3 | 4 A2 3 | 3 C1 6 | 0 C3 | 1 3 5 | 4 A2 5 | 3 C3 5 | "
                      "5 EUR 11")
      << m_run->Text();
  // Only A1: C3 prints nothing.
  C* a1 = Provider<C>();
  a1->m_selection.codeDe = a1->m_selection.codeA = "A1";
  EXPECT_EQ(PlayClient(a1), 1);
  EXPECT_EQ(Stream(), "0 C1 | 1 1 2 | 1 2 1 | 3 C1 3 | 5 EUR 3") << m_run->Text();
  // Nothing at all: no section, the report not ended.
  C* none = Provider<C>();
  none->m_debut = none->m_fin = EDate(2026, 2, 28);
  EXPECT_EQ(PlayClient(none), 1);
  EXPECT_TRUE(m_run->Stream().empty()) << m_run->Text();
  EXPECT_FALSE(m_run->Produced());
}

// Not in the local currency, a customer's lines in two currencies are
// separated by its total, the currency total and its header again; a
// line without currency stays in the current block. The register limits
// the history to its prefix.
TEST_F(HistoTiers, CurrencyBlocksOfACustomerAndTheRegistersPrefix) {
  m_dossier.Currency("CHF", "Franc suisse", 0.9);
  m_dossier.Customer("C1");
  m_dossier.Customer("C2");
  m_dossier.Line(Piece(TypePiece::kFacture, 1, EDate(2026, 5, 5)), "A1", 2);
  m_dossier.Line(Piece(TypePiece::kFacture, 2, EDate(2026, 5, 6), "C1", {{"CodeDevise", "CHF"}}), "A1", 3,
                 {{"CodeDevise", "CHF"}});
  m_dossier.Line(Piece(TypePiece::kFacture, 3, EDate(2026, 5, 7), "C2"), "A1", 4);
  WithoutCurrency(3);
  EXPECT_EQ(PlayClient(Provider<C>(0, false)), 1);
  EXPECT_EQ(Stream(), "0 C1 | 1 2 3 | 3 C1 3 | 5 CHF 3 | 0 C1 | 1 1 2 | 3 C1 2 | 0 C2 | 1 3 4 | 3 C2 4 | 5 EUR 6")
      << m_run->Text();
  // The list-by choice is ignored outside the local currency.
  C* byArticle = Provider<C>(0, false);
  byArticle->m_listerPar = C::kListerParArticle;
  EXPECT_EQ(PlayClient(byArticle), 1);
  EXPECT_EQ(Stream().find(" 4 A1"), std::string::npos) << m_run->Text();

  m_dossier.Line(Piece(TypePiece::kTicketCaisse, 7, EDate(2026, 7, 31), "C2", {}, "001"), "A2", 6);
  m_dossier.Line(Piece(TypePiece::kTicketCaisse, 8, EDate(2026, 7, 31), "C2", {}, "002"), "A2", 9);
  C* caisse = Provider<C>();
  caisse->m_prefixeCaisse = "001";
  EXPECT_EQ(PlayClient(caisse), 1);
  EXPECT_EQ(Stream(), "0 C2 | 1 7 6 | 3 C2 6 | 5 EUR 6") << m_run->Text();
  // The register program's history plays every line as section 1, in
  // the local currency.
  m_dossier.Article("HS", {{"bOptionHorsStock", 1}});
  m_dossier.Line(Piece(TypePiece::kFacture, 9, EDate(2026, 8, 1), "C2"), "HS", 1);
  C* flagged = Provider<C>();
  EXPECT_EQ(PlayClient(flagged), 1);
  EXPECT_NE(Stream().find("2 9 1"), std::string::npos) << m_run->Text();
  auto* registre = new C(true);
  registre->m_printEuro = 1;
  registre->m_debut = EDate(2026, 8, 1);
  registre->m_fin = EDate(2026, 8, 31);
  EXPECT_EQ(PlayClient(registre), 1);
  EXPECT_EQ(Stream(), "0 C2 | 1 9 1 | 3 C2 1 | 5 EUR 1") << m_run->Text();
}

// The customer order's first segment: a classification walks only its
// customers, and an order by currency code only the customers whose
// currency lies within the currencies page's codes. The reps page's state
// and saved filter keep the lines of their reps only.
TEST_F(HistoTiers, ClassificationCurrencyOrderAndTheRepsStateBoundTheHistory) {
  m_dossier.Currency("CHF", "Franc suisse", 0.9);
  m_dossier.Customer("C1", "", {{"Statut", 1}, {"CodeDevise", "EUR"}});
  m_dossier.Customer("C2", "", {{"Statut", 2}, {"CodeDevise", "CHF"}});
  m_dossier.Customer("C3", "", {{"Statut", 2}, {"CodeDevise", "EUR"}});
  m_dossier.Add("Representant", {{"Code", "V1"}, {"Nom", "Alain"}, {"Etat", 0}});
  m_dossier.Add("Representant", {{"Code", "V2"}, {"Nom", "Zoé"}, {"Etat", 1}});
  m_dossier.Line(Piece(TypePiece::kFacture, 1, EDate(2026, 1, 31), "C1"), "A1", 1, {{"CodeRepresentant", "V1"}});
  m_dossier.Line(Piece(TypePiece::kFacture, 2, EDate(2026, 2, 28), "C2"), "A1", 2, {{"CodeRepresentant", "V2"}});
  m_dossier.Line(Piece(TypePiece::kFacture, 3, EDate(2026, 12, 31), "C3"), "A1", 3, {{"CodeRepresentant", "V1"}});

  const EIxIndex byClassification = m_dossier.Sort("Client", {"Statut", "Code"});
  C* classified = Provider<C>();
  classified->KeyRange().key = byClassification.KeyNumber();
  statclient::SortRange(&byClassification, ClientFilter{}, 2, classified->KeyRange(), classified->m_bounded);
  EXPECT_EQ(PlayClient(classified), 1);
  EXPECT_EQ(Stream(), "0 C2 | 1 2 2 | 3 C2 2 | 0 C3 | 1 3 3 | 3 C3 3 | 5 EUR 5") << m_run->Text();

  const EIxIndex byCurrency = m_dossier.Sort("Client", {"CodeDevise", "Code"});
  struct Case {
    const char* from;
    const char* to;
    const char* stream;
  } cases[] = {{"CHF", "CHF", "0 C2 | 1 2 2 | 3 C2 2 | 5 EUR 2"},
               {"EUR", "EUR", "0 C1 | 1 1 1 | 3 C1 1 | 0 C3 | 1 3 3 | 3 C3 3 | 5 EUR 4"},
               // An empty "to" leaves the order open.
               {"EUR", "", "0 C2 | 1 2 2 | 3 C2 2 | 0 C1 | 1 1 1 | 3 C1 1 | 0 C3 | 1 3 3 | 3 C3 3 | 5 EUR 6"}};
  for (const Case& c : cases) {
    C* p = Provider<C>();
    p->KeyRange().key = byCurrency.KeyNumber();
    statclient::SortRange(&byCurrency, ClientFilter{}, 0, p->KeyRange(), p->m_bounded, c.from, c.to);
    EXPECT_EQ(p->m_bounded, c.to[0] ? 1 : 0) << c.from << "-" << c.to;
    EXPECT_EQ(PlayClient(p), 1);
    EXPECT_EQ(Stream(), c.stream) << c.from << "-" << c.to << "\n" << m_run->Text();
  }

  // Reps: inactive ones only, then every state through a saved filter.
  C* inactive = Provider<C>();
  inactive->m_repsActifs = true;
  inactive->m_repEtat = 1;
  EXPECT_EQ(PlayClient(inactive), 1);
  EXPECT_EQ(Stream(), "0 C2 | 1 2 2 | 3 C2 2 | 5 EUR 2") << m_run->Text();
  C* filtered = Provider<C>();
  filtered->m_repsActifs = true;
  filtered->m_repCondition = CCondition::Compile(
      Chaine(std::to_string(dict::Representant::Code.id).c_str()) + "=V1", report_bench::Table("Representant"));
  ASSERT_TRUE(filtered->m_repCondition);
  EXPECT_EQ(PlayClient(filtered), 1);
  EXPECT_EQ(Stream(), "0 C1 | 1 1 1 | 3 C1 1 | 0 C3 | 1 3 3 | 3 C3 3 | 5 EUR 4") << m_run->Text();
}

// A section that fails stops the run; a cancelled preparation keeps no
// line.
TEST_F(HistoTiers, AFailedSectionStopsAndACancelledFillKeepsNothing) {
  m_dossier.Customer("C1");
  m_dossier.Customer("C2");
  m_dossier.Line(Piece(TypePiece::kFacture, 1, EDate(2026, 9, 30)), "A1", 2);
  m_dossier.Line(Piece(TypePiece::kFacture, 2, EDate(2026, 9, 30), "C2"), "A1", 3);
  auto* stopping = new report_bench::Stopping<C>(1);
  stopping->m_printEuro = 1;
  stopping->m_debut = EDate(2026, 1, 1);
  stopping->m_fin = EDate(2026, 12, 31);
  std::vector<Section> sections = SectionsClient();
  sections[C::sectionLigneTiers].stop = true;
  EXPECT_EQ(Play(stopping, sections), 0);
  EXPECT_EQ(m_run->Sections(), (std::vector<int>{0, 1})) << m_run->Text();
  C provider;
  provider.m_printEuro = 1;
  provider.m_debut = EDate(2026, 1, 1);
  provider.m_fin = EDate(2026, 12, 31);
  EXPECT_FALSE(provider.Fill([](const Chaine&, const Chaine&) { return true; }));
  EXPECT_EQ(provider.PartyCount(), 0);
  ASSERT_TRUE(provider.Fill());
  EXPECT_EQ(provider.PartyCount(), 2);
}

// A customer is kept when a later line of its walk is retained after
// lines that are not (here lines of an article outside the criteria, on
// earlier dates), and one of many lines prints every one of them, in the
// order of their dates.
TEST_F(HistoTiers, ALaterRetainedLineKeepsTheCustomerAndManyLinesAllPrint) {
  m_dossier.Customer("C1");
  m_dossier.Customer("C2");
  m_dossier.Customer("C3");
  m_dossier.Line(Piece(TypePiece::kFacture, 1, EDate(2026, 1, 31)), "A1", 1);
  m_dossier.Line(Piece(TypePiece::kFacture, 2, EDate(2026, 2, 28)), "A1", 2);
  m_dossier.Line(Piece(TypePiece::kFacture, 3, EDate(2026, 12, 31)), "A2", 4);
  m_dossier.Line(Piece(TypePiece::kFacture, 4, EDate(2026, 6, 1), "C2"), "A1", 8);
  C* a2 = Provider<C>();
  a2->m_selection.codeDe = a2->m_selection.codeA = "A2";
  ASSERT_TRUE(a2->Fill());
  EXPECT_EQ(a2->PartyCount(), 1);
  delete a2;
  a2 = Provider<C>();
  a2->m_selection.codeDe = a2->m_selection.codeA = "A2";
  EXPECT_EQ(PlayClient(a2), 1);
  EXPECT_EQ(Stream(), "0 C1 | 1 3 4 | 3 C1 4 | 5 EUR 4") << m_run->Text();
  // C3: 300 lines, one a day of 2026 from 1 January, more than one read
  // brings; each printed once, by date.
  constexpr int kLignes = 300;
  std::string attendu;
  for (int i = 0; i < kLignes; ++i) {
    m_dossier.Line(Piece(TypePiece::kFacture, 100 + i, EDate(2026, 1, 1) + i, "C3"), "A2", 1);
    attendu += " | 1 " + std::to_string(100 + i) + " 1";
  }
  C* c3 = Provider<C>();
  c3->m_selection.codeDe = c3->m_selection.codeA = "A2";
  c3->m_debut = EDate(2026, 1, 2);
  EXPECT_EQ(PlayClient(c3), 1);
  const std::string c3Lignes = attendu.substr(attendu.find(" | 1 101 1"));
  EXPECT_EQ(Stream(), "0 C1 | 1 3 4 | 3 C1 4 | 0 C3" + c3Lignes + " | 3 C3 " + std::to_string(kLignes - 1) + " | 5 EUR " +
                          std::to_string(kLignes + 3))
      << m_run->Text();
}

// The supplier history: 20085 reads only supplier invoices, 20785 only
// receipt notes; a line without currency after a block in euros starts a
// new block; a supplier whose lines all fail the article check prints
// nothing.
TEST_F(HistoTiers, SupplierHistoryTypesAndTheEmptyCurrencyBreak) {
  m_dossier.Supplier("F1");
  m_dossier.Supplier("F2");
  m_dossier.Supplier("F3");
  m_dossier.Line(Piece(TypePiece::kFactureFournisseur, 1, EDate(2026, 1, 1), "F1"), "A1", 2);
  m_dossier.Line(Piece(TypePiece::kBonReception, 2, EDate(2026, 12, 31), "F1"), "A1", 3);
  m_dossier.Line(Piece(TypePiece::kFactureFournisseur, 3, EDate(2026, 6, 1), "F2"), "A1", 4);
  WithoutCurrency(3);
  m_dossier.Line(Piece(TypePiece::kFactureFournisseur, 4, EDate(2026, 6, 1), "F3"), "ABSENT", 5);
  EXPECT_EQ(PlayFourn(Provider<F>(0)), 1);
  EXPECT_EQ(Stream(), "0 F1 | 1 1 2 | 3 F1 2 | 0 F2 | 1 3 4 | 3 F2 4 | 4 EUR 6") << m_run->Text();
  EXPECT_EQ(PlayFourn(Provider<F>(1)), 1);
  EXPECT_EQ(Stream(), "0 F1 | 1 2 3 | 3 F1 3 | 4 EUR 3") << m_run->Text();
  EXPECT_EQ(PlayFourn(Provider<F>(0, false)), 1);
  EXPECT_EQ(Stream(), "0 F1 | 1 1 2 | 3 F1 2 | 4 EUR 2 | 0 F2 | 1 3 4 | 3 F2 4 | 4  4") << m_run->Text();
  EXPECT_EQ(ToQString(F::TitreOf(1)), ToQString(Chaine("Historique des bons de réceptions par fournisseur")));
}

// The models that come with the program: the customer's header, lines and
// total, a new page for the second currency; the supplier's the same.
TEST_F(HistoTiers, TheProgramsModelsPrintThePartiesLinesAndTotals) {
  m_dossier.Currency("CHF", "Franc suisse", 0.9);
  m_dossier.Customer("C1", "Dupont");
  m_dossier.Article("VIS");
  m_dossier.Line(Piece(TypePiece::kFacture, 41, EDate(2026, 12, 31)), "VIS", 12, {{"PxUnitHT", 0.5}});
  m_dossier.Line(Piece(TypePiece::kFacture, 42, EDate(2026, 1, 1), "C1", {{"CodeDevise", "CHF"}}), "VIS", 2,
                 {{"CodeDevise", "CHF"}, {"PxUnitHT", 1.0}});
  C* client = Provider<C>(0, false);
  ASSERT_TRUE(client->Fill());
  QTemporaryDir dir;
  const QString text = report_bench::PlayProgramModel(client, &C::Callback, dir.filePath(QStringLiteral("hc.pdf")));
  for (const QString& expected :
       {QStringLiteral("Historique des ventes par client"), QStringLiteral("Du 01/01/2026 au 31/12/2026"),
        QStringLiteral("Client C1 Dupont"), QStringLiteral("D41 31/12/2026 VIS VIS 12,00 0,50 6,00"),
        QStringLiteral("D42 01/01/2026"), QStringLiteral("Total C1 12,00"), QString::fromUtf16(u"Total général CHF"),
        QString::fromUtf16(u"Total général EUR"), QStringLiteral("Page 2")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();

  m_dossier.Supplier("F1", "Martin");
  m_dossier.Line(Piece(TypePiece::kBonReception, 7, EDate(2026, 2, 28), "F1"), "VIS", 3, {{"PxUnitHT", 2.0}});
  F* fourn = Provider<F>(1);
  ASSERT_TRUE(fourn->Fill());
  const QString achats = report_bench::PlayProgramModel(fourn, &F::Callback, dir.filePath(QStringLiteral("hf.pdf")));
  for (const QString& expected :
       {QStringLiteral("Historique des achats par fournisseur"), QStringLiteral("Fournisseur F1 Martin"),
        QStringLiteral("D7 28/02/2026 VIS VIS 3,00 2,00 6,00"), QStringLiteral("Total F1 3,00")})
    EXPECT_TRUE(achats.contains(expected)) << expected.toStdString() << "\n" << achats.toStdString();
}

class HistoTiersDialog : public report_bench::DialogTest {};

// The commands: each output runs the report once (the PDF into the
// temporary file of its title), a cancel runs nothing. The list-by choice
// is enabled only in the local currency and reaches the provider only
// then.
TEST_F(HistoTiersDialog, EachClosingRunsOrCancelsAndTheListByChoiceFollowsTheCurrency) {
  m_dossier.Customer("C1");
  m_dossier.Supplier("F1");
  m_dossier.Article("A1");
  m_dossier.Line(m_dossier.AddDocument(TypePiece::kFacture, "FA", 1, EDate(2026, 3, 1), "C1"), "A1", 2);
  m_dossier.Line(m_dossier.AddDocument(TypePiece::kBonReception, "BR", 1, EDate(2026, 3, 1), "F1"), "A1", 2);
  struct Case {
    int closing;
    int runs;
  } cases[] = {{ID_REPORT_PREVIEW, 1}, {ID_REPORT_PDF, 1}, {0, 0}};
  for (const Case& c : cases) {
    for (int party = 0; party < 2; ++party) {
      const statistics_test::Closed closed = statistics_test::CloseWith(
          [party] { return party == 0 ? RunHistoClient(nullptr, 0) : RunHistoFourn(nullptr, 1); }, c.closing);
      EXPECT_TRUE(closed.shown) << c.closing;
      EXPECT_EQ(closed.runs, c.runs) << c.closing << " " << party;
      if (c.closing == ID_REPORT_PDF) {
        EXPECT_EQ(closed.path, ToQString(GetTempPdfPath(party == 0 ? C::TitreOf(0) : F::TitreOf(1))));
      }
    }
  }
  C provider;
  CDlgPrintHistoClient dialog(&provider);
  Show(dialog);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Impression Historique des ventes par client"));
  QComboBox* listBy = dialog.GetGeneralPage()->GetListByCombo();
  ASSERT_TRUE(listBy);
  listBy->setCurrentIndex(1);
  dialog.OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(provider.m_listerPar, C::kListerParArticle);
  C other;
  CDlgPrintHistoClient second(&other);
  Show(second);
  second.ActivatePage(second.GetCurrencyPage());
  second.GetCurrencyPage()->GetLocalBox()->click();
  second.ActivatePage(second.GetGeneralPage());
  EXPECT_FALSE(second.GetGeneralPage()->GetListByCombo()->isEnabled());
  second.GetGeneralPage()->GetListByCombo()->setCurrentIndex(1);
  second.OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(other.m_printEuro, 0);
  EXPECT_EQ(other.m_listerPar, 0);
}

// The customers' "Général" page sorts with the classification first once
// one is chosen on the customers page, and the classification bounds the
// order's first segment; the currencies page gives the lowest and the
// highest code of its range of names, none for the whole list.
TEST_F(HistoTiersDialog, TheClassificationLeadsTheOrderAndTheCurrencyRangeGivesItsCodes) {
  m_dossier.Currency("EUR", "Euro", 1);
  m_dossier.Currency("CHF", "Franc suisse", 0.9);
  m_dossier.Currency("AUD", "Dollar australien", 0.6);
  CDevises::ChargerCache();
  auto* company = const_cast<uint8_t*>(EAppServices::CurrentSocieteRecord());
  ASSERT_NE(company, nullptr);
  company[CSociete::kModeStatuts] = 1;
  C provider;
  CDlgPrintHistoClient dialog(&provider);
  Show(dialog);
  dialog.ActivatePage(dialog.GetCustomerPage());
  QComboBox* status = dialog.GetCustomerPage()->GetStatusCombo();
  ASSERT_TRUE(status && status->isEnabled());
  ASSERT_GT(status->count(), 1);
  const auto chosen = static_cast<int16_t>(status->itemData(1).toInt());
  status->setCurrentIndex(1);
  dialog.GetCustomerPage()->OnSelchangeStatut();
  EXPECT_EQ(dialog.GetGeneralPage()->GetSortCombo()->GetPrefix().Fields(),
            (std::vector<uint32_t>{CTriVariableComboPrintStatClient::kFieldStatus}));
  // "Euro" to "Franc suisse" in the order of the names: CHF to EUR.
  dialog.ActivatePage(dialog.GetCurrencyPage());
  auto* from = dialog.GetCurrencyPage()->findChild<QComboBox*>(QStringLiteral("ctl%1").arg(COptionPrintDevises::IDC_FROM));
  auto* to = dialog.GetCurrencyPage()->findChild<QComboBox*>(QStringLiteral("ctl%1").arg(COptionPrintDevises::IDC_TO));
  ASSERT_TRUE(from && to);
  from->setCurrentIndex(from->findText(QStringLiteral("Euro")));
  to->setCurrentIndex(to->findText(QStringLiteral("Franc suisse")));
  ASSERT_TRUE(dialog.ApplyOptions());
  company[CSociete::kModeStatuts] = 0;
  EXPECT_EQ(provider.m_clients.statut, chosen);
  EXPECT_EQ(provider.m_bounded, 1);
  EXPECT_EQ(RecordGet<int16_t>(provider.KeyRange().low, 0), chosen);
  EXPECT_EQ(RecordGet<int16_t>(provider.KeyRange().high, 0), chosen);
  EXPECT_EQ(std::string(provider.m_deviseCodeDe.GetString()), "CHF");
  EXPECT_EQ(std::string(provider.m_deviseCodeA.GetString()), "EUR");
  // Every currency: no bound, the order by currency code stays open.
  from->setCurrentIndex(0);
  to->setCurrentIndex(to->count() - 1);
  ASSERT_TRUE(dialog.ApplyOptions());
  EXPECT_TRUE(provider.m_deviseCodeDe.IsEmpty());
  EXPECT_TRUE(provider.m_deviseCodeA.IsEmpty());
}

}  // namespace histo_tiers_test
