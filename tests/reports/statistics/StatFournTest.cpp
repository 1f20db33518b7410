#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "business/parties/CStatTiers.h"
#include "framework/plandor/PlandorPage.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/statistics/CDlgPrintStatFourn.h"
#include "reports/statistics/SPrintStatFourn.h"
#include "reports/statistics/StatisticsCommands.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/CDateEdit.h"

namespace stat_fourn_test {

namespace {

using report_bench::Fields;

QString StatFrnU8(const char8_t* text) { return QString::fromUtf8(reinterpret_cast<const char*>(text)); }

const std::vector<report_bench::Section> kStatFrnSections = {
    {0, {"Fourn.Code", "StatFrn.CAAchatsPeriode", "StatFrn.CAAchats"}},
    {1, {"StatFrn.CAAchatsPeriode", "StatFrn.CAAchats", "StatistiquesFourn.DateFin"}},
};

class StatFourn : public report_bench::DialogTest {
 protected:
  // A supplier and its year record of purchases by month (1-12).
  void Supplier(const char* code, int year, std::map<int, double> months, const Fields& fields = {}) {
    m_dossier.Supplier(code, code, fields);
    if (months.empty()) return;
    Fields stat = {{"CodeFourn", code}, {"Annee", year}};
    for (const auto& [month, amount] : months) stat.push_back({"TaxeHTAchatsMois[" + std::to_string(month - 1) + "]", amount});
    m_dossier.Add("StatFrn", stat);
  }
  SPrintStatFourn* NewProvider(const EDate& start = EDate(2024, 1, 1), const EDate& end = EDate(2024, 12, 31)) {
    auto* p = new SPrintStatFourn;
    p->m_options.debut = start.GetSDate();
    p->m_options.fin = end.GetSDate();
    p->SetModelFamily(statfourn::ModelKey(start, end, &p->m_options.sur12Mois));
    return p;
  }
  int Play(report_bench::Run& run, SPrintStatFourn* provider, const EIxIndex* sort = nullptr,
           const QString& pdf = QString()) {
    return run.Play(provider, [this](SReport* handle) {
      const int result = SPrintStatFourn::Callback(handle);
      for (const char* name : {statfourn::kChart, "Graphique Total"})
        if (const plandor::ChartData* chart = handle->pReport->Charts().Find(QString::fromUtf8(name)))
          m_charts[name] = *chart;
      return result;
    }, sort, pdf);
  }
  static std::vector<std::string> Codes(const report_bench::Run& run) {
    std::vector<std::string> codes;
    for (const report_bench::Played& p : run.Of(SPrintStatFourn::sectionSupplier)) codes.push_back(p["Fourn.Code"]);
    return codes;
  }
  std::map<std::string, plandor::ChartData> m_charts;
};

TEST_F(StatFourn, ModelFamilyOfTwelveWholeMonthsAndOfOtherPeriods) {
  struct Case {
    EDate start, end;
    const char8_t* key;
  };
  const Case cases[] = {
      {EDate(2024, 1, 1), EDate(2024, 12, 31), u8"StatistiquesFourn!sur 12 Mois"},
      {EDate(2024, 4, 1), EDate(2025, 3, 31), u8"StatistiquesFourn!sur 12 Mois"},
      {EDate(2024, 4, 1), EDate(2025, 2, 28), u8"StatistiquesFourn!Périodique"},
      {EDate(2023, 12, 31), EDate(2024, 12, 1), u8"StatistiquesFourn!Périodique"},
  };
  for (const Case& c : cases) {
    uint8_t over12 = 9;
    const QString key = ToQString(statfourn::ModelKey(c.start, c.end, &over12));
    EXPECT_EQ(key, StatFrnU8(c.key)) << c.start.GetYear() << "-" << c.start.GetMonth();
    EXPECT_EQ(over12, key.endsWith(QStringLiteral("12 Mois")) ? 1 : 0);
  }
}

TEST_F(StatFourn, ListingPrintsTheSuppliersWithPurchasesInThePeriodAndTheirTotal) {
  Supplier("F1", 2024, {{3, 100}, {12, 50}});
  Supplier("F2", 2023, {{6, 500}});  // before the period only
  Supplier("F3", 2024, {{1, -20}, {7, 320}});
  Supplier("F4", 2024, {});          // no record at all
  report_bench::Run run("StatistiquesFourn!sur 12 Mois", kStatFrnSections);
  const QString pdf = run.Folder() + QStringLiteral("/stat-fourn.pdf");
  Play(run, NewProvider(), nullptr, pdf);
  EXPECT_EQ(run.Sections(), (std::vector<int>{0, 0, 1})) << run.Text();
  EXPECT_EQ(Codes(run), (std::vector<std::string>{"F1", "F3"}));
  ASSERT_EQ(run.Of(1).size(), 1u);
  EXPECT_EQ(run.Of(1)[0].Number("StatFrn.CAAchatsPeriode"), 450);
  // The options' structure is still there when the total plays.
  EXPECT_FALSE(run.Of(1)[0]["StatistiquesFourn.DateFin"].empty()) << run.Text();
  // One series, the twelve months ending in December, no figure below 0.
  const plandor::ChartData& total = m_charts["Graphique Total"];
  ASSERT_EQ(total.series.size(), 1u);
  ASSERT_EQ(total.categories.size(), 12u);
  EXPECT_EQ(total.series[0].second[0], 0);
  EXPECT_EQ(total.series[0].second[6], 320);
  EXPECT_EQ(total.series[0].second[11], 50);
  EXPECT_EQ(total.categories[11], ToQString(EDate(2024, 12, 1).DateToString(EDate::formatMonthYear)));
  EXPECT_EQ(m_charts[statfourn::kChart].series.size(), 1u);
  const QString text = report_bench::PdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("F3"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("F2"))) << text.toStdString();

  // A period across the year's end takes December and January.
  report_bench::Run across("StatistiquesFourn!Périodique", kStatFrnSections);
  Supplier("F5", 2025, {{1, 7}});
  Play(across, NewProvider(EDate(2024, 12, 1), EDate(2025, 1, 31)));
  EXPECT_EQ(Codes(across), (std::vector<std::string>{"F1", "F5"})) << across.Text();
  EXPECT_EQ(across.Of(1).at(0).Number("StatFrn.CAAchatsPeriode"), 57);

  // A period without purchases: nothing starts.
  report_bench::Run empty("StatistiquesFourn!Périodique", kStatFrnSections);
  EXPECT_EQ(Play(empty, NewProvider(EDate(2022, 1, 1), EDate(2022, 6, 30))), 0);
  EXPECT_TRUE(empty.Stream().empty()) << empty.Text();
  EXPECT_FALSE(empty.Produced());
}

TEST_F(StatFourn, SupplierPageCriteriaAndRangeSelectTheSuppliers) {
  Supplier("F1", 2024, {{3, 10}}, {{"Etat", 0}});
  Supplier("F2", 2024, {{3, 20}}, {{"Etat", 1}});
  Supplier("F3", 2024, {{3, 30}}, {{"Etat", 0}});
  Supplier("F4", 2024, {{3, 40}}, {{"Etat", 0}});
  // The inactive ones only, by the page's state.
  SPrintStatFourn* inactive = NewProvider();
  inactive->m_supplierPage = true;
  inactive->m_options.fournisseur.etat = 1;
  report_bench::Run first("StatistiquesFourn!sur 12 Mois", kStatFrnSections);
  Play(first, inactive);
  EXPECT_EQ(Codes(first), (std::vector<std::string>{"F2"})) << first.Text();
  EXPECT_EQ(first.Of(1).at(0).Number("StatFrn.CAAchatsPeriode"), 20);

  // By code from F2 to F3: the key range bounds the walk.
  SPrintStatFourn* ranged = NewProvider();
  std::strcpy(ranged->m_options.fournisseur.codeDe, "F2");
  std::strcpy(ranged->m_options.fournisseur.codeA, "F3");
  const EIxIndex byCode = m_dossier.Sort("Fourn", {"Code"});
  ranged->KeyRange().key = byCode.KeyNumber();
  SupplierKeyRange(&byCode, *ranged, ranged->m_options.fournisseur);
  EXPECT_EQ(ranged->m_bounded, 1);
  report_bench::Run second("StatistiquesFourn!sur 12 Mois", kStatFrnSections);
  Play(second, ranged, &byCode);
  EXPECT_EQ(Codes(second), (std::vector<std::string>{"F2", "F3"})) << second.Text();
}

TEST_F(StatFourn, ProgramModelPrintsTheSuppliersAndTheTotal) {
  Supplier("F1", 2024, {{3, 100}});
  Supplier("F2", 2024, {{5, 23.5}});
  const QString text = report_bench::PlayProgramModel(NewProvider(), &SPrintStatFourn::Callback,
                                                      QDir::temp().filePath(QStringLiteral("stat-frn.pdf")));
  for (const QString& expected : {QStringLiteral("Statistiques fournisseurs du 01/01/2024 au 31/12/2024"),
                                  QStringLiteral("F1 F1 0,00 100,00"), QStringLiteral("Total 0,00 123,50")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in " << text.toStdString();
}

TEST_F(StatFourn, DialogAppliesPeriodAndSupplierPage) {
  auto* provider = new SPrintStatFourn;
  {
    CDlgPrintStatFourn dialog(provider);
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), StatFrnU8(u8"Impression Statistiques mensuelles par fournisseur"));
    COptionPeriodeStatFrn* page = dialog.GetPeriodPage();
    page->GetStartEdit()->SetDate(EDate(2024, 4, 1));
    page->GetEndEdit()->SetDate(EDate(2025, 2, 28));
    dialog.OnCommand(ID_REPORT_PREVIEW);
    EXPECT_EQ(ToQString(provider->GetModelFamily()), StatFrnU8(u8"StatistiquesFourn!Périodique"));
    EXPECT_EQ(provider->m_options.sur12Mois, 0);
    EXPECT_EQ(EDate(provider->m_options.debut), EDate(2024, 4, 1));
    EXPECT_EQ(provider->m_bounded, 0);
  }
  delete provider;
}

TEST_F(StatFourn, WithoutTheCommandsRightNoDialogOpens) {
  EWistral::SetCurrentUser("U1", {});
  bool opened = false;
  OnModalOf([] { RunStatFourn(nullptr); }, [&](QWidget* modal) {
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

}  // namespace stat_fourn_test
