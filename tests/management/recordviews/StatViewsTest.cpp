// The statistics and stock-state pages inside the record windows of
// articles, article families, customers and customer and supplier
// families, offscreen: where each page stands among the others, when it is
// there at all (depots, kind of article, register), and that the page
// shown computes the record the window shows, again for the next record,
// and not while another page is in front.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QTabBar>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/parties/CClient.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/FamCli.h"
#include "dict/Famille.h"
#include "dict/FamilleFourn.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CArticleView.h"
#include "management/recordviews/CClientView.h"
#include "management/recordviews/RecordViewPages.h"
#include "management/referenceviews/CFamCliView.h"
#include "management/referenceviews/CFamilleFournView.h"
#include "management/referenceviews/CFamilleView.h"
#include "management/statpages/CArtEtatStock.h"
#include "management/statpages/CArtStat.h"
#include "management/statpages/CCliStats.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/management/recordviews/StatistiquesFixture.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/EPropertySheet.h"

namespace stat_views_test {

namespace {

namespace A = dict::Article;

std::unique_ptr<GDataTable> NewTable(uint32_t id) {
  if (id == CArticle::kTableId) return std::make_unique<CArticle>();
  if (id == CClient::kTableId) return std::make_unique<CClient>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

// One kind of record window and where its pages stand.
struct Kind {
  const char* name;
  uint32_t table;
  const DFieldLayout* code;
  std::function<CFichiersView*(IStatistiquesFiche*)> make;
  // The templates of the first pages, the statistics among them.
  std::vector<int> first;
  int statistiques;
  // The statistics grid and the cell of the current month's turnover.
  std::function<CGridCtrl*(QWidget*)> grid;
  int column;
};

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"article", CArticle::kTableId, &A::CodeArt, [](IStatistiquesFiche* s) { return new CArticleView(s); },
       {4120, 4133, CArtStat::IDD}, CArtStat::IDD,
       [](QWidget* page) { return static_cast<CStatStockPage*>(page)->GetGrid(CStatStockPage::kCA); }, 1},
      {"article family", dict::Famille::kTableId, &dict::Famille::Code,
       [](IStatistiquesFiche* s) { return new CFamilleView(nullptr, s); },
       {4113, 4106, CFamilleStat::IDD, 4112}, CFamilleStat::IDD,
       [](QWidget* page) { return static_cast<CStatStockPage*>(page)->GetGrid(CStatStockPage::kCA); }, 1},
      {"customer", CClient::kTableId, &dict::Client::Code,
       [](IStatistiquesFiche* s) { return new CClientView(nullptr, {}, s); },
       {4188, 4635, 4190, CCliStats::IDD, 4185}, CCliStats::IDD,
       [](QWidget* page) { return static_cast<CStatCAPage*>(page)->GetGrid(); }, 0},
      {"customer family", dict::FamCli::kTableId, &dict::FamCli::Code,
       [](IStatistiquesFiche* s) { return new CFamCliView(s); },
       {CFamCliView::IDD_GENERAL, CFamCliStat::IDD, CFamCliView::IDD_DEB}, CFamCliStat::IDD,
       [](QWidget* page) { return static_cast<CStatCAPage*>(page)->GetGrid(); }, 0},
      {"supplier family", dict::FamilleFourn::kTableId, &dict::FamilleFourn::Code,
       [](IStatistiquesFiche* s) { return new CFamilleFournView(s); },
       {CFamilleFournView::IDD_COMPTES, CFamFrnStat::IDD, CFamilleFournView::IDD_DEB}, CFamFrnStat::IDD,
       [](QWidget* page) { return static_cast<CStatCAPage*>(page)->GetGrid(); }, 0},
  };
  return kinds;
}

class StatViews : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    EWistral::SetCurrentUser("ADMIN", {}, true);
    EAppServices::Decimals decimals;
    decimals.quantities = 2;
    decimals.unitPrices = 4;
    decimals.amounts = 2;
    m_dossier.App().SetDecimals(decimals);
    m_dossier.App().SetCurrentDepot("1");
    m_area.resize(900, 700);
    m_area.show();
  }
  void TearDown() override {
    m_area.closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_dossier.App().SetFrontOffice(false);
    EWistral::ResetCurrentUser();
  }
  CFichiersView* Open(const Kind& kind, long position) {
    CFichiersDoc* document = m_template.OpenFiche(
        kind.table, [this, &kind] { return kind.make(&m_stats); }, position);
    return document && !document->GetViews().empty() ? document->GetViews().back() : nullptr;
  }
  template <class View>
  View* Open(size_t kind, long position) {
    return dynamic_cast<View*>(Open(Kinds()[kind], position));
  }
  static long Insert(const Kind& kind, const char* code) {
    std::unique_ptr<GDataTable> records = NewTable(kind.table);
    records->InitBuffer();
    RecordPutText(static_cast<uint8_t*>(records->GetBuffer()), kind.code->offset, kind.code->width, code);
    return records->Insert();
  }
  static QWidget* Page(EPropertySheet* sheet, int templateId) {
    for (int i = 0; i < sheet->count(); ++i)
      if (auto* page = dynamic_cast<EPropertyPage*>(sheet->widget(i)); page && static_cast<int>(page->GetTemplateId()) == templateId)
        return page;
    return nullptr;
  }
  static EPropertySheet* Sheet(CFichiersView* view) { return view->findChild<EPropertySheet*>(); }
  // The window of a new record shows the stored record at `position`.
  static void Show(CFichiersView* view, long position) {
    ASSERT_EQ(view->GetTable()->RePos(position), position);
    view->OnUpdate(nullptr, position);
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  QTemporaryDir m_settings;
  ScopedEnv m_settingsRoot{"TRALON_SETTINGS_ROOT", m_settings.path().toUtf8().constData()};
  CatalogueDossier m_dossier;
  FixtureStatistiques m_stats;
  QMdiArea m_area;
  CFichiersDocTemplate m_template{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable, CViewFactory()};
};

TEST_F(StatViews, EachWindowComputesTheRecordItShowsOnlyWhileItsStatisticsAreInFront) {
  m_stats.m_figures.mois[11].ca = 250;
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    m_stats.m_codeAt = kind.code->offset;
    m_stats.m_codes.clear();
    const long stored = Insert(kind, "K1");
    ASSERT_GE(stored, 0);
    CFichiersView* view = Open(kind, -1);
    ASSERT_NE(view, nullptr);
    EPropertySheet* sheet = Sheet(view);
    ASSERT_NE(sheet, nullptr);
    const std::vector<int> pages = PagesShown(*sheet);
    ASSERT_GE(pages.size(), kind.first.size());
    EXPECT_EQ(std::vector<int>(pages.begin(), pages.begin() + static_cast<long>(kind.first.size())), kind.first);
    EXPECT_TRUE(m_stats.m_codes.empty()) << "nothing computed behind the first page";

    QWidget* page = Page(sheet, kind.statistiques);
    ASSERT_NE(page, nullptr);
    sheet->setCurrentWidget(page);
    EXPECT_EQ(m_stats.m_codes, std::vector<std::string>{""}) << "the new record";
    Show(view, stored);
    EXPECT_EQ(m_stats.m_codes, (std::vector<std::string>{"", "K1"})) << "the record shown next, computed again";
    EXPECT_EQ(Cell(kind.grid(page), 12, kind.column), "250.00");

    sheet->setCurrentIndex(0);
    m_stats.m_codes.clear();
    view->UpdateControls();
    EXPECT_TRUE(m_stats.m_codes.empty()) << "another page in front computes nothing";
    m_area.closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(StatViews, TheArticleStockStateFollowsTheStatisticsForAStockArticleOfADossierWithDepots) {
  const Kind& kind = Kinds()[0];
  const long position = Insert(kind, "ART");
  ASSERT_GE(position, 0);
  auto* single = Open<CArticleView>(0, position);
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->GetEtatStockPage(), nullptr) << "one depot: no stock state";
  EXPECT_EQ(Page(single->GetSheet(), CArtEtatStock::IDD), nullptr);
  m_area.closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  ASSERT_GE(m_dossier.AddDepot("D2", "Second"), 0);
  auto* view = Open<CArticleView>(0, position);
  ASSERT_NE(view, nullptr);
  uint8_t* r = view->GetBuffer();
  const struct {
    const char* what;
    uint8_t horsStock, type;
    bool shown;
  } cases[] = {
      {"a stock article", 0, CArticle::typeSimple, true},
      {"flagged non-stock", 1, CArticle::typeSimple, false},
      {"a package", 0, CArticle::typeForfait, false},
      {"a stock article again", 0, CArticle::typeSimple, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    r[A::HorsStock.offset] = c.horsStock;
    r[CArticle::kTypeArt] = c.type;
    view->RefreshPages(false);
    const std::vector<int> pages = view->GetPagesShown();
    ASSERT_GE(pages.size(), 4u);
    EXPECT_EQ(pages[2], CArtStat::IDD);
    EXPECT_EQ(pages[3] == CArtEtatStock::IDD, c.shown);
    EXPECT_EQ(std::count(pages.begin(), pages.end(), CArtEtatStock::IDD), c.shown ? 1 : 0);
  }

  // In front, one computation per depot and one for all of them, for the
  // article shown.
  m_stats.m_codeAt = A::CodeArt.offset;
  view->GetSheet()->setCurrentWidget(view->GetEtatStockPage());
  EXPECT_EQ(m_stats.m_calls, (std::vector<std::string>{"1", "D2", "*"}));
  EXPECT_EQ(m_stats.m_codes, (std::vector<std::string>{"ART", "ART", "ART"}));
  // Made non-stock while in front: the statistics come to the front.
  r[A::HorsStock.offset] = 1;
  view->RefreshPages(false);
  EXPECT_EQ(view->GetSheet()->currentWidget(), view->GetStatPage());
}

TEST_F(StatViews, TheFamilyStockStateComesAfterItsStatisticsWithTwoDepots) {
  ASSERT_GE(m_dossier.AddDepot("D2", "Second"), 0);
  const long position = Insert(Kinds()[1], "FAM");
  ASSERT_GE(position, 0);
  m_stats.m_figures.total.entrees.qte = 5;
  m_stats.m_codeAt = dict::Famille::Code.offset;
  auto* view = Open<CFamilleView>(1, position);
  ASSERT_NE(view, nullptr);
  const std::vector<int> pages = PagesShown(*view->GetSheet());
  ASSERT_GE(pages.size(), 5u);
  EXPECT_EQ(std::vector<int>(pages.begin(), pages.begin() + 5),
            (std::vector<int>{4113, 4106, CFamilleStat::IDD, CFamEtatStock::IDD, 4112}));
  view->GetSheet()->setCurrentWidget(view->GetEtatStockPage());
  EXPECT_EQ(m_stats.m_calls, (std::vector<std::string>{"1", "D2", "*"}));
  EXPECT_EQ(m_stats.m_codes.back(), "FAM");
  EXPECT_EQ(Cell(view->GetEtatStockPage()->GetGrid(), 2, 1), "5.00");
}

TEST_F(StatViews, TheRegisterShowsTheTurnoverOfArticlesAndFamiliesAndAFamilyStockStateWithoutFigures) {
  ASSERT_GE(m_dossier.AddDepot("D2", "Second"), 0);
  m_dossier.App().SetFrontOffice(true);
  m_stats.m_figures.total.entrees.qte = 5;

  auto* article = Open<CArticleView>(0, Insert(Kinds()[0], "ART"));
  ASSERT_NE(article, nullptr);
  EXPECT_EQ(article->GetPagesShown(), (std::vector<int>{4120, 4133, CArtStat::IDD, CArtEtatStock::IDD, CArticleFiche::pageDivers, 4121}));
  CArtStat* stat = article->GetStatPage();
  article->GetSheet()->setCurrentWidget(stat);
  EXPECT_TRUE(stat->GetAffichage()->isHidden()) << "the register: turnover only";
  EXPECT_FALSE(stat->GetGrid(CStatStockPage::kCA)->isHidden());
  EXPECT_TRUE(stat->GetGrid(CStatStockPage::kStockQte)->isHidden());
  EXPECT_FALSE(stat->GetDepots()->isHidden()) << "the article keeps its depot tabs";
  EXPECT_EQ(m_stats.m_calls, std::vector<std::string>{"*"});

  m_stats.m_calls.clear();
  auto* famille = Open<CFamilleView>(1, Insert(Kinds()[1], "FAM"));
  ASSERT_NE(famille, nullptr);
  const std::vector<int> pages = PagesShown(*famille->GetSheet());
  EXPECT_EQ(pages, (std::vector<int>{4113, 4106, CFamilleStat::IDD, CFamEtatStock::IDD, 4112}));
  CFamilleStat* fstat = famille->GetStatPage();
  famille->GetSheet()->setCurrentWidget(fstat);
  EXPECT_TRUE(fstat->GetAffichage()->isHidden());
  EXPECT_TRUE(fstat->GetDepots()->isHidden()) << "the register's family: no depot tabs";
  EXPECT_EQ(m_stats.m_calls, std::vector<std::string>{"1"}) << "the register's depot";
  m_stats.m_calls.clear();
  famille->GetSheet()->setCurrentWidget(famille->GetEtatStockPage());
  EXPECT_TRUE(m_stats.m_calls.empty()) << "the register's family stock state computes nothing";
  CGridCtrl* grid = famille->GetEtatStockPage()->GetGrid();
  ASSERT_EQ(grid->model()->rowCount(), 3);
  EXPECT_EQ(grid->model()->headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), "Second");
  EXPECT_EQ(Cell(grid, 2, 1), "0.00");

  auto* client = Open<CClientView>(2, Insert(Kinds()[2], "CLI"));
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->GetPagesShown(), (std::vector<int>{4188, 4635, 4190, CCliStats::IDD}));
}

TEST_F(StatViews, ANewCustomerStartsWithEmptyStatistics) {
  ASSERT_NE(Open<CClientView>(2, Insert(Kinds()[2], "CLI")), nullptr);
  EXPECT_EQ(m_stats.m_initialisations, 0);
  ASSERT_NE(Open<CClientView>(2, -1), nullptr);
  EXPECT_EQ(m_stats.m_initialisations, 1);
}

}  // namespace

}  // namespace stat_views_test
