// The sending dialog on a real X server, at the screen size that
// TRALON_TOUCH_SCREEN names ("1366x768" or "1024x768", its display
// exported by tools/x-screens.sh as TRALON_X_<size>): it fits the screen
// and shows its texts whole, and a person fills it and sends with the
// keyboard and the mouse alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "business/parties/CClient.h"
#include "dict/Client.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "reports/documents/SPrintPiece.h"
#include "reports/sending/CFaxPiecesDlg.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/e2e/Driver.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/XScreen.h"
#include "tests/walk/Checks.h"

namespace SendingDialogScreenTest {

TEST(SendingDialogAtScreen, FitsTheScreenAndIsFilledByKeysAndSentByAClick) {
  const char* size = std::getenv("TRALON_TOUCH_SCREEN");
  const QString screenSize = QString::fromLatin1(size ? size : "1366x768");
  const std::string xDisplay = XScreenDisplay(screenSize.toStdString());
  const char* display = xDisplay.c_str();
  if (!*display) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  setenv("DISPLAY", display, 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  DocumentsDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  QTemporaryDir dir;
  ScopedEnv settings("TRALON_SETTINGS_ROOT", dir.filePath(QStringLiteral("reglages")).toUtf8());
  ObjLib library(FromQString(dir.path()), "FR");
  const SPrintOption::Services saved = SPrintOption::GetServices();
  SPrintOption::GetServices().modelLibrary = [&library] { return &library; };
  const std::set<QString> identifiers = walk::DictionaryIdentifiers(
      QStringLiteral(TRALON_SOURCE_DIR "/resources/dictionary"), QStringLiteral(TRALON_SOURCE_DIR "/resources/strings"));

  e2e::WorkAtScreen();
  std::vector<uint8_t> customer(dict::Client::kSize, 0);
  std::memcpy(customer.data() + dict::Client::Code.offset, "C1", 2);
  std::memcpy(customer.data() + dict::Client::Nom.offset, "Martin", 6);
  SPrintPiece provider;
  CFaxPiecesDlg dialog(nullptr, &provider, nullptr, customer.data(), CFaxPiecesDlg::kModeMail, CClient::kTableId,
                       EDate(2026, 12, 31));
  dialog.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, e2e::kTimeout));
  e2e::WaitFor([&] { return dialog.frameGeometry() != dialog.geometry(); }, 3000);
  e2e::Settle();
  ASSERT_EQ(QStringLiteral("%1x%2").arg(dialog.screen()->geometry().width()).arg(dialog.screen()->geometry().height()),
            screenSize);
  walk::Inspector inspector(dialog.screen()->availableGeometry(), &identifiers);
  for (const walk::Fault& fault : inspector.Inspect(&dialog))
    ADD_FAILURE() << walk::CheckName(fault.check) << ": " << fault.detail.toStdString();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Envoyer un e-mail : C1 Martin"));

  // The recipient and the subject by their mnemonics and the keyboard.
  e2e::PressKey(Qt::Key_A, Qt::AltModifier);
  EXPECT_TRUE(e2e::WaitFor([&] { return dialog.GetToCombo()->hasFocus(); }, 3000));
  e2e::TypeKeys(QStringLiteral("martin@example.org"));
  e2e::PressKey(Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(e2e::WaitFor([&] { return dialog.GetSubjectEdit()->hasFocus(); }, 3000));
  dialog.GetSubjectEdit()->selectAll();
  e2e::TypeKeys(QStringLiteral("Votre relance"));
  EXPECT_TRUE(e2e::WaitFor([&] { return dialog.GetSubjectEdit()->text() == QStringLiteral("Votre relance"); }, 3000));

  // "&Envoyer" ends the dialog with the mail's output.
  QAbstractButton* send = dialog.findChild<QAbstractButton*>(QStringLiteral("ctl%1").arg(int(CFaxPiecesDlg::ID_SEND)));
  ASSERT_NE(send, nullptr);
  ASSERT_TRUE(e2e::ClickAt(send, QPoint(send->width() / 4, send->height() / 2)));
  EXPECT_TRUE(e2e::WaitFor([&] { return !dialog.isVisible(); }, 3000));
  EXPECT_EQ(dialog.GetOutputCommand(), int(ID_REPORT_PDF));
  EXPECT_EQ(provider.GetMailRecipients(), (std::vector<Chaine>{Chaine("martin@example.org")}));
  EXPECT_EQ(provider.GetMailSubject(), Chaine("Votre relance"));
  SPrintOption::GetServices() = saved;
}

}  // namespace SendingDialogScreenTest
