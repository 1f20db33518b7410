// The monthly article statistics, listing mode: what the run plays for a
// dossier whose statistics records are written by the test.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "business/catalogue/CStatArt.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/Article.h"
#include "dict/StatArt.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/plandor/Plandor.h"
#include "framework/plandor/PlandorPage.h"
#include "framework/qt/QtText.h"
#include "reports/statistics/SPrintStatArticle.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"

namespace stat_article_test {

namespace {

namespace A = dict::Article;
namespace S = dict::StatArt;

QByteArray Utf8(const char8_t* text) { return QByteArray(reinterpret_cast<const char*>(text)); }

const QByteArray kCharts = Utf8(u8R"(
  <section number="0" height="6"><text x="0" y="0" w="60" h="5">Dépôt {Depot.Code}</text></section>
  <section number="1" height="40"><text x="0" y="0" w="30" h="5">{Article.CodeArt} {StatArt.QteVentes3}</text>
    <chart x="0" y="6" w="80" h="30" type="bar" source="Graphique Article"/>
    <chart x="90" y="6" w="80" h="30" type="pie" source="Graphique Article"/></section>
  <section number="2" height="6"><text x="0" y="0" w="30" h="5">Hors stock {Article.CodeArt} {StatArt.QteVentes3}</text></section>
  <section number="3" height="6"><text x="0" y="0" w="80" h="5">Famille {Famille.Code} {StatArt.QteVentes3}</text></section>
  <section number="5" height="6"><text x="0" y="0" w="80" h="5">Total dépôt {StatArt.QteVentes3}</text></section>
  <section number="6" height="40"><text x="0" y="0" w="80" h="5">Total {StatArt.QteVentes3}</text>
    <chart x="0" y="6" w="80" h="30" type="bar" source="Graphique Total"/></section>
)");
const QByteArray kPlain = Utf8(u8R"(
  <section number="0" height="6"><text x="0" y="0" w="60" h="5">Dépôt {Depot.Code}</text></section>
  <section number="1" height="6"><text x="0" y="0" w="30" h="5">{Article.CodeArt} {StatArt.QteVentes3}</text></section>
  <section number="2" height="6"><text x="0" y="0" w="30" h="5">Hors stock {Article.CodeArt} {StatArt.QteVentes3}</text></section>
  <section number="3" height="6"><text x="0" y="0" w="80" h="5">Famille {Famille.Code} {StatArt.QteVentes3}</text></section>
  <section number="5" height="6"><text x="0" y="0" w="80" h="5">Total dépôt {StatArt.QteVentes3}</text></section>
  <section number="6" height="6"><text x="0" y="0" w="80" h="5">Total {StatArt.QteVentes3}</text></section>
)");

// The stored records of the statistics and the articles.
std::vector<std::vector<uint8_t>> StoredRecords() {
  std::vector<std::vector<uint8_t>> all;
  for (uint32_t table : {dict::StatArt::kTableId, dict::Article::kTableId}) {
    EDataTable data(table, nullptr);
    for (long pos = data.GetFirst(0); pos >= 0; pos = data.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(data.GetBuffer());
      all.emplace_back(r, r + (table == dict::StatArt::kTableId ? CStatArt::kTailleStockee : A::kSize));
    }
  }
  return all;
}

class StatArticle : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(m_dir.isValid());
    for (const char* code : {"2", "3"}) m_dossier.AddDepot(code, code);
    for (const char* code : {"F1", "F2", "F3"}) m_dossier.Family(code);
  }
  // An article of `family`; `horsStock`: kept out of stock with its option.
  void AddArticle(const char* code, const char* family, bool horsStock = false) {
    m_dossier.Article(code, {{"CodeFam", family}, {"HorsStock", horsStock ? 1 : 0},
                             {"bOptionHorsStock", horsStock ? 1 : 0}});
  }
  // The sales of month `month` (1 to 12) of `year` of an article in a
  // depot: quantity, net amount, margin and number of sales.
  void Sales(const char* article, const char* depot, int year, int month, double quantity, double amount = 0,
             double margin = 0, double count = 0) {
    m_dossier.Statistic(article, depot, year, month,
                        {{"VentesMois", quantity}, {"MontantVentesNet", amount}, {"Marge", margin},
                         {"MontantVentes", count}});
  }
  SPrintStatArticle* NewProvider(const QByteArray& sections = QByteArray()) {
    auto* provider = new SPrintStatArticle;
    provider->SetPeriod(EDate(2024, 1, 1), EDate(2024, 12, 31));
    QFile model(m_dir.filePath(QStringLiteral("stat.xml")));
    EXPECT_TRUE(model.open(QIODevice::WriteOnly));
    model.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<model family=\"StatistiquesArticles!sur 12 Mois\" "
                "name=\"Stat\" margin=\"10\">");
    model.write(sections.isEmpty() ? kCharts : sections);
    model.write("</model>\n");
    provider->SetModelPath(FromQString(model.fileName()));
    return provider;
  }
  struct Played {
    QStringList trace;
    std::map<std::string, std::vector<plandor::ChartData>> charts;  // at the end of the run
    int pages = 0;
  };
  Played Run(SPrintStatArticle* provider) {
    Played played;
    const QString pdf = m_dir.filePath(QStringLiteral("stat.pdf"));
    provider->SetOutputKind(SPrintBase::kOutputPdf);
    provider->SetPrinterId(SPrintOption::kPrinterPdf);
    provider->SetPrefOutputPathName(FromQString(pdf));
    const QString trace = m_dir.filePath(QStringLiteral("trace.txt"));
    QFile::remove(trace);
    provider->SetTraceOutput(FromQString(trace));
    provider->m_outputCommand = ID_REPORT_PDF;
    provider->RunReport(nullptr, [&](SReport* handle) {
      const int result = SPrintStatArticle::Callback(handle);
      for (const char* name : {"Graphique Article", "Graphique Famille", "Graphique Total"}) {
        CChartList& list = handle->pReport->Charts(name);
        for (int g = 0; g < list.Size(); ++g) played.charts[name].push_back(list[g]);
      }
      played.pages = handle->pReport->GetPageCount();
      return result;
    }, "Statistiques");
    QFile file(trace);
    if (file.open(QIODevice::ReadOnly))
      played.trace = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    return played;
  }

  report_bench::Dossier m_dossier;
  QTemporaryDir m_dir;
};

TEST_F(StatArticle, ThePeriodChoosesTheModelFamily) {
  struct Case {
    EDate start, end;
    const char8_t* key;
  };
  const Case cases[] = {
      {EDate(2024, 2, 1), EDate(2025, 1, 31), u8"StatistiquesArticles!sur 12 Mois"},
      {EDate(2024, 2, 1), EDate(2024, 12, 30), u8"StatistiquesArticles!Périodique"},
      {EDate(2024, 1, 1), EDate(2024, 12, 1), u8"StatistiquesArticles!sur 12 Mois"},
      {EDate(2024, 1, 1), EDate(2024, 11, 30), u8"StatistiquesArticles!Périodique"},
  };
  for (const Case& c : cases) {
    SPrintStatArticle provider;
    provider.SetPeriod(c.start, c.end);
    EXPECT_EQ(ToQString(provider.GetModelFamily()), QString::fromUtf8(reinterpret_cast<const char*>(c.key)));
    EXPECT_EQ(provider.m_options.sur12Mois, ToQString(provider.GetModelFamily()).endsWith(u"12 Mois") ? 1 : 0);
  }
}

TEST_F(StatArticle, AllDepotsTogetherSumEveryDepotWithoutBlocks) {
  AddArticle("A1", "F1");
  AddArticle("A2", "F1", true);
  AddArticle("Z0", "F2");  // no sale: nothing printed, in no total
  for (const char* depot : {"1", "2", "3"}) {
    Sales("A1", depot, 2024, 3, 2, 20, 5, 1);
    Sales("A2", depot, 2024, 12, 1, 10, 2, 1);
    Sales("Z0", depot, 2024, 5, 0);
  }
  const Played played = Run(NewProvider());
  EXPECT_EQ(played.trace, (QStringList{QStringLiteral("1\tA1 6"), QStringLiteral("2\tHors stock A2 3"),
                                       QStringLiteral("6\tTotal 9")}))
      << played.trace.join(u'|').toStdString();
}

// Each depot of the range is a block starting a page, with its header and
// total; the grand total sums the blocks.
TEST_F(StatArticle, ADepotRangePlaysABlockPerDepot) {
  AddArticle("A1", "F1");
  AddArticle("B1", "F2");
  Sales("A1", "1", 2024, 1, 7);  // outside the range
  Sales("A1", "2", 2024, 1, 2);
  Sales("B1", "2", 2024, 6, 3);
  Sales("A1", "3", 2024, 12, 4);
  SPrintStatArticle* provider = NewProvider(kPlain);
  provider->m_depotFrom = "2";
  provider->m_depotTo = "3";
  const Played played = Run(provider);
  EXPECT_EQ(played.trace, (QStringList{QStringLiteral("0\tDépôt 2"), QStringLiteral("1\tA1 2"),
                                       QStringLiteral("1\tB1 3"), QStringLiteral("5\tTotal dépôt 5"),
                                       QStringLiteral("0\tDépôt 3"), QStringLiteral("1\tA1 4"),
                                       QStringLiteral("5\tTotal dépôt 4"), QStringLiteral("6\tTotal 9")}))
      << played.trace.join(u'|').toStdString();
  EXPECT_EQ(played.pages, 2);
  // An open end: from depot 3 on.
  provider = NewProvider(kPlain);
  provider->m_depotFrom = "3";
  EXPECT_EQ(Run(provider).trace, (QStringList{QStringLiteral("0\tDépôt 3"), QStringLiteral("1\tA1 4"),
                                              QStringLiteral("5\tTotal dépôt 4"), QStringLiteral("6\tTotal 4")}));
}

// With the sort by family, a family total follows each family that
// printed an article; a family whose articles are all zero has none. The
// sort by designation prints no family total.
TEST_F(StatArticle, FamilyTotalsOnlyWithTheSortByFamily) {
  AddArticle("A1", "F1");
  AddArticle("A2", "F1");
  AddArticle("Z0", "F2");
  AddArticle("C1", "F3");
  Sales("A1", "1", 2024, 2, 1);
  Sales("A2", "1", 2024, 2, 2);
  Sales("Z0", "1", 2024, 2, 0);
  Sales("C1", "1", 2024, 2, 5);
  SPrintStatArticle* provider = NewProvider(kPlain);
  provider->KeyRange().key = A::Key2.number;
  provider->m_sortFieldId = static_cast<int>(A::CodeFam.id);
  EXPECT_EQ(Run(provider).trace,
            (QStringList{QStringLiteral("1\tA1 1"), QStringLiteral("1\tA2 2"), QStringLiteral("3\tFamille F1 3"),
                         QStringLiteral("1\tC1 5"), QStringLiteral("3\tFamille F3 5"), QStringLiteral("6\tTotal 8")}));
  provider = NewProvider(kPlain);
  provider->KeyRange().key = A::Key1.number;
  provider->m_sortFieldId = static_cast<int>(A::Designation.id);
  EXPECT_EQ(Run(provider).trace, (QStringList{QStringLiteral("1\tA1 1"), QStringLiteral("1\tA2 2"),
                                              QStringLiteral("1\tC1 5"), QStringLiteral("6\tTotal 8")}));
  // A family criterion without its "to" end lists every family from "from" on.
  provider = NewProvider(kPlain);
  std::strcpy(provider->m_options.article.familleDe, "F2");
  EXPECT_EQ(Run(provider).trace, (QStringList{QStringLiteral("1\tC1 5"), QStringLiteral("6\tTotal 5")}));
}

// The article chart holds the twelve months named by month, a pie only the
// turnover; the total chart has the months as annotations; a model without
// charts plays the same sections with its chart lists empty. A period over
// the year's end takes the months of both years, and none before it.
TEST_F(StatArticle, ChartsOfTwelveMonthsAndAModelWithout) {
  AddArticle("A1", "F1");
  Sales("A1", "1", 2024, 1, 9, 900, 90, 9);  // before the period
  Sales("A1", "1", 2024, 2, 1, 100, 30, 1);
  Sales("A1", "1", 2025, 1, 2, 200, -10, 2);
  auto period = [](SPrintStatArticle* provider) {
    provider->SetPeriod(EDate(2024, 2, 1), EDate(2025, 1, 31));
    return provider;
  };
  const Played played = Run(period(NewProvider()));
  EXPECT_EQ(played.trace, (QStringList{QStringLiteral("1\tA1 3"), QStringLiteral("6\tTotal 3")}));
  ASSERT_EQ(played.charts.count("Graphique Article"), 1u);
  const auto& article = played.charts.at("Graphique Article");
  ASSERT_EQ(article.size(), 2u);
  const plandor::ChartData& bar = article[0];
  EXPECT_EQ(bar.title, u"A1");
  ASSERT_EQ(bar.PointCount(), 12u);
  EXPECT_EQ(bar.PointLabel(0), ToQString(EDate(2024, 2, 1).DateToString(EDate::formatMonthYear)));
  EXPECT_EQ(bar.PointLabel(11), ToQString(EDate(2025, 1, 1).DateToString(EDate::formatMonthYear)));
  ASSERT_EQ(bar.series.size(), 4u);
  EXPECT_EQ(bar.series[0].first, QStringLiteral("Chiffre d'affaires"));
  EXPECT_EQ(bar.series[0].second[0], 100);
  EXPECT_EQ(bar.series[0].second[11], 200);
  EXPECT_EQ(bar.series[1].first, u"Marge");
  EXPECT_EQ(bar.series[1].second[11], 0);  // a negative margin shows 0
  EXPECT_EQ(bar.series[2].first, QStringLiteral("Quantité"));
  EXPECT_EQ(bar.series[2].second[11], 2);
  EXPECT_EQ(bar.series[3].first, u"Nombre");
  EXPECT_EQ(bar.series[3].second[0], 1);
  EXPECT_EQ(article[1].series.size(), 1u);  // the pie
  ASSERT_EQ(played.charts.count("Graphique Total"), 1u);
  const plandor::ChartData& total = played.charts.at("Graphique Total").front();
  EXPECT_EQ(total.title, u"Total");
  EXPECT_EQ(total.series.size(), 2u);
  EXPECT_TRUE(total.categories.empty());
  EXPECT_EQ(total.PointLabel(0), bar.PointLabel(0));
  EXPECT_EQ(played.charts.count("Graphique Famille"), 0u);
  const QString text = PdfText(m_dir.filePath(QStringLiteral("stat.pdf")));
  EXPECT_TRUE(text.contains(QStringLiteral("Total 3"))) << text.toStdString();

  const Played plain = Run(period(NewProvider(kPlain)));
  EXPECT_EQ(plain.trace, played.trace);
  EXPECT_TRUE(plain.charts.empty());
}

// Nothing to print: no section, no file left behind.
TEST_F(StatArticle, NoActivityPrintsNothingAndLeavesNoFile) {
  AddArticle("Z0", "F1");
  Sales("Z0", "1", 2024, 5, 0);
  Sales("Z0", "1", 2023, 5, 4);  // before the period
  const Played played = Run(NewProvider());
  EXPECT_TRUE(played.trace.isEmpty()) << played.trace.join(u'|').toStdString();
  EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("stat.pdf"))));
}

// A run reads the dossier and changes none of its records.
TEST_F(StatArticle, ARunLeavesTheStatisticsAsTheyWere) {
  AddArticle("A1", "F1");
  Sales("A1", "1", 2024, 4, 3, 30, 3, 1);
  const auto before = StoredRecords();
  EXPECT_EQ(Run(NewProvider()).trace.size(), 2);
  EXPECT_EQ(StoredRecords(), before);
}

const QByteArray kRanking = Utf8(u8R"(
  <section number="0" height="6"><text x="0" y="0" w="60" h="5">Dépôt {Depot.Code}</text></section>
  <section number="1" height="6"><text x="0" y="0" w="30" h="5">{Article.CodeArt} {StatArt.Marge4}</text></section>
  <section number="2" height="6"><text x="0" y="0" w="30" h="5">Hors stock {Article.CodeArt} {StatArt.Marge4}</text></section>
  <section number="4" height="6"><text x="0" y="0" w="120" h="5">Groupe {TQstat.Designation} {TQstat.NumeroPeriode} {StatArt.Marge4}</text></section>
  <section number="5" height="6"><text x="0" y="0" w="80" h="5">Total dépôt {StatArt.Marge4}</text></section>
  <section number="6" height="6"><text x="0" y="0" w="80" h="5">Total {StatArt.Marge4}</text></section>
)");

class StatArticleRanking : public StatArticle {
 protected:
  // An article of `supplier` and `generic` with a margin of `margin` in
  // March 2024 in depot `depot`.
  void Margin(const char* code, double margin, const char* supplier = "", const char* generic = "",
              const char* depot = "1") {
    if (!m_made.count(code)) {
      m_dossier.Article(code, {{"CodeFam", "F1"}, {"CodeFourn", supplier}, {"CodeArtMaster", generic}});
      m_made.insert(code);
    }
    Sales(code, depot, 2024, 3, 1, margin * 2, margin, 1);
  }
  SPrintStatArticle* Ranking(int firstN, std::vector<uint32_t> levels = {}) {
    SPrintStatArticle* provider = NewProvider(kRanking);
    provider->m_byMargin = true;
    provider->m_firstN = firstN;
    for (uint32_t field : levels)
      provider->m_levels.push_back({field, field == 9126 ? 1427 : 19744, true});
    provider->m_grouping = !levels.empty();
    return provider;
  }
  QStringList RankingTrace(SPrintStatArticle* provider) {
    if (!provider->BuildRanking()) {
      delete provider;
      return {QStringLiteral("not built")};
    }
    return Run(provider).trace;
  }
  std::set<std::string> m_made;
};

// By margin: the first N by decreasing margin and the total of those only;
// equal margins in code order; every article with activity when N is 0;
// an article without activity nowhere.
TEST_F(StatArticleRanking, TheFirstNByMarginEqualValuesInCodeOrder) {
  Margin("A1", 10);
  Margin("A2", 50);
  Margin("B1", 35);
  Margin("A0", 35);
  Margin("A3", 30);
  AddArticle("Z0", "F1");
  Sales("Z0", "1", 2024, 3, 0);
  struct Case {
    int firstN;
    QStringList trace;
  };
  const Case cases[] = {
      {3, {QStringLiteral("1\tA2 50"), QStringLiteral("1\tA0 35"), QStringLiteral("1\tB1 35"), QStringLiteral("6\tTotal 120")}},
      {0, {QStringLiteral("1\tA2 50"), QStringLiteral("1\tA0 35"), QStringLiteral("1\tB1 35"), QStringLiteral("1\tA3 30"), QStringLiteral("1\tA1 10"), QStringLiteral("6\tTotal 160")}},
      {1000, {QStringLiteral("1\tA2 50"), QStringLiteral("1\tA0 35"), QStringLiteral("1\tB1 35"), QStringLiteral("1\tA3 30"), QStringLiteral("1\tA1 10"), QStringLiteral("6\tTotal 160")}},
  };
  for (const Case& c : cases) EXPECT_EQ(RankingTrace(Ranking(c.firstN)), c.trace) << c.firstN;
  // The article criteria of the dialog hold in the ranking too.
  SPrintStatArticle* provider = Ranking(0);
  std::strcpy(provider->m_options.article.codeDe, "B");
  EXPECT_EQ(RankingTrace(provider), (QStringList{QStringLiteral("1\tB1 35"), QStringLiteral("6\tTotal 35")}));
}

// Grouped by supplier: a supplier of two articles 40 and 10 before one of
// a single article at 45, its articles in code order; an article without
// supplier is a group of its own, its label starting with its code and
// showing "Aucun". With first N 1, only the first group and its total.
TEST_F(StatArticleRanking, GroupsBySupplierLargestFirst) {
  m_dossier.Supplier("S1", "Dupont");
  m_dossier.Supplier("S2", "Martin");
  Margin("P2", 40, "S1");
  Margin("P1", 10, "S1");
  Margin("Q1", 45, "S2");
  Margin("N1", 20);
  EXPECT_EQ(RankingTrace(Ranking(0, {9126})),
            (QStringList{QStringLiteral("1\tP1 10"), QStringLiteral("1\tP2 40"), QStringLiteral("4\tGroupe Code fournisseur : Dupont 0 50"), QStringLiteral("1\tQ1 45"),
                         QStringLiteral("4\tGroupe Code fournisseur : Martin 0 45"), QStringLiteral("1\tN1 20"),
                         QStringLiteral("4\tGroupe N1 / Code fournisseur : Aucun 0 20"), QStringLiteral("6\tTotal 115")}));
  EXPECT_EQ(RankingTrace(Ranking(1, {9126})),
            (QStringList{QStringLiteral("1\tP1 10"), QStringLiteral("1\tP2 40"), QStringLiteral("4\tGroupe Code fournisseur : Dupont 0 50"), QStringLiteral("6\tTotal 50")}));
}

// Two levels: the inner groups close before the outer one, each at its
// level; the outer order is the first level's sum.
TEST_F(StatArticleRanking, TwoLevelsCloseInnermostFirst) {
  m_dossier.Supplier("S1", "Dupont");
  m_dossier.Supplier("S2", "Martin");
  m_dossier.Add("ArtMaster", {{"CodeArtMaster", "G1"}, {"Designation", "Chemise"}});
  Margin("C1", 5, "S1", "G1");
  Margin("C2", 7, "S2", "G1");
  Margin("D1", 30, "S1");
  EXPECT_EQ(RankingTrace(Ranking(0, {9126, 21597})),
            (QStringList{QStringLiteral("1\tD1 30"), QStringLiteral("4\tGroupe Code article maître : Aucun 1 30"), QStringLiteral("1\tC1 5"),
                         QStringLiteral("4\tGroupe Code article maître : Chemise 1 5"), QStringLiteral("4\tGroupe Code fournisseur : Dupont 0 35"),
                         QStringLiteral("1\tC2 7"), QStringLiteral("4\tGroupe Code article maître : Chemise 1 7"),
                         QStringLiteral("4\tGroupe Code fournisseur : Martin 0 7"), QStringLiteral("6\tTotal 42")}));
}

// Per depot: each depot of the range a block with its own ranking, header
// and total, on its own page; the groups close before the depot total.
TEST_F(StatArticleRanking, PerDepotEachBlockRanksItsOwn) {
  m_dossier.Supplier("S1", "Dupont");
  Margin("A1", 10, "S1", "", "2");
  Margin("A2", 20, "S1", "", "2");
  Margin("A1", 30, "S1", "", "3");
  Margin("A2", 5, "S1", "", "3");
  Margin("A3", 99, "S1", "", "1");  // outside the range
  SPrintStatArticle* provider = Ranking(0);
  provider->m_depotFrom = "2";
  provider->m_depotTo = "3";
  EXPECT_EQ(RankingTrace(provider),
            (QStringList{QStringLiteral("0\tDépôt 2"), QStringLiteral("1\tA2 20"), QStringLiteral("1\tA1 10"), QStringLiteral("5\tTotal dépôt 30"), QStringLiteral("0\tDépôt 3"), QStringLiteral("1\tA1 30"),
                         QStringLiteral("1\tA2 5"), QStringLiteral("5\tTotal dépôt 35"), QStringLiteral("6\tTotal 65")}));
  provider = Ranking(0, {9126});
  provider->m_depotFrom = "2";
  provider->m_depotTo = "3";
  EXPECT_EQ(RankingTrace(provider),
            (QStringList{QStringLiteral("0\tDépôt 2"), QStringLiteral("1\tA1 10"), QStringLiteral("1\tA2 20"), QStringLiteral("4\tGroupe Code fournisseur : Dupont 0 30"),
                         QStringLiteral("5\tTotal dépôt 30"), QStringLiteral("0\tDépôt 3"), QStringLiteral("1\tA1 30"), QStringLiteral("1\tA2 5"),
                         QStringLiteral("4\tGroupe Code fournisseur : Dupont 0 35"), QStringLiteral("5\tTotal dépôt 35"), QStringLiteral("6\tTotal 65")}));
}

// A ranking stopped from its progress keeps no work table and prints
// nothing; a ranking played changes no record of the dossier.
TEST_F(StatArticleRanking, StoppedItLeavesNothingAndARunChangesNoRecord) {
  Margin("A1", 10);
  Margin("A2", 20);
  const auto before = StoredRecords();
  SPrintStatArticle* provider = Ranking(0);
  int told = 0;
  EXPECT_FALSE(provider->BuildRanking([&](const Chaine&, const Chaine&) { return ++told < 2; }));
  EXPECT_EQ(provider->GetRanking(), nullptr);
  EXPECT_TRUE(Run(provider).trace.isEmpty());
  EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("stat.pdf"))));
  EXPECT_EQ(RankingTrace(Ranking(0)).size(), 3);
  EXPECT_EQ(StoredRecords(), before);
}

}  // namespace

}  // namespace stat_article_test
