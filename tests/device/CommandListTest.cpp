#include "device/config/CListCtrlCommands.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QTest>
#include <QToolTip>
#include <memory>

#include "tests/trace/TraceTestSupport.h"

namespace CommandListTest {

// A list that gives a tooltip to one cell and may refuse checks.
class Commands : public CListCtrlCommands {
 public:
  bool OnCheckChanging(int row, bool checked) override {
    asked.emplace_back(row, checked);
    return !refuse;
  }
  void GetToolTipText(int row, int column, QString& text) const override {
    text = row == 1 && column == 1 ? QString(100, QChar('x')) : QString();
  }
  std::vector<std::pair<int, bool>> asked;
  bool refuse = false;
};

// The trace tests' fixture gives the program's one application object.
class ListTest : public TraceTest {
 protected:
  void SetUp() override {
    TraceTest::SetUp();
    list = std::make_unique<Commands>();
    list->GetModel()->SetColumns({"Commande", "Code", "Valeur"}, {Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft});
    for (const char* name : {"Init", "Coupure", "Gras", "Souligne", "Tiroir"})
      list->GetModel()->AddRow({name, "27", "valeur"});
    list->resize(420, 240);
    list->setColumnWidth(0, 140);
    list->setColumnWidth(1, 60);
    list->setColumnWidth(2, 200);
    list->show();
    list->setFocus();
    QApplication::processEvents();
  }
  QPoint TextPoint(int row) const {
    const QRect cell = list->visualRect(list->GetModel()->index(row, 0));
    return QPoint(cell.right() - 10, cell.center().y());
  }
  void TearDown() override {
    list.reset();
    TraceTest::TearDown();
  }
  std::unique_ptr<Commands> list;
};

TEST_F(ListTest, TheModelPassesTheTester) {
  QAbstractItemModelTester tester(list->GetModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  list->GetModel()->AddRow({"Fin", "0"});
  list->SetCheck(5, true);
  list->GetModel()->Clear();
  EXPECT_EQ(list->GetModel()->rowCount(), 0);
}

TEST_F(ListTest, AClickOnTheTextOnlySelectsAndOnTheImageOnlyToggles) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, TextPoint(2));
  EXPECT_TRUE(list->selectionModel()->isRowSelected(2, QModelIndex()));
  EXPECT_FALSE(list->IsChecked(2));
  EXPECT_TRUE(list->asked.empty());

  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->CheckRect(3).center());
  EXPECT_TRUE(list->IsChecked(3));
  EXPECT_FALSE(list->selectionModel()->isRowSelected(3, QModelIndex()));
  EXPECT_TRUE(list->selectionModel()->isRowSelected(2, QModelIndex()));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->CheckRect(3).center());
  EXPECT_FALSE(list->IsChecked(3));
  EXPECT_EQ(list->asked, (std::vector<std::pair<int, bool>>{{3, true}, {3, false}}));
}

TEST_F(ListTest, SpaceTogglesTheFirstSelectedRowUnlessRefused) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, TextPoint(4));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, TextPoint(1));
  QTest::keyClick(list.get(), Qt::Key_Space);
  EXPECT_TRUE(list->IsChecked(1));
  EXPECT_FALSE(list->IsChecked(4));
  list->refuse = true;
  QTest::keyClick(list.get(), Qt::Key_Space);
  EXPECT_TRUE(list->IsChecked(1));
  // SetCheck asks nobody.
  list->SetCheck(4, true);
  EXPECT_TRUE(list->IsChecked(4));
  EXPECT_EQ(list->asked.size(), 2u);
}

TEST_F(ListTest, RowsAlternateButtonFaceAndWindowColours) {
  const QColor button = list->palette().color(QPalette::Button);
  const QColor window = list->palette().color(QPalette::Base);
  ASSERT_NE(button, window);
  const QImage shot = list->viewport()->grab().toImage();
  for (int row = 0; row < 5; ++row) {
    // Past the end of the last column's text, before its separator.
    const QRect cell = list->visualRect(list->GetModel()->index(row, 2));
    const QColor seen = shot.pixelColor(cell.right() - 4, cell.center().y());
    EXPECT_EQ(seen, row % 2 == 0 ? button : window) << row;
  }
}

TEST_F(ListTest, ASelectionIsDrawnOnlyWithTheFocusOrWhenAskedToStay) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, TextPoint(1));
  EXPECT_TRUE(list->IsRowHighlighted(1));
  list->clearFocus();
  EXPECT_FALSE(list->IsRowHighlighted(1));
  list->SetShowSelectionAlways(true);
  EXPECT_TRUE(list->IsRowHighlighted(1));
}

TEST_F(ListTest, TooWideTextsEndWithDotsAndTheyAloneAreShortened) {
  const QFontMetrics metrics(list->font());
  EXPECT_EQ(CListCtrlCommands::Shorten(metrics, "Init", 200, 12), "Init");
  const QString shortened = CListCtrlCommands::Shorten(metrics, "Une commande bien trop longue", 80, 12);
  EXPECT_TRUE(shortened.endsWith("...")) << shortened.toStdString();
  EXPECT_LE(metrics.horizontalAdvance(shortened) + 12, 80);
  EXPECT_EQ(CListCtrlCommands::Shorten(metrics, "Longue", 1, 12), "L...");  // one character at least
}

TEST_F(ListTest, AShortTextKeepsItsColumnsAlignmentAndATooWideOneFillsFromTheLeft) {
  list->GetModel()->AddRow({"Long", "Une valeur bien trop longue", "x"});
  QApplication::processEvents();
  const QImage shot = list->viewport()->grab().toImage();
  // Whether the row's cell of the "Code" column (right-aligned) shows
  // something else than its background between two abscissas.
  const auto inked = [&](int row, int from, int to) {
    const QRect cell = list->visualRect(list->GetModel()->index(row, 1));
    for (int x = cell.left() + from; x < cell.left() + to; ++x)
      for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
        if (shot.pixelColor(x, y) != list->RowColour(row)) return true;
    return false;
  };
  EXPECT_FALSE(inked(0, 0, 30));  // "27" keeps to the right
  EXPECT_TRUE(inked(0, 30, 54));
  EXPECT_TRUE(inked(5, 6, 20));   // shortened: from the left
}

TEST_F(ListTest, ATooltipShowsOnlyOverCellsThatHaveOneAndAtMost79Characters) {
  // The text shown, null when the cell's tooltip event went unanswered.
  const auto ask = [this](int row, int column) {
    const QRect cell = list->visualRect(list->GetModel()->index(row, column));
    QHelpEvent help(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(list->viewport(), &help);
    return help.isAccepted() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(ask(1, 1), QString(CListCtrlCommands::kMaxToolTip, QChar('x')));
  EXPECT_TRUE(ask(1, 2).isNull());
  EXPECT_TRUE(ask(0, 1).isNull());
}

}  // namespace CommandListTest
