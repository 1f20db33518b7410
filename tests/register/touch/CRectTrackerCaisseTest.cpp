#include "register/touch/CRectTrackerCaisse.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

#include "register/touch/CHoverButtonEx.h"
#include "tests/fixtures/QtWindows.h"

using T = CRectTrackerCaisse;

TEST(CRectTrackerCaisseTest, HandlesDragTheirSidesWithinTheRules) {
  const struct {
    int handle;
    QPoint to;
    QRect expected;
  } cases[] = {
      // From (100,100) with the rectangle (100,100)-(200,150) in a 400 × 300 area.
      {T::kMiddle, QPoint(-50, 100), QRect(0, 100, 100, 50)},     // past the left edge: x 0, size kept
      {T::kMiddle, QPoint(100, -90), QRect(100, 0, 100, 50)},     // past the top
      {T::kMiddle, QPoint(500, 500), QRect(300, 250, 100, 50)},   // past the right and bottom: size kept
      {T::kMiddle, QPoint(110, 120), QRect(110, 120, 100, 50)},
      {T::kRight, QPoint(140, 100), QRect(100, 100, 140, 50)},    // (the pointer's x is the right side's shift)
      {T::kLeft, QPoint(300, 100), QRect(199, 100, 1, 50)},       // the left side stops at the right one
      {T::kRight, QPoint(-100, 100), QRect(100, 100, 1, 50)},     // the right side stops at the left one
      {T::kTop, QPoint(100, 400), QRect(100, 149, 100, 1)},
      {T::kBottom, QPoint(100, 0), QRect(100, 100, 100, 1)},
      {T::kTopLeft, QPoint(-20, -20), QRect(0, 0, 200, 150)},     // stretched to the corner, not beyond
      {T::kBottomRight, QPoint(900, 900), QRect(100, 100, 300, 200)},
      {T::kTopRight, QPoint(130, 90), QRect(100, 90, 130, 60)},
      {T::kBottomLeft, QPoint(90, 110), QRect(90, 100, 110, 60)},
  };
  for (const auto& c : cases) {
    T tracker(QSize(400, 300), QRect(100, 100, 100, 50));
    tracker.Begin(c.handle, QPoint(100, 100));
    EXPECT_EQ(tracker.Drag(c.to), c.expected) << "handle " << c.handle << " to " << c.to.x() << "," << c.to.y();
  }
  // Without an area only the upper and left edges bound the item.
  T free;
  EXPECT_EQ(free.AdjustRect(T::kMiddle, {-5, 10, 95, 60}).ToRect(), QRect(0, 10, 100, 50));
  EXPECT_EQ(free.AdjustRect(T::kMiddle, {5000, 10, 5100, 60}).ToRect(), QRect(5000, 10, 100, 50));
}

TEST(CRectTrackerCaisseTest, HitTestFindsTheHandles) {
  T tracker(QSize(400, 300), QRect(100, 100, 100, 50));
  EXPECT_EQ(tracker.HitTest(QPoint(101, 101)), T::kTopLeft);
  EXPECT_EQ(tracker.HitTest(QPoint(198, 148)), T::kBottomRight);
  EXPECT_EQ(tracker.HitTest(QPoint(150, 101)), T::kTop);
  EXPECT_EQ(tracker.HitTest(QPoint(101, 125)), T::kLeft);
  EXPECT_EQ(tracker.HitTest(QPoint(130, 130)), T::kMiddle);
  EXPECT_EQ(tracker.HitTest(QPoint(10, 10)), T::kNone);
}

TEST(CRectTrackerCaisseTest, ALayoutEditedButtonMovesOrResizesWithTheRightButton) {
  EnsureQt();
  QWidget parent;
  parent.resize(300, 200);
  CHoverButtonEx button(&parent);
  button.setGeometry(50, 50, 60, 40);
  button.SetButtonSize(60, 40);
  parent.show();
  // Outside layout editing the right button does nothing.
  QTest::mousePress(&button, Qt::RightButton, {}, QPoint(30, 20));
  QTest::mouseMove(&button, QPoint(60, 40));
  QTest::mouseRelease(&button, Qt::RightButton, {}, QPoint(60, 40));
  EXPECT_EQ(button.geometry(), QRect(50, 50, 60, 40));

  button.layoutEditing = 1;
  // Dragged from the middle past the left edge: x 0, size kept.
  QTest::mousePress(&button, Qt::RightButton, {}, QPoint(30, 20));
  QMouseEvent move(QEvent::MouseMove, QPointF(-70, 30), button.mapToGlobal(QPointF(-70, 30)), Qt::NoButton,
                   Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(&button, &move);
  QTest::mouseRelease(&button, Qt::RightButton, {}, QPoint(-70, 30));
  EXPECT_EQ(button.geometry(), QRect(0, 60, 60, 40));
  // From the bottom-right handle: the size changes, the place stays.
  QTest::mousePress(&button, Qt::RightButton, {}, QPoint(58, 38));
  QTest::mouseRelease(&button, Qt::RightButton, {}, QPoint(78, 48));
  EXPECT_EQ(button.geometry(), QRect(0, 60, 80, 50));
  EXPECT_EQ(button.GetButtonSize(), QSize(80, 50));
}
