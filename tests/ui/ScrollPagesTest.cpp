// A sheet's pages scroll inside their frames when the window is smaller
// than they need, while the sheet still hands out the pages themselves; a
// record window in its own frame opens at its contents' size, within the
// document area.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "framework/qt/QtText.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/views/EMDIChildWnd.h"
#include "ui/views/EPropertySheet.h"
#include "ui/views/GScrollPage.h"

namespace {

// A page of `fields` line edits one under the other; counts its context
// menus.
class TallPage : public QWidget {
 public:
  explicit TallPage(int fields) {
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < fields; ++i) layout->addWidget(new QLineEdit(this));
  }
  int menus = 0;

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    ++menus;
    event->accept();
  }
};

TEST(ScrollPages, ASheetScrollsItsPagesAndGivesThemOut) {
  EnsureQt();
  QWidget window;
  auto* sheet = new EPropertySheet(&window);
  auto* tall = new TallPage(60);
  auto* small = new TallPage(1);
  EXPECT_EQ(sheet->addTab(tall, u"Général"_qs), 0);
  EXPECT_EQ(sheet->insertTab(0, small, u"Divers"_qs), 0);
  EXPECT_EQ(sheet->widget(0), small);
  EXPECT_EQ(sheet->widget(1), tall);
  EXPECT_EQ(sheet->indexOf(tall), 1);
  sheet->setCurrentWidget(tall);
  EXPECT_EQ(sheet->currentIndex(), 1);
  EXPECT_EQ(sheet->currentWidget(), tall);
  // The frame, not the page, is what the tab widget holds, and it scrolls.
  auto* frame = dynamic_cast<GScrollPage*>(sheet->QTabWidget::widget(1));
  ASSERT_TRUE(frame);
  EXPECT_EQ(GScrollPage::PageOf(frame), tall);
  EXPECT_EQ(GScrollPage::PageOf(tall), tall);
  // Sixty fields need more than a window of 300 px: the sheet does not ask
  // for them, its page scrolls.
  EXPECT_GT(tall->minimumSizeHint().height(), 600);
  EXPECT_LT(sheet->minimumSizeHint().height(), 300);
  window.resize(400, 300);
  sheet->resize(400, 300);
  window.show();
  QApplication::processEvents();
  EXPECT_TRUE(frame->verticalScrollBar()->isVisible());
  // A right click in the frame is the page's.
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), frame->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(frame, &click);
  EXPECT_EQ(tall->menus, 1);
  // A page that leaves the right click gives it to the frame's parents,
  // once: it does not come back to the page through its frame.
  auto* plain = new QWidget;
  sheet->addTab(plain, u"Autre"_qs);
  sheet->setCurrentWidget(plain);
  auto* plainFrame = dynamic_cast<GScrollPage*>(sheet->QTabWidget::widget(2));
  ASSERT_TRUE(plainFrame);
  QContextMenuEvent left(QContextMenuEvent::Mouse, QPoint(5, 5), plainFrame->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(plainFrame, &left);
  EXPECT_FALSE(left.isAccepted());
  sheet->removeTab(2);
  // A page added again keeps its one frame.
  sheet->removeTab(1);
  EXPECT_EQ(sheet->addTab(tall, u"Général"_qs), 1);
  EXPECT_EQ(sheet->QTabWidget::widget(1), frame);
  EXPECT_EQ(sheet->indexOf(nullptr), -1);
}

TEST(ScrollPages, ARecordWindowOpensAtItsContentsSizeWithinTheArea) {
  EnsureQt();
  QMdiArea area;
  area.resize(700, 500);
  area.show();
  QApplication::processEvents();
  const auto open = [&](int fields) {
    auto* window = new EMDIChildWnd;
    window->setWidget(new TallPage(fields));
    area.addSubWindow(window);
    window->resize(30, 20);
    window->move(650, 450);
    window->show();
    FitToDocumentArea(window);
    return window;
  };
  // Small: its own size, moved back inside the area.
  QMdiSubWindow* small = open(3);
  EXPECT_EQ(small->size(), small->sizeHint().expandedTo(small->minimumSizeHint()));
  EXPECT_TRUE(QRect(QPoint(0, 0), area.viewport()->size()).contains(small->geometry()));
  // Taller than the area: as tall as the area, no more.
  QMdiSubWindow* tall = open(60);
  EXPECT_EQ(tall->height(), area.viewport()->height());
  EXPECT_EQ(tall->y(), 0);
  // Maximised, it keeps the area's size.
  QMdiSubWindow* maximised = open(3);
  maximised->showMaximized();
  const QSize before = maximised->size();
  FitToDocumentArea(maximised);
  EXPECT_EQ(maximised->size(), before);
}

}  // namespace
