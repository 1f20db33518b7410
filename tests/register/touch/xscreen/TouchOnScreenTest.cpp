// The register's dialog base and sales-screen panes on a real X server at
// the register's screen sizes (tools/x-screens.sh): what an offscreen test
// cannot see, the window's rounded mask over what lies behind it, the
// caption bar dragged with the mouse, and panes dragged only in layout mode.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTest>

#include "register/touch/CCaisseDialog.h"
#include "register/touch/CXTCaptionCaisse.h"
#include "register/touch/CXTPDockingPaneCaisse.h"
#include "tests/register/touch/xscreen/OnScreen.h"

namespace {

// Drags with the left button from `from` to `to` in steps, as a hand does.
// The pointer moves on the screen: each step is placed from where the
// widget is now, since a dragged window follows the pointer.
void Drag(QWidget* widget, QPoint from, QPoint to) {
  const QPoint start = widget->mapToGlobal(from), end = widget->mapToGlobal(to);
  QTest::mousePress(widget, Qt::LeftButton, {}, from);
  for (int step = 1; step <= 10; ++step) {
    QTest::mouseMove(widget, widget->mapFromGlobal(start + (end - start) * step / 10));
    QTest::qWait(20);
  }
  QTest::mouseRelease(widget, Qt::LeftButton, {}, widget->mapFromGlobal(end));
  QTest::qWait(100);
}

}  // namespace

TEST(TouchOnScreen, DialogsAndPanesAtTheRegistersScreenSize) {
  const std::string display = ScreenDisplay();
  if (display.empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
  OnScreen onScreen(display);
  QApplication& app = onScreen.App();
  const QRect screen = app.primaryScreen()->availableGeometry();

  // A white window behind, so that what the mask cuts away shows.
  QWidget behind;
  behind.setWindowFlags(Qt::FramelessWindowHint);
  QPalette white = behind.palette();
  white.setColor(QPalette::Window, Qt::white);
  behind.setPalette(white);
  behind.setAutoFillBackground(true);
  behind.setGeometry(screen);
  behind.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&behind));

  CCaisseDialog dialog(100, nullptr);
  dialog.setWindowTitle(QStringLiteral("Règlement"));
  for (int id : {1, 2}) {
    auto* b = new CHoverButtonEx(&dialog);
    b->Create(id == 1 ? QStringLiteral("OK") : QStringLiteral("Annuler"), false, QRect(20 + 110 * (id - 1), 200, 100, 50),
              &dialog, id);
  }
  dialog.resize(400, 280);
  dialog.move(screen.topLeft() + QPoint(100, 100));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTest::qWait(200);
  EXPECT_TRUE(screen.contains(dialog.frameGeometry()));
  const QPoint at = dialog.mapToGlobal(QPoint(0, 0));
  const QImage shown = app.primaryScreen()->grabWindow(0, at.x(), at.y(), 400, 280).toImage();
  EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::white));  // cut by the rounded mask
  EXPECT_EQ(shown.pixelColor(399, 279), QColor(Qt::white));
  EXPECT_EQ(shown.pixelColor(30, 10), QColor(Qt::black));  // the caption bar
  EXPECT_NE(shown.pixelColor(200, 150), QColor(Qt::white));  // the gradient

  const QPoint before = dialog.pos();
  Drag(&dialog, QPoint(200, 12), QPoint(260, 52));
  EXPECT_EQ(dialog.pos(), before + QPoint(60, 40));
  dialog.hide();

  QMainWindow frame;
  frame.setCentralWidget(new QWidget);
  frame.setGeometry(screen);
  CXTPDockingPaneManagerCaisse manager(&frame);
  CXTPDockingPaneCaisse* ticket =
      manager.CreatePane(CXTPDockingPaneCaisse::kTicketPane, QStringLiteral("Ticket"), new QWidget, Qt::LeftDockWidgetArea);
  manager.CreatePane(6530, QStringLiteral("Articles"), new QWidget, Qt::RightDockWidgetArea);
  frame.resizeDocks({ticket}, {400}, Qt::Horizontal);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  QTest::qWait(200);
  CXTCaptionCaisse* caption = ticket->GetCaption();
  const QPoint grip(caption->width() / 2, caption->height() / 2);
  // During sales a drag moves nothing.
  Drag(caption, grip, grip + QPoint(300, 200));
  EXPECT_FALSE(ticket->isFloating());
  EXPECT_EQ(frame.dockWidgetArea(ticket), Qt::LeftDockWidgetArea);
  // In layout mode the pane comes away.
  manager.SetLayoutMode(true);
  Drag(caption, grip, grip + QPoint(300, 200));
  EXPECT_TRUE(ticket->isFloating());
}
