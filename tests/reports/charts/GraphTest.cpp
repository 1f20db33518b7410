#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QFile>
#include <QComboBox>
#include <QMenu>
#include <QTemporaryDir>

#include <cstring>

#include "dict/Fourn.h"
#include "framework/orvasse/EDate.h"
#include "reports/charts/CTralonGraphDoc.h"
#include "tests/fixtures/ScopedEnv.h"
#include "framework/qt/QtText.h"
#include "reports/charts/CGraphView.h"
#include "reports/charts/GraphSeries.h"
#include "tests/fixtures/QtWindows.h"

namespace {

using namespace graph;

MonthlyFigures Figures() {
  MonthlyFigures f;
  for (int i = 0; i < 12; ++i) {
    f.quantity[i] = i + 1;
    f.turnover[i] = 100 + i;
    f.margin[i] = 10 + i;
    f.purchases[i] = 20;
  }
  f.purchases[4] = -50;
  return f;
}

TEST(Graph, SeriesFollowTheTableAndTheType) {
  const QDate today(2024, 7, 18);
  const Chart article = Build(kindArticle, Figures(), "A1", "Bol", kDefaultType, today);
  EXPECT_EQ(article.windowTitle, QStringLiteral("Graphique Article"));
  EXPECT_EQ(article.title, QStringLiteral("A1 - Bol"));
  ASSERT_EQ(article.series.size(), 3u);
  EXPECT_EQ(article.series[0].header, ToQString(Chaine("Quantité Vendue")));
  EXPECT_EQ(article.series[0].values[0], 1);
  EXPECT_EQ(article.series[1].values[0], 100);
  // Point 11 is the current month, point 0 eleven months before.
  ASSERT_EQ(article.labels.size(), 12u);
  EXPECT_EQ(article.labels[11], ToQString(EDate(2024, 7, 1).DateToString(EDate::formatMonthYear)));
  EXPECT_EQ(article.labels[0], ToQString(EDate(2023, 8, 1).DateToString(EDate::formatMonthYear)));

  // A pie of an article shows its turnover as series 0, the others empty.
  for (uint32_t pie : {uint32_t(typePie), uint32_t(typePie3D)}) {
    const Chart chart = Build(kindArticle, Figures(), "A1", "Bol", pie, today);
    EXPECT_EQ(chart.series[0].values[3], 103);
    EXPECT_EQ(chart.series[1].values[3], 0);
    EXPECT_EQ(chart.series[2].values[3], 0);
  }
  const Chart customerPie = Build(kindCustomer, Figures(), "C1", "Zinc", typePie, today);
  ASSERT_EQ(customerPie.series.size(), 2u);
  EXPECT_EQ(customerPie.series[0].values[3], 103);
  EXPECT_EQ(customerPie.series[1].values[3], 0);

  // A supplier's negative purchases show 0; a supplier family keeps them.
  const Chart supplier = Build(kindSupplier, Figures(), "F1", "Fourn", kDefaultType, today);
  ASSERT_EQ(supplier.series.size(), 1u);
  EXPECT_EQ(supplier.series[0].values[4], 0);
  EXPECT_EQ(supplier.series[0].values[5], 20);
  EXPECT_EQ(Build(kindSupplierFamily, Figures(), "", "", kDefaultType, today).series[0].values[4], -50);

  // Tips: the series' text with the value, then the month.
  EXPECT_EQ(TipText(article, 0, 11, 12), ToQString(Chaine("Quantité : 12 - ")) + article.labels[11]);
  EXPECT_EQ(TipText(article, 2, 0, 10.5), QStringLiteral("Marge : 10.5 - ") + article.labels[0]);
  EXPECT_EQ(TipText(article, 3, 1, 1), article.labels[1]);

  EXPECT_EQ(Types().size(), 14u);
  EXPECT_EQ(Types()[2].type, kDefaultType);
}

TEST(Graph, ViewHidesItsAxesWithoutFiguresAndSavesAJpeg) {
  EnsureQt();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ScopedEnv settings("TRALON_SETTINGS_ROOT", dir.filePath(QStringLiteral("reglages")).toUtf8());
  CGraphView view;
  view.resize(600, 400);
  view.show();
  QApplication::processEvents();
  view.SetSource(kindArticle, "A1", "Bol", MonthlyFigures());
  EXPECT_FALSE(view.AxesShown());
  view.SetSource(kindArticle, "A1", "Bol", Figures());
  EXPECT_TRUE(view.AxesShown());
  EXPECT_EQ(view.windowTitle(), QStringLiteral("Graphique Article"));
  EXPECT_EQ(view.GetQChart()->title(), QStringLiteral("A1 - Bol"));

  // Every type draws; a pie has one series.
  for (const TypeEntry& entry : Types()) {
    view.SetType(entry.type);
    view.BuildSeries();
    EXPECT_EQ(view.GetQChart()->series().size(), IsPie(entry.type) ? 1 : (entry.type == typeHistogram ||
                                                                             entry.type == typeStackedHistogram ||
                                                                             entry.type == typeHistogram3D ||
                                                                             entry.type == typeManhattan ||
                                                                             entry.type == typeBars ||
                                                                             entry.type == typeStackedBars ||
                                                                             entry.type == typeGroupedBars3D
                                                                         ? 1
                                                                         : 3))
        << entry.text;
  }

  const QString path = dir.filePath(QStringLiteral("graphique.jpg"));
  ASSERT_TRUE(view.SaveJpeg(path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(2) == QByteArray("\xFF\xD8", 2));  // a JPEG
  EXPECT_FALSE(view.SaveJpeg(QString()));

  // The context menu: save, print, properties.
  QMenu* menu = view.BuildContextMenu();
  std::vector<int> commands;
  for (QAction* action : menu->actions()) commands.push_back(action->data().toInt());
  EXPECT_EQ(commands, (std::vector<int>{CGraphView::ID_SAVE_JPEG, CGraphView::ID_PRINT, CGraphView::ID_PROPERTIES}));
  delete menu;

  // The properties give the view the type and the colours chosen.
  CGraphProp properties(&view);
  properties.OnInitDialog();
  EXPECT_EQ(properties.GetTypeCombo()->count(), 14);
  properties.GetTypeCombo()->setCurrentIndex(properties.GetTypeCombo()->findData(uint32_t(typeLines)));
  properties.m_colors[2] = QColor(Qt::red);
  properties.OnOK();
  EXPECT_EQ(view.GetType(), uint32_t(typeLines));
  EXPECT_EQ(view.m_titleColor, QColor(Qt::red));
}

}  // namespace

namespace {

TEST(Graph, DocumentTakesTheRecordAndItsLastTwelveMonths) {
  struct Statistics : IChartStatistics {
    bool Compute(int kind, const uint8_t*, const EDate& f, const EDate& t, MonthlyFigures& figures) override {
      from = f;
      to = t;
      seenKind = kind;
      figures.turnover[11] = 42;
      return succeed;
    }
    EDate from, to;
    int seenKind = 0;
    bool succeed = true;
  } statistics;
  uint8_t supplier[dict::Fourn::kSize] = {};
  std::strcpy(reinterpret_cast<char*>(supplier), "F001");
  std::strcpy(reinterpret_cast<char*>(supplier + dict::Fourn::Nom.offset), "Faïencerie");
  CTralonGraphDoc doc;
  ASSERT_TRUE(doc.OnNewDocument(kindSupplier, supplier, sizeof supplier, &statistics, QDate(2024, 7, 18)));
  EXPECT_EQ(statistics.seenKind, int(kindSupplier));
  EXPECT_EQ(statistics.from, EDate(2023, 8, 18));
  EXPECT_EQ(statistics.to, EDate(2024, 7, 18));
  EXPECT_EQ(ToQString(doc.GetCode()), QStringLiteral("F001"));
  EXPECT_EQ(ToQString(doc.GetName()), ToQString(Chaine("Faïencerie")));
  EXPECT_EQ(doc.GetFigures().turnover[11], 42);
  // A failed computation leaves every figure empty; another table is not
  // charted.
  statistics.succeed = false;
  ASSERT_TRUE(doc.OnNewDocument(kindSupplier, supplier, sizeof supplier, &statistics, QDate(2024, 7, 18)));
  EXPECT_EQ(doc.GetFigures().turnover[11], 0);
  EXPECT_FALSE(doc.OnNewDocument(2005, supplier, sizeof supplier, &statistics, QDate(2024, 7, 18)));
}

TEST(Graph, ReopenedWindowTakesBackItsPlacementNotItsType) {
  EnsureQt();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ScopedEnv settings("TRALON_SETTINGS_ROOT", dir.filePath(QStringLiteral("reglages")).toUtf8());
  {
    CGraphView view;
    view.SetSource(kindArticle, "A1", "Bol", Figures());
    view.setGeometry(40, 50, 420, 310);
    view.SetType(typeLines);
    view.show();
    QApplication::processEvents();
    view.close();
  }
  CGraphView again;
  again.SetSource(kindArticle, "A1", "Bol", Figures());
  EXPECT_EQ(again.size(), QSize(420, 310));
  EXPECT_EQ(again.GetType(), kDefaultType);
}

}  // namespace
