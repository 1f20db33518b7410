#include <gtest/gtest.h>

#include <QDir>
#include <QDoubleSpinBox>
#include <cstring>
#include <string>
#include <vector>

#include "business/documents/TypePiece.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionStatPeriodes.h"
#include "reports/framework/ReportKeys.h"
#include "reports/statistics/CPrintStatComparatives.h"
#include "reports/statistics/SPrintStatComparative.h"
#include "reports/statistics/StatisticsCommands.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"

namespace stat_comparative_test {

namespace {

using statcomp::Party;

const std::vector<report_bench::Section> kCompSections = {
    {0, {"Depot.Code"}},
    {1,
     {"TQstat.Code", "TQstat.MontantPeriode", "TQstat.MontantPeriode2", "TQstat.MontantPeriode3",
      "TQstat.MontantPeriode4", "TQstat.Ranking", "TQstat.NumeroPeriode", "TQstat.RatioEvolution",
      "TQstat.RatioEvolution2", "TQstat.RatioEvolution3"}},
    {2, {"Depot.Code", "TQstat.Ranking"}},
    {3, {"TQstat.Ranking", "TQstat.RatioEvolution", "StatsComparatives.LibellePeriode1"}},
};

class StatComparative : public report_bench::DialogTest {
 protected:
  StatComparative() {
    m_dossier.Article("ART");
    m_dossier.Article("AUTRE", {{"CodeFam", "F2"}});
  }
  // A sale of `amount` (one unit) to `party` on `date`, in a document of
  // its own.
  void Sale(uint8_t type, const char* party, const EDate& date, double amount, const char* article = "ART",
            const char* depot = "1", const report_bench::Fields& piece = {}) {
    const report_bench::Document d = m_dossier.AddDocument(type, "", ++m_number, date, party, piece);
    m_dossier.Line(d, article, 1, {{"PxUnitHT", amount}, {"PxNetHT", amount}, {"MontantHTNet", amount}, {"CodeDepot", depot}});
  }
  SPrintStatComparative* NewProvider(Party party = Party::clients) {
    auto* p = new SPrintStatComparative(party);
    p->SetPeriod(0, EDate(2024, 1, 1), EDate(2024, 3, 31));
    p->SetPeriod(1, EDate(2024, 4, 1), EDate(2024, 6, 30));
    p->SetPeriod(2, EDate(2024, 7, 1), EDate(2024, 9, 30));
    p->SetPeriod(3, EDate(2024, 10, 1), EDate(2024, 12, 31));
    p->SetModelFamily(p->Desc().modelFamily);
    EXPECT_TRUE(p->CreateWorkTable());
    return p;
  }
  int Play(report_bench::Run& run, SPrintStatComparative* provider) {
    return run.Play(provider, &SPrintStatComparative::Callback);
  }
  static std::vector<std::string> Codes(const report_bench::Run& run) {
    std::vector<std::string> codes;
    for (const report_bench::Played& p : run.Of(SPrintStatComparative::sectionParty)) codes.push_back(p["TQstat.Code"]);
    return codes;
  }
  int32_t m_number = 0;
};

TEST_F(StatComparative, DefaultPeriodsAreTheFourQuartersEndingThisMonthAcrossTheYear) {
  EDate starts[4], ends[4];
  statcomp::DefaultPeriods(EDate(2025, 2, 14), starts, ends);
  const EDate expected[4][2] = {{EDate(2024, 3, 1), EDate(2024, 5, 31)},
                                {EDate(2024, 6, 1), EDate(2024, 8, 31)},
                                {EDate(2024, 9, 1), EDate(2024, 11, 30)},
                                {EDate(2024, 12, 1), EDate(2025, 2, 28)}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(starts[k], expected[k][0]) << k;
    EXPECT_EQ(ends[k], expected[k][1]) << k;
  }
  statcomp::DefaultPeriods(EDate(2024, 12, 31), starts, ends);
  EXPECT_EQ(starts[0], EDate(2024, 1, 1));
  EXPECT_EQ(ends[3], EDate(2024, 12, 31));
}

TEST_F(StatComparative, SavedDateOfPeriodThreeReplacesItsDefaultOnly) {
  ReportKey("Stat.Comp Date3")["Date Début"].Set(Chaine("01/01/2020"));
  ReportKey("Stat.Comp Date3")["Date Fin"].Set(Chaine("31/01/2020"));
  auto* provider = new SPrintStatComparative;
  {
    CPrintStatComparatives dialog(provider);
    Show(dialog);
    EDate today;
    today.Today();
    EDate starts[4], ends[4];
    statcomp::DefaultPeriods(today, starts, ends);
    for (int k : {0, 1, 3}) {
      EXPECT_EQ(dialog.GetStart(k), starts[k]) << k;
      EXPECT_EQ(dialog.GetEnd(k), ends[k]) << k;
    }
    EXPECT_EQ(dialog.GetStart(2), EDate(2020, 1, 1));
    EXPECT_EQ(dialog.GetEnd(2), EDate(2020, 1, 31));
    dialog.OnCommand(ID_REPORT_PREVIEW);
    EXPECT_EQ(provider->GetStart(2), EDate(2020, 1, 1));
    EXPECT_EQ(provider->GetEnd(3), ends[3]);
  }
  delete provider;
}

TEST_F(StatComparative, VariationsTicketsCarriedIntoInvoicesAndCodeOrder) {
  m_dossier.Customer("C1", "Un");
  m_dossier.Customer("C2", "Deux");
  m_dossier.Customer("C3", "Trois");
  m_dossier.Customer("C4", "Quatre");
  // C1: 40, 10, 30, 60.
  Sale(TypePiece::kFacture, "C1", EDate(2024, 3, 31), 40);
  Sale(TypePiece::kFacture, "C1", EDate(2024, 4, 1), 10);
  Sale(TypePiece::kTicketCaisse, "C1", EDate(2024, 8, 15), 30);
  Sale(TypePiece::kFacture, "C1", EDate(2024, 12, 31), 60);
  // C2: period 1 only; its ticket carried into an invoice counts once.
  Sale(TypePiece::kFacture, "C2", EDate(2024, 2, 1), 70);
  Sale(TypePiece::kTicketCaisse, "C2", EDate(2024, 2, 1), 70, "ART", "1", {{"TypeTransfert", int{TypePiece::kFacture}}});
  // C3: -100 then 50, total like C4's: code order.
  Sale(TypePiece::kFacture, "C3", EDate(2024, 1, 5), -100);
  Sale(TypePiece::kFacture, "C3", EDate(2024, 5, 5), 120);
  Sale(TypePiece::kFacture, "C4", EDate(2024, 6, 5), 20);
  // Outside the four periods, and a delivery note: nowhere.
  Sale(TypePiece::kFacture, "C4", EDate(2025, 1, 1), 999);
  Sale(TypePiece::kBonLivraison, "C4", EDate(2024, 6, 5), 999);
  report_bench::Run run("StatsComparatives", kCompSections);
  Play(run, NewProvider());
  EXPECT_EQ(Codes(run), (std::vector<std::string>{"C1", "C2", "C3", "C4"})) << run.Text();
  ASSERT_EQ(run.Of(1).size(), 4u);
  const report_bench::Played c1 = run.Of(1)[0];
  EXPECT_EQ(c1.Number("TQstat.Ranking"), 140);
  EXPECT_DOUBLE_EQ(c1.Number("TQstat.RatioEvolution"), -0.75);
  EXPECT_DOUBLE_EQ(c1.Number("TQstat.RatioEvolution2"), 2);
  EXPECT_DOUBLE_EQ(c1.Number("TQstat.RatioEvolution3"), 1);
  EXPECT_EQ(c1.Number("TQstat.NumeroPeriode"), 1);
  const report_bench::Played c2 = run.Of(1)[1];
  EXPECT_EQ(c2.Number("TQstat.Ranking"), 70);
  for (const char* ratio : {"TQstat.RatioEvolution", "TQstat.RatioEvolution2", "TQstat.RatioEvolution3"})
    EXPECT_EQ(c2.Number(ratio), 0) << ratio;
  EXPECT_DOUBLE_EQ(run.Of(1)[2].Number("TQstat.RatioEvolution"), -2.2);
  EXPECT_EQ(run.Of(1)[3].Number("TQstat.NumeroPeriode"), 4);
  ASSERT_EQ(run.Of(3).size(), 1u);
  EXPECT_EQ(run.Of(3)[0].Number("TQstat.Ranking"), 250);
  EXPECT_FALSE(run.Of(3)[0]["StatsComparatives.LibellePeriode1"].empty()) << run.Text();
}

TEST_F(StatComparative, ThousandsAndTheTotalsBounds) {
  m_dossier.Customer("C1", "Un");
  m_dossier.Customer("C2", "Deux");
  Sale(TypePiece::kFacture, "C1", EDate(2024, 2, 1), 2500);
  Sale(TypePiece::kFacture, "C2", EDate(2024, 2, 1), 40000);
  {
    SPrintStatComparative* p = NewProvider();
    p->m_printThousands = 1;
    report_bench::Run run("StatsComparatives", kCompSections);
    Play(run, p);
    ASSERT_EQ(run.Of(1).size(), 2u) << run.Text();
    EXPECT_DOUBLE_EQ(run.Of(1)[1].Number("TQstat.MontantPeriode"), 2.5);
  }
  {
    SPrintStatComparative* p = NewProvider();
    p->m_printThousands = 1;
    p->m_options.caDe = 3;
    p->m_options.caA = 100;
    report_bench::Run run("StatsComparatives", kCompSections);
    Play(run, p);
    EXPECT_EQ(Codes(run), (std::vector<std::string>{"C2"})) << run.Text();
  }
  // "From" above "to": no row, nothing ends.
  SPrintStatComparative* p = NewProvider();
  p->m_options.caDe = 1000;
  p->m_options.caA = 0;
  report_bench::Run run("StatsComparatives", kCompSections);
  EXPECT_EQ(Play(run, p), 0);
  EXPECT_TRUE(run.Of(1).empty()) << run.Text();
  EXPECT_FALSE(run.Produced());
}

TEST_F(StatComparative, DepotsNumberOnAndArticleCriteriaKeepLinesOfGoneArticles) {
  m_dossier.AddDepot("2", "Annexe");
  m_dossier.Customer("C1", "Un");
  m_dossier.Customer("C2", "Deux");
  Sale(TypePiece::kFacture, "C1", EDate(2024, 2, 1), 100, "ART", "1");
  Sale(TypePiece::kFacture, "C2", EDate(2024, 2, 1), 50, "ART", "1");
  Sale(TypePiece::kFacture, "C1", EDate(2024, 5, 1), 30, "ART", "2");
  Sale(TypePiece::kFacture, "C2", EDate(2024, 5, 1), 7, "GONE", "2");
  Sale(TypePiece::kFacture, "C2", EDate(2024, 5, 1), 500, "AUTRE", "2");
  SPrintStatComparative* p = new SPrintStatComparative;
  p->m_depotFrom = "1";
  p->m_depotTo = "2";
  p->SetPeriod(0, EDate(2024, 1, 1), EDate(2024, 3, 31));
  p->SetPeriod(1, EDate(2024, 4, 1), EDate(2024, 6, 30));
  // Articles up to "ART" only: AUTRE is out, the gone article counts.
  std::strcpy(p->m_articleCriteria.codeA, "ART");
  p->m_articleFilter = true;
  ASSERT_TRUE(p->CreateWorkTable());
  report_bench::Run run("StatsComparatives", kCompSections);
  Play(run, p);
  EXPECT_EQ(run.Sections(), (std::vector<int>{0, 1, 1, 2, 0, 1, 1, 2, 3})) << run.Text();
  EXPECT_EQ(Codes(run), (std::vector<std::string>{"C1", "C2", "C1", "C2"}));
  EXPECT_EQ(run.Of(1)[2].Number("TQstat.NumeroPeriode"), 3);
  EXPECT_EQ(run.Of(1)[3].Number("TQstat.Ranking"), 7);
  EXPECT_EQ(run.Of(2)[1].Number("TQstat.Ranking"), 37);
  EXPECT_EQ(run.Of(3)[0].Number("TQstat.Ranking"), 187);
}

TEST_F(StatComparative, SupplierPurchasesFromSupplierInvoicesOnly) {
  m_dossier.Supplier("S1", "Un");
  m_dossier.Supplier("S2", "Deux");
  Sale(TypePiece::kFactureFournisseur, "S1", EDate(2024, 11, 30), 80);
  Sale(TypePiece::kFactureFournisseur, "S2", EDate(2024, 1, 1), 20);
  Sale(TypePiece::kFacture, "S2", EDate(2024, 1, 1), 999);
  report_bench::Run run("StatsComparativesFrn", {{1, {"TQstat.Code", "TQstat.Ranking"}}, {3, {"TQstat.Ranking"}}});
  Play(run, NewProvider(Party::fournisseurs));
  EXPECT_EQ(Codes(run), (std::vector<std::string>{"S1", "S2"})) << run.Text();
  EXPECT_EQ(run.Of(3).at(0).Number("TQstat.Ranking"), 100);
}

TEST_F(StatComparative, ProgramModelsPrintTheRowsAndTotals) {
  m_dossier.Customer("C1", "Quincaillerie Une");
  m_dossier.Supplier("S1", "Scierie Une");
  Sale(TypePiece::kFacture, "C1", EDate(2024, 2, 1), 40);
  Sale(TypePiece::kFacture, "C1", EDate(2024, 5, 1), 10);
  Sale(TypePiece::kFactureFournisseur, "S1", EDate(2024, 11, 2), 80);
  const QString customers = report_bench::PlayProgramModel(NewProvider(), &SPrintStatComparative::Callback,
                                                           QDir::temp().filePath(QStringLiteral("comp-cli.pdf")));
  for (const QString& expected : {QStringLiteral("Statistiques comparatives"), QStringLiteral("Du 01/01/2024"), QStringLiteral("31/12/2024 Total"),
                                  QStringLiteral("1 C1 Quincaillerie Une 40,00 10,00"), QStringLiteral("Total 40,00 10,00")})
    EXPECT_TRUE(customers.contains(expected)) << expected.toStdString() << " not in " << customers.toStdString();
  const QString suppliers = report_bench::PlayProgramModel(NewProvider(Party::fournisseurs), &SPrintStatComparative::Callback,
                                                           QDir::temp().filePath(QStringLiteral("comp-frn.pdf")));
  EXPECT_TRUE(suppliers.contains(QStringLiteral("S1 Scierie Une"))) << suppliers.toStdString();
}

TEST_F(StatComparative, WithoutTheCommandsRightNoDialogOpens) {
  for (int command : {kCommandStatComparatives, kCommandStatComparativesFourn}) {
    EWistral::SetCurrentUser("U1", {});
    bool opened = false;
    OnModalOf([command] { RunStatComparative(nullptr, command); }, [&](QWidget* modal) {
      opened = true;
      modal->close();
    });
    EWistral::ResetCurrentUser();
    EXPECT_FALSE(opened) << command;
  }
}

}  // namespace

}  // namespace stat_comparative_test
