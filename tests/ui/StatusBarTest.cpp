// The main window's status bar: its panes answer a click once the button
// is let go, and the progress bar shown in it while tables open.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest/QTest>
#include <memory>

#include "tests/fixtures/QtWindows.h"
#include "ui/CProgressBar.h"
#include "ui/GStatusBar.h"

namespace {

// A click on a pane is told when the left button is let go, not before,
// and never for another button.
TEST(StatusBar, APaneClickIsToldOnTheRelease) {
  EnsureQt();
  QMainWindow frame;
  auto* bar = new GStatusBar(&frame);
  frame.setStatusBar(bar);
  ASSERT_TRUE(bar->AddIndicator(7, "Travail"));
  frame.show();
  QLabel* pane = bar->FindPane(7);
  ASSERT_NE(pane, nullptr);
  QSignalSpy clicks(bar, &GStatusBar::paneClicked);

  QTest::mousePress(pane, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 0);
  QTest::mouseRelease(pane, Qt::LeftButton);
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks.takeFirst().at(0).toInt(), 7);
  QTest::mouseClick(pane, Qt::RightButton);
  EXPECT_EQ(clicks.count(), 0);
}

// The bar moves by the step last set, with or without a main window to
// show it in; once it is gone, neither it nor its caption stays behind.
TEST(StatusBar, ProgressBarStepsByItsStepAndLeavesNothingBehind) {
  EnsureQt();
  for (const bool withFrame : {true, false}) {
    SCOPED_TRACE(withFrame ? "in the main window" : "without a main window");
    std::unique_ptr<QMainWindow> frame;
    if (withFrame) {
      frame = std::make_unique<QMainWindow>();
      frame->show();
    }
    {
      CProgressBar progress("Ouverture des fichiers", 50, 100);
      EXPECT_EQ(progress.IsShown(), withFrame);
      EXPECT_EQ(progress.StepIt(), 0);
      EXPECT_EQ(progress.SetStep(7), 1);
      EXPECT_EQ(progress.StepIt(), 1);
      EXPECT_EQ(progress.StepIt(), 8);
      EXPECT_EQ(progress.GetPos(), 15);
      if (withFrame) {
        EXPECT_EQ(frame->statusBar()->currentMessage(), "Ouverture des fichiers");
        auto* shown = frame->statusBar()->findChild<QProgressBar*>();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->value(), 15);
      }
    }
    if (withFrame) {
      EXPECT_TRUE(frame->statusBar()->currentMessage().isEmpty());
      EXPECT_EQ(frame->statusBar()->findChild<QProgressBar*>(), nullptr);
    }
  }
}

}  // namespace
