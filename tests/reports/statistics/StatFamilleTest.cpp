#include <gtest/gtest.h>

#include <QDir>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "dict/StatCollection.h"
#include "dict/StatFamArt.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/plandor/PlandorPage.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionStatClassement.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/statistics/CPrintStatFam.h"
#include "reports/statistics/SStatistiquesFam.h"
#include "reports/statistics/StatisticsCommands.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/CDateEdit.h"

namespace stat_famille_test {

namespace {

using report_bench::Fields;
using statfam::Figure;
using statfam::Kind;

QString StatFamU8(const char8_t* text) { return QString::fromUtf8(reinterpret_cast<const char*>(text)); }

const std::vector<report_bench::Section> kCustomerSections = {
    {0, {"FamCli.Code", "StatFamCli.CAAchatsPeriode", "StatFamCli.MargePeriode"}},
    {1, {"StatFamCli.CAAchatsPeriode", "StatFamCli.MargePeriode", "StatFamilleClient.DateFin"}},
};
const std::vector<report_bench::Section> kSupplierSections = {
    {0, {"FamilleFourn.Code", "StatFamFrn.CAAchatsPeriode"}},
    {1, {"StatFamFrn.CAAchatsPeriode"}},
};
const std::vector<report_bench::Section> kArticleSections = {
    {0, {"Depot.Code"}},
    {1, {"Famille.Code", "StatFamArt.MontantVentesNet4", "StatFamArt.QteVentes3"}},
    {3, {"Depot.Code", "StatFamArt.MontantVentesNet4", "StatFamArt.QteVentes3"}},
    {4, {"StatFamArt.MontantVentesNet4", "StatFamArt.Marge4", "StatFamArt.QteVentes3"}},
};

const std::vector<report_bench::Section> kCollectionSections = {
    {0, {"Depot.Code"}},
    {1, {"Collection.Code", "StatCollection.MontantVentesNet4", "StatCollection.Marge4", "StatCollection.QteVentes3"}},
    {3, {"Depot.Code", "StatCollection.MontantVentesNet4"}},
    {4, {"StatCollection.MontantVentesNet4", "StatCollection.Marge4", "StatCollection.QteVentes3"}},
};

class StatFamille : public report_bench::DialogTest {
 protected:
  void CustomerFamily(const char* code, int year, std::map<int, std::pair<double, double>> months) {
    m_dossier.Add("FamCli", {{"Code", code}, {"Libelle", code}});
    if (months.empty()) return;
    Fields fields = {{"CodeFamClient", code}, {"Annee", year}};
    for (const auto& [month, f] : months) {
      fields.push_back({"TaxeHTCAMois[" + std::to_string(month - 1) + "]", f.first});
      fields.push_back({"MargeMois[" + std::to_string(month - 1) + "]", f.second});
    }
    m_dossier.Add("StatFamCli", fields);
  }
  void SupplierFamily(const char* code, int year, std::map<int, double> months) {
    m_dossier.Add("FamilleFourn", {{"Code", code}, {"Libelle", code}});
    if (months.empty()) return;
    Fields fields = {{"CodeFamFourn", code}, {"Annee", year}};
    for (const auto& [month, amount] : months)
      fields.push_back({"TaxeHTAchatsMois[" + std::to_string(month - 1) + "]", amount});
    m_dossier.Add("StatFamFrn", fields);
  }
  // An article family's year in a depot: by month, the quantity sold and
  // the net sales amount (the margin a tenth of it).
  void ArticleFamily(const char* code, const char* depot, int year, std::map<int, std::pair<double, double>> months) {
    namespace A = dict::StatFamArt;
    if (m_families.insert(code).second) m_dossier.Family(code, code);
    EDataTable stats(A::kTableId, nullptr);
    stats.InitBuffer();
    auto* r = static_cast<uint8_t*>(stats.GetBuffer());
    RecordPutText(r, A::Code.offset, A::Code.width, code);
    RecordPutText(r, A::CodeDepot.offset, A::CodeDepot.width, depot);
    RecordPut<int16_t>(r, A::Annee.offset, static_cast<int16_t>(year));
    for (const auto& [month, f] : months) {
      RecordPut<double>(r, A::Ventes.offset + 16 * (month - 1), f.first);
      RecordPut<double>(r, A::Ventes.offset + 16 * (month - 1) + 8, f.second);
      RecordPut<double>(r, A::MontantVentesNet.At(month - 1), f.second);
      RecordPut<double>(r, A::Marge.At(month - 1), f.second / 10);
    }
    ASSERT_GE(stats.Insert(), 0);
  }
  // A collection (named `name`) and its year in a depot: by month, the
  // quantity sold, the net sales amount and the margin.
  void Collection(const char* code, const char* name, const char* depot, int year,
                  std::map<int, std::tuple<double, double, double>> months) {
    namespace C = dict::StatCollection;
    if (m_collections.insert(code).second) m_dossier.Add("Collection", {{"Code", code}, {"Libelle", name}});
    if (months.empty()) return;
    EDataTable stats(C::kTableId, nullptr);
    stats.InitBuffer();
    auto* r = static_cast<uint8_t*>(stats.GetBuffer());
    RecordPutText(r, C::Code.offset, C::Code.width, code);
    RecordPutText(r, C::CodeDepot.offset, C::CodeDepot.width, depot);
    RecordPut<int16_t>(r, C::Annee.offset, static_cast<int16_t>(year));
    for (const auto& [month, f] : months) {
      RecordPut<double>(r, C::Ventes.offset + 16 * (month - 1), std::get<0>(f));
      RecordPut<double>(r, C::Ventes.offset + 16 * (month - 1) + 8, std::get<1>(f));
      RecordPut<double>(r, C::MontantVentesNet.At(month - 1), std::get<1>(f));
      RecordPut<double>(r, C::Marge.At(month - 1), std::get<2>(f));
    }
    ASSERT_GE(stats.Insert(), 0);
  }
  SStatistiquesFam* NewProvider(Kind kind, const EDate& start = EDate(2024, 1, 1),
                                const EDate& end = EDate(2024, 12, 31)) {
    auto* p = new SStatistiquesFam(kind);
    p->SetPeriod(start, end);
    return p;
  }
  int Play(report_bench::Run& run, SStatistiquesFam* provider, const EIxIndex* sort = nullptr) {
    return run.Play(provider, [this](SReport* handle) {
      const int result = SStatistiquesFam::Callback(handle);
      for (const char* name :
           {"Graphique Famille Client", "Graphique Famille Article", "Graphique Collection", "Graphique Total"})
        if (const plandor::ChartData* chart = handle->pReport->Charts().Find(QString::fromUtf8(name)))
          m_series[name] = chart->series.size();
      return result;
    }, sort);
  }
  static std::vector<std::string> Codes(const report_bench::Run& run, int section, const char* field) {
    std::vector<std::string> codes;
    for (const report_bench::Played& p : run.Of(section)) codes.push_back(p[field]);
    return codes;
  }
  std::set<std::string> m_families, m_collections;
  std::map<std::string, size_t> m_series;
};

TEST_F(StatFamille, ModelFamilyComparesMonthsNotDaysForTheThreeKinds) {
  struct Case {
    EDate start, end;
    bool over12;
  };
  const Case cases[] = {
      {EDate(2024, 4, 1), EDate(2025, 3, 31), true},
      {EDate(2024, 4, 1), EDate(2025, 2, 28), false},
      {EDate(2024, 3, 15), EDate(2025, 2, 10), true},
      {EDate(2024, 3, 1), EDate(2025, 1, 31), false},
      {EDate(2023, 12, 31), EDate(2024, 11, 1), true},
      {EDate(2024, 5, 1), EDate(2025, 4, 30), true},
      {EDate(2024, 1, 1), EDate(2024, 12, 31), true},
      {EDate(2024, 1, 1), EDate(2024, 11, 30), false},
  };
  for (Kind kind : {Kind::articles, Kind::clients, Kind::fournisseurs, Kind::collections})
    for (const Case& c : cases) {
      uint8_t over12 = 9;
      const QString key = ToQString(statfam::ModelKey(kind, c.start, c.end, &over12));
      const QString stem = QString::fromLatin1(statfam::DescOf(kind).structure);
      EXPECT_EQ(key, stem + (c.over12 ? QStringLiteral("!sur 12 Mois") : StatFamU8(u8"!Périodique")));
      EXPECT_EQ(over12, c.over12 ? 1 : 0);
    }
}

TEST_F(StatFamille, CustomerFamiliesListedRankedAndBounded) {
  CustomerFamily("FA", 2024, {{3, {100, 10}}});
  CustomerFamily("FB", 2024, {{4, {300, 5}}});
  CustomerFamily("FC", 2023, {{6, {900, 90}}});  // before the period only
  CustomerFamily("FD", 2024, {{5, {300, 40}}});
  CustomerFamily("FE", 2024, {});                 // no statistics at all
  // The listing: the families with figures, their total.
  {
    report_bench::Run run("StatFamilleClient!sur 12 Mois", kCustomerSections);
    Play(run, NewProvider(Kind::clients));
    EXPECT_EQ(run.Sections(), (std::vector<int>{0, 0, 0, 1})) << run.Text();
    EXPECT_EQ(Codes(run, 0, "FamCli.Code"), (std::vector<std::string>{"FA", "FB", "FD"}));
    EXPECT_EQ(run.Of(1).at(0).Number("StatFamCli.CAAchatsPeriode"), 700);
    EXPECT_EQ(run.Of(1).at(0).Number("StatFamCli.MargePeriode"), 55);
    EXPECT_FALSE(run.Of(1).at(0)["StatFamilleClient.DateFin"].empty());
    EXPECT_EQ(m_series["Graphique Total"], 2u);
  }
  // Ranked by turnover, first 2: equal turnovers in code order, the total
  // of those two, its chart the turnover alone.
  {
    SStatistiquesFam* provider = NewProvider(Kind::clients);
    provider->m_ranking = Figure::turnover;
    provider->m_firstN = 2;
    std::vector<std::string> told;
    ASSERT_TRUE(provider->BuildRanking([&](const Chaine& code, const Chaine&) { told.push_back(code.GetString()); }));
    EXPECT_EQ(told.size(), 5u);
    report_bench::Run run("StatFamilleClient!sur 12 Mois", kCustomerSections);
    Play(run, provider);
    EXPECT_EQ(Codes(run, 0, "FamCli.Code"), (std::vector<std::string>{"FB", "FD"})) << run.Text();
    EXPECT_EQ(run.Of(1).at(0).Number("StatFamCli.CAAchatsPeriode"), 600);
    EXPECT_EQ(m_series["Graphique Total"], 1u);
  }
  // By margin, N 0: every family with figures.
  {
    SStatistiquesFam* provider = NewProvider(Kind::clients);
    provider->m_ranking = Figure::margin;
    ASSERT_TRUE(provider->BuildRanking(nullptr));
    report_bench::Run run("StatFamilleClient!sur 12 Mois", kCustomerSections);
    Play(run, provider);
    EXPECT_EQ(Codes(run, 0, "FamCli.Code"), (std::vector<std::string>{"FD", "FA", "FB"})) << run.Text();
  }
  // A code range from FB to FD on the code order.
  {
    SStatistiquesFam* provider = NewProvider(Kind::clients);
    provider->SetCriteria("FB", "FD", "", "");
    const EIxIndex byCode = m_dossier.Sort("FamCli", {"Code"});
    provider->KeyRange().key = byCode.KeyNumber();
    provider->SortRange(&byCode);
    EXPECT_EQ(provider->m_bounded, 1);
    report_bench::Run run("StatFamilleClient!sur 12 Mois", kCustomerSections);
    Play(run, provider, &byCode);
    EXPECT_EQ(Codes(run, 0, "FamCli.Code"), (std::vector<std::string>{"FB", "FD"})) << run.Text();
  }
  // A period without figures: nothing starts.
  report_bench::Run empty("StatFamilleClient!Périodique", kCustomerSections);
  EXPECT_EQ(Play(empty, NewProvider(Kind::clients, EDate(2022, 1, 1), EDate(2022, 6, 30))), 0);
  EXPECT_TRUE(empty.Stream().empty()) << empty.Text();
}

TEST_F(StatFamille, SupplierFamiliesAcrossTheYearsEnd) {
  SupplierFamily("SA", 2024, {{12, 40}});
  SupplierFamily("SB", 2025, {{1, 60}, {3, 5}});
  SupplierFamily("SC", 2024, {{6, 70}});
  SupplierFamily("SD", 2025, {});
  // December and January only.
  report_bench::Run run("StatFamilleFourn!Périodique", kSupplierSections);
  Play(run, NewProvider(Kind::fournisseurs, EDate(2024, 12, 1), EDate(2025, 1, 31)));
  EXPECT_EQ(Codes(run, 0, "FamilleFourn.Code"), (std::vector<std::string>{"SA", "SB"})) << run.Text();
  EXPECT_EQ(run.Of(1).at(0).Number("StatFamFrn.CAAchatsPeriode"), 100);
  // Ranked by purchases, with the family criteria: SB before SA.
  SStatistiquesFam* provider = NewProvider(Kind::fournisseurs, EDate(2024, 12, 1), EDate(2025, 1, 31));
  provider->m_ranking = Figure::turnover;
  provider->SetCriteria("SA", "SB", "", "");
  ASSERT_TRUE(provider->BuildRanking(nullptr));
  report_bench::Run ranked("StatFamilleFourn!Périodique", kSupplierSections);
  Play(ranked, provider);
  EXPECT_EQ(Codes(ranked, 0, "FamilleFourn.Code"), (std::vector<std::string>{"SB", "SA"})) << ranked.Text();
}

TEST_F(StatFamille, ArticleFamiliesByDepotRankedOverAllDepotsWithoutSummedQuantities) {
  m_dossier.AddDepot("2", "Annexe");
  ArticleFamily("AA", "1", 2024, {{3, {5, 100}}});
  ArticleFamily("AB", "1", 2024, {{3, {2, 300}}});
  ArticleFamily("AA", "2", 2024, {{4, {7, 200}}});
  ArticleFamily("AC", "2", 2024, {{4, {1, 50}}});
  ArticleFamily("AD", "1", 2023, {{4, {9, 900}}});  // before the period only
  // Every depot together: one row per family, no depot sections.
  {
    report_bench::Run run("StatFamilleArt!sur 12 Mois", kArticleSections);
    Play(run, NewProvider(Kind::articles));
    EXPECT_EQ(run.Sections(), (std::vector<int>{1, 1, 1, 4})) << run.Text();
    EXPECT_EQ(Codes(run, 1, "Famille.Code"), (std::vector<std::string>{"AA", "AB", "AC"}));
    EXPECT_EQ(run.Of(1).at(0).Number("StatFamArt.MontantVentesNet4"), 300);
    EXPECT_EQ(run.Of(4).at(0).Number("StatFamArt.MontantVentesNet4"), 650);
    EXPECT_EQ(m_series["Graphique Famille Article"], 4u);
    EXPECT_EQ(m_series["Graphique Total"], 2u);
  }
  // By depot, ranked by turnover, N 2: two rows in all, the count running
  // into the second depot, and the totals of those two.
  {
    SStatistiquesFam* provider = NewProvider(Kind::articles);
    provider->m_depotFrom = "1";
    provider->m_depotTo = "2";
    provider->m_ranking = Figure::turnover;
    provider->m_firstN = 2;
    ASSERT_TRUE(provider->BuildRanking(nullptr));
    report_bench::Run run("StatFamilleArt!sur 12 Mois", kArticleSections);
    Play(run, provider);
    EXPECT_EQ(run.Sections(), (std::vector<int>{0, 1, 1, 3, 4})) << run.Text();
    EXPECT_EQ(Codes(run, 1, "Famille.Code"), (std::vector<std::string>{"AB", "AA"}));
    EXPECT_EQ(run.Of(4).at(0).Number("StatFamArt.MontantVentesNet4"), 400);
  }
  {
    SStatistiquesFam* provider = NewProvider(Kind::articles);
    provider->m_depotFrom = "1";
    provider->m_depotTo = "2";
    provider->m_ranking = Figure::quantity;
    provider->m_firstN = 3;
    ASSERT_TRUE(provider->BuildRanking(nullptr));
    report_bench::Run run("StatFamilleArt!sur 12 Mois", kArticleSections);
    Play(run, provider);
    EXPECT_EQ(run.Sections(), (std::vector<int>{0, 1, 1, 3, 0, 1, 3, 4})) << run.Text();
    EXPECT_EQ(Codes(run, 1, "Famille.Code"), (std::vector<std::string>{"AA", "AB", "AA"}));
    EXPECT_EQ(Codes(run, 0, "Depot.Code"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(run.Of(3).at(1).Number("StatFamArt.MontantVentesNet4"), 200);
    // Each family's quantity shows; the totals carry none.
    for (const report_bench::Played& row : run.Of(1)) EXPECT_FALSE(row["StatFamArt.QteVentes3"].empty()) << run.Text();
    for (int section : {3, 4})
      for (const report_bench::Played& sum : run.Of(section))
        EXPECT_TRUE(sum["StatFamArt.QteVentes3"].empty()) << run.Text();
  }
  // The current depot alone: one depot header and one depot total.
  {
    SStatistiquesFam* provider = NewProvider(Kind::articles);
    provider->m_depotFrom = provider->m_depotTo = "2";
    report_bench::Run run("StatFamilleArt!sur 12 Mois", kArticleSections);
    Play(run, provider);
    EXPECT_EQ(run.Sections(), (std::vector<int>{0, 1, 1, 3, 4})) << run.Text();
    EXPECT_EQ(Codes(run, 1, "Famille.Code"), (std::vector<std::string>{"AA", "AC"}));
  }
}

TEST_F(StatFamille, CollectionsBoundedByTheCodeOrderOnlyAndRankedByMargin) {
  // Designations in the reverse order of the codes.
  Collection("A", "Zinc", "1", 2024, {{2, {1, 100, 30}}});
  Collection("B", "Laiton", "1", 2024, {{3, {2, 200, 50}}});
  Collection("C", "Fer", "1", 2024, {{12, {3, 300, 50}}});
  Collection("D", "Cuivre", "1", 2024, {{6, {4, 400, 10}}});
  Collection("E", "Bronze", "1", 2024, {});                 // no statistics at all
  Collection("F", "Argent", "1", 2023, {{12, {9, 900, 90}}});  // before the period only
  const auto listing = [&](const char* field, const char* from, const char* to) {
    SStatistiquesFam* provider = NewProvider(Kind::collections);
    provider->SetCriteria(from, to, "", "");
    const EIxIndex order = m_dossier.Sort("Collection", {field});
    provider->KeyRange().key = order.KeyNumber();
    provider->SortRange(&order);
    report_bench::Run run("StatCollectionArt!sur 12 Mois", kCollectionSections);
    Play(run, provider, &order);
    return run;
  };
  {
    const report_bench::Run run = listing("Code", "B", "C");
    EXPECT_EQ(Codes(run, 1, "Collection.Code"), (std::vector<std::string>{"B", "C"})) << run.Text();
    // The total of those two, its amounts without the quantities.
    EXPECT_EQ(run.Of(4).at(0).Number("StatCollection.MontantVentesNet4"), 500);
    EXPECT_EQ(run.Of(4).at(0).Number("StatCollection.Marge4"), 100);
    EXPECT_TRUE(run.Of(4).at(0)["StatCollection.QteVentes3"].empty()) << run.Text();
    EXPECT_EQ(m_series["Graphique Collection"], 4u);
    EXPECT_EQ(m_series["Graphique Total"], 2u);
  }
  // The same code bounds on the designation order leave every collection
  // with figures, by designation.
  {
    const report_bench::Run run = listing("Libelle", "B", "C");
    EXPECT_EQ(Codes(run, 1, "Collection.Code"), (std::vector<std::string>{"D", "C", "B", "A"})) << run.Text();
  }
  // Ranked by margin, N 2: the two largest, equal margins in code order;
  // the ranking reads every collection whatever the bounds.
  {
    SStatistiquesFam* provider = NewProvider(Kind::collections);
    provider->SetCriteria("C", "D", "", "");
    provider->m_ranking = Figure::margin;
    provider->m_firstN = 2;
    std::vector<std::string> told;
    ASSERT_TRUE(provider->BuildRanking([&](const Chaine& code, const Chaine&) { told.push_back(code.GetString()); }));
    EXPECT_EQ(told.size(), 6u);
    report_bench::Run run("StatCollectionArt!sur 12 Mois", kCollectionSections);
    Play(run, provider);
    EXPECT_EQ(run.Sections(), (std::vector<int>{1, 1, 4})) << run.Text();
    EXPECT_EQ(Codes(run, 1, "Collection.Code"), (std::vector<std::string>{"B", "C"})) << run.Text();
  }
  // A period without figures: nothing starts.
  report_bench::Run empty("StatCollectionArt!Périodique", kCollectionSections);
  EXPECT_EQ(Play(empty, NewProvider(Kind::collections, EDate(2022, 1, 1), EDate(2022, 6, 30))), 0);
  EXPECT_TRUE(empty.Stream().empty()) << empty.Text();
}

TEST_F(StatFamille, CollectionsOfEveryDepotOrByDepotAndTheRegistersChart) {
  m_dossier.AddDepot("2", "Annexe");
  Collection("A", "Zinc", "1", 2024, {{1, {1, 100, 10}}});
  Collection("A", "Zinc", "2", 2024, {{12, {2, 250, 20}}});
  Collection("B", "Laiton", "2", 2024, {{6, {3, 40, 4}}});
  // Every depot: no depot section, the figures of both depots.
  {
    report_bench::Run run("StatCollectionArt!sur 12 Mois", kCollectionSections);
    Play(run, NewProvider(Kind::collections));
    EXPECT_EQ(run.Sections(), (std::vector<int>{1, 1, 4})) << run.Text();
    EXPECT_EQ(run.Of(1).at(0).Number("StatCollection.MontantVentesNet4"), 350);
    EXPECT_EQ(run.Of(4).at(0).Number("StatCollection.MontantVentesNet4"), 390);
  }
  // By depot, ranked by turnover: a block per depot with its total.
  {
    SStatistiquesFam* provider = NewProvider(Kind::collections);
    provider->m_depotFrom = "1";
    provider->m_depotTo = "2";
    provider->m_ranking = Figure::turnover;
    ASSERT_TRUE(provider->BuildRanking(nullptr));
    report_bench::Run run("StatCollectionArt!sur 12 Mois", kCollectionSections);
    Play(run, provider);
    EXPECT_EQ(run.Sections(), (std::vector<int>{0, 1, 3, 0, 1, 1, 3, 4})) << run.Text();
    EXPECT_EQ(Codes(run, 0, "Depot.Code"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(run.Of(3).at(1).Number("StatCollection.MontantVentesNet4"), 290);
  }
  // The register program's collection chart: no count series.
  m_dossier.App().SetFrontOffice(true);
  report_bench::Run run("StatCollectionArt!sur 12 Mois", kCollectionSections);
  Play(run, NewProvider(Kind::collections));
  m_dossier.App().SetFrontOffice(false);
  EXPECT_EQ(m_series["Graphique Collection"], 3u);
}

TEST_F(StatFamille, ProgramModelsPrintFamiliesDepotsAndTotals) {
  m_dossier.AddDepot("2", "Annexe");
  ArticleFamily("AA", "1", 2024, {{3, {5, 100}}});
  ArticleFamily("AA", "2", 2024, {{4, {7, 200}}});
  CustomerFamily("FA", 2024, {{3, {100, 10}}});
  SupplierFamily("SA", 2024, {{12, 40}});
  SStatistiquesFam* articles = NewProvider(Kind::articles);
  articles->m_depotFrom = "1";
  articles->m_depotTo = "2";
  const QString a = report_bench::PlayProgramModel(articles, &SStatistiquesFam::Callback,
                                                   QDir::temp().filePath(QStringLiteral("fam-art.pdf")));
  for (const QString& expected : {QStringLiteral("Statistiques familles d'articles du 01/01/2024 au 31/12/2024"),
                                  QStringLiteral("Total dépôt 1 100,00"), QStringLiteral("Total dépôt 2 200,00"),
                                  QStringLiteral("Total 300,00 30,00")})
    EXPECT_TRUE(a.contains(expected)) << expected.toStdString() << " not in " << a.toStdString();
  const QString c = report_bench::PlayProgramModel(NewProvider(Kind::clients), &SStatistiquesFam::Callback,
                                                   QDir::temp().filePath(QStringLiteral("fam-cli.pdf")));
  EXPECT_TRUE(c.contains(QStringLiteral("FA FA 100,00 10,00"))) << c.toStdString();
  const QString f = report_bench::PlayProgramModel(NewProvider(Kind::fournisseurs), &SStatistiquesFam::Callback,
                                                   QDir::temp().filePath(QStringLiteral("fam-frn.pdf")));
  EXPECT_TRUE(f.contains(QStringLiteral("SA SA 0,00 40,00"))) << f.toStdString();
  Collection("CA", "Zinc", "1", 2024, {{3, {2, 120, 12}}});
  Collection("CB", "Fer", "2", 2024, {{12, {1, 80, 8}}});
  SStatistiquesFam* collections = NewProvider(Kind::collections);
  collections->m_depotFrom = "1";
  collections->m_depotTo = "2";
  const QString k = report_bench::PlayProgramModel(collections, &SStatistiquesFam::Callback,
                                                   QDir::temp().filePath(QStringLiteral("coll-art.pdf")));
  for (const QString& expected : {QStringLiteral("Statistiques collections d'articles du 01/01/2024 au 31/12/2024"),
                                  QStringLiteral("CA Zinc"), QStringLiteral("120,00 12,00"), QStringLiteral("Total dépôt 1 120,00"),
                                  QStringLiteral("Total dépôt 2 80,00"), QStringLiteral("Total 200,00 20,00")})
    EXPECT_TRUE(k.contains(expected)) << expected.toStdString() << " not in " << k.toStdString();
}

TEST_F(StatFamille, DialogAppliesPeriodRankingAndFamilyPage) {
  for (Kind kind : {Kind::articles, Kind::clients, Kind::fournisseurs}) {
    auto* provider = new SStatistiquesFam(kind);
    {
      CPrintStatFam dialog(provider);
      Show(dialog);
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Impression ") + LoadText(provider->Desc().title));
      COptionStatClassement* page = dialog.GetGeneralPage();
      page->GetStartEdit()->SetDate(EDate(2024, 4, 1));
      page->GetEndEdit()->SetDate(EDate(2025, 3, 31));
      page->Choice(COptionStatClassement::IDC_TURNOVER)->click();
      page->GetCountEdit()->setValue(3);
      dialog.OnCommand(ID_REPORT_PREVIEW);
      EXPECT_EQ(ToQString(provider->GetModelFamily()),
                QString::fromLatin1(provider->Desc().structure) + QStringLiteral("!sur 12 Mois"));
      EXPECT_EQ(provider->m_ranking, Figure::turnover);
      EXPECT_EQ(provider->m_firstN, 3);
    }
    delete provider;
  }
}

TEST_F(StatFamille, CollectionDialogAppliesItsPagesBoundsAndDepots) {
  m_dossier.AddDepot("2", "Annexe");
  Collection("A", "Zinc", "1", 2024, {});
  Collection("C", "Fer", "1", 2024, {});
  SStatistiquesCollArt provider;
  CPrintStatFam dialog(&provider);
  Show(dialog);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Impression Statistiques mensuelles par Collections"));
  ASSERT_NE(dialog.GetCollectionPage(), nullptr);
  ASSERT_NE(dialog.GetDepotsPage(), nullptr);
  EXPECT_EQ(dialog.GetFamilyPage(), nullptr);
  COptionStatClassement* page = dialog.GetGeneralPage();
  page->GetStartEdit()->SetDate(EDate(2024, 1, 1));
  page->GetEndEdit()->SetDate(EDate(2024, 11, 30));
  page->Choice(COptionStatClassement::IDC_MARGIN)->click();
  page->GetCountEdit()->setValue(5);
  dialog.OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(ToQString(provider.GetModelFamily()), StatFamU8(u8"StatCollectionArt!Périodique"));
  EXPECT_EQ(provider.m_ranking, Figure::margin);
  EXPECT_EQ(provider.m_firstN, 5);
  EXPECT_FALSE(provider.ByDepot());
}

TEST_F(StatFamille, RegisterFormOfTheArticleFamiliesHasNoAdvancedExport) {
  SStatistiquesFamArt back, front;
  CPrintStatFam backOffice(&back);
  CPrintStatFam registerForm(&front, nullptr, true);
  Show(backOffice);
  Show(registerForm);
  EXPECT_TRUE(backOffice.IsCommandEnabled(CPrintDlg::ID_ADVANCED_EXPORT));
  EXPECT_FALSE(registerForm.IsCommandEnabled(CPrintDlg::ID_ADVANCED_EXPORT));
  SStatistiquesFamCli customers;
  CPrintStatFam registerCustomers(&customers, nullptr, true);
  Show(registerCustomers);
  EXPECT_TRUE(registerCustomers.IsCommandEnabled(CPrintDlg::ID_ADVANCED_EXPORT));
}

TEST_F(StatFamille, WithoutTheCommandsRightNoDialogOpens) {
  for (int command : {kCommandStatFamArt, kCommandStatFamCli, kCommandStatFamFrn, kCommandStatCollArt}) {
    EWistral::SetCurrentUser("U1", {});
    bool opened = false;
    OnModalOf([command] { RunStatFamille(nullptr, command); }, [&](QWidget* modal) {
      opened = true;
      modal->close();
    });
    EWistral::ResetCurrentUser();
    EXPECT_FALSE(opened) << command;
  }
}

}  // namespace

}  // namespace stat_famille_test
