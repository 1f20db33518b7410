// The register's message boxes on a real X server at the register's screen
// sizes (tools/x-screens.sh): the box fits the screen with its rounded
// corners cut and its title shown, a scanner's Enter leaves a guarded
// question open, a touch answers it, and the change box shows its whole
// amount.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <filesystem>

#include "register/payment/CCaisseMessageBox.h"
#include "register/touch/CCaisseDialog.h"
#include "register/touch/CHoverButtonEx.h"
#include "tests/fixtures/XScreen.h"

TEST(MessageBoxOnScreen, QuestionsAndChangeAtTheRegistersScreenSize) {
  const char* size = std::getenv("TRALON_TOUCH_SCREEN");
  const std::string screenSize = size ? size : "1024x768";
  const std::string xDisplay = XScreenDisplay(screenSize);
  const char* display = xDisplay.c_str();
  if (!*display) GTEST_SKIP() << "no X server of " << screenSize << " (tools/x-screens.sh)";
  setenv("DISPLAY", display, 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  char folder[] = "/tmp/payment-screen-XXXXXX";
  setenv("TRALON_SETTINGS_ROOT", mkdtemp(folder), 1);
  struct Remove {
    std::string path;
    ~Remove() { std::filesystem::remove_all(path); }
  } remove{folder};
  static int argc = 1;
  static char name[] = "test_register_payment_xscreen";
  static char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  const QRect screen = app.primaryScreen()->availableGeometry();

  QWidget behind;
  behind.setWindowFlags(Qt::FramelessWindowHint);
  QPalette white = behind.palette();
  white.setColor(QPalette::Window, Qt::white);
  behind.setPalette(white);
  behind.setAutoFillBackground(true);
  behind.setGeometry(screen);
  behind.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&behind));

  CCaisseMessageBox box(&behind);
  box.m_message = QStringLiteral("Confirmez-vous l'impression correcte du chèque ?");
  box.m_caption = QStringLiteral("Caisse");
  box.m_type = EMessageBoxDlg::kYesNo;
  box.m_bSwallowEnter = true;
  box.Build();
  box.adjustSize();
  box.move(screen.topLeft() + QPoint(100, 100));
  box.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  QTest::qWait(300);
  EXPECT_TRUE(screen.contains(box.frameGeometry()));
  const QPoint at = box.mapToGlobal(QPoint(0, 0));
  const QImage shown = app.primaryScreen()->grabWindow(0, at.x(), at.y(), box.width(), box.height()).toImage();
  EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::white));  // cut by the rounded mask
  EXPECT_EQ(shown.pixelColor(box.width() - 1, box.height() - 1), QColor(Qt::white));
  EXPECT_EQ(shown.pixelColor(CCaisseDialog::kCorner, 6), QColor(Qt::black));  // the caption band
  bool title = false;  // white letters in the band
  for (int x = 0; x < box.width() && !title; ++x)
    for (int y = CCaisseDialog::kFrame; y < CCaisseDialog::kFrame + CCaisseDialog::kCaption && !title; ++y)
      title = shown.pixelColor(x, y) == QColor(Qt::white) && x > CCaisseDialog::kCorner && x < box.width() - CCaisseDialog::kCorner;
  EXPECT_TRUE(title);
  // The buttons are within the box and large enough to be touched.
  ASSERT_EQ(box.TouchButtons().size(), 2u);
  for (CHoverButtonEx* button : box.TouchButtons()) {
    EXPECT_TRUE(box.rect().contains(button->geometry())) << button->objectName().toStdString();
    EXPECT_GE(button->height(), 40);
  }
  // A scanner's Enter: the question stays.
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &box, Qt::Key_Return);
  QTest::qWait(100);
  EXPECT_TRUE(box.isVisible());
  // A touch on "Non".
  CHoverButtonEx* no = box.TouchButtons()[1];
  QTest::mouseClick(no, Qt::LeftButton, {}, no->rect().center());
  QTest::qWait(100);
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(box.result(), EMessageBoxDlg::kIdNo);

  CCaisseMessageRendueMonnaie change(&behind);
  change.m_message = QStringLiteral("Rendu monnaie 1234.56 €");
  change.m_caption = QStringLiteral("Caisse");
  change.Build();
  change.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&change));
  QTest::qWait(100);
  EXPECT_TRUE(screen.contains(change.frameGeometry()));
  auto* message = change.findChild<QLabel*>(QStringLiteral("ctl54000"));
  ASSERT_NE(message, nullptr);
  // The whole amount shows on its line(s).
  const QRect needed = QFontMetrics(message->font()).boundingRect(message->rect(), Qt::TextWordWrap, message->text());
  EXPECT_LE(needed.height(), message->height());
  EXPECT_LE(needed.width(), message->width());
  QTest::keyClick(&change, Qt::Key_Return);
  QTest::qWait(100);
  EXPECT_EQ(change.result(), EMessageBoxDlg::kIdOk);
}
