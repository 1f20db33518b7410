#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRadioButton>
#include <QSpinBox>
#include <cstring>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "business/parties/CStatCli.h"
#include "data/EAppServices.h"
#include "framework/plandor/PlandorPage.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionClient.h"
#include "reports/statistics/CDlgPrintStatClient.h"
#include "reports/statistics/SPrintStatClient.h"
#include "reports/statistics/StatisticsCommands.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/CDateEdit.h"

namespace stat_client_test {

namespace {

using report_bench::Fields;

QString U8(const char8_t* text) { return QString::fromUtf8(reinterpret_cast<const char*>(text)); }

const std::vector<report_bench::Section> kSections = {
    {0, {"Client.Code", "StatCli.TaxeHTCAPeriode", "StatCli.MargePeriode"}},
    {1, {"StatCli.TaxeHTCAPeriode", "StatCli.MargePeriode", "StatistiquesClient.DateFin"}},
};

class StatClient : public report_bench::DialogTest {
 protected:
  // A customer and its year record: turnover and margin by month (1-12).
  void Customer(const char* code, int16_t statut, int year, std::map<int, std::pair<double, double>> months) {
    m_dossier.Customer(code, code, {{"Statut", static_cast<int>(statut)}});
    if (months.empty()) return;
    Fields fields = {{"CodeClient", code}, {"Annee", year}};
    for (const auto& [month, figures] : months) {
      fields.push_back({"TaxeHTCAMois[" + std::to_string(month - 1) + "]", figures.first});
      fields.push_back({"MargeMois[" + std::to_string(month - 1) + "]", figures.second});
      fields.push_back({"NumeroPiecesMois[" + std::to_string(month - 1) + "]", 1});
    }
    m_dossier.Add("StatCli", fields);
  }
  SPrintStatClient* NewProvider(const EDate& start = EDate(2024, 1, 1), const EDate& end = EDate(2024, 12, 31)) {
    auto* p = new SPrintStatClient;
    p->m_options.debut = start.GetSDate();
    p->m_options.fin = end.GetSDate();
    p->SetModelFamily(statclient::ModelKey(start, end, &p->m_options.sur12Mois));
    return p;
  }
  // Plays the report; the series of each chart as the run left them.
  int Play(report_bench::Run& run, SPrintStatClient* provider, const EIxIndex* sort = nullptr,
           const QString& pdf = QString()) {
    return run.Play(provider, [this](SReport* handle) {
      const int result = SPrintStatClient::Callback(handle);
      for (const char* name : {"Graphique Client", "Graphique Total"})
        if (const plandor::ChartData* chart = handle->pReport->Charts().Find(QString::fromUtf8(name)))
          m_series[name] = chart->series.size();
      return result;
    }, sort, pdf);
  }
  static std::vector<std::string> Codes(const report_bench::Run& run) {
    std::vector<std::string> codes;
    for (const report_bench::Played& p : run.Of(SPrintStatClient::sectionClient)) codes.push_back(p["Client.Code"]);
    return codes;
  }
  std::map<std::string, size_t> m_series;
};

TEST_F(StatClient, ModelFamilyFollowsThePeriodAcrossMonthAndYearEnds) {
  struct Case {
    EDate start, end;
    const char8_t* key;
  };
  const Case cases[] = {
      {EDate(2024, 1, 1), EDate(2024, 12, 31), u8"StatistiquesClient!sur 12 Mois"},
      {EDate(2024, 1, 1), EDate(2024, 11, 30), u8"StatistiquesClient!Périodique"},
      {EDate(2024, 2, 15), EDate(2025, 1, 1), u8"StatistiquesClient!sur 12 Mois"},
      {EDate(2023, 12, 31), EDate(2024, 11, 30), u8"StatistiquesClient!sur 12 Mois"},
      {EDate(2023, 12, 1), EDate(2024, 12, 1), u8"StatistiquesClient!Périodique"},
      {EDate(), EDate(2024, 12, 31), u8"StatistiquesClient!Périodique"},
  };
  for (const Case& c : cases) {
    uint8_t over12 = 9;
    const QString key = ToQString(statclient::ModelKey(c.start, c.end, &over12));
    EXPECT_EQ(key, U8(c.key)) << c.start.GetYear() << "-" << c.start.GetMonth();
    EXPECT_EQ(over12, key.endsWith(QStringLiteral("12 Mois")) ? 1 : 0);
  }
}

TEST_F(StatClient, ListingPrintsTheActiveCustomersAndTheirTotal) {
  Customer("C1", 0, 2024, {{3, {100, 30}}});
  Customer("C2", 0, 2023, {{6, {500, 50}}});  // before the period only
  Customer("C3", 0, 2024, {{12, {300, -10}}, {1, {0, 5}}});
  Customer("C4", 0, 2024, {});                 // no record at all
  report_bench::Run run("StatistiquesClient!sur 12 Mois", kSections);
  const QString pdf = run.Folder() + QStringLiteral("/stat.pdf");
  Play(run, NewProvider(), nullptr, pdf);
  EXPECT_EQ(run.Sections(), (std::vector<int>{0, 0, 1})) << run.Text();
  EXPECT_EQ(Codes(run), (std::vector<std::string>{"C1", "C3"}));
  ASSERT_EQ(run.Of(1).size(), 1u);
  EXPECT_EQ(run.Of(1)[0].Number("StatCli.TaxeHTCAPeriode"), 400);
  EXPECT_EQ(run.Of(1)[0].Number("StatCli.MargePeriode"), 25);
  EXPECT_FALSE(run.Of(1)[0]["StatistiquesClient.DateFin"].empty()) << run.Text();
  // Turnover and margin on the customer's chart, on the total's too.
  EXPECT_EQ(m_series["Graphique Client"], 2u);
  EXPECT_EQ(m_series["Graphique Total"], 2u);
  const QString text = report_bench::PdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("C3"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("C2"))) << text.toStdString();

  // A period without any activity: nothing starts.
  report_bench::Run empty("StatistiquesClient!Périodique", kSections);
  EXPECT_EQ(Play(empty, NewProvider(EDate(2022, 1, 1), EDate(2022, 6, 30))), 0);
  EXPECT_TRUE(empty.Stream().empty()) << empty.Text();
  EXPECT_FALSE(empty.Produced());
}

TEST_F(StatClient, ChartShowsTheTwelveMonthsEndingWithThePeriodAndNoNegativeFigure) {
  Customer("C1", 0, 2024, {{12, {-40, -5}}, {1, {10, 2}}});
  CStatCli stats;
  const uint8_t code[11] = {'C', '1'};
  ASSERT_TRUE(stats.CalcStats(code, EDate(2024, 1, 1), EDate(2024, 12, 31)));
  plandor::ChartData chart, pie;
  statclient::FillChart(chart, "C1", static_cast<const uint8_t*>(stats.GetBuffer()), false);
  ASSERT_EQ(chart.series.size(), 2u);
  ASSERT_EQ(chart.categories.size(), 12u);
  EXPECT_EQ(chart.series[0].second[0], 10);
  EXPECT_EQ(chart.series[0].second[11], 0);
  EXPECT_EQ(chart.series[1].second[11], 0);
  EXPECT_EQ(chart.categories[11], ToQString(EDate(2024, 12, 1).DateToString(EDate::formatMonthYear)));
  statclient::FillChart(pie, "C1", static_cast<const uint8_t*>(stats.GetBuffer()), true);
  EXPECT_EQ(pie.series.size(), 1u);
}

TEST_F(StatClient, RankingPrintsTheFirstNByValueEqualValuesInCodeOrder) {
  Customer("C1", 0, 2024, {{3, {100, 90}}});
  Customer("C2", 0, 2024, {{4, {300, 10}}});
  Customer("C3", 0, 2024, {{5, {50, 20}}});
  Customer("C4", 0, 2024, {{6, {300, 40}}});
  Customer("C5", 0, 2023, {{6, {900, 900}}});  // no activity in the period
  struct Case {
    bool byMargin;
    int first;
    std::vector<std::string> codes;
    double total;
  };
  const Case cases[] = {
      {false, 2, {"C2", "C4"}, 600},            // equal turnover: code order
      {false, 0, {"C2", "C4", "C1", "C3"}, 750},
      {true, 3, {"C1", "C4", "C3"}, 450},       // by margin; the total shows their turnover
      {false, 1000, {"C2", "C4", "C1", "C3"}, 750},
  };
  for (const Case& c : cases) {
    SPrintStatClient* provider = NewProvider();
    (c.byMargin ? provider->m_byMargin : provider->m_byTurnover) = true;
    provider->m_firstN = c.first;
    std::vector<std::string> seen;
    ASSERT_TRUE(provider->BuildRanking([&](const Chaine& code, const Chaine&) {
      seen.push_back(code.GetString());
      return true;
    }));
    // Every customer is told to the progress, those without activity too.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "C5"), seen.end());
    report_bench::Run run("StatistiquesClient!sur 12 Mois", kSections);
    Play(run, provider);
    EXPECT_EQ(Codes(run), c.codes) << run.Text();
    ASSERT_EQ(run.Of(1).size(), 1u) << run.Text();
    EXPECT_EQ(run.Of(1)[0].Number("StatCli.TaxeHTCAPeriode"), c.total);
  }
}

TEST_F(StatClient, CancelledRankingLeavesNoWorkTableAndPrintsNothing) {
  Customer("C1", 0, 2024, {{3, {100, 90}}});
  Customer("C2", 0, 2024, {{4, {300, 10}}});
  SPrintStatClient* provider = NewProvider();
  provider->m_byTurnover = true;
  int told = 0;
  EXPECT_FALSE(provider->BuildRanking([&](const Chaine&, const Chaine&) { return ++told < 2; }));
  EXPECT_EQ(provider->GetRanking(), nullptr);
  report_bench::Run run("StatistiquesClient!sur 12 Mois", kSections);
  EXPECT_EQ(Play(run, provider), 0);
  EXPECT_TRUE(run.Stream().empty()) << run.Text();
}

TEST_F(StatClient, ClassificationSortWalksThatClassificationOnly) {
  Customer("C1", 1, 2024, {{3, {100, 1}}});
  Customer("C2", 2, 2024, {{3, {200, 2}}});
  Customer("C3", 2, 2024, {{3, {300, 3}}});
  Customer("C4", 3, 2024, {{3, {400, 4}}});
  const EIxIndex sort = m_dossier.Sort("Client", {"Statut", "Code"});
  SPrintStatClient* provider = NewProvider();
  provider->KeyRange().key = sort.KeyNumber();
  provider->m_classification = 2;
  statclient::SortRange(&sort, provider->m_options.client, 2, provider->KeyRange(), provider->m_bounded);
  EXPECT_EQ(provider->m_bounded, 1);
  report_bench::Run run("StatistiquesClient!sur 12 Mois", kSections);
  Play(run, provider, &sort);
  EXPECT_EQ(Codes(run), (std::vector<std::string>{"C2", "C3"})) << run.Text();
  EXPECT_EQ(run.Of(1).at(0).Number("StatCli.TaxeHTCAPeriode"), 500);

  // By code with only a "from": the range is not applied.
  ClientFilter criteria;
  std::strcpy(criteria.codeDe, "C3");
  sKeyRange range;
  uint8_t bounded = 9;
  const EIxIndex byCode(0, {1196});
  statclient::SortRange(&byCode, criteria, 0, range, bounded);
  EXPECT_EQ(bounded, 0);
  std::strcpy(criteria.codeA, "C3");
  statclient::SortRange(&byCode, criteria, 0, range, bounded);
  EXPECT_EQ(bounded, 1);
}

TEST_F(StatClient, DialogAppliesPeriodRankingAndCustomerPage) {
  auto* provider = new SPrintStatClient;
  {
    CDlgPrintStatClient dialog(provider);
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), U8(u8"Impression Statistiques mensuelles par client"));
    COperiodeMensuelleClient* page = dialog.GetPeriodPage();
    page->GetStartEdit()->SetDate(EDate(2024, 3, 1));
    page->GetEndEdit()->SetDate(EDate(2025, 2, 28));
    page->Choice(COperiodeMensuelleClient::IDC_MARGIN)->click();
    EXPECT_TRUE(page->GetCountEdit()->isEnabled());
    page->GetCountEdit()->setValue(5);
    dialog.OnCommand(ID_REPORT_PREVIEW);
    EXPECT_EQ(ToQString(provider->GetModelFamily()), QStringLiteral("StatistiquesClient!sur 12 Mois"));
    EXPECT_TRUE(provider->m_byMargin);
    EXPECT_FALSE(provider->m_byTurnover);
    EXPECT_EQ(provider->m_firstN, 5);
    EXPECT_EQ(provider->KeyRange().key, 0);
    EXPECT_EQ(provider->m_bounded, 0);
  }
  delete provider;
}

TEST_F(StatClient, RegisterFormHasNoPostCodesAndNoAdvancedExport) {
  SPrintStatClient back, front;
  CDlgPrintStatClient backOffice(&back);
  CDlgPrintStatClient registerForm(&front, nullptr, true);
  Show(backOffice);
  Show(registerForm);
  EXPECT_TRUE(backOffice.GetCustomerPage()->HasRange(COptionClient::rangePostCode));
  EXPECT_TRUE(backOffice.IsCommandEnabled(CPrintDlg::ID_ADVANCED_EXPORT));
  EXPECT_FALSE(registerForm.GetCustomerPage()->HasRange(COptionClient::rangePostCode));
  EXPECT_TRUE(registerForm.GetCustomerPage()->HasRange(COptionClient::rangeRep));
  EXPECT_FALSE(registerForm.IsCommandEnabled(CPrintDlg::ID_ADVANCED_EXPORT));
}

TEST_F(StatClient, WithoutTheCommandsRightNoDialogOpens) {
  EWistral::SetCurrentUser("U1", {});
  bool opened = false;
  OnModalOf([] { RunStatClient(nullptr); }, [&](QWidget* modal) {
    opened = true;
    modal->close();
  });
  EWistral::ResetCurrentUser();
  EXPECT_FALSE(opened);
  bool refused = false;
  for (const ERecordedMessage& m : m_dossier.Messages().Messages())
    refused = refused || m.instruction.Find("droit") >= 0 || m.content.Find("droit") >= 0;
  EXPECT_TRUE(refused);
}

}  // namespace

}  // namespace stat_client_test
