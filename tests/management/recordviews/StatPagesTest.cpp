// The statistics and stock-state pages of the record views offscreen, over
// statistics that the tests fill: the texts of the turnover grid (hours,
// thousands, decimals), the colours by kind of row, the depot tabs, the
// running stock whatever the order the rows are read in, and the stock
// state by depot.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QHeaderView>

#include <QFontMetrics>

#include <QCheckBox>
#include <QComboBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "dict/Article.h"
#include "dict/Famille.h"
#include "framework/qt/QtText.h"
#include "management/statpages/CArtEtatStock.h"
#include "management/statpages/CArtStat.h"
#include "management/statpages/CCliStats.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/management/recordviews/StatistiquesFixture.h"
#include "tests/fixtures/FrenchFormats.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridLayout.h"

namespace {

QColor Color(CGridCtrl* grid, int row, int role) {
  const QVariant value = grid->model()->data(grid->model()->index(row, 0), role);
  return role == Qt::BackgroundRole ? value.value<QBrush>().color() : value.value<QColor>();
}
QColor SideColor(CGridCtrl* grid, int row, int role) {
  const QVariant value = grid->model()->headerData(row, Qt::Vertical, role);
  return role == Qt::BackgroundRole ? value.value<QBrush>().color() : value.value<QColor>();
}
QString Heading(CGridCtrl* grid, int column) {
  return grid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

class StatPages : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    EAppServices::Decimals decimals;
    decimals.quantities = 2;
    decimals.unitPrices = 4;
    decimals.amounts = 2;
    m_dossier.App().SetDecimals(decimals);
    std::memset(m_article, 0, sizeof(m_article));
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  QTemporaryDir m_settings;
  ScopedEnv m_settingsRoot{"TRALON_SETTINGS_ROOT", m_settings.path().toUtf8().constData()};
  CatalogueDossier m_dossier;
  FixtureStatistiques m_stats;
  uint8_t m_article[dict::Article::kSize];
};

// Each grid's side headings, the months and the total, whole in the
// font they are drawn in, for an article, a collection and a family.
TEST_F(StatPages, TheSideHeadingsOfEveryGridShowWhole) {
  CArtStat article(&m_stats, "Fiche Articles");
  CCollectionStat collection(&m_stats, "Fiche Collections");
  CFamilleStat famille(&m_stats, "Fiche Familles");
  for (CStatStockPage* page : std::initializer_list<CStatStockPage*>{&article, &collection, &famille}) {
    page->SetRecord(m_article);
    page->show();
    page->OnSetActive();
    QCoreApplication::processEvents();
    for (const int which : {CStatStockPage::kCA, CStatStockPage::kStockQte, CStatStockPage::kStockVal}) {
      CGridCtrl* grid = page->GetGrid(which);
      const QHeaderView* side = grid->verticalHeader();
      ASSERT_GT(grid->model()->rowCount(), 12);
      for (int row = 0; row < grid->model()->rowCount(); ++row) {
        const QString title = grid->model()->headerData(row, Qt::Vertical, Qt::DisplayRole).toString();
        const QVariant own = grid->model()->headerData(row, Qt::Vertical, Qt::FontRole);
        const QFont font = own.canConvert<QFont>() ? qvariant_cast<QFont>(own) : side->font();
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(title) + 6, side->width())
            << page->metaObject()->className() << " grid " << which << " row " << row << " \"" << title.toStdString()
            << "\"";
      }
    }
  }
}

TEST_F(StatPages, TheTurnoverGridShowsHoursThousandsAndDecimalQuantities) {
  m_stats.m_figures.mois[11].qteVendue = 3.5;  // the current month: row 12
  m_stats.m_figures.mois[11].ca = 12345.67;
  m_stats.m_figures.mois[11].nombre = 4;
  m_stats.m_figures.mois[10].qteVendue = 2.5;
  m_stats.m_figures.mois[9].qteVendue = 0;
  m_stats.m_figures.mois[9].ca = 10;
  CArtStat page(&m_stats, "Fiche Articles");
  page.SetRecord(m_article);
  CGridCtrl* grid = page.GetGrid(CStatStockPage::kCA);

  // Billed by time: hours and minutes under "Heures".
  m_article[dict::Article::bOptionHorsStock.offset] = 1;
  page.OnSetActive();
  EXPECT_EQ(Heading(grid, 0), "Heures");
  EXPECT_EQ(Cell(grid, 12, 0), "     3h30");
  EXPECT_EQ(Cell(grid, 10, 0), "") << "a quantity of 0 shows nothing";
  EXPECT_EQ(Cell(grid, 12, 1), "12345.67");

  // Not billed by time: the quantity with the dossier's decimals and a
  // decimal comma.
  m_article[dict::Article::bOptionHorsStock.offset] = 0;
  page.OnSetActive();
  EXPECT_EQ(Heading(grid, 0), QStringLiteral(u"Quantité"));
  EXPECT_EQ(Cell(grid, 11, 0), "2,50");
  EXPECT_EQ(Cell(grid, 12, 0), "3,50");

  // "&K": the turnover in thousands without decimals; "Nombre" stays.
  page.GetEnK()->click();
  EXPECT_EQ(Cell(grid, 12, 1), "12");
  EXPECT_EQ(Cell(grid, 12, 3), "4.00");
  // Kept for every article: a new page starts ticked.
  CArtStat again(&m_stats, "Fiche Articles");
  EXPECT_TRUE(again.GetEnK()->isChecked());
  page.GetEnK()->click();
  EXPECT_EQ(Cell(grid, 12, 1), "12345.67");
}

TEST_F(StatPages, TheRowsHaveTheColoursOfTheirKind) {
  CArtStat page(&m_stats, "Fiche Articles");
  page.SetRecord(m_article);
  page.OnSetActive();
  const QColor blue(99, 154, 216), orange(233, 184, 82), cream(245, 232, 188);
  struct Case {
    int grid, row;
    QColor text, back, sideText, sideBack;
  } cases[] = {
      {CStatStockPage::kCA, 0, Qt::white, orange, Qt::white, orange},         // "Report"
      {CStatStockPage::kCA, 5, Qt::black, Qt::white, blue, Qt::white},        // a month
      {CStatStockPage::kCA, 13, Qt::white, blue, Qt::white, blue},            // "Total"
      {CStatStockPage::kStockQte, 0, Qt::black, cream, Qt::black, cream},     // "Inventaire"
      {CStatStockPage::kStockQte, 1, Qt::white, orange, Qt::white, orange},   // "Report"
      {CStatStockPage::kStockVal, 14, Qt::white, blue, Qt::white, blue},      // "Total"
  };
  for (const Case& c : cases) {
    CGridCtrl* grid = page.GetGrid(c.grid);
    SCOPED_TRACE(testing::Message() << "grid " << c.grid << " row " << c.row);
    EXPECT_EQ(Color(grid, c.row, Qt::ForegroundRole), c.text);
    EXPECT_EQ(Color(grid, c.row, Qt::BackgroundRole), c.back);
    EXPECT_EQ(SideColor(grid, c.row, Qt::ForegroundRole), c.sideText);
    EXPECT_EQ(SideColor(grid, c.row, Qt::BackgroundRole), c.sideBack);
  }
  CGridCtrl* ca = page.GetGrid(CStatStockPage::kCA);
  EXPECT_EQ(ca->model()->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), "Report");
  EXPECT_EQ(ca->model()->headerData(13, Qt::Vertical, Qt::DisplayRole).toString(), "Total");
  EXPECT_EQ(page.GetGrid(CStatStockPage::kStockQte)->model()->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(),
            "Inventaire");
  EXPECT_EQ(ca->model()->headerData(0, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(), blue);
}

TEST_F(StatPages, TheRunningStockDoesNotDependOnTheOrderTheRowsAreRead) {
  SStatFiche& f = m_stats.m_figures;
  f.inventaire.qte = 10;
  f.report.entrees.qte = 5;
  f.mois[0].sorties.qte = 3;
  f.mois[11].entrees.qte = 2;
  f.mois[11].cmdFourn.qte = 4;
  f.mois[11].cmdClient.qte = 1;
  f.total.entrees.qte = 7;
  f.total.sorties.qte = 3;
  f.total.cmdFourn.qte = 4;
  f.total.cmdClient.qte = 1;
  CArtStat page(&m_stats, "Fiche Articles");
  page.SetRecord(m_article);
  page.OnSetActive();
  CGridCtrl* grid = page.GetGrid(CStatStockPage::kStockQte);
  // Columns: entries, exits, stock, supplier orders, customer orders, virtual.
  const QString last = Cell(grid, 13, 2);  // read first, before the rows above it
  EXPECT_EQ(last, "14.00");
  EXPECT_EQ(Cell(grid, 13, 5), "17.00");
  EXPECT_EQ(Cell(grid, 0, 2), "10.00");
  EXPECT_EQ(Cell(grid, 0, 0), "0.00");
  EXPECT_EQ(Cell(grid, 2, 2), "12.00");
  EXPECT_EQ(Cell(grid, 13, 2), last) << "a row read again counts once";
  EXPECT_EQ(Cell(grid, 14, 2), "14.00") << "the total row comes from the totals";
  EXPECT_EQ(Cell(grid, 14, 5), "17.00");
  // A French dossier's figures with its decimal comma.
  FrenchFormats french;
  EXPECT_EQ(Cell(grid, 0, 2), "10,00");
  EXPECT_EQ(Cell(grid, 0, 0), "0,00");
}

TEST_F(StatPages, WithTwoDepotsTheTabsChooseTheDepotAndTousSumsThemAll) {
  CArtStat single(&m_stats, "Fiche Articles");
  single.SetRecord(m_article);
  EXPECT_TRUE(single.GetDepots()->isHidden());
  m_dossier.App().SetCurrentDepot("1");
  single.OnSetActive();
  ASSERT_EQ(m_stats.m_calls.size(), 1u);
  EXPECT_EQ(m_stats.m_calls.back(), "1") << "one depot: the current depot";

  ASSERT_GE(m_dossier.AddDepot("D2", "Second"), 0);
  CArtStat page(&m_stats, "Fiche Articles");
  page.SetRecord(m_article);
  QTabBar* tabs = page.GetDepots();
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(0), "Tous");
  m_stats.m_calls.clear();
  page.OnSetActive();
  EXPECT_EQ(m_stats.m_calls, std::vector<std::string>{"*"});
  tabs->setCurrentIndex(2);
  page.OnSelchangeDepot();
  EXPECT_EQ(m_stats.m_calls.back(), "D2");

  // A failed computation shows zeros.
  m_stats.m_figures.mois[11].ca = 50;
  m_stats.m_ok = false;
  tabs->setCurrentIndex(0);
  page.OnSelchangeDepot();
  EXPECT_EQ(Cell(page.GetGrid(CStatStockPage::kCA), 12, 1), "0.00");
}

TEST_F(StatPages, ANonStockArticleOrFamilyShowsOnlyTheTurnover) {
  {
    // Shown for a package only: the turnover grid's layout is kept, not
    // those of the stock grids it never offered.
    CArtStat forfait(&m_stats, "Fiche Articles");
    m_article[CArticle::kTypeArt] = CArticle::typeForfait;
    forfait.SetRecord(m_article);
    forfait.OnSetActive();
  }
  EXPECT_GT(CGridLayout("Grilles/Article/Stats").GetColumnCount(), 0);
  EXPECT_EQ(CGridLayout("Grilles/Article/Stats.Stock/Qte").GetColumnCount(), 0);
  EXPECT_EQ(CGridLayout("Grilles/Article/Stats.Stock/Val").GetColumnCount(), 0);

  CArtStat page(&m_stats, "Fiche Articles");
  page.SetRecord(m_article);
  page.OnSetActive();
  EXPECT_TRUE(page.GetAffichage()->isHidden());
  EXPECT_EQ(page.GetAffichage()->currentIndex(), CStatStockPage::kCA);
  EXPECT_FALSE(page.GetGrid(CStatStockPage::kCA)->isHidden());
  EXPECT_TRUE(page.GetGrid(CStatStockPage::kStockQte)->isHidden());
  m_article[CArticle::kTypeArt] = CArticle::typeSimple;
  page.OnSetActive();
  EXPECT_FALSE(page.GetAffichage()->isHidden());

  // A family outside stock management likewise; a collection never.
  uint8_t famille[dict::Famille::kSize] = {};
  famille[CFamille::kHorsStock] = 1;
  CFamilleStat family(&m_stats, "Fiche Familles Articles");
  family.SetRecord(famille);
  family.OnSetActive();
  EXPECT_TRUE(family.GetAffichage()->isHidden());
  famille[CFamille::kHorsStock] = 0;
  family.OnSetActive();
  EXPECT_FALSE(family.GetAffichage()->isHidden());
  famille[CFamille::kHorsStock] = 1;
  CCollectionStat collection(&m_stats, "Fiche Collections");
  collection.SetRecord(famille);
  collection.OnSetActive();
  EXPECT_FALSE(collection.GetAffichage()->isHidden());
}

TEST_F(StatPages, TheCustomerPageShowsVisitsAndThousands) {
  m_stats.m_figures.mois[11].ca = 2500;
  m_stats.m_figures.mois[11].passages = 3;
  m_stats.m_figures.total.ca = 2500;
  CCliStats page(&m_stats, "Fiche Clients");
  page.OnSetActive();
  CGridCtrl* grid = page.GetGrid();
  EXPECT_EQ(grid->model()->columnCount(), 3);
  EXPECT_EQ(Cell(grid, 12, 0), "2500.00");
  EXPECT_EQ(Cell(grid, 12, 2), "3");
  page.GetEnK()->click();
  EXPECT_EQ(Cell(grid, 13, 0), "3");  // 2.5 with no decimals, halves away from zero
  CFamFrnStat supplier(&m_stats, "Fiche Familles Fournisseurs");
  EXPECT_EQ(supplier.GetGrid()->model()->columnCount(), 1);
}

TEST_F(StatPages, TheStockStateHasARowPerDepotOfTheMomentAndTheTotal) {
  ASSERT_GE(m_dossier.AddDepot("D2", "Second"), 0);
  m_stats.m_pmp = 12.3456;
  m_stats.m_figures.inventaire.qte = 2;
  m_stats.m_figures.total.entrees.qte = 5;
  m_stats.m_byDepot["D2"].total.sorties.qte = 1;
  CArtEtatStock article(&m_stats);
  CCollectionEtatStock collection(&m_stats);
  CFamEtatStock famille(&m_stats);
  article.OnSetActive();
  collection.OnSetActive();
  famille.OnSetActive();
  CGridCtrl* grid = article.GetGrid();
  ASSERT_EQ(grid->model()->rowCount(), 3);
  EXPECT_EQ(grid->model()->headerData(2, Qt::Vertical, Qt::DisplayRole).toString(), "Total");
  EXPECT_EQ(Color(grid, 2, Qt::ForegroundRole), QColor(Qt::white));
  EXPECT_EQ(Color(grid, 2, Qt::BackgroundRole), QColor(99, 154, 216));
  EXPECT_EQ(Cell(grid, 1, 2), "1.00") << "depot D2's exits";
  EXPECT_EQ(Cell(grid, 2, 3), "7.00") << "all depots: inventory 2 + entries 5";
  EXPECT_EQ(Cell(grid, 2, 7), "12.3456") << "the article page: price decimals";
  EXPECT_EQ(Cell(collection.GetGrid(), 2, 7), "12.35") << "the collection page: quantity decimals";
  EXPECT_EQ(Cell(famille.GetGrid(), 2, 7), "12.35") << "the family page: quantity decimals";

  // A depot created while the page exists gets its row.
  ASSERT_GE(m_dossier.AddDepot("D3", "Third"), 0);
  article.OnSetActive();
  EXPECT_EQ(grid->model()->rowCount(), 4);
  EXPECT_EQ(grid->model()->headerData(2, Qt::Vertical, Qt::DisplayRole).toString(), "Third");
}

}  // namespace
