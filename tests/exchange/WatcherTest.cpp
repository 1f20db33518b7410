// The check of the exchange mailbox in the background: its wait window, its
// sound and popups on the window thread, the pending messages handed over
// to the imports, the trusted senders, one check at a time, and the end of
// a check that waits on a server that stalls. The sound and the popups are
// recorded; the IMAP server is a fake one of the test's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <QtTest/QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "exchange/GZephalManager.h"
#include "exchange/ui/CVerificationMailsDlg.h"
#include "framework/embrel/EPopupControlManager.h"
#include "framework/embrel/ESound.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "tests/PrivateTmpdir.h"
#include "tests/fixtures/ExchangeMail.h"
#include "tests/fixtures/ImapPeer.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

namespace watcher_test {

namespace fs = std::filesystem;

const PrivateTmpdir& g_tmp = UsePrivateTmpdir("/tmp/watcher-test-XXXXXX");

constexpr char kAgence[] = "agence@example.org";

class Manager : public GZephalManager {
 public:
  using GZephalManager::GZephalManager;
  using GZephalManager::m_incoming;
};

int WaitWindows() {
  int count = 0;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (dynamic_cast<CVerificationMailsDlg*>(window) && window->isVisible()) ++count;
  return count;
}

class WatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    m_root = fs::path(g_tmp.Path()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    m_box = m_root / "box";
    fs::create_directories(m_box);
    fs::create_directories(m_root / "settings");
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_root / "settings").c_str());
    UseExchangeFolder(m_box.string(), kAgence);
    // What the user would hear and see, with the thread it came from.
    m_player = ESound::SetPlayer([this](const Chaine& name) {
      Record("son " + std::string(name.GetString()));
      return true;
    });
    for (const char* kind : {"PopupFacture", "PopupSynchro"})
      m_popups.AddPopupType(kind, [this, kind] {
        Record(std::string("popup ") + kind);
        return new EPopupControl;
      }, true);
    m_manager = std::make_unique<Manager>(m_popups, [] { return Chaine("Korvane"); });
  }
  void TearDown() override {
    m_manager.reset();
    m_popups.CloseAll();
    ESound::SetPlayer(m_player);
    fs::remove_all(m_root);
  }
  void Record(const std::string& event) {
    m_events.push_back(event);
    m_onWindowThread = m_onWindowThread && QThread::currentThread() == qApp->thread();
  }
  void Put(const char* name, const std::string& bytes) { std::ofstream(m_box / name, std::ios::binary) << bytes; }
  // One check, from its start to the closing of its wait window, which the
  // manager names as long as it is there.
  void Check() {
    m_manager->StartWatch(true);
    QPointer<CVerificationMailsDlg> window = m_manager->GetWaitWindow();
    ASSERT_TRUE(window);
    bool named = true;
    ASSERT_TRUE(QTest::qWaitFor([&] {
      named = named && m_manager->GetWaitWindow() == window.data();
      return window.isNull() && !m_manager->IsWatching();
    }, 10000));
    EXPECT_TRUE(named);
  }

  fs::path m_root, m_box;
  std::unique_ptr<ScopedEnv> m_settings;
  ScopedEnv m_noKeyring{"DBUS_SESSION_BUS_ADDRESS", nullptr};
  ESound::Player m_player;
  EPopupControlManager m_popups;
  std::unique_ptr<Manager> m_manager;
  std::vector<std::string> m_events;
  bool m_onWindowThread = true;
};

TEST_F(WatcherTest, BothKindsOfWaitingDataAreAnnouncedInOrderOnTheWindowThread) {
  Put("1.eml", ExchangeMail(kAgence, {{"PIECES.XML", "<x/>"}, {"fenk.b2f", "zip"}}));
  m_manager->LoadSettings();
  Check();
  EXPECT_EQ(m_events, (std::vector<std::string>{"son TQALERTE", "popup PopupFacture", "son TQALERTE", "popup PopupSynchro"}));
  EXPECT_TRUE(m_onWindowThread);
  ASSERT_NE(m_popups.GetPopup("PopupFacture"), nullptr);
  EXPECT_NE(m_popups.GetPopup("PopupSynchro"), nullptr);
  // A second check while the popups show: the sounds again, no second
  // popup of a kind.
  Check();
  EXPECT_EQ(m_events.size(), 6u);
}

TEST_F(WatcherTest, NothingFoundClosesTheWaitWindowToo) {
  // Another sender's message, and one that is no exchange message.
  Put("1.eml", ExchangeMail("intrus@example.org", {{"Pieces.xml", "<x/>"}, {"fenk.b2f", "zip"}}));
  Put("2.eml", ExchangeMail(kAgence, {{"Pieces.xml", "<x/>"}}, "", "", false));
  m_manager->LoadSettings();
  m_manager->StartWatch(true);
  CVerificationMailsDlg* window = m_manager->GetWaitWindow();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), u"Korvane"_qs);
  // Shown above the others without being activated, and never taking the
  // focus (what the window manager then does is checked at a real screen:
  // this platform activates every window it shows).
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_FALSE(window->isAncestorOf(QApplication::focusWidget()));
  Check();
  EXPECT_TRUE(m_events.empty());
  ZephalMsg message;
  EXPECT_FALSE(m_manager->TakeIncomingMessage(message, 0, "Pieces.xml"));
  EXPECT_FALSE(m_manager->TakeIncomingMessage(message, 1, Chaine()));
  EXPECT_EQ(std::distance(fs::directory_iterator(m_box), fs::directory_iterator()), 2) << "both stay in the mailbox";
  // A mailbox that cannot be used: the same.
  ERegValue(ERegKey("Zephal"), "Dossier").Set(Chaine((m_root / "absent").c_str()));
  m_manager->LoadSettings();
  Check();
  EXPECT_TRUE(m_events.empty());
}

TEST_F(WatcherTest, TakingHandsOverEachMatchingMessageOnceInListOrder) {
  Put("1.eml", ExchangeMail(kAgence, {{"Pieces.xml", "<a/>"}}, "Agence A"));
  Put("2.eml", ExchangeMail(kAgence, {{"fenk.b2f", "zip"}}, "Agence B"));
  Put("3.eml", ExchangeMail(kAgence, {{"notes.txt", ""}, {"pieces.XML", "<c/>"}}, "Agence C"));
  Put("4.eml", ExchangeMail("intrus@example.org", {{"Pieces.xml", "<d/>"}}, "Intrus"));
  m_manager->LoadSettings();
  ASSERT_TRUE(m_manager->ParseIncoming(true));
  std::vector<std::string> taken;
  ZephalMsg message;
  while (m_manager->TakeIncomingMessage(message, 0, "Pieces.xml")) taken.emplace_back(message.Reference().GetString());
  EXPECT_EQ(taken, (std::vector<std::string>{"Agence A", "Agence C"}));
  ASSERT_EQ(m_manager->m_incoming.size(), 1u);
  EXPECT_EQ(m_manager->m_incoming[0], Chaine("2.eml"));
  EXPECT_TRUE(m_manager->HasIncomingMessage(0, "FENK.B2F"));
  EXPECT_FALSE(m_manager->HasIncomingMessage(0, "Pieces.xml"));
  // Any message, by the other modes.
  ASSERT_TRUE(m_manager->TakeIncomingMessage(message, 1, Chaine()));
  EXPECT_EQ(message.Reference(), Chaine("Agence B"));
  EXPECT_FALSE(m_manager->TakeIncomingMessage(message, 2, Chaine()));
  // Handing over takes nothing out of the mailbox: the import deletes.
  EXPECT_EQ(std::distance(fs::directory_iterator(m_box), fs::directory_iterator()), 4);
  EXPECT_TRUE(m_manager->DeleteMessage(message));
  EXPECT_FALSE(fs::exists(m_box / "2.eml"));
}

TEST_F(WatcherTest, AMessageThatCannotBeReadAnyMoreLeavesTheListSilently) {
  Put("1.eml", ExchangeMail(kAgence, {{"Pieces.xml", "<a/>"}}));
  Put("2.eml", ExchangeMail(kAgence, {{"fenk.b2f", "zip"}}));
  Put("3.eml", ExchangeMail(kAgence, {{"Pieces.xml", "<c/>"}}));
  m_manager->LoadSettings();
  ASSERT_TRUE(m_manager->ParseIncoming(true));
  fs::remove(m_box / "1.eml");
  Put("3.eml", "garbage");
  EXPECT_FALSE(m_manager->HasIncomingMessage(0, "Pieces.xml"));
  ASSERT_EQ(m_manager->m_incoming.size(), 1u);
  EXPECT_EQ(m_manager->m_incoming[0], Chaine("2.eml"));
  EXPECT_TRUE(m_events.empty());
  EXPECT_TRUE(m_manager->GetError().IsEmpty());
  // The last one goes too: nothing pending, nothing announced.
  fs::remove(m_box / "2.eml");
  EXPECT_FALSE(m_manager->HasIncomingMessage(1, Chaine()));
  EXPECT_TRUE(m_manager->m_incoming.empty());
}

TEST_F(WatcherTest, TheImapMailboxIsWatchedTheSameWay) {
  ImapPeer peer;
  peer.Add(ExchangeMail("intrus@example.org", {{"Pieces.xml", "<x/>"}}));
  const uint32_t uid = peer.Add(ExchangeMail(kAgence, {{"Pieces.xml", "<x/>"}, {"fenk.b2f", "zip"}}, "Agence IMAP"));
  UseExchangeImap(peer.Port(), kAgence);
  ERegValue(ERegKey("Zephal"), "MotDePasse").Set(Chaine("mot-de-passe-imap"));
  m_manager->LoadSettings();
  Check();
  EXPECT_EQ(m_events, (std::vector<std::string>{"son TQALERTE", "popup PopupFacture", "son TQALERTE", "popup PopupSynchro"}));
  EXPECT_TRUE(m_onWindowThread);
  for (const auto& entry : fs::recursive_directory_iterator(m_root / "settings")) {
    if (!entry.is_regular_file() || entry.path().filename() == "secrets.ini") continue;
    std::stringstream text;
    text << std::ifstream(entry.path()).rdbuf();
    EXPECT_EQ(text.str().find("mot-de-passe-imap"), std::string::npos) << entry.path();
  }
  ZephalMsg message;
  ASSERT_TRUE(m_manager->TakeIncomingMessage(message, 0, "fenk.b2f"));
  EXPECT_EQ(message.Reference(), Chaine("Agence IMAP"));
  EXPECT_FALSE(m_manager->TakeIncomingMessage(message, 0, "fenk.b2f"));
  EXPECT_TRUE(peer.HasMessage(uid));
  EXPECT_FALSE(peer.IsSeen(uid));
}

TEST_F(WatcherTest, ATickDuringACheckStartsNoOtherAndTheEndStopsOneThatWaits) {
  ImapPeer peer;
  peer.Add(ExchangeMail(kAgence, {{"Pieces.xml", "<x/>"}}));
  UseExchangeImap(peer.Port(), kAgence);
  m_manager->LoadSettings();
  peer.HoldAt("UID SEARCH");
  m_manager->StartWatch(true);
  ASSERT_TRUE(peer.WaitHeld(10000));
  m_manager->StartWatch(true);
  m_manager->StartWatch(true);
  QApplication::processEvents();
  EXPECT_TRUE(m_manager->IsWatching());
  EXPECT_EQ(WaitWindows(), 1);
  EXPECT_EQ(peer.Connections(), 1);
  peer.Release();
  QPointer<CVerificationMailsDlg> window = m_manager->GetWaitWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull() && !m_manager->IsWatching(); }, 10000));
  EXPECT_EQ(m_events, (std::vector<std::string>{"son TQALERTE", "popup PopupFacture"}));
  EXPECT_EQ(WaitWindows(), 0);

  // The program ends while the server does not answer: the check ends at
  // once, long before the transfer's time limit (30 s).
  peer.HoldAt("NOOP");
  m_manager->StartWatch(true);
  ASSERT_TRUE(peer.WaitHeld(10000));
  EXPECT_EQ(WaitWindows(), 1);
  const auto start = std::chrono::steady_clock::now();
  m_manager.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  QApplication::processEvents();
  EXPECT_EQ(WaitWindows(), 0);
}

}  // namespace watcher_test
