// The check of the exchange mailbox at a real screen (an X server of the
// size TRALON_TOUCH_SCREEN names, "1366x768" or "1024x768", with a window
// manager), driven as a person drives it: the check asked for from a menu
// while the person types in a window, the wait window above it that takes
// neither the activation nor the keys, then the two popups stacked in the
// corner above the task bar, which take no keys either, one closed by a
// click on its button. The mailbox is a fake IMAP server of the test's own,
// holding its answer while the person types; the sound is recorded.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>
#include <cstdlib>
#include <memory>

#include "exchange/GZephalManager.h"
#include "exchange/ui/CPopupFacture.h"
#include "exchange/ui/CVerificationMailsDlg.h"
#include "framework/embrel/EPopupControlManager.h"
#include "framework/embrel/ESound.h"
#include "tests/e2e/Driver.h"
#include "tests/fixtures/ExchangeMail.h"
#include "tests/fixtures/ImapPeer.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/XScreen.h"
#include "tests/walk/Checks.h"

namespace watcher_screen_test {

// A popup of the kind `text` announces, as the import's popups are made:
// the program's title, the text, a close button.
EPopupControl* Popup(const QString& text) {
  auto* popup = new EPopupControl;
  popup->SetPopupAnimation(EPopupControl::kAnimationFade);
  popup->SetAnimateDelay(500);
  popup->SetTransparency(200);
  popup->SetPopupSize(QSize(329, 74));
  popup->AllowMove(true);
  popup->AddTextItem(QRect(QPoint(70, 16), QPoint(275, 41)), u"Korvane"_qs, 0, true);
  popup->AddTextItem(QRect(QPoint(70, 29), QPoint(270, 54)), text, 11, false, QColor(0, 61, 178));
  popup->AddButtonItem(QRect(QPoint(308, 14), QPoint(324, 30)), popup->style()->standardIcon(QStyle::SP_TitleBarCloseButton),
                       EPopupControl::kCloseItem);
  return popup;
}

class WatcherAtScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* size = std::getenv("TRALON_TOUCH_SCREEN");
    m_size = size ? size : "1366x768";
    const std::string display = XScreenDisplay(m_size);
    if (display.empty()) GTEST_SKIP();
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(u"reglages"_qs).toUtf8());
    m_player = ESound::SetPlayer([this](const Chaine&) { return ++m_sounds > 0; });
    m_identifiers = walk::DictionaryIdentifiers(QStringLiteral(TRALON_SOURCE_DIR "/resources/dictionary"),
                                                QStringLiteral(TRALON_SOURCE_DIR "/resources/strings"));
    e2e::WorkAtScreen();
  }
  void TearDown() override {
    if (m_settings) ESound::SetPlayer(m_player);
  }
  // `window` fits the screen and shows its texts whole, as the window walk
  // measures windows.
  void Measure(QWidget* window, const char* what) {
    walk::Inspector inspector(window->screen()->availableGeometry(), &m_identifiers);
    for (const walk::Fault& fault : inspector.Inspect(window))
      ADD_FAILURE() << what << ": " << walk::CheckName(fault.check) << ": " << fault.detail.toStdString();
  }

  std::string m_size;
  QTemporaryDir m_dir;
  ScopedEnv m_noKeyring{"DBUS_SESSION_BUS_ADDRESS", nullptr};
  std::unique_ptr<ScopedEnv> m_settings;
  ESound::Player m_player;
  int m_sounds = 0;
  std::set<QString> m_identifiers;
};

TEST_F(WatcherAtScreen, ThePersonTypesOnWhileTheMailboxIsCheckedAndClosesAPopup) {
  ASSERT_EQ(QStringLiteral("%1x%2")
                .arg(QGuiApplication::primaryScreen()->size().width())
                .arg(QGuiApplication::primaryScreen()->size().height())
                .toStdString(),
            m_size);
  ImapPeer peer;
  peer.Add(ExchangeMail("agence@example.org", {{"Pieces.xml", "<x/>"}, {"fenk.b2f", "zip"}}));
  UseExchangeImap(peer.Port(), "agence@example.org");
  EPopupControlManager popups;
  popups.AddPopupType("PopupFacture", [] { return new CPopupFacture(Chaine("Korvane"), nullptr); }, true);
  popups.AddPopupType("PopupSynchro", [] { return Popup(u"Données du Tessary en attente"_qs); }, true);
  GZephalManager manager(popups, [] { return Chaine("Korvane"); });
  manager.LoadSettings();

  QMainWindow frame;
  frame.setWindowTitle(u"Korvane"_qs);
  auto* edit = new QLineEdit;
  frame.setCentralWidget(edit);
  QMenu* sales = frame.menuBar()->addMenu(u"&Ventes"_qs);
  QAction* check = sales->addAction(u"Depuis des e-&mails..."_qs);
  QObject::connect(check, &QAction::triggered, [&manager] { manager.StartWatch(true); });
  frame.resize(700, 400);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  e2e::Driver user(frame);
  ASSERT_TRUE(e2e::ClickAt(edit));
  e2e::TypeKeys(u"abc"_qs);

  // The check, from the menu; the server holds its answer meanwhile.
  peer.HoldAt("UID SEARCH");
  ASSERT_TRUE(e2e::ClickMenuItem(frame, {sales}, check, u"Depuis des e-mails..."_qs));
  ASSERT_TRUE(peer.WaitHeld(10000));
  QPointer<CVerificationMailsDlg> window = manager.GetWaitWindow();
  ASSERT_TRUE(window);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
  e2e::WaitFor([&] { return window->frameGeometry() != window->geometry(); }, 3000);
  e2e::Settle();
  Measure(window, "the wait window");
  EXPECT_EQ(window->windowTitle(), u"Korvane"_qs);
  // Above the frame, where it shows.
  QWidget* under = e2e::WidgetAt(e2e::OnScreen(window, window->rect().center()));
  EXPECT_TRUE(under && under->window() == window) << "the wait window is covered";
  e2e::TypeKeys(u"def"_qs);
  EXPECT_TRUE(e2e::WaitFor([&] { return edit->text() == u"abcdef"_qs; }, 3000)) << edit->text().toStdString();
  EXPECT_EQ(QApplication::activeWindow(), &frame);

  // The answer: the wait window goes, both popups show in the corner.
  peer.Release();
  ASSERT_TRUE(e2e::WaitFor([&] { return window.isNull() && !manager.IsWatching(); }, 10000));
  QPointer<EPopupControl> pieces = popups.GetPopup("PopupFacture");
  QPointer<EPopupControl> synchro = popups.GetPopup("PopupSynchro");
  ASSERT_TRUE(pieces && synchro);
  EXPECT_EQ(m_sounds, 2);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(pieces.data()) && QTest::qWaitForWindowExposed(synchro.data()));
  e2e::Settle();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  for (EPopupControl* popup : {pieces.data(), synchro.data()}) {
    const QRect place(e2e::OnScreen(popup, QPoint()), popup->size());
    EXPECT_TRUE(area.contains(place)) << "a popup outside the screen's area";
    EXPECT_EQ(popup->size(), QSize(329, 74));
    Measure(popup, "a popup");
  }
  const QRect first(e2e::OnScreen(pieces, QPoint()), pieces->size());
  const QRect second(e2e::OnScreen(synchro, QPoint()), synchro->size());
  EXPECT_FALSE(first.intersects(second));
  EXPECT_LT(second.bottom(), first.top()) << "the second stacked above the first";
  EXPECT_GT(first.bottom(), area.bottom() - 20) << "the first at the bottom of the area";
  e2e::TypeKeys(u"g"_qs);
  EXPECT_TRUE(e2e::WaitFor([&] { return edit->text() == u"abcdefg"_qs; }, 3000)) << edit->text().toStdString();

  // Its close button, clicked: it goes, the other stays, the keys still
  // go where the person types.
  auto* close = pieces->findChild<QToolButton*>(u"ctl1"_qs);
  ASSERT_TRUE(close);
  ASSERT_TRUE(e2e::ClickAt(close));
  EXPECT_TRUE(e2e::WaitFor([&] { return pieces.isNull(); }, 3000));
  EXPECT_TRUE(synchro && synchro->isVisible());
  e2e::TypeKeys(u"h"_qs);
  EXPECT_TRUE(e2e::WaitFor([&] { return edit->text() == u"abcdefgh"_qs; }, 3000)) << edit->text().toStdString();
  popups.CloseAll();
}

}  // namespace watcher_screen_test
