#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "register/payment/COpenScaleLink.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/register/payment/FakePeers.h"

namespace {

using scale_fields::Amount;
using scale_fields::Count;

class ScaleLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = m_file.Folder("balance");
    SettingsFile::Touch(m_folder + "/bal.exe");
    m_program = m_station.Program(programmes_poste::Lien::kBalance, "balance");
    WritePort(m_scale.Port());
    Configure("UpScale=1\nCashDrawer=0\n");
  }
  void Configure(const QString& more, const QString& folder = QString()) {
    m_file.Write("[OpenScale]\nActif=1\nChemin=" + (folder.isNull() ? m_folder : folder) + "\n" + more);
  }
  void WritePort(quint16 port) { SettingsFile::Touch(m_folder + "/porttcp.cfg", QByteArray::number(port) + "\r\n"); }
  std::unique_ptr<COpenScaleLink> Link(bool company = true) {
    auto link = std::make_unique<COpenScaleLink>(m_file.settings, company, &m_clock, &m_programs);
    link->SetTimeout(400);
    return link;
  }
  // Started, with what the start sent forgotten.
  std::unique_ptr<COpenScaleLink> Started() {
    auto link = Link();
    EXPECT_EQ(link->Demarrer(), 0);
    m_scale.received.clear();
    return link;
  }

  // The application comes first: the fake scale's server listens on its event loop.
  struct Qt {
    Qt() { EnsureQt(); }
  } m_qt;
  SettingsFile m_file;
  Workstation m_station;
  QString m_folder, m_program;
  FakeScale m_scale;
  FakeClock m_clock;
  FakePrograms m_programs;
};

TEST(ScaleFieldsTest, Encodings) {
  EXPECT_EQ(Amount(12.5, 6), "001250");
  EXPECT_EQ(Amount(12345.678, 6), "123456");
  EXPECT_EQ(Amount(0, 6), "000000");
  EXPECT_EQ(Count(150), "99");
  EXPECT_EQ(Count(5), "05");
  EXPECT_EQ(Count(-20), "-9");
  EXPECT_EQ(Count(42), "42");
  EXPECT_EQ(scale_fields::Text("POMMES", 8), "POMMES  ");
  EXPECT_EQ(scale_fields::Text("POMMES GOLDEN EXTRA", 16), "POMMES GOLDEN EX");
  // A label cannot end the command early.
  EXPECT_EQ(scale_fields::Text("A\r\nB", 6), "A  B  ");
}

TEST(ScaleFieldsTest, AnswersAndPortsAreReadStrictly) {
  struct Case {
    const char* answer;
    bool status;
    double weight;
  } cases[] = {
      {"KOKO", true, 0},                  // four characters: accepted
      {"ABCDEFG001.25OK000\r\n", true, 1.25},
      {"ABCDEFG001.25KO000\r\n", false, 1.25},
      {"ABCDEFG000125OK000", true, 125},
      {"123456789012", true, 0},         // 12 characters: no weight
      {"0000000-12abOK000\r\n", true, 0},   // no number
      {"0000000   .  OK000\r\n", true, 0},
      {"", true, 0},
  };
  for (const Case& c : cases) {
    QByteArray answer(c.answer);
    EXPECT_EQ(scale_fields::Status(answer), c.status) << c.answer;
    EXPECT_DOUBLE_EQ(scale_fields::Weight(answer), c.weight) << c.answer;
  }
  EXPECT_FALSE(scale_fields::HasWeight("ABCDEFG0000 0OK000"));
  EXPECT_TRUE(scale_fields::HasWeight("ABCDEFG000120OK000"));
  struct Port {
    const char* text;
    quint16 port;
  } ports[] = {{"5001\r\n", 5001}, {"", 1000}, {"0", 1000}, {"65535", 65535}, {"65536", 1000}, {"12a", 1000},
               {"-5", 1000}, {"999999999999", 1000}};
  for (const Port& p : ports) EXPECT_EQ(scale_fields::Port(p.text), p.port) << p.text;
}

TEST_F(ScaleLinkTest, StartSendsTheStartUpCommandsAndTheClearCommand) {
  auto link = Link();
  EXPECT_EQ(link->Demarrer(), 0);
  EXPECT_TRUE(link->EstConnecte());
  EXPECT_EQ(m_scale.received, (std::vector<QByteArray>{"EPLCMD062\r\n", "EPLCMD018\r\n"}));
  // Not running: the workstation's program is started, never the dossier
  // folder's "bal.exe", then the default delay.
  ASSERT_EQ(m_programs.started.size(), 1u);
  EXPECT_EQ(m_programs.started[0], m_program);
  EXPECT_EQ(m_clock.waits, std::vector<int>{15000});

  Configure("UpScale=0\nSleepLaunchBalExe=3\n");
  m_scale.received.clear();
  m_programs.running = true;
  m_clock.waits.clear();
  auto other = Link();
  EXPECT_EQ(other->Demarrer(), 0);
  EXPECT_EQ(m_scale.received, (std::vector<QByteArray>{"EPLCMD063\r\n", "EPLCMD018\r\n"}));
  EXPECT_EQ(m_programs.started.size(), 1u);  // running already: not started again, no wait
  EXPECT_TRUE(m_clock.waits.empty());
  EXPECT_EQ(other->GetDelai(), 3000);
}

TEST_F(ScaleLinkTest, StartFailures) {
  EXPECT_EQ(Link(false)->Demarrer(), 1);
  m_file.Write("[OpenScale]\nActif=0\nChemin=" + m_folder + "\n");
  EXPECT_EQ(Link()->Demarrer(), 1);
  m_file.Write("[OpenScale]\nActif=1\n");
  EXPECT_EQ(Link()->Demarrer(), 2);
  Configure("", m_file.Folder("vide"));
  EXPECT_EQ(Link()->Demarrer(), 3);
  Configure("");
  m_programs.startable = false;
  EXPECT_EQ(Link()->Demarrer(), 4);
  EXPECT_TRUE(m_scale.received.empty());
  m_programs.startable = true;
  // No workstation program, or one that others may change: nothing is
  // started, whatever the dossier's folder holds.
  m_programs.started.clear();
  for (const auto permissions : {QFileDevice::Permissions(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                                 QFileDevice::WriteOther | QFileDevice::ExeOther}) {
    if (permissions)
      m_station.Program(programmes_poste::Lien::kBalance, "balance", permissions);
    else
      programmes_poste::Set(programmes_poste::Lien::kBalance, Chaine());
    EXPECT_EQ(Link()->Demarrer(), 4);
  }
  EXPECT_TRUE(m_programs.started.empty());
  EXPECT_TRUE(m_clock.waits.empty());
  m_station.Program(programmes_poste::Lien::kBalance, "balance");
  // Nobody listening on the port of the file.
  quint16 closed;
  {
    QTcpServer gone;
    gone.listen(QHostAddress::LocalHost, 0);
    closed = gone.serverPort();
  }
  WritePort(closed);
  auto link = Link();
  EXPECT_EQ(link->Demarrer(), 5);
  EXPECT_FALSE(link->EstConnecte());
  // Every command of a link without connection sends nothing.
  EXPECT_FALSE(link->Effacer());
  EXPECT_EQ(link->Peser(2, "POMMES"), 0);
  EXPECT_TRUE(m_scale.received.empty());
}

TEST_F(ScaleLinkTest, CommandsAndTheirFields) {
  auto link = Started();
  m_scale.answer = [](const QByteArray& command) -> QByteArray {
    if (command.startsWith("EPLCMD019")) return "ABCDEFG001.25OK000\r\n";
    if (command.startsWith("EPLCMD020")) return "123456789012";
    if (command == "EPLCMD002") return "ABCDEFG000000OK000\r\n";  // no weight
    return "OK\r\n";
  };
  EXPECT_DOUBLE_EQ(link->Peser(12.5, "POMMES"), 1.25);
  EXPECT_EQ(link->Peser(12.5, "POMMES", true), 0);  // 12 characters
  link->AfficherLigne(150, 3.5, "POIRES");
  link->AfficherTotal(3, 42.3, 2);
  link->NouveauTicket();
  EXPECT_TRUE(link->Tare());
  EXPECT_FALSE(link->OuvrirTiroir());
  EXPECT_EQ(m_scale.received, (std::vector<QByteArray>{
                                  "EPLCMD019001250POMMES          000000\r\n",
                                  "EPLCMD020001250POMMES          000000\r\n",
                                  "EPLCMD02199000350POIRES          0\r\n",
                                  "EPLCMD017-----  OPER       3TOTAL : 42.30    \r\n",
                                  "EPLCMD016\r\n",
                                  "EPLCMD002\r\n",
                                  "EPLCMD008\r\n",
                              }));
  // A tare answer with a weight needs nothing more.
  m_scale.received.clear();
  m_scale.answer = [](const QByteArray&) -> QByteArray { return "ABCDEFG000120OK000\r\n"; };
  EXPECT_TRUE(link->Tare());
  EXPECT_EQ(m_scale.received, std::vector<QByteArray>{"EPLCMD002\r\n"});
  // A KO status.
  m_scale.answer = [](const QByteArray&) -> QByteArray { return "ABCDEFG000000KO000\r\n"; };
  EXPECT_FALSE(link->Effacer());
}

TEST_F(ScaleLinkTest, DrawerAndStop) {
  Configure("CashDrawer=1\nSleepLaunchBalExe=2\n");
  auto link = Started();
  EXPECT_TRUE(link->OuvrirTiroir());
  m_clock.waits.clear();
  // The program still runs when told to quit: waited for, under the wait
  // cursor, the settings' delay at most.
  m_programs.running = true;
  std::vector<bool> attente;
  m_clock.onWait = [&] {
    attente.push_back(QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == ::Qt::WaitCursor);
  };
  link->Arreter(true);
  m_clock.onWait = nullptr;
  EXPECT_FALSE(link->EstConnecte());
  EXPECT_EQ(m_scale.received, (std::vector<QByteArray>{"EPLCMD009\r\n", "EPLCMD099\r\n"}));
  EXPECT_EQ(m_clock.waits, std::vector<int>{2000});
  EXPECT_EQ(attente, std::vector<bool>{true});
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // Not running: not waited for.
  m_programs.running = false;
  auto arrete = Started();
  m_clock.waits.clear();
  arrete->Arreter(true);
  EXPECT_EQ(m_scale.received, std::vector<QByteArray>{"EPLCMD099\r\n"});
  EXPECT_TRUE(m_clock.waits.empty());
  m_scale.received.clear();
  // Without the quit flag: closed, nothing sent, no wait.
  auto other = Started();
  m_clock.waits.clear();
  other->Arreter(false);
  EXPECT_FALSE(other->EstConnecte());
  EXPECT_TRUE(m_scale.received.empty());
  EXPECT_TRUE(m_clock.waits.empty());
}

// On the real clock: a program that quits soon after it is told to ends
// the wait then, well before the settings' delay.
TEST_F(ScaleLinkTest, TheStopEndsOnceTheProgramHasQuit) {
  Configure("SleepLaunchBalExe=5\n");
  m_programs.running = true;
  auto link = std::make_unique<COpenScaleLink>(m_file.settings, true, nullptr, &m_programs);
  link->SetTimeout(400);
  ASSERT_EQ(link->Demarrer(), 0);
  QTimer::singleShot(150, [this] { m_programs.running = false; });
  QElapsedTimer elapsed;
  elapsed.start();
  link->Arreter(true);
  EXPECT_GE(elapsed.elapsed(), 150);
  EXPECT_LT(elapsed.elapsed(), 1500);
}

TEST_F(ScaleLinkTest, AScaleThatNeverAnswersDoesNotFreezeTheScreen) {
  auto link = Started();
  m_scale.answer = [](const QByteArray&) { return QByteArray(); };
  struct Painted : QWidget {
    int paints = 0;
    void paintEvent(QPaintEvent*) override { ++paints; }
  } window;
  window.resize(100, 100);
  window.show();
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, &window, [&] { window.repaint(); });
  ticks.start(20);
  const int before = window.paints;
  QElapsedTimer elapsed;
  elapsed.start();
  EXPECT_EQ(link->Peser(2, "POMMES"), 0);
  EXPECT_LT(elapsed.elapsed(), 2000);
  EXPECT_GE(elapsed.elapsed(), 350);
  EXPECT_GT(window.paints, before + 5);
  // A late answer is not taken for the next command's.
  m_scale.answer = [](const QByteArray& command) -> QByteArray {
    return command == "EPLCMD018" ? "OK\r\n" : "ABCDEFG000000KO000\r\n";
  };
  EXPECT_TRUE(link->Effacer());
}

}  // namespace
