// The shop's day at a real screen (an X server at 1366x768 with a window
// manager), driven only as a person drives it: clicks where the widgets
// show, keys typed into whatever has the focus, cells left by the next
// click or by closing their window, windows closed by their title bar's
// button. The checks read what the windows show and the stored records.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>

#include "tests/e2e/TheDay.h"

namespace {

using e2e::Driver;

class RealScreen : public e2e::TheDay {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), u"xcb"_qs) << "run through on-screen.sh";
    e2e::WorkAtScreen();
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1366, 768));
  }
};

TEST_F(RealScreen, TheShopsDayByClicksAndKeys) {
  m_korvane.Session([&](Driver& user) { FirstSession(user); });
  if (HasFatalFailure()) return;
  m_korvane.Session([&](Driver& user) { SecondSession(user); });
}

}  // namespace
