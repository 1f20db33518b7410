#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "register/touch/CCaisseDialog.h"
#include "register/touch/CHoverButtonEx.h"
#include "register/touch/CTicketModel.h"
#include "register/touch/CXTPDockingPaneCaisse.h"
#include "register/touch/CXTPReportControlCaisse.h"
#include "tests/register/touch/TouchFixture.h"

namespace ticket_grid_test {

namespace {

const QStringList kHeaders = {QStringLiteral("Famille"), QStringLiteral("Désignation"), QStringLiteral("Qté"),
                              QStringLiteral("Montant")};

CLigneListe Line(const QString& group, const QString& designation, double amount, int kind = 0) {
  return CLigneListe{kind, {group, designation, QStringLiteral("1"), QString::number(amount, 'f', 2)}, amount};
}

struct Ticket : ITicketSousTotaux {
  void SetContientSousTotaux() override { ++marked; }
  int marked = 0;
};

QStringList Designations(const CTicketModel& model) {
  QStringList out;
  for (int r = 0; r < model.rowCount(); ++r) out << model.index(r, 1).data().toString();
  return out;
}

class TicketGridTest : public TouchFixture {};

QRect Ink(const QImage& image, QColor colour) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == colour) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

}  // namespace

TEST_F(TicketGridTest, TheSubtotalViewGroupsLinesAndRestoresTheCashiersSubtotals) {
  CTicketModel model(kHeaders, 3);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  Ticket ticket;
  model.SetTicket(&ticket);
  model.AjouterLigne(Line(QStringLiteral("BOIS"), QStringLiteral("Thé"), 2));
  model.AjouterLigne(Line(QStringLiteral("PAIN"), QStringLiteral("Baguette"), 1.1));
  model.AjouterLigne(Line(QStringLiteral("BOIS"), QStringLiteral("Café"), 1.5));
  model.AjouterLigne(Line(QStringLiteral(""), QStringLiteral("Sous-total..."), 4.6, CLigneListe::kSousTotal));  // the cashier's
  EXPECT_EQ(model.rowCount(), 4);

  model.EnterSubtotalMode();
  EXPECT_EQ(Designations(model), (QStringList{QStringLiteral("Café"), QStringLiteral("Thé"),
                                              QStringLiteral("Sous-total..."), QStringLiteral("Baguette"),
                                              QStringLiteral("Sous-total...")}));
  EXPECT_EQ(model.index(2, 3).data().toString(), QStringLiteral("3,50"));
  EXPECT_EQ(model.index(2, 0).data(CTicketModel::kKindRole).toInt(), CLigneListe::kSousTotal);
  EXPECT_EQ(ticket.marked, 2);

  // A first line of a new group brings its sub-total; a second one none.
  QSignalSpy added(&model, &CTicketModel::lineAdded);
  const int row = model.AjouterLigne(Line(QStringLiteral("VIN"), QStringLiteral("Bordeaux"), 9));
  EXPECT_EQ(model.index(row + 1, 1).data().toString(), QStringLiteral("Sous-total..."));
  EXPECT_EQ(model.rowCount(), 7);
  model.AjouterLigne(Line(QStringLiteral("VIN"), QStringLiteral("Anjou"), 7));
  EXPECT_EQ(model.rowCount(), 8);
  EXPECT_EQ(model.index(7, 3).data().toString(), QStringLiteral("16,00"));
  EXPECT_EQ(added.count(), 2);
  EXPECT_EQ(ticket.marked, 3);

  model.LeaveSubtotalMode();
  EXPECT_EQ(Designations(model), (QStringList{QStringLiteral("Thé"), QStringLiteral("Baguette"),
                                              QStringLiteral("Café"), QStringLiteral("Sous-total..."),
                                              QStringLiteral("Bordeaux"), QStringLiteral("Anjou")}));
  EXPECT_EQ(model.index(3, 3).data().toString(), QStringLiteral("4.60"));  // the cashier's, as it was
}

TEST_F(TicketGridTest, NavigationButtonsFollowTheRowsThatCanScroll) {
  QMainWindow frame;
  frame.resize(600, 400);
  frame.setCentralWidget(new QWidget);
  CXTPDockingPaneManagerCaisse manager(&frame);
  auto* grid = new CXTPReportControlCaisse;
  CTicketModel model(kHeaders, 3);
  grid->SetTicketModel(&model);
  CXTPDockingPaneCaisse* pane =
      manager.CreatePane(CXTPDockingPaneCaisse::kTicketPane, QStringLiteral("Ticket"), grid, Qt::LeftDockWidgetArea);
  grid->SetPane(pane);
  frame.show();
  EXPECT_EQ(grid->AjouterLigne(Line(QStringLiteral("BOIS"), QStringLiteral("Thé"), 2), true), 0);
  EXPECT_EQ(grid->currentIndex().row(), 0);
  grid->grab();
  CXTCaptionCaisse* caption = pane->GetCaption();
  ASSERT_NE(caption->GetPreviousButton(), nullptr);
  ASSERT_NE(caption->GetSubtotalButton(), nullptr);
  EXPECT_FALSE(caption->GetPreviousButton()->isEnabled());
  EXPECT_FALSE(caption->GetNextButton()->isEnabled());  // every row fits

  for (int i = 0; i < 60; ++i) model.AjouterLigne(Line(QStringLiteral("BOIS"), QStringLiteral("Café"), 1));
  grid->grab();
  EXPECT_FALSE(caption->GetPreviousButton()->isEnabled());  // on the first row
  EXPECT_TRUE(caption->GetNextButton()->isEnabled());
  QTest::mouseClick(caption->GetNextButton(), Qt::LeftButton);
  EXPECT_EQ(grid->TopRow(), 1);
  grid->grab();
  EXPECT_TRUE(caption->GetPreviousButton()->isEnabled());
  QTest::mouseClick(caption->GetPreviousButton(), Qt::LeftButton);
  EXPECT_EQ(grid->TopRow(), 0);
  grid->ScrollUpOneRow();
  EXPECT_EQ(grid->TopRow(), 0);
  // "+" of the ticket pane switches the grid's sub-total view.
  QTest::mouseClick(caption->GetSubtotalButton(), Qt::LeftButton);
  EXPECT_TRUE(grid->IsSubtotalMode());
  // Arrow keys of the sales screen move the current row.
  // (the sub-total view starts without a current row)
  CXTPReportControlCaisse::ReportSelectNextRow(grid);
  CXTPReportControlCaisse::ReportSelectNextRow(grid);
  EXPECT_EQ(grid->currentIndex().row(), 1);
  CXTPReportControlCaisse::ReportSelectPreviousRow(grid);
  EXPECT_EQ(grid->currentIndex().row(), 0);
}

TEST_F(TicketGridTest, ARowIsAsHighAsItsWrappedTextPlusFive) {
  CXTPReportControlCaisse grid;
  CTicketModel model(kHeaders, 3);
  grid.SetTicketModel(&model);
  grid.resize(500, 300);
  grid.header()->resizeSection(1, 120);
  const QString three = QStringLiteral("Tarte aux pommes maison du chef pâtissier");
  model.AjouterLigne(Line(QStringLiteral("PAT"), three, 4));
  model.AjouterLigne(Line(QStringLiteral("PAT"), QStringLiteral("Éclair"), 2));
  grid.show();
  grid.grab();
  const QFontMetrics metrics(grid.font());
  const QRect wrapped = metrics.boundingRect(QRect(0, 0, 120 - 4, 10000), Qt::TextWordWrap, three);
  ASSERT_EQ(wrapped.height() / metrics.lineSpacing(), 3) << "the text must wrap on three lines";
  EXPECT_EQ(grid.visualRect(model.index(0, 1)).height(), wrapped.height() + 5);
  EXPECT_EQ(grid.visualRect(model.index(1, 1)).height(), metrics.height() + 5);
  // A wider column, fewer lines.
  grid.header()->resizeSection(1, 400);
  grid.grab();
  EXPECT_EQ(grid.visualRect(model.index(0, 1)).height(), metrics.height() + 5);
}

// Fitted with its titles whole, every column is at least as wide as its
// title in the header's font, and the columns fill the rows' width; in a
// grid too narrow for that the titles take a smaller font, never under
// three fifths of their own, and under that floor they give way before a
// column would leave the grid.
TEST_F(TicketGridTest, TitlesWholeTakeASmallerFontOnlyWhereTheRoomAsksForIt) {
  CTicketModel model(kHeaders, 3);
  QFont own = QApplication::font();
  own.setPointSizeF(12);
  const int wide = [&] {
    int total = 0;
    for (const QString& title : kHeaders) total += QFontMetrics(own).horizontalAdvance(title) + 12;
    return total;
  }();
  const struct {
    const char* room;
    int width;
    bool smaller;
  } cases[] = {{"wide", wide + 200, false}, {"narrow", wide * 4 / 5, true}, {"far too narrow", wide / 2, true}};
  for (const auto& c : cases) {
    CXTPReportControlCaisse grid;
    grid.SetTicketModel(&model);
    grid.resize(c.width, 200);
    grid.show();
    grid.SetAutoColumnSizing(true);
    grid.SetTitlesWhole(own);
    QApplication::processEvents();
    const QHeaderView* header = grid.header();
    const qreal size = header->font().pointSizeF();
    EXPECT_EQ(size < own.pointSizeF(), c.smaller) << c.room << " " << size;
    EXPECT_GE(size, own.pointSizeF() * 3 / 5) << c.room;
    const QFontMetrics metrics(header->font());
    int total = 0;
    for (int i = 0; i < header->count(); ++i) {
      total += header->sectionSize(i);
      if (c.width > wide / 2) {
        EXPECT_GT(header->sectionSize(i), metrics.horizontalAdvance(kHeaders[i])) << c.room << " " << i;
      }
    }
    EXPECT_EQ(total, grid.viewport()->width()) << c.room;
  }
}

TEST_F(TicketGridTest, TrainingModeFillsTheAreaAtAnySize) {
  for (QSize size : {QSize(200, 100), QSize(1200, 700)}) {
    CXTPReportControlCaisse grid;
    CTicketModel model(kHeaders, 3);
    grid.SetTicketModel(&model);
    grid.resize(size);
    grid.SetTrainingMode(true);
    grid.show();
    const QImage image = grid.grab().toImage();
    const QRect area = grid.viewport()->geometry();
    const QRect ink = Ink(image, QColor(0, 255, 0));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(area.contains(ink)) << size.width();
    EXPECT_TRUE(ink.width() >= area.width() * 0.9 || ink.height() >= area.height() * 0.6) << size.width();
  }
}

TEST_F(TicketGridTest, InADialogNoEdgeShowsBetweenTheDialogAndTheGrid) {
  CCaisseDialog dialog(100, nullptr);
  dialog.resize(400, 300);
  auto* grid = new CXTPReportControlCaisse(&dialog);
  CTicketModel model(kHeaders, 3);
  grid->SetTicketModel(&model);
  grid->setGeometry(50, 60, 300, 200);
  dialog.show();
  const QImage image = dialog.grab().toImage();
  const int y = grid->geometry().top() + grid->viewport()->geometry().top() + 20;
  EXPECT_EQ(image.pixelColor(49, y), image.pixelColor(55, y));
  EXPECT_EQ(image.pixelColor(350, y), image.pixelColor(340, y));
  // Outside a dialog, the pane's gradient.
  CXTPReportControlCaisse alone;
  alone.SetTicketModel(&model);
  alone.resize(200, 100);
  alone.header()->hide();
  alone.show();
  EXPECT_EQ(alone.grab().toImage().pixelColor(100, 0), screen_store::ColorFromRef(screen_store::kOrange));
}

}  // namespace ticket_grid_test
