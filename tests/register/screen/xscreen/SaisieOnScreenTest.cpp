// Keys typed on the sales screen on a real X server: they reach the
// numeric pad whatever part of the screen has the focus, and an article
// code typed and entered adds its line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "register/screen/CEcranVenteFrame.h"
#include "register/touch/CXTPReportControlCaisse.h"
#include "tests/register/screen/xscreen/EcranVenteOnScreen.h"

namespace SaisieOnScreenTest {

using EcranVenteOnScreenFixture::EcranVenteOnScreen;

TEST_F(EcranVenteOnScreen, TypedKeysReachThePadAndAnArticleCodeAddsItsLine) {
  AjouterArticle("PAIN", 1.5);
  CEcranVenteFrame* frame = CEcranVenteFrame::OuvrirEcranVente(false, true);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  QTest::qWait(500);
  CPaveNum* pave = frame->GetPaveNum();
  ASSERT_NE(pave, nullptr);
  // A click on the grid, then keys typed into the screen's window as the
  // keyboard sends them: they go to the pad.
  CXTPReportControlCaisse* grille = frame->GetReportArticles();
  Cliquer(grille->viewport(), Qt::LeftButton, grille->viewport()->rect().center());
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  QWindow* fenetre = frame->windowHandle();
  const auto taper = [&](const char* texte) {
    for (const char* c = texte; *c; ++c)
      QTest::keyClick(fenetre, *c, QChar(*c).isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
  };
  taper("12");
  QTest::qWait(50);
  EXPECT_STREQ(pave->GetTexte(), "12");
  QTest::keyClick(fenetre, Qt::Key_Backspace);
  EXPECT_STREQ(pave->GetTexte(), "");
  taper("PAIN");
  EXPECT_STREQ(pave->GetTexte(), "PAIN");
  QTest::keyClick(fenetre, Qt::Key_Return);
  QTest::qWait(200);
  EXPECT_STREQ(pave->GetTexte(), "");
  EXPECT_EQ(grille->model()->rowCount(), 1) << ScreenSize();
}

}  // namespace SaisieOnScreenTest
