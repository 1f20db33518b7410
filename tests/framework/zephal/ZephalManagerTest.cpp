// The exchange messages over their two carriers: the mailbox folder and an
// IMAP mailbox (a fake server of the test's own on loopback), the trusted
// senders, the sending through the outgoing mail server (a fake one too)
// and the reading back of what was sent, and the account's password.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "framework/palvik/EMailMessage.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ESecretStore.h"
#include "framework/zephal/ZephalManager.h"
#include "tests/PrivateTmpdir.h"
#include "tests/fixtures/ExchangeMail.h"
#include "tests/fixtures/ImapPeer.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/SmtpListener.h"

namespace zephal_manager_test {

namespace fs = std::filesystem;

const PrivateTmpdir& g_tmp = UsePrivateTmpdir("/tmp/zephal-test-XXXXXX");

// The manager with its pending list and its fetch in the open.
class Manager : public ZephalManager {
 public:
  using ZephalManager::m_incoming;
  bool Fetch(const Chaine& id, EMailMessage& mail) {
    std::lock_guard<std::mutex> lock(GetLock());
    const bool ok = iBeforeMapi() && FetchIncoming(id, mail);
    iAfterMapi(true);
    return ok;
  }
};

std::vector<std::string> Ids(const Manager& manager) {
  std::vector<std::string> ids;
  for (const Chaine& id : manager.m_incoming) ids.emplace_back(id.GetString());
  return ids;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class ZephalManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::path(g_tmp.Path()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    m_box = m_root / "box";
    fs::create_directories(m_root / "settings");
    fs::create_directories(m_box);
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_root / "settings").c_str());
  }
  void TearDown() override { fs::remove_all(m_root); }

  // Every settings file of the test, whole.
  std::string SettingsFiles() {
    std::string all;
    for (const auto& entry : fs::recursive_directory_iterator(m_root / "settings"))
      if (entry.is_regular_file() && entry.path().filename() != "secrets.ini") all += Read(entry.path());
    return all;
  }

  fs::path m_root;
  fs::path m_box;
  std::unique_ptr<ScopedEnv> m_settings;
  ScopedEnv m_noKeyring{"DBUS_SESSION_BUS_ADDRESS", nullptr};
};

TEST_F(ZephalManagerTest, TheFolderListsTheExchangeMessagesOfTrustedSendersAndTouchesNoOther) {
  fs::create_directories(m_box / "sub.eml");
  const std::string trusted = ExchangeMail("agence@example.org", {{"Pieces.xml", "<x/>"}});
  Write(m_box / "a.eml", trusted);
  Write(m_box / "b.EML", ExchangeMail("AGENCE@example.ORG", {}));
  const std::string intruder = ExchangeMail("intrus@example.org", {{"Pieces.xml", "<x/>"}});
  Write(m_box / "c.eml", intruder);
  Write(m_box / "d.eml", ExchangeMail("agence@example.org", {}, "", "", false));
  Write(m_box / "e.txt", trusted);
  Write(m_box / ".f.eml", trusted);
  fs::create_symlink(m_box / "a.eml", m_box / "g.eml");
  UseExchangeFolder(m_box.string(), "autre@example.org; Agence@Example.org");
  const auto before = fs::last_write_time(m_box / "c.eml");

  Manager manager;
  manager.LoadSettings();
  EXPECT_TRUE(manager.ParseIncoming(true));
  EXPECT_EQ(Ids(manager), (std::vector<std::string>{"a.eml", "b.EML"}));
  EXPECT_EQ(Read(m_box / "c.eml"), intruder);
  EXPECT_EQ(fs::last_write_time(m_box / "c.eml"), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(m_box), fs::directory_iterator()), 8) << "nothing added nor removed";
  EXPECT_TRUE(manager.IsTrustedSender("AUTRE@example.org"));
  EXPECT_FALSE(manager.IsTrustedSender("intrus@example.org"));

  // A message that went leaves the list when it is made again, not when
  // the new ones are added to it; a new one comes after the others.
  fs::remove(m_box / "a.eml");
  Write(m_box / "h.eml", trusted);
  EXPECT_TRUE(manager.ParseIncoming(false));
  EXPECT_EQ(Ids(manager), (std::vector<std::string>{"a.eml", "b.EML", "h.eml"}));
  EXPECT_TRUE(manager.ParseIncoming(true));
  EXPECT_EQ(Ids(manager), (std::vector<std::string>{"b.EML", "h.eml"}));
  // A trusted message replaced by another sender's is not fetched.
  Write(m_box / "h.eml", ExchangeMail("intrus@example.org", {}));
  EMailMessage mail;
  EXPECT_FALSE(manager.Fetch("h.eml", mail));
  EXPECT_FALSE(manager.Fetch("../box/b.EML", mail)) << "an identifier is never a path";

  // No folder, or one that is gone: nothing pending, and the caller told
  // why.
  fs::remove_all(m_box);
  EXPECT_FALSE(manager.ParseIncoming(true));
  EXPECT_EQ(manager.GetError(), Chaine("le dossier des messages n'existe pas"));
}

TEST_F(ZephalManagerTest, ASentMessageCarriesItsTextsAndFilesAndReadsBackTheSame) {
  SmtpListener server;
  UseExchangeFolder(m_box.string(), "siege@example.org", server.Port());
  Manager manager;
  manager.LoadSettings();
  const fs::path file = m_root / "Pieces.xml";
  Write(file, "<Zelk_Zephal/>");
  ZephalMsg message;
  message.Recipient().Set("Agence", "agence@example.org; compta@example.org", "", "", "Korvane", "Société Dupont");
  message.Reference() = "Société Dupont";
  Chaine data;
  for (int i = 1; i <= 40; ++i) data += Chaine(i > 1 ? "| " : "") + "Facture n° " + Chaine(std::to_string(i).c_str()) + " du 31/12/2026, Hélène";
  message.Data() = data;
  message.SetSubject("Factures");
  ASSERT_TRUE(message.AddFile(file.c_str(), true));
  fs::remove(file);  // read at once: the file may go
  ASSERT_TRUE(manager.SendMessageA(message)) << manager.GetError().GetString();
  EXPECT_EQ(server.Recipients(), (std::vector<std::string>{"<agence@example.org>", "<compta@example.org>"}));
  const std::string sent = server.Data();
  EXPECT_NE(sent.find("X-Zephal-Reference: =?windows-1252?B?"), std::string::npos);
  for (size_t at = 0, end; (end = sent.find("\r\n", at)) != std::string::npos; at = end + 2)
    EXPECT_LE(end - at, 998u) << "a line longer than the protocol allows";

  // The copy of what went out, read back as a received message.
  fs::path copy;
  for (const auto& entry : fs::directory_iterator(m_box / "Envoyes")) copy = entry.path();
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EMailMessage mail;
  ASSERT_TRUE(mail.LireFichier(copy.c_str()));
  ZephalMsg received;
  ASSERT_TRUE(received.FromMsg("x.eml", mail, mail.destinataires.at(0)));
  EXPECT_EQ(received.Reference(), Chaine("Société Dupont"));
  EXPECT_EQ(received.Data(), data);
  EXPECT_EQ(received.GetSubject(), Chaine("Factures"));
  EXPECT_EQ(received.Sender().GetAddress(), Chaine("siege@example.org"));
  EXPECT_EQ(received.Sender().GetProgram(), Chaine("Korvane"));
  EXPECT_EQ(received.Sender().GetFolder(), Chaine("Société Dupont"));
  EXPECT_EQ(received.Recipient().GetAddress(), Chaine("agence@example.org"));
  ASSERT_EQ(received.GetMessageA().Files.size(), 1u);
  const ZephalAttachedFile& attached = received.GetMessageA().Files[0];
  EXPECT_EQ(attached.DisplayName, Chaine("Pieces.xml"));
  // Under a name of its own, in a folder only the user may enter.
  const fs::path path = attached.PathName.GetString();
  EXPECT_EQ(path.filename(), "piece1");
  EXPECT_EQ(Read(path), "<Zelk_Zephal/>");
  EXPECT_EQ(fs::status(path.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  {
    ZephalMsg copyOfIt = received;
    received = ZephalMsg();
    EXPECT_TRUE(fs::exists(path)) << "a copy of the message keeps its files";
  }
  EXPECT_FALSE(fs::exists(path.parent_path())) << "the files go with the last copy";
}

TEST_F(ZephalManagerTest, AMessageThatDoesNotGoOutLeavesNoCopy) {
  SmtpListener refusing(550);
  UseExchangeFolder(m_box.string(), "", refusing.Port());
  Manager manager;
  manager.LoadSettings();
  ZephalMsg message;
  message.Recipient().Set("Agence", "agence@example.org", "", "", "", "");
  EXPECT_FALSE(message.AddFile((m_root / "absent.xml").c_str(), true));
  ASSERT_TRUE(message.AddFile((m_root / "later.xml").c_str(), false));
  EXPECT_FALSE(manager.SendMessageA(message)) << "a file read at sending that is gone";
  Write(m_root / "later.xml", "x");
  EXPECT_FALSE(manager.SendMessageA(message)) << "the server refuses";
  EXPECT_FALSE(manager.GetError().IsEmpty());
  EXPECT_FALSE(fs::exists(m_box / "Envoyes"));
}

TEST_F(ZephalManagerTest, TheImapMailboxIsOnlyLookedAtAndOnlyTrustedMessagesListed) {
  ImapPeer peer;
  const uint32_t trusted = peer.Add(ExchangeMail("agence@example.org", {{"fenk.b2f", "zip"}}));
  const uint32_t intruder = peer.Add(ExchangeMail("intrus@example.org", {{"fenk.b2f", "zip"}}));
  const uint32_t plain = peer.Add(ExchangeMail("agence@example.org", {}, "", "", false));
  const uint32_t second = peer.Add(ExchangeMail("agence@example.org", {{"Pieces.xml", "<x/>"}}));
  UseExchangeImap(peer.Port(), "agence@example.org");
  Manager manager;
  manager.LoadSettings();
  ASSERT_TRUE(manager.ParseIncoming(true)) << manager.GetError().GetString();
  EXPECT_EQ(Ids(manager), (std::vector<std::string>{"7." + std::to_string(trusted), "7." + std::to_string(second)}));
  EMailMessage mail;
  ASSERT_TRUE(manager.Fetch(manager.m_incoming[1], mail));
  EXPECT_EQ(mail.pieces.at(0).nom, Chaine("Pieces.xml"));
  for (uint32_t uid : {trusted, intruder, plain, second}) {
    EXPECT_FALSE(peer.IsSeen(uid)) << uid;
    EXPECT_FALSE(peer.IsDeleted(uid)) << uid;
  }
  for (const std::string& command : peer.Commands()) {
    EXPECT_EQ(command.find("STORE"), std::string::npos) << command;
    if (command.find("UID FETCH " + std::to_string(intruder)) == 0) {
      EXPECT_NE(command.find("PEEK[HEADER]"), std::string::npos) << "another sender's message read beyond its header";
    }
  }

  // Deleted once imported; a name of the mailbox before it was rebuilt
  // names nothing any more.
  ZephalMsg imported;
  ASSERT_TRUE(imported.FromMsg(manager.m_incoming[0], mail, Chaine()));
  peer.SetUidValidity(8);
  manager.LoadSettings();
  EXPECT_FALSE(manager.DeleteMessage(imported));
  EXPECT_TRUE(peer.HasMessage(trusted));
  ASSERT_TRUE(manager.ParseIncoming(true));
  ZephalMsg again;
  ASSERT_TRUE(again.FromMsg(manager.m_incoming[0], mail, Chaine()));
  EXPECT_TRUE(manager.DeleteMessage(again));
  EXPECT_FALSE(peer.HasMessage(trusted));
  EXPECT_TRUE(peer.HasMessage(intruder));
}

TEST_F(ZephalManagerTest, ThePasswordLivesInTheSecretStoreAndReachesOnlyTheServer) {
  ImapPeer peer;
  UseExchangeImap(peer.Port(), "agence@example.org");
  ERegValue(ERegKey("Zephal"), "MotDePasse").Set(Chaine("s3cret-de-test"));
  Manager manager;
  manager.LoadSettings();
  EXPECT_EQ(SettingsFiles().find("s3cret-de-test"), std::string::npos);
  std::string stored;
  ASSERT_TRUE(ESecretStore::Read("Zephal", stored));
  EXPECT_EQ(stored, "s3cret-de-test");
  manager.ParseIncoming(true);
  bool login = false;
  for (const std::string& command : peer.Commands())
    login = login || (command.rfind("LOGIN ", 0) == 0 && command.find("s3cret-de-test") != std::string::npos);
  EXPECT_TRUE(login) << "the server got the password";

  // Plain text to another name than 127.0.0.1: refused before the login.
  ImapPeer other;
  UseExchangeImap(other.Port(), "agence@example.org", "localhost");
  manager.LoadSettings();
  EXPECT_FALSE(manager.ParseIncoming(true));
  EXPECT_FALSE(manager.GetError().IsEmpty());
  EXPECT_EQ(std::string(manager.GetError().GetString()).find("s3cret"), std::string::npos);
  for (const std::string& command : other.Commands()) EXPECT_EQ(command.find("LOGIN"), std::string::npos) << command;
}

}  // namespace zephal_manager_test
