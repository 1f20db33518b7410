// The on-account customer dialog on a real X server at the register's
// screen sizes (tools/x-screens.sh): it fits the screen with its title in
// the caption band, the customer field has the focus when it opens, a code
// typed on the keyboard enables OK, and a touch on OK closes it with that
// customer.
#include <gtest/gtest.h>

#include <QLabel>
#include <QScreen>
#include <QTest>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CClient.h"
#include "register/payment/CEnCompteDlg.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/touch/CHoverButtonEx.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/register/touch/xscreen/OnScreen.h"
#include "ui/controls/GEditCombo.h"

namespace EnCompteOnScreenTest {

void AjouterClient(const char* code, const char* nom) {
  CClient clients;
  char cle[CClient::kCodeSize] = {};
  std::strncpy(cle, code, sizeof cle - 1);
  if (clients.GetEqual(0, cle, sizeof cle) >= 0) return;
  clients.InitBuffer();
  auto* c = static_cast<uint8_t*>(clients.GetBuffer());
  RecordPutText(c, CClient::kCode, CClient::kCodeSize, code);
  RecordPutText(c, CClient::kNom, CClient::kNomSize, nom);
  ASSERT_GE(clients.Insert(), 0);
}

TEST(EnCompteOnScreen, TheCashierTypesTheCustomerAndTouchesOk) {
  const std::string display = ScreenDisplay();
  if (display.empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
  OnScreen onScreen(display);
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  AjouterClient("DIV001", "Divers");
  AjouterClient("C2", "Martin");
  CRegisterSettings settings;
  ASSERT_TRUE(settings.Open(Chaine(dossier.Folder().c_str()), 7));
  {
    CRegisterSettings::Writer w(settings);
    ASSERT_TRUE(w.Set(register_settings::kVentes, register_settings::kClientParDefaut, "DIV001"));
    ASSERT_TRUE(w.Commit());
  }
  const QRect screen = onScreen.App().primaryScreen()->availableGeometry();

  // The sales screen behind, in white.
  QWidget derriere;
  derriere.setWindowFlags(Qt::FramelessWindowHint);
  QPalette blanc = derriere.palette();
  blanc.setColor(QPalette::Window, Qt::white);
  derriere.setPalette(blanc);
  derriere.setAutoFillBackground(true);
  derriere.setGeometry(screen);
  derriere.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&derriere));

  CEnCompteDlg dialogue(&derriere, Chaine("DIV001"), &settings);
  // Where the sales screen puts it: in the middle.
  dialogue.move(screen.center() - QPoint(dialogue.width() / 2, dialogue.height() / 2));
  dialogue.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogue));
  QTest::qWait(300);
  EXPECT_TRUE(screen.contains(dialogue.frameGeometry()));
  // The title in white letters on the black caption band.
  const QPoint at = dialogue.mapToGlobal(QPoint(0, 0));
  const QImage shown =
      onScreen.App().primaryScreen()->grabWindow(0, at.x(), at.y(), dialogue.width(), dialogue.height()).toImage();
  EXPECT_EQ(shown.pixelColor(CCaisseDialog::kCorner, 6), QColor(Qt::black));
  bool titre = false;
  for (int x = CCaisseDialog::kCorner; x < dialogue.width() - CCaisseDialog::kCorner && !titre; ++x)
    for (int y = CCaisseDialog::kFrame; y < CCaisseDialog::kFrame + CCaisseDialog::kCaption && !titre; ++y)
      titre = shown.pixelColor(x, y) == QColor(Qt::white);
  EXPECT_TRUE(titre);
  if (!titre) shown.save(QStringLiteral("/tmp/encompte-%1.png").arg(QString::fromStdString(ScreenSize())));
  // Every control inside the client area, the label's text whole, the
  // buttons large enough to be touched.
  for (QWidget* enfant : dialogue.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!enfant->isVisible()) continue;
    EXPECT_TRUE(dialogue.ClientRect().contains(enfant->geometry())) << enfant->objectName().toStdString();
  }
  for (QLabel* libelle : dialogue.findChildren<QLabel*>())
    EXPECT_LE(libelle->fontMetrics().horizontalAdvance(libelle->text()), libelle->width());
  ASSERT_NE(dialogue.GetOkButton(), nullptr);
  EXPECT_GE(dialogue.GetOkButton()->height(), 30);

  // Opened on the default customer: an empty field with the focus, OK off.
  EXPECT_TRUE(dialogue.GetCombo()->text().isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), dialogue.GetCombo());
  EXPECT_FALSE(dialogue.GetOkButton()->isEnabled());
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("C2"));
  QTest::qWait(50);
  EXPECT_TRUE(dialogue.GetOkButton()->isEnabled());
  QTest::mouseClick(dialogue.GetOkButton(), Qt::LeftButton, {}, dialogue.GetOkButton()->rect().center());
  QTest::qWait(100);
  EXPECT_FALSE(dialogue.isVisible());
  EXPECT_EQ(dialogue.result(), QDialog::Accepted);
  EXPECT_EQ(std::string(dialogue.GetCodeClient().GetString()), "C2");
}

}  // namespace EnCompteOnScreenTest
