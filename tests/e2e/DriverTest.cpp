// The driver's own failures: a window nobody answers, a window that never
// shows, a command the user cannot reach. Each fails the test with what was
// on screen and leaves nothing open, so a scenario never hangs on them.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include "tests/e2e/Driver.h"
#include "tests/fixtures/QtWindows.h"

namespace {

class DriverFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    QMenu* menu = m_frame.menuBar()->addMenu(u"&Fichier"_qs);
    m_ask = menu->addAction(u"&Demander"_qs);
    m_ask->setObjectName(u"ctl7001"_qs);
    QObject::connect(m_ask, &QAction::triggered, [this] {
      ++m_asked;
      m_answer = QMessageBox::question(&m_frame, u"Korvane"_qs, u"Stock négatif : continuer ?"_qs);
    });
    m_nothing = menu->addAction(u"&Rien"_qs);
    QObject::connect(m_nothing, &QAction::triggered, [this] { ++m_asked; });
    m_frame.resize(400, 300);
    m_frame.show();
  }
  void TearDown() override { EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a window stayed open"; }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  QMainWindow m_frame;
  QAction* m_ask = nullptr;
  QAction* m_nothing = nullptr;
  int m_asked = 0;
  int m_answer = -1;
};

TEST_F(DriverFailures, AMessageNobodyAnswersIsClosedAndSaid) {
  e2e::Driver user(m_frame, 300);
  EXPECT_NONFATAL_FAILURE(user.Menu({u"Fichier"_qs, u"Demander"_qs}), "continuer ?");
  EXPECT_EQ(m_asked, 1);
  EXPECT_EQ(m_answer, QMessageBox::No) << "closed as the user escapes it";
  ASSERT_EQ(user.Unexpected().size(), 1);
  // The same message answered: no failure, the answer taken.
  EXPECT_EQ(user.Message([&] { user.Command(7001); }, QMessageBox::Yes), u"Stock négatif : continuer ?"_qs);
  EXPECT_EQ(m_answer, QMessageBox::Yes);
  EXPECT_EQ(user.Unexpected().size(), 1);
}

TEST_F(DriverFailures, AWindowThatNeverShowsFailsTheStep) {
  e2e::Driver user(m_frame, 300);
  bool stepped = false;
  EXPECT_NONFATAL_FAILURE(user.Modal([&] { user.Menu({u"Fichier"_qs, u"Rien"_qs}); },
                                     [&](QWidget*) { stepped = true; }, 200),
                          "did not show");
  EXPECT_FALSE(stepped);
  EXPECT_EQ(m_asked, 1);
  // Of two windows expected, the second never comes.
  int steps = 0;
  EXPECT_NONFATAL_FAILURE(
      user.Modals([&] { user.Command(7001); },
                  {[&](QWidget* box) { ++steps, user.Answer(box, QMessageBox::Yes); }, [&](QWidget*) { ++steps; }},
                  200),
      "window 2 of 2 did not show");
  EXPECT_EQ(steps, 1);
}

TEST_F(DriverFailures, AStepThatLeavesItsWindowOpenFails) {
  e2e::Driver user(m_frame, 300);
  EXPECT_NONFATAL_FAILURE(user.Modal([&] { user.Command(7001); }, [](QWidget*) {}, 200), "stayed open");
  EXPECT_EQ(m_answer, QMessageBox::No);
}

TEST_F(DriverFailures, ACommandTheUserCannotReachIsRefused) {
  e2e::Driver user(m_frame, 300);
  m_nothing->setEnabled(false);
  EXPECT_NONFATAL_FAILURE(user.Menu({u"Fichier"_qs, u"Rien"_qs}), "is disabled");
  m_nothing->setEnabled(true);
  m_nothing->setVisible(false);
  EXPECT_NONFATAL_FAILURE(user.Menu({u"Fichier"_qs, u"Rien"_qs}), "is hidden");
  EXPECT_NONFATAL_FAILURE(user.Command(7999), "no menu holds command 7999");
  EXPECT_EQ(m_asked, 0);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu stayed open";
}

}  // namespace
