#include <gtest/gtest.h>

#include <QDir>
#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "dict/TQstat.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/ReportRecords.h"
#include "reports/statistics/StatCroisees.h"
#include "reports/statistics/StatisticsCommands.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"

namespace crossed_stats_report_test {

namespace {

namespace T = dict::TQstat;
using statcroisees::Computed;

class CrossedReport : public report_bench::DialogTest {
 protected:
  CrossedReport() {
    m_dossier.Family("F1", "Outils");
    m_dossier.Article("ART", {{"CodeFam", "F1"}});
    m_dossier.Article("VIS", {{"CodeFam", "F1"}});
    m_dossier.Customer("C1", "Un");
    m_dossier.Supplier("S1", "Scierie");
  }
  // A document of its own with one line of `quantity` for `amount`.
  report_bench::Document Doc(uint8_t type, const char* party, const EDate& date, const report_bench::Fields& piece = {}) {
    return m_dossier.AddDocument(type, "", ++m_number, date, party, piece);
  }
  void Sale(uint8_t type, const EDate& date, double quantity, double amount, const report_bench::Fields& piece = {},
            const report_bench::Fields& line = {}, const char* article = "ART") {
    const bool purchase = TypePiece::IsAchat(type);
    const report_bench::Document d = Doc(type, purchase ? "S1" : "C1", date, piece);
    report_bench::Fields fields = {{purchase ? "MontantHT" : "MontantHTNet", amount}, {"MargeNette", amount / 4},
                                   {"CodeRepresentant", "R1"}};
    fields.insert(fields.end(), line.begin(), line.end());
    m_dossier.Line(d, article, quantity, fields);
  }
  // The customer report over December 2023 and January 2024, every kind.
  SStatCroiseesClients* Clients() {
    auto* p = new SStatCroiseesClients;
    p->DateDebut = EDate(2023, 12, 1);
    p->DateFin = EDate(2024, 1, 31);
    return p;
  }
  SStatCroiseesFourn* Fourn() {
    auto* p = new SStatCroiseesFourn;
    p->DateDebut = EDate(2023, 12, 1);
    p->DateFin = EDate(2024, 1, 31);
    return p;
  }
  // The work table's rows in its key's order: "party|article|year/month
  // q=quantity a=amount over quantity p=amount over pieces".
  static std::vector<std::string> Rows(statcroisees::Run& run) {
    std::vector<std::string> rows;
    if (!run.work) return rows;
    run.work->SetKeyRange(run.key, nullptr, 0, nullptr, 0);
    for (long pos = run.work->GetFirst(run.key); pos >= 0; pos = run.work->GetNext()) {
      const auto* w = static_cast<const uint8_t*>(run.work->GetBuffer());
      const auto num = [&](const DFieldLayout& f) { return std::to_string(static_cast<int>(RecordGet<double>(w, f.offset))); };
      rows.push_back(std::string(RecordText(w, T::CodeDepot).GetString()) + (RecordText(w, T::CodeDepot).IsEmpty() ? "" : "|") +
                     RecordText(w, T::CodeFourn).GetString() + "|" + RecordText(w, T::Code).GetString() + "|" +
                     std::to_string(RecordGet<uint16_t>(w, T::Annee.offset)) + "/" +
                     std::to_string(RecordGet<int16_t>(w, T::Mois.offset)) + " q=" + num(T::Qte) +
                     " a=" + num(T::MontantSurQte) + " p=" + num(T::MontantSurPieces));
    }
    return rows;
  }
  template <class P>
  static Computed Compute(P* provider, const crossed::ReadProgress& progress = nullptr) {
    provider->Prepare();
    return statcroisees::Compute(provider->GetRun(), progress);
  }
  int32_t m_number = 0;
};

// What counts of the customers' documents: kinds, states, line kinds and
// the period's ends at a year's turn.
TEST_F(CrossedReport, CustomerDocumentsByKindStateAndDate) {
  Sale(TypePiece::kFacture, EDate(2023, 11, 30), 1, 1000);  // the day before
  Sale(TypePiece::kFacture, EDate(2023, 12, 1), 2, 20);
  Sale(TypePiece::kFacture, EDate(2023, 12, 31), 1, 10, {{"Cloture", 1}});  // invoices always count
  Sale(TypePiece::kFacture, EDate(2024, 1, 1), 1, 5);
  Sale(TypePiece::kFacture, EDate(2024, 1, 31), 0, 8, {}, {{"QteSaisie", 2.0}});  // over pieces only
  Sale(TypePiece::kFacture, EDate(2024, 2, 1), 1, 1000);  // the day after
  Sale(TypePiece::kBonLivraison, EDate(2024, 1, 10), 1, 1000, {{"Cloture", 1}});
  Sale(TypePiece::kBonLivraison, EDate(2024, 1, 10), 1, 100);
  Sale(TypePiece::kCommandeClient, EDate(2024, 1, 10), 1, 1000, {{"Cloture", 1}});
  Sale(TypePiece::kTicketCaisse, EDate(2024, 1, 10), 1, 1000, {{"TypeTransfert", int{TypePiece::kFacture}}});
  Sale(TypePiece::kTicketCaisse, EDate(2024, 1, 11), 1, 300);
  // A loyalty gift, a text line and an article that is gone: nowhere.
  Sale(TypePiece::kFacture, EDate(2024, 1, 12), 1, 1000, {}, {{"NumFidelite", 1}});
  Sale(TypePiece::kFacture, EDate(2024, 1, 12), 1, 1000, {}, {{"TypeLigne", 2}});
  Sale(TypePiece::kFacture, EDate(2024, 1, 12), 1, 1000, {}, {}, "PARTI");
  std::unique_ptr<SStatCroiseesClients> p(Clients());
  ASSERT_EQ(Compute(p.get()), Computed::built);
  // Default order: year, month, representative, customer, family, article.
  EXPECT_EQ(Rows(p->GetRun()), (std::vector<std::string>{"C1|ART|2023/12 q=3 a=30 p=0", "C1|ART|2024/1 q=3 a=405 p=8"}));

  // Tickets alone: kind 24 only, the invoiced one left out.
  std::unique_ptr<SStatCroiseesClients> tickets(Clients());
  tickets->PieceVentes = tickets->PieceBL = tickets->PieceCommandes = false;
  ASSERT_EQ(Compute(tickets.get()), Computed::built);
  EXPECT_EQ(Rows(tickets->GetRun()), (std::vector<std::string>{"C1|ART|2024/1 q=1 a=300 p=0"}));

  // No kind ticked: nothing, and no work table is left.
  std::unique_ptr<SStatCroiseesClients> none(Clients());
  none->PieceVentes = none->PieceBL = none->PieceCommandes = none->PieceTickets = false;
  EXPECT_EQ(Compute(none.get()), Computed::empty);
  EXPECT_EQ(none->GetRun().work, nullptr);
}

TEST_F(CrossedReport, SupplierOrdersCountWhatIsStillToReceive) {
  Sale(TypePiece::kCommandeFournisseur, EDate(2024, 1, 5), 8, 80, {}, {{"QteLivree", 3.0}});
  Sale(TypePiece::kBonReception, EDate(2024, 1, 6), 2, 20);
  Sale(TypePiece::kBonReception, EDate(2024, 1, 6), 2, 1000, {{"Cloture", 1}});
  Sale(TypePiece::kFactureFournisseur, EDate(2023, 12, 31), 1, 7, {{"Cloture", 1}});
  std::unique_ptr<SStatCroiseesFourn> all(Fourn());
  ASSERT_EQ(Compute(all.get()), Computed::built);
  EXPECT_EQ(Rows(all->GetRun()), (std::vector<std::string>{"S1|ART|2023/12 q=1 a=7 p=0", "S1|ART|2024/1 q=7 a=100 p=0"}));
  std::unique_ptr<SStatCroiseesFourn> orders(Fourn());
  orders->PieceAchats = orders->PieceReceptions = false;
  ASSERT_EQ(Compute(orders.get()), Computed::built);
  EXPECT_EQ(Rows(orders->GetRun()), (std::vector<std::string>{"S1|ART|2024/1 q=5 a=80 p=0"}));
}

// The user's order and the depot: depot first, then family, article, year.
TEST_F(CrossedReport, DepotRangeAndTheUsersOrder) {
  m_dossier.AddDepot("2", "Annexe");
  Sale(TypePiece::kFacture, EDate(2024, 1, 5), 1, 10, {}, {{"CodeDepot", "2"}}, "VIS");
  Sale(TypePiece::kFacture, EDate(2023, 12, 5), 1, 20, {}, {{"CodeDepot", "2"}}, "ART");
  Sale(TypePiece::kFacture, EDate(2024, 1, 5), 1, 30, {}, {{"CodeDepot", "1"}}, "ART");
  Sale(TypePiece::kFacture, EDate(2024, 1, 5), 1, 1000, {}, {{"CodeDepot", "3"}}, "ART");
  std::unique_ptr<SStatCroiseesClients> p(Clients());
  const int order[] = {4, 5, 0, 1, 2, 3};
  std::copy(std::begin(order), std::end(order), p->OrdreNiveaux);
  p->GetRun().depotFrom = "1";
  p->GetRun().depotTo = "2";
  ASSERT_EQ(Compute(p.get()), Computed::built);
  EXPECT_EQ(crossed::WorkKeyFields(crossed::Report::clients, p->GetRun().order, true).front(), T::CodeDepot.id);
  EXPECT_EQ(Rows(p->GetRun()), (std::vector<std::string>{"1|C1|ART|2024/1 q=1 a=30 p=0", "2|C1|ART|2023/12 q=1 a=20 p=0",
                                                          "2|C1|VIS|2024/1 q=1 a=10 p=0"}));
  // A level twice: the default order, said in the trace.
  std::unique_ptr<SStatCroiseesClients> twice(Clients());
  const int bad[] = {0, 0, 1, 2, 3, 4};
  std::copy(std::begin(bad), std::end(bad), twice->OrdreNiveaux);
  twice->Prepare();
  EXPECT_EQ(twice->GetRun().order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_NE(twice->GetRun().trace.find("ordre par défaut"), std::string::npos);
}

TEST_F(CrossedReport, RepresentativeCriteriaAndForeignCurrency) {
  m_dossier.Add("Representant", {{"Code", "R1"}, {"Nom", "Un"}});
  m_dossier.Add("Representant", {{"Code", "R2"}, {"Nom", "Deux"}});
  m_dossier.Currency("USD", "Dollar", 2.0);
  Sale(TypePiece::kFacture, EDate(2024, 1, 5), 1, 10, {}, {{"CodeRepresentant", "R1"}});
  Sale(TypePiece::kFacture, EDate(2024, 1, 5), 1, 1000, {}, {{"CodeRepresentant", "R2"}});
  Sale(TypePiece::kFacture, EDate(2024, 1, 5), 1, 1000, {}, {{"CodeRepresentant", ""}});
  Sale(TypePiece::kFacture, EDate(2024, 1, 5), 1, 20, {}, {{"CodeRepresentant", "R9"}});
  // 200 dollars at 2: 100 in the company's currency.
  Sale(TypePiece::kFacture, EDate(2024, 1, 6), 1, 200, {{"CodeDevise", "USD"}, {"TauxDevise", 2.0}},
       {{"CodeRepresentant", "R1"}, {"CodeDevise", "USD"}, {"PxUnitHT", 200.0}, {"PxNetHT", 200.0}}, "VIS");
  std::unique_ptr<SStatCroiseesClients> p(Clients());
  const int order[] = {2, 5, 0, 1, 3, 4};
  std::copy(std::begin(order), std::end(order), p->OrdreNiveaux);
  statcroisees::Run& run = p->GetRun();
  run.representativeFilter = true;
  std::strcpy(run.representativeCriteria.codeDe, "R1");
  std::strcpy(run.representativeCriteria.codeA, "R1");
  run.representativeCriteria.etat = CRepresentant::etatTous;
  ASSERT_EQ(Compute(p.get()), Computed::built);
  EXPECT_EQ(Rows(run), (std::vector<std::string>{"C1|ART|2024/1 q=1 a=10 p=0", "C1|VIS|2024/1 q=1 a=100 p=0",
                                                  "C1|ART|2024/1 q=1 a=20 p=0"}));
}

// The article and customer pages: an article outside the family range is
// left out, a customer outside the code range too, a customer code that
// is not found passes.
TEST_F(CrossedReport, ArticleAndCustomerCriteria) {
  m_dossier.Customer("C2", "Deux");
  m_dossier.Article("MO", {{"CodeFam", "F2"}});
  const auto sale = [&](const char* party, const char* article, double amount) {
    const report_bench::Document d = Doc(TypePiece::kFacture, party, EDate(2024, 1, 5));
    m_dossier.Line(d, article, 1, {{"MontantHTNet", amount}});
  };
  sale("C1", "ART", 10);
  sale("C1", "MO", 1000);
  sale("C2", "ART", 1000);
  sale("CX", "VIS", 20);
  std::unique_ptr<SStatCroiseesClients> p(Clients());
  statcroisees::Run& run = p->GetRun();
  run.articleFilter = true;
  run.articleCriteria = SCritereArticle{};
  run.articleCriteria.nature = -1;
  std::strcpy(run.articleCriteria.familleDe, "F1");
  std::strcpy(run.articleCriteria.familleA, "F1");
  run.partyFilter = true;
  std::strcpy(run.clientCriteria.codeDe, "C1");
  std::strcpy(run.clientCriteria.codeA, "C1");
  const int order[] = {3, 5, 0, 1, 2, 4};
  std::copy(std::begin(order), std::end(order), p->OrdreNiveaux);
  ASSERT_EQ(Compute(p.get()), Computed::built);
  EXPECT_EQ(Rows(run), (std::vector<std::string>{"C1|ART|2024/1 q=1 a=10 p=0", "CX|VIS|2024/1 q=1 a=20 p=0"}));
}

// A stop leaves no work rows; the progress is told each document.
TEST_F(CrossedReport, StoppedPassKeepsNothing) {
  Sale(TypePiece::kFacture, EDate(2024, 1, 5), 1, 10);
  Sale(TypePiece::kFacture, EDate(2024, 1, 6), 1, 10);
  std::unique_ptr<SStatCroiseesClients> p(Clients());
  std::vector<std::string> told;
  EXPECT_EQ(Compute(p.get(), [&](const std::string& date, const std::string&) {
              told.push_back(date);
              return false;
            }),
            Computed::cancelled);
  EXPECT_EQ(told, (std::vector<std::string>{"05/01/2024"}));
  EXPECT_EQ(p->GetRun().work, nullptr);
}

const std::vector<report_bench::Section> kClientSections = {
    {0, {"TQstat.Code", "TQstat.Qte", "TQstat.MontantSurQte", "TQstat.MoyenneUnite", "TQstat.MargeSurQte"}},
    {1, {"Depot.Code"}},
    {2, {"TQstat.Annee"}},
    {3, {"TQstat.LibelleMois"}},
    {4, {"TQstat.CodeVendeur"}},
    {5, {"TQstat.CodeFourn"}},
    {6, {"Famille.Code"}},
    {7, {"Article.CodeArt"}},
    {10, {"TQstat.Qte", "TQstat.MontantSurQte"}},
    {13, {"TQstat.Qte", "TQstat.MontantSurQte"}},
    {16, {"TQstat.Qte", "TQstat.MontantSurQte", "TQstat.MoyenneUnite", "StatistiquesCroisees.Libelle1"}},
};

// Year then month, "Mois" totalled: March of two years gets two month
// subtotals; the family whose quantities are not totalled shows zero.
TEST_F(CrossedReport, PlaysTheWorkTableWithItsBreaks) {
  m_dossier.Add("Famille", {{"Code", "F2"}, {"Libelle", "Heures"}, {"QteTotalFam", 0}});
  m_dossier.Article("MO", {{"CodeFam", "F2"}});
  Sale(TypePiece::kFacture, EDate(2023, 3, 10), 2, 20, {}, {}, "MO");
  Sale(TypePiece::kFacture, EDate(2024, 3, 10), 4, 60, {}, {}, "MO");
  auto* p = Clients();
  p->DateDebut = EDate(2023, 1, 1);
  p->DateFin = EDate(2024, 12, 31);
  const int order[] = {0, 1, 4, 5, 2, 3};
  std::copy(std::begin(order), std::end(order), p->OrdreNiveaux);
  p->TotalMois = p->TotalFamilles = true;
  ASSERT_EQ(Compute(p), Computed::built);
  report_bench::Run run(statcroisees::kFamilyClients, kClientSections);
  EXPECT_EQ(run.Play(p, &SStatCroiseesClients::Callback), 0);
  EXPECT_EQ(run.Sections(), (std::vector<int>{2, 3, 6, 7, 4, 5, 0, 13, 10, 2, 3, 6, 7, 4, 5, 0, 13, 10, 16})) << run.Text();
  ASSERT_EQ(run.Of(10).size(), 2u);
  EXPECT_EQ(run.Of(10)[0].Number("TQstat.MontantSurQte"), 20);
  EXPECT_EQ(run.Of(10)[1].Number("TQstat.MontantSurQte"), 60);
  EXPECT_EQ(run.Of(13)[0].Number("TQstat.Qte"), 0);
  EXPECT_EQ(run.Of(13)[0].Number("TQstat.MontantSurQte"), 20);
  EXPECT_EQ(run.Of(0)[1].Number("TQstat.MoyenneUnite"), 15);
  const report_bench::Played total = run.Of(16).at(0);
  EXPECT_EQ(total.Number("TQstat.Qte"), 6);
  EXPECT_EQ(total.Number("TQstat.MontantSurQte"), 80);
  EXPECT_EQ(QString::fromStdString(total["StatistiquesCroisees.Libelle1"]), QStringLiteral("Année"));
}

TEST_F(CrossedReport, ProgramModelsPrintTheBreaks) {
  Sale(TypePiece::kFacture, EDate(2024, 1, 5), 2, 30);
  Sale(TypePiece::kFactureFournisseur, EDate(2024, 1, 5), 3, 45);
  auto* p = Clients();
  p->TotalAnnee = true;
  ASSERT_EQ(Compute(p), Computed::built);
  const QString customers = report_bench::PlayProgramModel(p, &SStatCroiseesClients::Callback,
                                                           QDir::temp().filePath(QStringLiteral("croisees-cli.pdf")));
  for (const QString& expected : {QStringLiteral("Statistiques croisées (Clients)"), QStringLiteral("Année 2024"),
                                  QStringLiteral("Total année 2024 2,00"), QStringLiteral("30,00 15,00")})
    EXPECT_TRUE(customers.contains(expected)) << expected.toStdString() << " not in " << customers.toStdString();
  auto* f = Fourn();
  ASSERT_EQ(Compute(f), Computed::built);
  const QString suppliers = report_bench::PlayProgramModel(f, &SStatCroiseesFourn::Callback,
                                                           QDir::temp().filePath(QStringLiteral("croisees-frn.pdf")));
  for (const QString& expected : {QStringLiteral("Statistiques croisées (Fournisseurs)"),
                                  QStringLiteral("Fournisseur S1 Scierie"), QStringLiteral("Total 3,00")})
    EXPECT_TRUE(suppliers.contains(expected)) << expected.toStdString() << " not in " << suppliers.toStdString();
}

TEST_F(CrossedReport, WithoutTheCommandsRightNoDialogOpens) {
  for (int command : {kCommandStatCroiseesClients, kCommandStatCroiseesFourn}) {
    EWistral::SetCurrentUser("U1", {});
    bool opened = false;
    OnModalOf([command] { RunStatCroisees(nullptr, command); }, [&](QWidget* modal) {
      opened = true;
      modal->close();
    });
    EWistral::ResetCurrentUser();
    EXPECT_FALSE(opened) << command;
  }
}

// With the right, the dialog opens on the crossed page under its title;
// closed, nothing is computed or printed.
TEST_F(CrossedReport, DialogOpensOnTheCrossedPage) {
  for (int command : {kCommandStatCroiseesClients, kCommandStatCroiseesFourn}) {
    QString caption;
    OnModalOf([command] { RunStatCroisees(nullptr, command); }, [&](QWidget* modal) {
      caption = modal->windowTitle();
      modal->close();
    });
    EXPECT_EQ(caption, command == kCommandStatCroiseesClients ? QStringLiteral("Statistiques croisées (Clients)")
                                                              : QStringLiteral("Statistiques croisées (Fournisseurs)"));
  }
}

}  // namespace

}  // namespace crossed_stats_report_test
