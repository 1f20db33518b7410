// The customer-display preview on a real X server at the register's screen
// sizes (tools/x-screens.sh): the welcome text over the whole pane without
// a ticket; in layout-edit mode every line inside the pane, and a line
// selected by a click and dragged with the mouse.
#include <gtest/gtest.h>

#include <QRubberBand>
#include <QTest>

#include "register/screen/CAfficheurForm.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/touch/CScrollTxt.h"
#include "tests/register/screen/xscreen/EcranVenteOnScreen.h"

namespace AfficheurOnScreenTest {

class AfficheurOnScreen : public EcranVenteOnScreenFixture::EcranVenteOnScreen {};

TEST_F(AfficheurOnScreen, TheWelcomeTextThenALineDraggedInLayoutEditMode) {
  CEcranVenteFrame* frame = CEcranVenteFrame::OuvrirEcranVente(false, true);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  QTest::qWait(700);
  CAfficheurForm* pane = frame->GetAfficheurForm();
  ASSERT_NE(pane, nullptr);
  ASSERT_TRUE(pane->isVisible()) << ScreenSize();
  ASSERT_GT(pane->width(), 100) << ScreenSize();
  ASSERT_GT(pane->height(), 20) << ScreenSize();
  EXPECT_TRUE(pane->GetScrollTxt()->isVisible());
  EXPECT_EQ(pane->GetScrollTxt()->geometry(), pane->rect());
  for (int i = 0; i < CAfficheurForm::kNbLignes; ++i) EXPECT_FALSE(pane->GetCaption(i)->isVisible()) << i;

  frame->OnModeParametrage();
  QTest::qWait(1200);
  EXPECT_FALSE(pane->GetScrollTxt()->isVisible());
  for (int i = 0; i < CAfficheurForm::kNbLignes; ++i) {
    if (!pane->IsAffiche(i)) continue;
    EXPECT_TRUE(pane->GetCaption(i)->isVisible()) << i << " " << ScreenSize();
    EXPECT_TRUE(pane->rect().contains(pane->GetCaption(i)->geometry())) << i << " " << ScreenSize();
  }
  EXPECT_EQ(pane->GetCaption(CAfficheurForm::kDate)->GetBorderWidth(), 2);
  EXPECT_FALSE(pane->GetCaption(CAfficheurForm::kHeure)->text().isEmpty());

  CXTCaptionAfficheur* designation = pane->GetCaption(CAfficheurForm::kDesignation);
  Cliquer(designation, Qt::LeftButton, designation->rect().center());
  ASSERT_EQ(pane->GetSelection(), designation);
  ASSERT_TRUE(pane->GetTracker() && pane->GetTracker()->isVisible());
  const QRect avant = designation->geometry();
  QWindow* fenetre = frame->window()->windowHandle();
  const QPoint depart = pane->mapTo(frame->window(), avant.center());
  QTest::mousePress(fenetre, Qt::LeftButton, Qt::NoModifier, depart);
  QTest::mouseMove(fenetre, depart + QPoint(-15, 5));
  QTest::mouseMove(fenetre, depart + QPoint(-30, 10));
  QTest::mouseRelease(fenetre, Qt::LeftButton, Qt::NoModifier, depart + QPoint(-30, 10));
  QTest::qWait(200);
  EXPECT_EQ(designation->geometry(), avant.translated(-30, 10)) << ScreenSize();
}

}  // namespace AfficheurOnScreenTest
