#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "dict/Article.h"
#include "dict/Collection.h"
#include "dict/Depot.h"
#include "dict/Famille.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/plandor/PlandorPage.h"
#include "framework/qt/QtText.h"
#include "management/statpages/CStatistiquesArticle.h"
#include "reports/stock/ArticleSort.h"
#include "reports/stock/SPrintInventaire.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"

namespace stock_state_test {

namespace {

namespace A = dict::Article;

QByteArray Utf8(const char8_t* text) { return QByteArray(reinterpret_cast<const char*>(text)); }

const QByteArray kModel = Utf8(u8R"(<?xml version="1.0" encoding="UTF-8"?>
<model family="EtatdeStock!sur 12 Mois" name="Etat" margin="10">
  <section number="0" height="6"><text x="0" y="0" w="60" h="5">Dépôt {Depot.Code}</text></section>
  <section number="1" height="40">
    <text x="0" y="0" w="30" h="5">{Article.CodeArt}</text>
    <text x="40" y="0" w="30" h="5">{EtatStock.StockFinal}</text>
    <chart x="0" y="6" w="80" h="30" type="bar" source="Graphique Article"/>
  </section>
  <section number="2" height="6"><text x="0" y="0" w="80" h="5">Famille {Famille.Code} {EtatStock.StockFinal}</text></section>
  <section number="6" height="6"><text x="0" y="0" w="80" h="5">Total dépôt {EtatStock.StockFinal}</text></section>
  <section number="7" height="40">
    <text x="0" y="0" w="80" h="5">Total {EtatStock.StockFinal}</text>
    <chart x="0" y="6" w="80" h="30" type="pie" source="Graphique Total"/>
  </section>
</model>
)");

QStringList Lines(std::initializer_list<const char8_t*> lines) {
  QStringList list;
  for (const char8_t* line : lines) list << QString::fromUtf8(reinterpret_cast<const char*>(line));
  return list;
}

// The statistics of the tests: figures by article and depot ("" all
// depots); each call is noted, and may change a record.
class FixtureStatistics : public IStockStateStatistics {
 public:
  bool CalcStats(const uint8_t* article, const Chaine& depot, const EDate&, const EDate&, StockFigures& f) override {
    return Find(article, depot.GetString(), f);
  }
  bool CalcStatsAllDepots(const uint8_t* article, const EDate&, const EDate&, StockFigures& f) override {
    return Find(article, "", f);
  }
  void Set(const std::string& article, const std::string& depot, double stock) {
    StockFigures f;
    f.stockFinal = stock;
    for (int i = 0; i < 12; ++i) {
      f.stock[i] = stock;
      f.entrees[i] = 1;
      f.sorties[i] = -1;
    }
    f.valStock[11] = 10 * stock;
    m_figures[article + "|" + depot] = f;
  }
  std::vector<std::string>* events = nullptr;
  std::function<void()> onCalc;

 private:
  bool Find(const uint8_t* article, const std::string& depot, StockFigures& f) {
    const std::string code(reinterpret_cast<const char*>(article));
    if (events) events->push_back("calc " + code);
    if (onCalc) onCalc();
    auto found = m_figures.find(code + "|" + depot);
    if (found == m_figures.end()) return false;
    f = found->second;
    return true;
  }
  std::map<std::string, StockFigures> m_figures;
};

class StockState : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsOpen());
    ASSERT_TRUE(m_dir.isValid());
    QFile model(m_dir.filePath(QStringLiteral("etat.xml")));
    ASSERT_TRUE(model.open(QIODevice::WriteOnly));
    model.write(kModel);
    for (const char* code : {"D1", "D2"}) Insert(dict::Depot::kTableId, code);
    for (const char* code : {"F1", "F2"}) Insert(dict::Famille::kTableId, code);
    Insert(dict::Collection::kTableId, "E24");
  }
  static void Insert(uint32_t table, const char* code) {
    EDataTable data(table, nullptr);
    data.InitBuffer();
    std::strcpy(static_cast<char*>(data.GetBuffer()), code);
    ASSERT_GE(data.Insert(), 0);
  }
  static void AddArticle(const char* code, const char* family, uint8_t kind = 0, const char* barcode = "",
                         const char* collection = "") {
    EDataTable articles(A::kTableId, nullptr);
    articles.InitBuffer();
    auto* r = static_cast<uint8_t*>(articles.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(r), code);
    std::strcpy(reinterpret_cast<char*>(r + A::Designation.offset), code);
    std::strcpy(reinterpret_cast<char*>(r + A::CodeFam.offset), family);
    std::strcpy(reinterpret_cast<char*>(r + A::CodeSecondaire.offset), barcode);
    std::strcpy(reinterpret_cast<char*>(r + A::CodeCollection.offset), collection);
    r[A::TypeArt.offset] = kind;
    ASSERT_GE(articles.Insert(), 0);
  }
  SPrintInventaire* NewProvider() {
    auto* provider = new SPrintInventaire;
    provider->m_statistics = &m_statistics;
    provider->m_options.debut = EDate(2024, 1, 1).GetSDate();
    provider->m_options.fin = EDate(2024, 12, 31).GetSDate();
    provider->SetModelFamily(etatstock::ModelKey(provider->GetStart(), provider->GetEnd(),
                                                 &provider->m_options.sur12Mois));
    return provider;
  }
  QStringList Run(SPrintInventaire* provider, const QString& pdf) {
    provider->SetModelPath(FromQString(m_dir.filePath(QStringLiteral("etat.xml"))));
    provider->SetOutputKind(SPrintBase::kOutputPdf);
    provider->SetPrinterId(SPrintOption::kPrinterPdf);
    provider->SetPrefOutputPathName(FromQString(pdf));
    const QString trace = m_dir.filePath(QStringLiteral("trace.txt"));
    QFile::remove(trace);
    provider->SetTraceOutput(FromQString(trace));
    provider->m_outputCommand = ID_REPORT_PDF;
    provider->RunReport(nullptr, [this](SReport* handle) {
      const int result = SPrintInventaire::Callback(handle);
      m_series.clear();
      for (const char* name : {"Graphique Article", "Graphique Famille Article", "Graphique Total"})
        if (const plandor::ChartData* chart = handle->pReport->Charts().Find(QString::fromUtf8(name)))
          m_series[name] = chart->series.size();
      return result;
    }, "Etat de stock");
    QFile file(trace);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }

  CompanyDossier m_dossier;
  QTemporaryDir m_dir;
  FixtureStatistics m_statistics;
  std::map<std::string, size_t> m_series;
};

TEST_F(StockState, PeriodChoosesTheModelFamilyAndMonthsAreWhole) {
  struct Case {
    EDate start, end;
    const char8_t* key;
  };
  const Case cases[] = {
      {EDate(2024, 1, 1), EDate(2024, 12, 31), u8"EtatdeStock!sur 12 Mois"},
      {EDate(2024, 1, 1), EDate(2024, 11, 30), u8"EtatdeStock!Périodique"},
      {EDate(2024, 2, 15), EDate(2025, 1, 3), u8"EtatdeStock!sur 12 Mois"},
      {EDate(2024, 2, 15), EDate(2025, 2, 3), u8"EtatdeStock!Périodique"},
  };
  for (const Case& c : cases) {
    uint8_t over12 = 9;
    const QString key = ToQString(etatstock::ModelKey(c.start, c.end, &over12));
    EXPECT_EQ(key, QString::fromUtf8(reinterpret_cast<const char*>(c.key)));
    EXPECT_EQ(over12, key.endsWith(QStringLiteral("12 Mois")) ? 1 : 0);
  }
  EDate start(2024, 3, 15), end(2024, 5, 10);
  etatstock::WholeMonths(start, end);
  EXPECT_EQ(start, EDate(2024, 3, 1));
  EXPECT_EQ(end, EDate(2024, 5, 31));

  // Charts: a figure not above 0 shows 0; a pie gets the final stock only.
  StockFigures f;
  f.stock[0] = -50;
  f.stock[11] = 7;
  f.entrees[3] = 2;
  plandor::ChartData chart, pie;
  etatstock::FillChart(chart, "Art", f, EDate(2024, 1, 1), false, false);
  ASSERT_EQ(chart.series.size(), 3u);
  EXPECT_EQ(chart.series[0].second[0], 0);
  EXPECT_EQ(chart.series[0].second[11], 7);
  EXPECT_EQ(chart.series[1].second[3], 2);
  ASSERT_EQ(chart.categories.size(), 12u);
  EXPECT_EQ(chart.categories[11], ToQString(EDate(2024, 12, 1).DateToString(EDate::formatMonthYear)));
  etatstock::FillChart(pie, "Art", f, EDate(2024, 1, 1), false, true);
  EXPECT_EQ(pie.series.size(), 1u);
}

TEST_F(StockState, TwoDepotsPlayTheirBlocksThenTheTotal) {
  AddArticle("A1", "F1");
  AddArticle("A2", "F1");
  AddArticle("B1", "F2");
  AddArticle("P1", "F2", 2);  // a package: never listed
  AddArticle("Z0", "F2");     // no stock at the end: only with the box
  for (const char* depot : {"D1", "D2"}) {
    m_statistics.Set("A1", depot, 5);
    m_statistics.Set("A2", depot, 1);
    m_statistics.Set("B1", depot, 2);
    m_statistics.Set("P1", depot, 9);
    m_statistics.Set("Z0", depot, 0);
  }
  SPrintInventaire* provider = NewProvider();
  provider->m_depotFrom = "D1";
  provider->m_depotTo = "D2";
  provider->KeyRange().key = A::Key2.number;  // by family
  provider->m_sortFieldId = static_cast<int>(A::CodeFam.id);
  const QString pdf = m_dir.filePath(QStringLiteral("etat.pdf"));
  const QStringList trace = Run(provider, pdf);
  QStringList expected;
  for (const char* depot : {"D1", "D2"})
    expected << Lines({u8"0\tDépôt "}).first() + QString::fromLatin1(depot)
             << Lines({u8"1\tA1\t5", u8"1\tA2\t1", u8"2\tFamille F1 6", u8"1\tB1\t2", u8"2\tFamille F2 2",
                       u8"6\tTotal dépôt 8"});
  expected << QStringLiteral("7\tTotal 16");
  EXPECT_EQ(trace, expected);
  EXPECT_EQ(m_series["Graphique Article"], 3u);
  // The model draws no family chart: its list has no graph to fill.
  EXPECT_EQ(m_series.count("Graphique Famille Article"), 0u);
  EXPECT_EQ(m_series["Graphique Total"], 1u);  // drawn as a pie
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("Total 16"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("P1")));
  EXPECT_FALSE(text.contains(QStringLiteral("Z0")));
  // Each depot starts on a page of its own.
  const QString first = PdfPageText(pdf, 1), second = PdfPageText(pdf, 2);
  EXPECT_TRUE(first.contains(QString::fromUtf8(u8"Dépôt D1"))) << first.toStdString();
  EXPECT_FALSE(first.contains(QString::fromUtf8(u8"Dépôt D2"))) << first.toStdString();
  EXPECT_TRUE(second.contains(QString::fromUtf8(u8"Dépôt D2"))) << second.toStdString();

  // With the zero-stock box the article without stock is listed; all
  // depots together: no heading, no depot total.
  for (const char* code : {"A1", "A2", "B1", "Z0", "P1"}) m_statistics.Set(code, "", 1);
  m_statistics.Set("Z0", "", 0);
  SPrintInventaire* all = NewProvider();
  all->m_stockNul = true;
  const QStringList allTrace = Run(all, m_dir.filePath(QStringLiteral("tous.pdf")));
  EXPECT_EQ(allTrace, Lines({u8"1\tA1\t1", u8"1\tA2\t1", u8"1\tB1\t1", u8"1\tZ0\t0", u8"7\tTotal 3"}));
}

TEST_F(StockState, BarcodeSortKeepsCodesBeginningWithZeroAndCollectionsAreNotStale) {
  AddArticle("A1", "F1", 0, "0123456789012", "E24");
  AddArticle("A2", "F1", 0, "3123456789012");
  for (const char* code : {"A1", "A2"}) m_statistics.Set(code, "", 4);
  SPrintInventaire* provider = NewProvider();
  sKeyRange& range = provider->KeyRange();
  range.key = A::Key5.number;
  ArticleSortCriteria criteria;
  criteria.barcode = ArticleSortCriteria::barcodeEvery;
  const EIxIndex byBarcode(A::Key5.number, {A::CodeSecondaire.id});
  EXPECT_EQ(ArticleSortRange(&byBarcode, criteria, range, provider->m_bounded), A::CodeSecondaire.id);
  EXPECT_EQ(provider->m_bounded, 1);
  EXPECT_EQ(Run(provider, m_dir.filePath(QStringLiteral("ean.pdf"))),
            Lines({u8"1\tA1\t4", u8"1\tA2\t4", u8"7\tTotal 8"}));

  // The collection page: the article without a collection that follows
  // one in E24 is not taken for one of E24.
  SPrintInventaire* collections = NewProvider();
  collections->m_collectionFilter = true;
  std::strcpy(collections->m_options.article.collectionDe, "E24");
  std::strcpy(collections->m_options.article.collectionA, "E24");
  EXPECT_EQ(Run(collections, m_dir.filePath(QStringLiteral("coll.pdf"))), Lines({u8"1\tA1\t4", u8"7\tTotal 4"}));
}

TEST_F(StockState, AdvancedFormHoldsExclusiveUseAndGivesItsChangesBack) {
  AddArticle("A1", "F1");
  AddArticle("A2", "F1");
  m_statistics.Set("A1", "", 3);
  m_statistics.Set("A2", "", 2);
  std::vector<std::string> events;
  m_statistics.events = &events;
  // The statistics change records to compute their months.
  m_statistics.onCalc = [] {
    EDataTable families(dict::Famille::kTableId, nullptr);
    families.InitBuffer();
    std::strcpy(static_cast<char*>(families.GetBuffer()), "TMP");
    families.UpdateOrInsert();
  };
  auto exclusive = [&](bool on) {
    events.push_back(on ? "exclusive" : "released");
    return true;
  };
  SPrintInventaire* provider = NewProvider();
  provider->m_advanced = true;
  provider->m_exclusive = exclusive;
  const QString pdf = m_dir.filePath(QStringLiteral("avance.pdf"));
  EXPECT_EQ(Run(provider, pdf), Lines({u8"1\tA1\t3", u8"1\tA2\t2", u8"7\tTotal 5"}));
  EXPECT_EQ(events, (std::vector<std::string>{"exclusive", "calc A1", "calc A2", "released"}));
  EDataTable families(dict::Famille::kTableId, nullptr);
  EXPECT_LT(families.GetEqual(0, "TMP\0\0\0\0\0", 9), 0);  // rolled back

  // Refused: nothing computed, nothing printed, nothing to give back.
  events.clear();
  SPrintInventaire* refused = NewProvider();
  refused->m_advanced = true;
  refused->m_exclusive = [&](bool on) {
    events.push_back(on ? "refused" : "released");
    return false;
  };
  const QString none = m_dir.filePath(QStringLiteral("refus.pdf"));
  EXPECT_TRUE(Run(refused, none).isEmpty());
  EXPECT_EQ(events, (std::vector<std::string>{"refused"}));
  EXPECT_FALSE(QFile::exists(none));
}

// The models that come with the program, of twelve months and of another
// period, print each article's stock and value at the end of the period
// from what the stock updates of the documents' lines booked.
TEST(StockStateModels, TheProgramsModelsPrintTheBookedStock) {
  EnsureQt();
  report_bench::Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  dossier.Article("A1", {{"Designation", "Pommes"}});
  dossier.Movement(TypePiece::kBonReception, "A1", 9, EDate(2024, 12, 5), "1", 2);
  dossier.Movement(TypePiece::kBonReception, "A1", 6, EDate(2025, 2, 3), "1", 2);
  dossier.Movement(TypePiece::kSortieStock, "A1", 4, EDate(2025, 3, 10), "1", 2);
  CStatistiquesArticle statistics;
  QTemporaryDir dir;
  struct Case {
    EDate start, end;
    const char* stock;
  };
  const Case cases[] = {{EDate(2025, 1, 1), EDate(2025, 12, 31), "A1 Pommes 11,00 22,00"},
                        {EDate(2025, 1, 1), EDate(2025, 2, 28), "A1 Pommes 15,00 30,00"}};
  for (const Case& c : cases) {
    auto* provider = new SPrintInventaire;
    provider->m_statistics = &statistics;
    provider->m_options.debut = c.start.GetSDate();
    provider->m_options.fin = c.end.GetSDate();
    provider->SetModelFamily(etatstock::ModelKey(c.start, c.end, &provider->m_options.sur12Mois));
    const std::string family = provider->GetModelFamily().GetString();
    SCOPED_TRACE(family);
    const QString text =
        report_bench::PlayProgramModel(provider, &SPrintInventaire::Callback, dir.filePath(QStringLiteral("etat.pdf")));
    const QString title = QStringLiteral("Etat de stock du %1 au %2")
                              .arg(ToQString(c.start.DateToString()), ToQString(c.end.DateToString()));
    for (const QString& expected : {title, QString::fromLatin1(c.stock)})
      EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in " << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Total ") + QString::fromLatin1(c.stock + 10)))
        << text.toStdString();
  }
}

// The program's stock state over a period cut inside a month (the advanced
// form): the exit of the 10th is in it, the one after its end is not, and
// nothing of the replay stays.
TEST(StockStateModels, APeriodInsideAMonthCountsItsDays) {
  EnsureQt();
  report_bench::Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  dossier.Article("A1", {{"Designation", "Pommes"}, {"PxAchat", 2.0}, {"PxRevient", 2.0}});
  struct Mouvement {
    uint8_t type;
    double quantite;
    EDate date;
  };
  int32_t numero = 0;
  for (const Mouvement& m : {Mouvement{TypePiece::kBonReception, 9, EDate(2025, 3, 5)},
                             Mouvement{TypePiece::kSortieStock, 4, EDate(2025, 4, 10)},
                             Mouvement{TypePiece::kSortieStock, 2, EDate(2025, 4, 25)}}) {
    const auto document = dossier.AddDocument(m.type, "X", ++numero, m.date, "");
    dossier.Line(document, "A1", m.quantite, {{"PxRevient", 2.0}});
    dossier.Movement(m.type, "A1", m.quantite, m.date, "1", 2);
  }
  EDataTable articles(dict::Article::kTableId, nullptr);
  ASSERT_GE(articles.GetEqual(0, "A1", 2), 0);
  const std::vector<uint8_t> article(static_cast<const uint8_t*>(articles.GetBuffer()),
                                     static_cast<const uint8_t*>(articles.GetBuffer()) + articles.GetSizeBuffer());
  CStatistiquesArticle statistics(true);
  EXPECT_TRUE(statistics.CutsMonths());
  QTemporaryDir dir;
  auto* provider = new SPrintInventaire;
  provider->m_statistics = &statistics;
  provider->m_advanced = true;
  provider->m_exclusive = [](bool) { return true; };
  const EDate debut(2025, 4, 5), fin(2025, 4, 20);
  provider->m_options.debut = debut.GetSDate();
  provider->m_options.fin = fin.GetSDate();
  provider->SetModelFamily(etatstock::ModelKey(debut, fin, &provider->m_options.sur12Mois));
  const QString text =
      report_bench::PlayProgramModel(provider, &SPrintInventaire::Callback, dir.filePath(QStringLiteral("jours.pdf")));
  EXPECT_TRUE(text.contains(QStringLiteral("A1 Pommes 5,00 10,00"))) << text.toStdString();
  ASSERT_GE(articles.GetEqual(0, "A1", 2), 0);
  EXPECT_EQ(std::memcmp(articles.GetBuffer(), article.data(), article.size()), 0);
}

}  // namespace

}  // namespace stock_state_test
