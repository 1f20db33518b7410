// The task message box while the widget it was shown for goes away.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "data/EAppServices.h"
#include "data/ETaskDialog.h"
#include "tests/fixtures/QtWindows.h"

namespace {

// A list's frame closed while its message is up (a window the user shut,
// a background result arriving in the message's own loop): the box lives
// on, is answered and the caller goes on.
TEST(TaskDialog, TheWidgetItWasShownForGoingAwayLeavesTheMessageWhole) {
  EnsureQt();
  QWidget window;
  QPointer<QWidget> inner = new QWidget(&window);
  window.show();
  bool answered = false;
  OnNextModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    delete inner.data();
    // The box is still there to be answered.
    ASSERT_EQ(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), box);
    box->button(QMessageBox::Ok)->click();
    answered = true;
  });
  const int answer = ShowTaskDialog(inner, Chaine("Korvane"), Chaine("Le tri n'a pas pu être préparé."),
                                    EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
  EXPECT_TRUE(answered);
  EXPECT_TRUE(inner.isNull());
  EXPECT_EQ(answer, EAppServices::kIdOk);
}

}  // namespace
