// The sales screen's article list: the rows chosen become ticket lines,
// each followed by the pad's pending operation; nothing is chosen in the
// layout-edit mode; a generic article goes through the variant choice,
// a cancelled one not stopping the next.
#include "register/screen/lists/CBrowseFormCaisse.h"

#include <gtest/gtest.h>

#include "tests/register/screen/lists/ListsFixture.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QThread>
#include <cstring>
#include <filesystem>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "ui/browse/CBrowseGridMethod.h"
#include "ui/controls/CSortIndexBuild.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "ui/views/ETabCtrl.h"

namespace cbrowseformcaisse_test {
namespace {

class CBrowseFormCaisseTest : public ListsFixture {
 protected:
  static void AddArticle(const char* code) {
    CArticle articles;
    articles.InitBuffer();
    std::strcpy(static_cast<char*>(articles.GetBuffer()) + CArticle::kCodeArt, code);
    ASSERT_GE(articles.Insert(), 0);
  }
  static void AddGenerique(const char* code) {
    CArtMaster generiques;
    generiques.InitBuffer();
    std::strcpy(static_cast<char*>(generiques.GetBuffer()) + CArtMaster::kCode, code);
    ASSERT_GE(generiques.Insert(), 0);
  }
  // Every action recorded in order.
  CBrowseFormCaisse::SActions Actions() {
    CBrowseFormCaisse::SActions a;
    a.modeParametrage = [this] { return m_parametrage; };
    a.ajouterArticle = [this](const Chaine& code) { m_log.push_back(std::string("+") + code.GetString()); };
    a.choisirGamme = [this](const Chaine& code) {
      m_log.push_back(std::string("gamme ") + code.GetString());
      return std::strncmp(code.GetString(), "G1", 2) != 0;  // the first one cancelled
    };
    a.appliquerOperation = [this] { m_log.push_back("op"); };
    a.effacerPave = [this] { m_log.push_back("pave 0"); };
    return a;
  }
  static void SelectAll(CBrowseFormCaisse& pane) {
    CGridCtrl* grid = pane.GetGrid();
    for (int row = 0; row < grid->GetDataSource()->rowCount(); ++row)
      grid->selectionModel()->select(grid->GetDataSource()->index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  std::vector<std::string> m_log;
  bool m_parametrage = false;
};

TEST_F(CBrowseFormCaisseTest, ChosenArticlesBecomeLinesEachFollowedByThePadsOperation) {
  for (const char* code : {"A1", "A2", "A3"}) AddArticle(code);
  CBrowseFormCaisse pane(CBrowseFormCaisse::kTableArticles, Actions());
  pane.resize(600, 300);
  pane.show();
  Settle();
  CheckModel(pane.GetGrid()->GetDataSource());
  ASSERT_TRUE(pane.GetMethod());
  ASSERT_EQ(pane.GetGrid()->GetDataSource()->rowCount(), 3);
  // In the layout-edit mode nothing is chosen.
  m_parametrage = true;
  SelectAll(pane);
  pane.Choisir();
  EXPECT_TRUE(m_log.empty());
  m_parametrage = false;
  pane.Choisir();
  EXPECT_EQ(m_log, (std::vector<std::string>{"+A1", "op", "+A2", "op", "+A3", "op", "pave 0"}));
  // Nothing selected: nothing, the pad left as it is.
  m_log.clear();
  pane.GetGrid()->clearSelection();
  pane.Choisir();
  EXPECT_TRUE(m_log.empty());
}

TEST_F(CBrowseFormCaisseTest, ACancelledVariantChoiceDoesNotStopTheNextGenericArticle) {
  for (const char* code : {"G1", "G2"}) AddGenerique(code);
  CBrowseFormCaisse pane(CBrowseFormCaisse::kTableGeneriques, Actions());
  pane.resize(600, 300);
  pane.show();
  Settle();
  CheckModel(pane.GetGrid()->GetDataSource());
  ASSERT_EQ(pane.GetGrid()->GetDataSource()->rowCount(), 2);
  SelectAll(pane);
  pane.Choisir();
  // The generic table keeps its codes padded to their width.
  ASSERT_EQ(m_log.size(), 4u);
  EXPECT_EQ(m_log[0].rfind("gamme G1", 0), 0u) << m_log[0];
  EXPECT_EQ(m_log[1].rfind("gamme G2", 0), 0u) << m_log[1];
  EXPECT_EQ(m_log[2], "op");
  EXPECT_EQ(m_log[3], "pave 0");
}

TEST_F(CBrowseFormCaisseTest, AnotherTableChoosesNothing) {
  CBrowseFormCaisse pane(1190, Actions());
  pane.show();
  Settle();
  CheckModel(pane.GetGrid()->GetDataSource());
  ASSERT_GE(pane.GetGrid()->GetDataSource()->rowCount(), 1);
  SelectAll(pane);
  pane.Choisir();
  EXPECT_TRUE(m_log.empty());
}

// With variants the pane has its two tabs; the other tab lists the generic
// articles on a new grid, whose choice goes through the variant choice.
TEST_F(CBrowseFormCaisseTest, TheOtherTabListsTheGenericArticles) {
  AddArticle("A1");
  AddGenerique("G2");
  RecordPut<int16_t>(m_dossier.SocieteRecord(), CSociete::kNbGammes, 2);
  CBrowseFormCaisse pane(CBrowseFormCaisse::kTableArticles, Actions());
  pane.resize(600, 300);
  pane.show();
  Settle();
  CheckModel(pane.GetGrid()->GetDataSource());
  ETabCtrl* tabs = pane.GetTabs();
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_FALSE(tabs->isHidden());
  CGridCtrl* before = pane.GetGrid();
  emit tabs->tabBarClicked(0);
  Settle();
  EXPECT_EQ(pane.GetTableId(), CBrowseFormCaisse::kTableArticles);
  EXPECT_EQ(pane.GetGrid(), before);
  tabs->setCurrentIndex(1);
  emit tabs->tabBarClicked(1);
  Settle();
  EXPECT_EQ(pane.GetTableId(), CBrowseFormCaisse::kTableGeneriques);
  EXPECT_NE(pane.GetGrid(), before);
  CheckModel(pane.GetGrid()->GetDataSource());
  ASSERT_EQ(pane.GetGrid()->GetDataSource()->rowCount(), 1);
  SelectAll(pane);
  pane.Choisir();
  ASSERT_EQ(m_log.size(), 3u);
  EXPECT_EQ(m_log[0].rfind("gamme G2", 0), 0u) << m_log[0];
  RecordPut<int16_t>(m_dossier.SocieteRecord(), CSociete::kNbGammes, 0);
}

// A heading of another column with nothing searched: the rows come in
// that column's order, read from the start and then once in the new order
// (its index built first when the file lacks it), with no query of the
// pane's own; back on the first column, whose index exists, the same.
TEST_F(CBrowseFormCaisseTest, AnotherHeadingWithoutSearchSortsWithoutANewQuery) {
  for (const auto& [code, designation] : {std::pair{"A1", "Zebre"}, {"A2", "Ane"}, {"A3", "Mouton"}}) {
    CArticle articles;
    articles.InitBuffer();
    std::strcpy(static_cast<char*>(articles.GetBuffer()) + CArticle::kCodeArt, code);
    std::strcpy(static_cast<char*>(articles.GetBuffer()) + CArticle::kDesignation, designation);
    ASSERT_GE(articles.Insert(), 0);
  }
  CBrowseFormCaisse pane(CBrowseFormCaisse::kTableArticles, Actions());
  pane.resize(600, 300);
  pane.show();
  // The list's orders are indexes built in the background.
  auto indexReady = [&pane] {
    for (int i = 0; i < 400 && pane.GetMethod()->GetIndexBuilder()->IsBuilding(); ++i) Settle();
    Settle();
  };
  indexReady();
  CGridCtrl* grid = pane.GetGrid();
  CGridData* rows = grid->GetDataSource();
  CheckModel(rows);
  // The rows read again (a list emptied while an index is built is no read).
  int reads = 0;
  QObject::connect(rows, &QAbstractItemModel::modelReset, [&reads, rows] { reads += rows->rowCount() > 0; });
  auto codes = [rows] {
    std::vector<std::string> found;
    CArticle article;
    for (int row = 0; row < rows->rowCount(); ++row)
      if (article.RePos(rows->GetRowPosition(row), true) >= 0)
        found.emplace_back(static_cast<const char*>(article.GetBuffer()) + CArticle::kCodeArt);
    return found;
  };
  ASSERT_EQ(codes(), (std::vector<std::string>{"A1", "A2", "A3"}));
  const struct {
    uint32_t field;
    std::vector<std::string> order;
  } cases[] = {{dict::Article::Designation.id, {"A2", "A3", "A1"}}, {dict::Article::CodeArt.id, {"A1", "A2", "A3"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    int heading = -1;
    for (size_t at = 0; at < grid->GetColumnOrder().size(); ++at)
      if (rows->GetColumn(static_cast<int>(grid->GetColumnOrder()[at]))->fieldId == c.field)
        heading = static_cast<int>(at);
    ASSERT_GE(heading, 0);
    reads = 0;
    grid->SortByHeading(heading);
    indexReady();
    EXPECT_EQ(codes(), c.order);
    EXPECT_EQ(rows->GetSortField(), c.field);
    EXPECT_EQ(reads, 2);
    EXPECT_FALSE(grid->isHidden());
  }
}

}  // namespace
}  // namespace cbrowseformcaisse_test
