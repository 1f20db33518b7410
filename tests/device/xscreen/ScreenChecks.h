#pragma once
// What the device windows' real-screen tests check and do.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPoint>
#include <QRect>
#include <QTest>
#include <QWidget>
#include <initializer_list>

namespace ScreenChecks {

// A click at the widget's place (its middle unless told).
inline void ClickAt(QWidget* widget, QPoint at = QPoint(-1, -1)) {
  QTest::mouseClick(widget, Qt::LeftButton, {}, at.x() < 0 ? widget->rect().center() : at);
  QTest::qWait(50);
}

// The window within the screen and no smaller than its widgets need; each
// of `parts` shown, within the screen and no narrower than it needs.
inline void ExpectWithin(const QRect& screen, QWidget* window, std::initializer_list<QWidget*> parts) {
  EXPECT_TRUE(screen.contains(window->frameGeometry())) << window->objectName().toStdString();
  EXPECT_GE(window->width(), window->minimumSizeHint().width());
  EXPECT_GE(window->height(), window->minimumSizeHint().height());
  for (QWidget* part : parts) {
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->isVisible()) << part->objectName().toStdString();
    EXPECT_TRUE(screen.contains(QRect(part->mapToGlobal(QPoint(0, 0)), part->size())))
        << part->objectName().toStdString();
    EXPECT_GE(part->width(), part->minimumSizeHint().width()) << part->objectName().toStdString();
  }
}

// The modal window on show as a T; null, a failure told and the window
// closed, when it is none.
template <class T>
T* ActiveModal(const char* what) {
  auto* window = dynamic_cast<T*>(QApplication::activeModalWidget());
  if (!window) {
    ADD_FAILURE() << "no " << what;
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  }
  return window;
}

}  // namespace ScreenChecks
