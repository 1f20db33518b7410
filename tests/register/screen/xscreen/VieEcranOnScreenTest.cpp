// The sales screen's one-second tick on a real screen: the main window
// hidden under it leaves the screen where it was, and comes back when the
// screen goes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "register/screen/CEcranVenteFrame.h"
#include "tests/register/screen/xscreen/EcranVenteOnScreen.h"

namespace VieEcranOnScreenTest {

using EcranVenteOnScreenFixture::EcranVenteOnScreen;

TEST_F(EcranVenteOnScreen, TheTickHidesTheMainWindowAndTheScreenKeepsItsPlace) {
  CEcranVenteFrame* frame = CEcranVenteFrame::OuvrirEcranVente(false, true);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  QTest::qWait(300);
  const QRect place = frame->geometry();
  EXPECT_EQ(place, principale->frameGeometry().adjusted(4, 4, -4, -4)) << ScreenSize();
  // The tick itself, after its second.
  QTRY_VERIFY_WITH_TIMEOUT(!principale->isVisible(), 3000);
  QTest::qWait(500);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(frame->geometry(), place) << ScreenSize();
  delete frame;
  QTRY_VERIFY_WITH_TIMEOUT(principale->isVisible(), 3000);
}

}  // namespace VieEcranOnScreenTest
