// The cash count, the float and the declaration on a real X server at the
// register's screen sizes (tools/x-screens.sh): each fits the screen with
// its title shown, and the count's large buttons count under real clicks;
// the X and Z print dialog, the ticket list and the ticket print dialog
// answer clicks and keys.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QScreen>
#include <QTest>

#include "register/settings/CRegisterSettings.h"
#include "register/till/CComptageCaisse.h"
#include "register/till/CListeTicketsView.h"
#include "register/till/CPrintTicketDlg.h"
#include "register/till/ImpressionRecus.h"
#include "framework/qt/QtText.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/XScreen.h"
#include "ui/views/ETabCtrl.h"
#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include "register/till/CDeclarationMontantsEnCaisse.h"
#include "register/till/CFondCaisseDlg.h"
#include "register/till/ImpressionXZCaisse.h"
#include "register/touch/CCaisseDialog.h"
#include "register/touch/CHoverButtonEx.h"
#include "tests/register/till/TillDossier.h"

namespace till_dialogs_on_screen_test {

TEST(TillDialogsOnScreen, TheCountingDialogsFitTheRegistersScreen) {
  const char* size = std::getenv("TRALON_TOUCH_SCREEN");
  const std::string screenSize = size ? size : "1024x768";
  const std::string xDisplay = XScreenDisplay(screenSize);
  const char* display = xDisplay.c_str();
  if (!*display) GTEST_SKIP() << "no X server of " << screenSize << " (tools/x-screens.sh)";
  setenv("DISPLAY", display, 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  TillDossier dossier;  // makes the application on the X server
  ASSERT_TRUE(dossier.IsReady());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

  const double theorique = 120;
  CComptageCaisse comptage(&theorique);
  comptage.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&comptage));
  QTest::qWait(200);
  EXPECT_TRUE(screen.contains(comptage.frameGeometry())) << comptage.frameGeometry().width() << "x"
                                                           << comptage.frameGeometry().height();
  EXPECT_FALSE(comptage.windowTitle().isEmpty());
  // Each key at least a finger's size.
  for (int ligne = 0; ligne < ModeleComptage::kLignes; ++ligne)
    for (QWidget* touche : {static_cast<QWidget*>(comptage.Plus(ligne)), comptage.findChild<QWidget*>(
                                                                            QStringLiteral("ctl%1").arg(CComptageCaisse::kMoins[ligne]))}) {
      ASSERT_NE(touche, nullptr) << ligne;
      EXPECT_GE(touche->width(), CCaisseDialog::kTouchTarget) << ligne;
      EXPECT_GE(touche->height(), CCaisseDialog::kTouchTarget) << ligne;
      EXPECT_TRUE(touche->isVisible()) << ligne;
    }
  // Two taps on the 20 euros, one on the 50 cents.
  QTest::mouseClick(comptage.Plus(10), Qt::LeftButton);
  QTest::mouseClick(comptage.Plus(10), Qt::LeftButton);
  QTest::mouseClick(comptage.Plus(5), Qt::LeftButton);
  EXPECT_EQ(comptage.Edit(10)->text(), QStringLiteral("2"));
  EXPECT_EQ(comptage.GetTotalComptage(), 40.5);
  comptage.close();

  CFondCaisseDlg fond(false);
  fond.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fond));
  QTest::qWait(200);
  EXPECT_TRUE(screen.contains(fond.frameGeometry()));
  fond.close();

  CDeclarationMontantsEnCaisse declaration(ETimeStamp(), {Chaine("001"), Chaine("002")});
  declaration.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&declaration));
  QTest::qWait(200);
  EXPECT_TRUE(screen.contains(declaration.frameGeometry()));
  EXPECT_TRUE(declaration.GetOnglets()->isVisible());
  declaration.close();
}

// The X and Z print dialog: it fits the screen under its caption; a click
// on the reprint box of a day without closing takes the ticket printer
// away, a second click gives it back.
TEST(TillDialogsOnScreen, TheXAndZPrintDialogFitsAndItsReprintBoxAnswersClicks) {
  const char* size = std::getenv("TRALON_TOUCH_SCREEN");
  const std::string screenSize = size ? size : "1024x768";
  const std::string xDisplay = XScreenDisplay(screenSize);
  const char* display = xDisplay.c_str();
  if (!*display) GTEST_SKIP() << "no X server of " << screenSize << " (tools/x-screens.sh)";
  setenv("DISPLAY", display, 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  TillDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

  SPrintZCaisse provider;
  SZCaisse requete;
  CPrintZCaisse dialogue(&provider, &requete, false);
  dialogue.SetCaption("Impression du Z de Caisse");
  dialogue.OnInitDialog();
  dialogue.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogue));
  QTest::qWait(200);
  EXPECT_TRUE(screen.contains(dialogue.frameGeometry())) << dialogue.frameGeometry().width() << "x"
                                                           << dialogue.frameGeometry().height();
  EXPECT_EQ(dialogue.windowTitle(), QStringLiteral("Impression du Z de Caisse"));
  QCheckBox* reimprimer = dialogue.GetReimprimerBox();
  ASSERT_TRUE(reimprimer->isVisible());
  QTest::mouseClick(reimprimer, Qt::LeftButton, {}, QPoint(8, reimprimer->height() / 2));
  EXPECT_TRUE(reimprimer->isChecked());
  EXPECT_FALSE(dialogue.GetImprimanteTicketBox()->isEnabled());
  EXPECT_FALSE(dialogue.GetCloturesCombo()->isVisible());
  QTest::mouseClick(reimprimer, Qt::LeftButton, {}, QPoint(8, reimprimer->height() / 2));
  EXPECT_TRUE(dialogue.GetImprimanteTicketBox()->isEnabled());
  dialogue.close();
}

}  // namespace till_dialogs_on_screen_test

namespace till_dialogs_on_screen_test {

// The ticket list and the ticket print dialog: each fits the screen under
// its title; clicks on the tabs and on the pane's register box change the
// rows, a click selects one, and the print dialog's ticket-printer box
// shows and hides its printer choices under clicks and the space bar.
TEST(TillDialogsOnScreen, TheTicketListAndItsPrintDialogAnswerClicksAndKeys) {
  const char* size = std::getenv("TRALON_TOUCH_SCREEN");
  const std::string screenSize = size ? size : "1024x768";
  const std::string xDisplay = XScreenDisplay(screenSize);
  const char* display = xDisplay.c_str();
  if (!*display) GTEST_SKIP() << "no X server of " << screenSize << " (tools/x-screens.sh)";
  setenv("DISPLAY", display, 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  TillDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  QTemporaryDir reglages;
  ScopedEnv racine{"TRALON_SETTINGS_ROOT", reglages.path().toUtf8().constData()};
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  TillDossier::AjouterTicket({.numero = 10001});
  TillDossier::AjouterTicket({.numero = 10002, .reste = 5});
  TillDossier::AjouterTicket({.caisse = "002", .numero = 10003});

  CRegisterSettings settings;
  ASSERT_TRUE(settings.Open(FromQString(reglages.filePath(QStringLiteral("caisse.ini")))));
  CListeTicketsView* vue = nullptr;
  std::unique_ptr<QDialog> fenetre = FenetreListeTickets(settings, {}, nullptr, &vue);
  fenetre->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
  QTest::qWait(200);
  EXPECT_TRUE(screen.contains(fenetre->frameGeometry())) << fenetre->frameGeometry().width() << "x"
                                                           << fenetre->frameGeometry().height();
  EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Liste des tickets de caisse"));
  const auto lignes = [&] {
    CGridData& rows = vue->GetRows();
    while (rows.canFetchMore({})) rows.fetchMore({});
    return rows.rowCount();
  };
  EXPECT_EQ(lignes(), 2);
  ETabCtrl* onglets = vue->GetTabs();
  ASSERT_TRUE(onglets->isVisible());
  QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(liste_tickets::kEnCompte).center());
  EXPECT_EQ(vue->GetOnglet(), liste_tickets::kEnCompte);
  EXPECT_EQ(lignes(), 1);
  QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(liste_tickets::kValides).center());
  EXPECT_EQ(lignes(), 2);
  QCheckBox* cetteCaisse = vue->GetPanel()->GetCetteCaisse();
  ASSERT_NE(cetteCaisse, nullptr);
  if (!cetteCaisse->isVisible()) {
    // The box lies in the "Filtres" group, opened by its header.
    vue->GetPanel()->ExpandOnlyGroup(CSearchPanel::kGroupeFiltres);
    QTest::qWait(100);
  }
  ASSERT_TRUE(cetteCaisse->isVisible());
  QTest::mouseClick(cetteCaisse, Qt::LeftButton, {}, QPoint(8, cetteCaisse->height() / 2));
  EXPECT_FALSE(cetteCaisse->isChecked());
  EXPECT_EQ(lignes(), 3);
  CGridCtrl* grille = vue->GetGrid();
  const QRect premiere = grille->visualRect(vue->GetRows().index(0, 0));
  QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, premiere.center());
  EXPECT_EQ(vue->GetSelection().size(), 1u);
  fenetre->close();

  SPrintTicketQuilvex modele;
  SPrintTicket requete;
  CPrintTicketDlg dialogue(&modele, &requete, false);
  dialogue.SetCaption("Impression d'un ticket");
  dialogue.OnInitDialog();
  dialogue.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogue));
  QTest::qWait(200);
  EXPECT_TRUE(screen.contains(dialogue.frameGeometry()));
  EXPECT_EQ(dialogue.windowTitle(), QStringLiteral("Impression d'un ticket"));
  QCheckBox* imprimante = dialogue.GetImprimanteTicketBox();
  EXPECT_FALSE(dialogue.GetUnSeulTicketBox()->isVisible());
  QTest::mouseClick(imprimante, Qt::LeftButton, {}, QPoint(8, imprimante->height() / 2));
  EXPECT_TRUE(dialogue.GetUnSeulTicketBox()->isVisible());
  EXPECT_TRUE(dialogue.GetImprimantesCombo()->isVisible());
  EXPECT_EQ(dialogue.GetSortie()->text(), QStringLiteral("Imprimer"));
  imprimante->setFocus();
  QTest::keyClick(imprimante, Qt::Key_Space);
  EXPECT_FALSE(imprimante->isChecked());
  EXPECT_FALSE(dialogue.GetUnSeulTicketBox()->isVisible());
  EXPECT_EQ(dialogue.GetSortie()->text(), QStringLiteral("Aperçu"));
  // The output button's drop-down part opens the output menu under the
  // button, on the screen; Escape closes it and leaves the dialog open.
  QToolButton* deroulant = dialogue.GetMenuSortieBouton();
  ASSERT_TRUE(deroulant && deroulant->isVisible());
  EXPECT_TRUE(dialogue.rect().contains(deroulant->geometry()));
  QRect menu;
  QTimer::singleShot(300, [&menu] {
    if (auto* ouvert = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      menu = ouvert->frameGeometry();
      QTest::keyClick(ouvert, Qt::Key_Escape);
    }
  });
  QTest::mouseClick(deroulant, Qt::LeftButton);
  ASSERT_FALSE(menu.isNull()) << "no menu opened";
  const QPoint sous = dialogue.GetSortie()->mapToGlobal(QPoint(0, dialogue.GetSortie()->height()));
  EXPECT_TRUE(screen.contains(menu));
  EXPECT_LE(std::abs(menu.top() - sous.y()), 4) << menu.top() << " " << sous.y();
  EXPECT_TRUE(dialogue.isVisible());
  dialogue.close();
}

}  // namespace till_dialogs_on_screen_test
