// The numeric pad and the terminal wait dialog on a real X server at the
// register's screen sizes (tools/x-screens.sh): the pad's keys inside the
// pad, large enough to touch, the number drawn on the display as it is
// keyed; the wait dialog inside the screen with its title, the terminal's
// refusal shown with only Réessayer and Annuler to press, then a retry
// that the terminal accepts closing the dialog by itself; the one-payment
// dialog with all its lines and the largest amounts inside the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "register/payment/CAttenteTPEDlg.h"
#include "register/payment/CPaveNum.h"
#include "register/payment/CReglementDlg.h"
#include "register/till/TQLineDisplay.h"
#include "register/touch/CCaisseDialog.h"
#include "register/touch/CHoverButtonEx.h"
#include "tests/device/FakeDevices.h"
#include "tests/register/touch/xscreen/OnScreen.h"

namespace PaveNumOnScreenTest {

// Pixels of `image` in `rect` of colour `colour`.
int Pixels(const QImage& image, const QRect& rect, const QColor& colour) {
  int n = 0;
  for (int x = rect.left(); x <= rect.right(); ++x)
    for (int y = rect.top(); y <= rect.bottom(); ++y) n += image.pixelColor(x, y) == colour;
  return n;
}

TEST(PaveNumOnScreen, ThePadAndThePaymentDialogsAtTheRegistersScreenSize) {
  const std::string screenSize = ScreenSize();
  if (ScreenDisplay().empty()) GTEST_SKIP() << "no X server of " << screenSize << " (tools/x-screens.sh)";
  OnScreen onScreen(ScreenDisplay());
  QApplication& app = onScreen.App();
  const QRect screen = app.primaryScreen()->availableGeometry();

  // The pad as the built-in arrangement docks it: some 30/94 of the
  // width beside the ticket, half the height.
  CPaveNum pave(nullptr);
  pave.setWindowFlags(Qt::FramelessWindowHint);
  pave.setGeometry(screen.left() + 10, screen.top() + 10, screen.width() * 30 / 94, screen.height() / 2);
  pave.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pave));
  QTest::qWait(200);
  const QList<CHoverButtonEx*> touches = pave.findChildren<CHoverButtonEx*>();
  ASSERT_EQ(touches.size(), 18);
  for (CHoverButtonEx* t : touches) {
    EXPECT_TRUE(pave.rect().contains(t->geometry())) << t->objectName().toStdString();
    EXPECT_GE(t->height(), 40) << t->objectName().toStdString();
    EXPECT_GE(t->width(), 60) << t->objectName().toStdString();
    for (CHoverButtonEx* u : touches) {
      if (u != t) { EXPECT_FALSE(t->geometry().intersects(u->geometry())) << t->objectName().toStdString(); }
    }
  }
  auto afficheur = [&] {
    const QPoint at = pave.GetAfficheur()->mapToGlobal(QPoint(0, 0));
    return app.primaryScreen()
        ->grabWindow(0, at.x(), at.y(), pave.GetAfficheur()->width(), pave.GetAfficheur()->height())
        .toImage();
  };
  const QColor texte(128, 0, 0);  // the display's text colour
  const QRect dedans = pave.GetAfficheur()->rect().adjusted(3, 3, -3, -3);
  const int zero = Pixels(afficheur(), dedans, texte);
  EXPECT_GT(zero, 0);  // "0" is drawn
  for (int id : {CPaveNum::IDC_CHIFFRE0 + 1, int(CPaveNum::IDC_VIRGULE), CPaveNum::IDC_CHIFFRE0 + 5,
                 CPaveNum::IDC_CHIFFRE0 + 8}) {
    CHoverButtonEx* t = pave.GetTouche(id);
    QTest::mouseClick(t, Qt::LeftButton, {}, t->rect().center());
  }
  QTest::qWait(100);
  EXPECT_EQ(pave.GetAffichage(), QStringLiteral("1.58"));
  EXPECT_GT(Pixels(afficheur(), dedans, texte), zero);  // more ink for four characters
  // The display's border and background are the pad's colours.
  const QImage shown = afficheur();
  EXPECT_EQ(shown.pixelColor(0, 0), QColor(233, 97, 31));
  EXPECT_EQ(shown.pixelColor(3, 3), QColor(247, 167, 62));
  QTest::mouseClick(pave.GetTouche(CPaveNum::IDC_EFFACER), Qt::LeftButton);
  EXPECT_EQ(pave.GetAffichage(), QStringLiteral("0"));
  pave.hide();

  // The wait dialog over a terminal that refuses, then accepts.
  FakeTerminal terminal("TPE", 0);
  terminal.nextState = CCreditAuthorizationTerminal::kResultRefused;
  CAttenteTPEDlg dlg(42.30, 1, &terminal);
  dlg.move(screen.center() - QPoint(dlg.width() / 2, dlg.height() / 2));
  dlg.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  QTest::qWait(300);  // the transaction starts 50 ms after the opening
  EXPECT_TRUE(screen.contains(dlg.frameGeometry()));
  EXPECT_EQ(dlg.GetMessageLabel()->text(), QStringLiteral("Transaction refusée"));
  EXPECT_TRUE(dlg.GetMessageLabel()->isVisible());
  const QPoint at = dlg.mapToGlobal(QPoint(0, 0));
  const QImage vue = app.primaryScreen()->grabWindow(0, at.x(), at.y(), dlg.width(), dlg.height()).toImage();
  EXPECT_GT(Pixels(vue, QRect(CCaisseDialog::kCorner, CCaisseDialog::kFrame, dlg.width() - 2 * CCaisseDialog::kCorner,
                              CCaisseDialog::kCaption - 2),
                   Qt::white),
            0);  // the title "CB"
  CHoverButtonEx* ok = dlg.GetOkButton();
  CHoverButtonEx* annuler = dlg.GetCancelButton();
  CHoverButtonEx* reessayer = dlg.GetThirdButton();
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_TRUE(annuler->isEnabled());
  EXPECT_TRUE(reessayer->isEnabled());
  // OK, Réessayer and Annuler side by side, 5 pixels apart, in the dialog.
  EXPECT_EQ(reessayer->x() - (ok->x() + ok->width()), 5);
  EXPECT_EQ(annuler->x() - (reessayer->x() + reessayer->width()), 5);
  for (CHoverButtonEx* b : {ok, annuler, reessayer}) EXPECT_TRUE(dlg.rect().contains(b->geometry()));
  // Enter does not take a refused payment.
  QTest::keyClick(&dlg, Qt::Key_Return);
  QTest::qWait(50);
  EXPECT_TRUE(dlg.isVisible());
  terminal.nextState = CCreditAuthorizationTerminal::kResultAccepted;
  QTest::mouseClick(reessayer, Qt::LeftButton, {}, reessayer->rect().center());
  QTest::qWait(100);
  EXPECT_EQ(dlg.GetMessageLabel()->text(), QStringLiteral("Transaction acceptée"));
  EXPECT_TRUE(dlg.isVisible());  // 200 ms before it closes
  QTest::qWait(400);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), CAttenteTPEDlg::kIdOk);

  // The one-payment dialog, with every line shown, inside the screen; the
  // cashier closes it with Escape.
  CReglementDlg reglement(nullptr, -1, false);
  SResumeReglement resume;
  resume.brutHT = 1234.56;
  resume.montantRemisePied = 10;
  resume.taxes = resume.totalTTC = resume.netTTC = resume.avoirsBons = resume.deee = resume.ecoMobilier = 99999.99;
  resume.netAPayer = 99999.99;
  reglement.SetResume(resume);
  CReglementDlg::Contexte contexte;
  contexte.facturePossible = true;
  contexte.afficheur = [](SReglementAfficheur&, bool) {};
  reglement.SetContexte(contexte);
  reglement.m_strDevise = "EUR";
  reglement.m_strClient = "Client au nom assez long pour la ligne";
  reglement.m_strVendeur = "Vendeur";
  reglement.m_dMontantRemis = 100000;
  reglement.SetCodeModeRegl("ZZ");
  reglement.move(screen.topLeft() + QPoint(20, 10));
  reglement.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&reglement));
  QTest::qWait(200);
  EXPECT_TRUE(screen.contains(reglement.frameGeometry()));
  EXPECT_EQ(reglement.windowTitle(), QStringLiteral("ZZ"));
  for (QLabel* l : reglement.findChildren<QLabel*>()) {
    if (!l->isVisible() || l->text().isEmpty()) continue;
    EXPECT_TRUE(reglement.rect().contains(l->geometry())) << l->objectName().toStdString();
    // Every amount fits its place in full.
    if (l->alignment() & Qt::AlignRight) {
      EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width()) << l->objectName().toStdString();
    }
  }
  for (CHoverButtonEx* b : reglement.findChildren<CHoverButtonEx*>()) {
    if (!b->isVisible()) continue;
    EXPECT_TRUE(reglement.rect().contains(b->geometry())) << b->objectName().toStdString();
    EXPECT_GE(b->height(), 35) << b->objectName().toStdString();
  }
  QTest::keyClick(&reglement, Qt::Key_Escape);
  QTest::qWait(50);
  EXPECT_FALSE(reglement.isVisible());
  EXPECT_EQ(reglement.result(), CReglementDlg::kIdCancel);
}

}  // namespace PaveNumOnScreenTest
