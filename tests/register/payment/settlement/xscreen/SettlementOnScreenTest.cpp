// The settlement dialogs of the payments entry on a real X server at the
// register's screen sizes (tools/x-screens.sh): each one inside the screen
// with its title and every button inside it; "Règlements multiples"
// driven by its keys and buttons until "Valider" closes it; the
// payments-entry window with its grids, totals and menus, driven by clicks
// and keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>

#include "ui/grid/CGridCtrl.h"

#include "register/payment/CFOSaisieReglements.h"
#include "register/payment/CReglerTicket.h"
#include "register/payment/CReglerTicketAvance.h"
#include "tests/register/payment/settlement/SettlementDossier.h"
#include "reports/payments/PrintPaiements.h"
#include "tests/register/touch/xscreen/OnScreen.h"

namespace SettlementOnScreenTest {

void DansLEcran(QDialog& d, const QRect& ecran) {
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  QTest::qWait(100);
  EXPECT_TRUE(ecran.contains(d.frameGeometry())) << d.windowTitle().toStdString();
  EXPECT_FALSE(d.windowTitle().isEmpty());
  for (QPushButton* b : d.findChildren<QPushButton*>()) {
    if (!b->isVisible()) continue;
    const QRect r(b->mapTo(&d, QPoint(0, 0)), b->size());
    EXPECT_TRUE(d.rect().contains(r)) << b->text().toStdString();
    EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->text().toStdString();
  }
}

TEST(SettlementOnScreen, TheSettlementDialogsAtTheRegistersScreenSize) {
  const std::string size = ScreenSize();
  if (ScreenDisplay().empty()) GTEST_SKIP() << "no X server of " << size << " (tools/x-screens.sh)";
  OnScreen onScreen(ScreenDisplay());
  const QRect ecran = onScreen.App().primaryScreen()->availableGeometry();
  {
    SettlementDossier dossier;
    const long t1 = SettlementDossier::Ouvert(1, 30), t2 = SettlementDossier::Ouvert(2, 20);
    CSaisieReglementsModele vue(Chaine("C1"));
    vue.Actualiser();
    vue.SelectionnerTickets({0, 1});
    {
      CReglerTicket regler(vue);
      DansLEcran(regler, ecran);
      regler.reject();
    }
    {
      CReglerTicketExcedent excedent;
      DansLEcran(excedent, ecran);
      QTest::mouseClick(excedent.GetAvoir(), Qt::LeftButton, {}, QPoint(6, excedent.GetAvoir()->height() / 2));
      EXPECT_TRUE(excedent.IsAvoir());
      excedent.reject();
    }
    CReglerTicketAvance avance(vue);
    DansLEcran(avance, ecran);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus, avance.GetListe()) << "the keys go to the pad, not to the date";
    QTest::keyClicks(focus, QStringLiteral("3"));
    QTest::mouseClick(avance.Bouton(CReglerTicketAvance::IDC_ZERO), Qt::LeftButton);
    EXPECT_EQ(avance.GetSaisie()->text(), QStringLiteral("30"));
    QPushButton* mode = avance.Bouton(CReglerTicketAvance::IDC_MODE1);
    ASSERT_TRUE(mode->isVisible());
    QTest::mouseClick(mode, Qt::LeftButton);
    EXPECT_EQ(avance.GetListe()->topLevelItemCount(), 1);
    QTest::mouseClick(avance.Bouton(CReglerTicketAvance::IDC_RESTE_SAISIE), Qt::LeftButton);
    EXPECT_EQ(avance.GetSaisie()->text(), QStringLiteral("20.00"));
    QTest::mouseClick(mode, Qt::LeftButton);
    EXPECT_EQ(avance.GetListe()->topLevelItemCount(), 2);
    EXPECT_EQ(avance.GetReste()->text(), QStringLiteral("0.00"));
    EXPECT_FALSE(mode->isEnabled()) << "nothing left to settle";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(avance.GetListe()->currentItem(), avance.GetListe()->topLevelItem(0));
    QTest::mouseClick(avance.Bouton(1), Qt::LeftButton);
    EXPECT_FALSE(avance.isVisible());
    EXPECT_DOUBLE_EQ(SettlementDossier::Reste(t1), 0);
    EXPECT_DOUBLE_EQ(SettlementDossier::Reste(t2), 0);
  }
}

TEST(SettlementOnScreen, ThePaymentsEntryWindowDrivenByClicksAndKeys) {
  const std::string size = ScreenSize();
  if (ScreenDisplay().empty()) GTEST_SKIP() << "no X server of " << size << " (tools/x-screens.sh)";
  OnScreen onScreen(ScreenDisplay());
  const QRect ecran = onScreen.App().primaryScreen()->availableGeometry();
  SettlementDossier dossier;
  const long t1 = SettlementDossier::Ouvert(1, 30), t2 = SettlementDossier::Ouvert(2, 20);
  SettlementDossier::Ouvert(3, 5);
  CFOSaisieReglements* vue = CFOSaisieReglements::Ouvrir(Chaine("C1"), nullptr);
  ASSERT_TRUE(vue);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(vue));
  QTest::qWait(100);
  EXPECT_TRUE(ecran.contains(vue->frameGeometry())) << size;
  EXPECT_FALSE(vue->windowTitle().isEmpty());
  CGridCtrl* tickets = vue->GetGrilleTickets();
  for (QWidget* w : {static_cast<QWidget*>(tickets), static_cast<QWidget*>(vue->GetGrillePaiements()),
                     static_cast<QWidget*>(vue->GetTotalRestant()), static_cast<QWidget*>(vue->GetTotalPointe())}) {
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(vue->rect().contains(QRect(w->mapTo(vue, QPoint(0, 0)), w->size()))) << w->objectName().toStdString();
  }
  EXPECT_EQ(vue->GetTotalRestant()->text(), QStringLiteral("55.00"));
  // A click on the first ticket, Shift+Down to the second.
  const QRect premier = tickets->visualRect(tickets->model()->index(0, 0));
  QTest::mouseClick(tickets->viewport(), Qt::LeftButton, {}, premier.center());
  QTest::qWait(50);
  EXPECT_EQ(vue->GetTotalPointe()->text(), QStringLiteral("30.00"));
  EXPECT_EQ(QApplication::focusWidget(), tickets);
  QTest::keyClick(tickets, Qt::Key_Down, Qt::ShiftModifier);
  QTest::qWait(50);
  EXPECT_EQ(vue->GetTotalPointe()->text(), QStringLiteral("50.00"));
  EXPECT_TRUE(vue->Action(CFOSaisieReglements::cmdAvance)->isEnabled());
  // "Régler" from the menu "Paiements", opened by a click; cash, OK.
  QMenuBar* barre = vue->findChild<QMenuBar*>();
  ASSERT_TRUE(barre);
  QAction* paiements = barre->actions().value(0);
  ASSERT_TRUE(paiements);
  QTest::mouseClick(barre, Qt::LeftButton, {}, barre->actionGeometry(paiements).center());
  QMenu* menu = paiements->menu();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  EXPECT_TRUE(ecran.contains(menu->geometry()));
  bool regle = false;
  QTimer::singleShot(200, [&regle, &ecran] {
    auto* d = dynamic_cast<CReglerTicket*>(QApplication::activeModalWidget());
    if (!d) return;
    EXPECT_TRUE(ecran.contains(d->frameGeometry()));
    d->GetMode()->setCurrentIndex(d->GetMode()->findData(QStringLiteral("ESP")));
    QTest::keyClick(d, Qt::Key_Return);
    regle = !d->isVisible();
  });
  QAction* regler = vue->Action(CFOSaisieReglements::cmdRegler);
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(regler).center());
  QTest::qWait(300);
  EXPECT_TRUE(regle) << "Return validates the dialog";
  EXPECT_DOUBLE_EQ(SettlementDossier::Reste(t1), 0);
  EXPECT_DOUBLE_EQ(SettlementDossier::Reste(t2), 0);
  EXPECT_EQ(vue->GetTotalRestant()->text(), QStringLiteral("5.00"));
  EXPECT_EQ(vue->GetGrillePaiements()->model()->rowCount(), 1);
  // "Imprimer" from the menu once the payment is clicked: the payments
  // report's dialog fits the screen; Escape closes it.
  CGridCtrl* reglements = vue->GetGrillePaiements();
  QTest::mouseClick(reglements->viewport(), Qt::LeftButton, {},
                    reglements->visualRect(reglements->model()->index(0, 0)).center());
  QTest::qWait(50);
  ASSERT_TRUE(vue->Action(CFOSaisieReglements::cmdImprimer)->isEnabled());
  QTest::mouseClick(barre, Qt::LeftButton, {}, barre->actionGeometry(paiements).center());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  bool rapport = false;
  QTimer::singleShot(300, [&rapport, &ecran] {
    auto* d = dynamic_cast<CPrintPaiements*>(QApplication::activeModalWidget());
    if (!d) return;
    rapport = true;
    EXPECT_TRUE(ecran.contains(d->frameGeometry())) << d->frameGeometry().width() << "x" << d->frameGeometry().height();
    EXPECT_GE(d->width(), d->minimumSizeHint().width());
    EXPECT_GE(d->height(), d->minimumSizeHint().height());
    QTest::keyClick(d, Qt::Key_Escape);
  });
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(vue->Action(CFOSaisieReglements::cmdImprimer)).center());
  QTest::qWait(400);
  EXPECT_TRUE(rapport) << "the report's dialog opened";
  EXPECT_FALSE(dynamic_cast<CPrintPaiements*>(QApplication::activeModalWidget()));
  // The window closed by its frame: the entry can run again.
  vue->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(CFOSaisieReglements::IsSaisieEnCours());
}

}  // namespace SettlementOnScreenTest
