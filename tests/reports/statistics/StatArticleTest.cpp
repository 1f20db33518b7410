// The monthly article statistics, listing mode: what the run plays for a
// dossier whose statistics records are written by the test.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "business/catalogue/CStatArt.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/Article.h"
#include "dict/Famille.h"
#include "dict/StatArt.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/plandor/Plandor.h"
#include "framework/plandor/PlandorPage.h"
#include "framework/qt/QtText.h"
#include "reports/statistics/SPrintStatArticle.h"
#include "tests/business/catalogue/CatalogueDossier.h"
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

class StatArticle : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(m_dir.isValid());
    for (const char* code : {"2", "3"}) ASSERT_GE(m_dossier.AddDepot(code, code), 0);
    for (const char* code : {"F1", "F2", "F3"}) {
      EDataTable families(dict::Famille::kTableId, nullptr);
      families.InitBuffer();
      std::strcpy(static_cast<char*>(families.GetBuffer()), code);
      ASSERT_GE(families.Insert(), 0);
    }
  }
  static void AddArticle(const char* code, const char* family, bool horsStock = false) {
    EDataTable articles(A::kTableId, nullptr);
    articles.InitBuffer();
    auto* r = static_cast<uint8_t*>(articles.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(r), code);
    std::strcpy(reinterpret_cast<char*>(r + A::Designation.offset), code);
    std::strcpy(reinterpret_cast<char*>(r + A::CodeFam.offset), family);
    // The option holds only for an article kept out of stock.
    r[A::HorsStock.offset] = r[A::bOptionHorsStock.offset] = horsStock ? 1 : 0;
    ASSERT_GE(articles.Insert(), 0);
  }
  // The sales of month `month` (1 to 12) of `year` of an article in a
  // depot: quantity, net amount, margin and number of sales.
  static void Sales(const char* article, const char* depot, int year, int month, double quantity,
                    double amount = 0, double margin = 0, double count = 0) {
    CStatArt stats;
    uint8_t key[S::Annee.End()] = {};
    std::strcpy(reinterpret_cast<char*>(key), article);
    std::strcpy(reinterpret_cast<char*>(key + S::CodeDepot.offset), depot);
    RecordPut<uint16_t>(key, S::Annee.offset, static_cast<uint16_t>(year));
    const long pos = stats.GetEqual(0, key, sizeof key);
    if (pos < 0) {
      stats.InitBuffer();
      std::memcpy(stats.GetBuffer(), key, sizeof key);
    }
    auto* r = static_cast<uint8_t*>(stats.GetBuffer());
    const int m = month - 1;
    RecordPut<double>(r, S::VentesMois.offset + 16 * m, quantity);
    RecordPut<double>(r, S::MontantVentesNet.At(m), amount);
    RecordPut<double>(r, S::Marge.At(m), margin);
    RecordPut<double>(r, S::MontantVentes.At(m), count);
    ASSERT_GE(pos < 0 ? stats.Insert() : stats.Update(pos), 0);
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

  CatalogueDossier m_dossier;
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

}  // namespace

}  // namespace stat_article_test
