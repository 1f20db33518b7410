// The records kept for touch menu windows while they show.
#include <QLineEdit>
#include <QScreen>
#include <QPointer>
#include <QtTest/QTest>

#include "tests/register/touch/menu/TouchMenuFixture.h"

namespace menu_window_test {

namespace {

using namespace touch_menu;

// Counts the closings of its popup.
class CountingMenu : public ETactileMenu {
 public:
  int OnPopupClosed() override {
    ++closed;
    recordedWhenClosed = FindMenuHookData(GetMenuWidget()) != nullptr;
    return ETactileMenu::OnPopupClosed();
  }
  int closed = 0;
  bool recordedWhenClosed = false;
};

class MenuWindowTest : public TouchMenuFixture {
 protected:
  static void Show(ETactileMenu& menu) {
    menu.GetMenuWidget()->popup(QPoint(30, 30));
    QCoreApplication::processEvents();
  }
};

TEST_F(MenuWindowTest, EachShowingTakesARecordAndHidingDropsIt) {
  CountingMenu menu;
  menu.AppendOwnerDrawnItem("Un", 0, 1);
  QMenu* window = menu.GetMenuWidget();
  EXPECT_EQ(FindMenuHookData(window), nullptr);
  for (int round = 1; round <= 2; ++round) {
    Show(menu);
    const CMenuHookData* record = FindMenuHookData(window);
    ASSERT_NE(record, nullptr) << round;
    EXPECT_EQ(record->menu, &menu);
    EXPECT_EQ(record->touch, 1);
    EXPECT_EQ(record->stateFlags, 1u);
    EXPECT_EQ(MenuWindowRecordCount(), 1);
    window->hide();
    EXPECT_EQ(FindMenuHookData(window), nullptr) << round;
    EXPECT_EQ(MenuWindowRecordCount(), 0);
    EXPECT_EQ(menu.closed, round);
    EXPECT_TRUE(menu.recordedWhenClosed);
  }
}

TEST_F(MenuWindowTest, OtherMenusAreNotFollowed) {
  QLineEdit edit;
  QMenu* context = edit.createStandardContextMenu();
  context->popup(QPoint(10, 10));
  QCoreApplication::processEvents();
  EXPECT_EQ(MenuWindowRecordCount(), 0);
  EXPECT_EQ(FindMenuHookData(context), nullptr);
  context->hide();
  delete context;

  CountingMenu menu;
  menu.AppendOwnerDrawnItem("Un", 0, 1);
  Show(menu);
  EXPECT_NE(FindMenuHookData(menu.GetMenuWidget()), nullptr);
  menu.GetMenuWidget()->hide();
  EXPECT_EQ(menu.closed, 1);
}

TEST_F(MenuWindowTest, EscapeDropsTheRecordBeforeTheWindowGoes) {
  auto* menu = new CountingMenu;
  menu->AppendOwnerDrawnItem("Un", 0, 1);
  QPointer<QMenu> window = menu->GetMenuWidget();
  Show(*menu);
  ASSERT_NE(FindMenuHookData(window), nullptr);
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(FindMenuHookData(window), nullptr);
  EXPECT_EQ(menu->closed, 1);
  ASSERT_FALSE(window.isNull());
  delete menu;
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(MenuWindowRecordCount(), 0);
}

TEST_F(MenuWindowTest, AMoveAloneKeepsTheRecordAMoveWithANewSizeDropsIt) {
  CountingMenu menu;
  menu.AppendOwnerDrawnItem("Un", 0, 1);
  QMenu* window = menu.GetMenuWidget();
  Show(menu);
  const QRect shown = window->geometry();
  window->move(shown.topLeft() + QPoint(40, 5));
  QCoreApplication::processEvents();
  const CMenuHookData* record = FindMenuHookData(window);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->lastPosition, shown.topLeft() + QPoint(40, 5));
  // A new size alone is no move.
  window->resize(shown.size() + QSize(10, 0));
  QCoreApplication::processEvents();
  ASSERT_NE(FindMenuHookData(window), nullptr);
  EXPECT_EQ(menu.closed, 0);
  window->setGeometry(QRect(shown.topLeft() + QPoint(80, 0), shown.size() + QSize(30, 30)));
  QCoreApplication::processEvents();
  EXPECT_EQ(FindMenuHookData(window), nullptr);
  EXPECT_EQ(menu.closed, 1);
  window->hide();
  EXPECT_EQ(menu.closed, 1);
}

// Opened at the screen's corner, the list stays on the screen and is
// followed there.
TEST_F(MenuWindowTest, ListOpenedAtTheCornerStaysOnTheScreen) {
  CountingMenu menu;
  for (int i = 0; i < 8; ++i) menu.AppendOwnerDrawnItem("Un choix assez long", 0, 48000 + i);
  QMenu* window = menu.GetMenuWidget();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  window->popup(screen.bottomRight() - QPoint(2, 2));
  QCoreApplication::processEvents();
  EXPECT_TRUE(screen.contains(window->geometry())) << screen.width() << "x" << screen.height();
  EXPECT_NE(FindMenuHookData(window), nullptr);
  window->hide();
  EXPECT_EQ(menu.closed, 1);
}

}  // namespace

}  // namespace menu_window_test
