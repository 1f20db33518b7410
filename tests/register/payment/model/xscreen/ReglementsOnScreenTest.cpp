// The payment dialog on a real X server at the register's screen sizes
// (tools/x-screens.sh): it fits the screen with every control inside it and
// every text whole, and a ticket is paid by touching its keys alone, the
// keyboard still reaching it after each touch; the voucher offer likewise.
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>
#include <cstdlib>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include "framework/qt/QtText.h"
#include "register/payment/CBonDachatDlg.h"
#include "register/payment/CReglementsDlg.h"
#include "tests/register/payment/model/PaymentFixture.h"
#include "tests/register/touch/xscreen/OnScreen.h"

namespace ReglementsOnScreenTest {

class ReglementsOnScreen : public PaymentTest {
 protected:
  static void SetUpTestSuite() {
    if (!ScreenDisplay().empty()) ecran = new OnScreen(ScreenDisplay());
  }
  static void TearDownTestSuite() {
    delete ecran;
    ecran = nullptr;
  }
  void SetUp() override {
    if (!ecran) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
    PaymentTest::SetUp();
  }
  // What a person checks at a glance: on the screen, inside its frame,
  // texts whole, keys large enough for a finger.
  static void VerifierAspect(CCaisseDialog& dialogue) {
    const QRect screen = ecran->App().primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(dialogue.frameGeometry())) << ScreenSize();
    for (QWidget* enfant : dialogue.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!enfant->isVisible()) continue;
      EXPECT_TRUE(dialogue.ClientRect().contains(enfant->geometry())) << enfant->objectName().toStdString();
    }
    for (QLabel* libelle : dialogue.findChildren<QLabel*>())
      if (libelle->isVisible()) {
        EXPECT_LE(libelle->fontMetrics().horizontalAdvance(libelle->text()), libelle->width())
            << libelle->objectName().toStdString() << " " << libelle->text().toStdString();
      }
    for (CHoverButtonEx* bouton : dialogue.findChildren<CHoverButtonEx*>())
      if (bouton->isVisible()) {
        EXPECT_GE(bouton->height(), 30) << bouton->objectName().toStdString();
        EXPECT_LE(bouton->fontMetrics().horizontalAdvance(bouton->text()), bouton->width())
            << bouton->objectName().toStdString();
      }
    // The title in white on the black caption band.
    const QPoint at = dialogue.mapToGlobal(QPoint(0, 0));
    const QImage shown =
        ecran->App().primaryScreen()->grabWindow(0, at.x(), at.y(), dialogue.width(), dialogue.height()).toImage();
    bool titre = false;
    for (int x = CCaisseDialog::kCorner; x < dialogue.width() - CCaisseDialog::kCorner && !titre; ++x)
      for (int y = CCaisseDialog::kFrame; y < CCaisseDialog::kFrame + CCaisseDialog::kCaption && !titre; ++y)
        titre = shown.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_TRUE(titre);
    if (::testing::Test::HasFailure() || std::getenv("TRALON_KEEP_SHOTS"))
      shown.save(QStringLiteral("/tmp/%1-%2.png").arg(dialogue.objectName().isEmpty() ? QStringLiteral("reglements")
                                                                                        : dialogue.objectName(),
                                                      QString::fromStdString(ScreenSize())));
  }
  static void Toucher(QWidget* bouton) {
    ASSERT_NE(bouton, nullptr);
    ASSERT_TRUE(bouton->isVisible() && bouton->isEnabled()) << bouton->objectName().toStdString();
    QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->rect().center());
    QTest::qWait(30);
  }

  static OnScreen* ecran;
};
OnScreen* ReglementsOnScreen::ecran = nullptr;

TEST_F(ReglementsOnScreen, ATicketPaidOnTheTouchScreenAlone) {
  const QRect screen = ecran->App().primaryScreen()->availableGeometry();
  CReglementsDlg::Contexte contexte;
  contexte.settings = &settings;
  contexte.hote = &hote;
  contexte.terminal = [] { return nullptr; };
  contexte.scanner = [] { return nullptr; };
  CReglementsDlg dialogue(ticket->GetPiece(), contexte);
  dialogue.GetModele().m_strDevise = "EUR";
  dialogue.GetModele().m_strClient = "Divers";
  dialogue.GetModele().m_strVendeur = "Jean Dupont";
  dialogue.move(screen.center() - QPoint(dialogue.width() / 2, dialogue.height() / 2));
  dialogue.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogue));
  QTest::qWait(300);
  VerifierAspect(dialogue);
  auto mode = [&](const char* libelle) -> QWidget* {
    for (int i = 0; i < CReglementsDlg::kModesParPage; ++i)
      if (dialogue.Bouton(CReglementsDlg::IDC_MODE_1 + i)->text() == ToQString(Chaine(libelle)))
        return dialogue.Bouton(CReglementsDlg::IDC_MODE_1 + i);
    return nullptr;
  };
  auto netAPayer = [&] { return dialogue.findChild<QLabel*>(QStringLiteral("ctl26648"))->text().toStdString(); };
  EXPECT_EQ(netAPayer(), "10.00");

  // 4.50 in cash on the digit keys.
  for (int id : {4, -1, 5}) Toucher(id < 0 ? dialogue.Bouton(CReglementsDlg::IDC_VIRGULE)
                                          : dialogue.Bouton(CReglementsDlg::IDC_CHIFFRE_0 + id));
  EXPECT_EQ(dialogue.GetAffichageSaisie().toStdString(), "4.5");
  Toucher(mode("Espèces"));
  EXPECT_EQ(netAPayer(), "5.50");
  EXPECT_EQ(dialogue.GetListe()->topLevelItemCount(), 1);
  // After the touches the keyboard still reaches the dialog.
  QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : &dialogue, QStringLiteral("2"));
  QTest::qWait(30);
  EXPECT_EQ(dialogue.GetAffichageSaisie().toStdString(), "2");
  Toucher(dialogue.Bouton(CReglementsDlg::IDC_EFFACER));
  EXPECT_EQ(dialogue.GetAffichageSaisie().toStdString(), "0");
  // The rest by cheque, then "Valider".
  Toucher(dialogue.Bouton(CReglementsDlg::IDC_RESTE));
  EXPECT_EQ(dialogue.GetAffichageSaisie().toStdString(), "5.50");
  Toucher(mode("Chèque"));
  EXPECT_EQ(netAPayer(), "0.00");
  ASSERT_EQ(dialogue.GetListe()->topLevelItemCount(), 2);
  EXPECT_EQ(dialogue.GetListe()->topLevelItem(1)->text(3).toStdString(), "5.50");
  // The four columns within the list's width, the amounts whole.
  EXPECT_FALSE(dialogue.GetListe()->horizontalScrollBar()->isVisible());
  const QRect montant = dialogue.GetListe()->visualItemRect(dialogue.GetListe()->topLevelItem(1));
  EXPECT_LE(montant.right(), dialogue.GetListe()->viewport()->width());
  if (std::getenv("TRALON_KEEP_SHOTS"))
    dialogue.grab().save(QStringLiteral("/tmp/reglements-paye-%1.png").arg(QString::fromStdString(ScreenSize())));
  Toucher(dialogue.Bouton(1));
  EXPECT_FALSE(dialogue.isVisible());
  EXPECT_EQ(dialogue.result(), CReglementsModele::kValide);
  ASSERT_EQ(dialogue.GetModele().GetReglements().size(), 2u);
}

TEST_F(ReglementsOnScreen, TheVoucherOfferAnsweredByTouch) {
  const QRect screen = ecran->App().primaryScreen()->availableGeometry();
  CBonDachatDlg dialogue(nullptr, Chaine("Un bon d'achat de 5.00 EUR est offert."));
  dialogue.move(screen.center() - QPoint(dialogue.width() / 2, dialogue.height() / 2));
  dialogue.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogue));
  QTest::qWait(200);
  VerifierAspect(dialogue);
  Toucher(dialogue.Bouton(CBonDachatDlg::IDC_GENERER));
  EXPECT_FALSE(dialogue.isVisible());
  EXPECT_EQ(dialogue.result(), 1);
  EXPECT_EQ(dialogue.m_nChoix, CBonDachatDlg::kGenererSeulement);
}

}  // namespace ReglementsOnScreenTest
