#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include "data/EAppServices.h"
#include "register/payment/CCashDro.h"
#include "register/payment/CashDroAnswer.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/register/payment/FakePeers.h"
#include <QDialog>

namespace {

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

QByteArray Answer(const QByteArray& amount) {
  return "<?xml version=\"1.0\"?><Respuesta><ImporteCobrado>" + amount + "</ImporteCobrado></Respuesta>";
}

// The waiting window, by its title.
bool Waiting(QWidget* window) {
  Chaine caption;
  caption.LoadString(7433);
  return window->windowTitle() == ToQString(caption);
}

class CashDroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    m_requests = m_file.Folder("import");
    m_answers = m_file.Folder("traite");
    m_program = m_file.Folder("exe");
    SettingsFile::Touch(m_program + "/CashDro.exe");
    MakeExecutable(m_program + "/CashDro.exe");
    m_exe = m_station.Program(programmes_poste::Lien::kCashDro, "cashdro");
    Configure("");
    // The fake machine: answers the request it finds at each check.
    m_clock.onWait = [this] {
      if (!m_reply || !QFile::exists(m_requests + "/Vxxxxxxxxxxx.txt")) return;
      m_request = Read(m_requests + "/Vxxxxxxxxxxx.txt");
      m_reply();
      m_reply = nullptr;
    };
  }
  void Configure(const QString& more) {
    m_file.Write("[CashDro]\nActif=1\nCheminImport=" + m_requests + "\nCheminTraite=" + m_answers +
                 "\nCheminExe=" + m_program + "\n" + more);
  }
  static void MakeExecutable(const QString& path) {
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
  }
  std::unique_ptr<CCashDro> Machine() {
    auto machine = std::make_unique<CCashDro>(m_file.settings, &m_clock, &m_programs);
    m_programs.running = true;
    machine->Lancer();
    return machine;
  }
  void ReplyWith(const char* name, const QByteArray& content) {
    m_reply = [this, name, content] { SettingsFile::Touch(m_answers + "/" + name, content); };
  }

  SettingsFile m_file;
  Workstation m_station;
  QString m_requests, m_answers, m_program, m_exe;
  FakeClock m_clock;
  FakePrograms m_programs;
  std::function<void()> m_reply;
  QByteArray m_request;
};

TEST(CashDroFieldsTest, RequestTextsAndAnswerAmounts) {
  EXPECT_EQ(CCashDro::TexteMontant(42.304), Chaine("4230"));
  EXPECT_EQ(CCashDro::TexteMontant(-5), Chaine("-500"));
  EXPECT_EQ(CCashDro::TexteMontant(0.125), Chaine("13"));
  EXPECT_EQ(CCashDro::TexteMontant(-0.125), Chaine("-13"));
  struct Case {
    QByteArray text;
    std::optional<int64_t> cents;
  } cases[] = {
      {Answer("5000"), 5000},
      {Answer(" 4230\n"), 4230},
      {Answer("12abc"), std::nullopt},
      {Answer("-100"), std::nullopt},
      {Answer("42.30"), std::nullopt},
      {Answer(""), std::nullopt},
      {Answer("100001"), std::nullopt},  // above ten times 42.30 and above 1000.00
      {Answer("100000"), 100000},
      {"<Respuesta/>", std::nullopt},
      {"pas du XML", std::nullopt},
      {"<a><b><ImporteCobrado>5</ImporteCobrado></b></a>", std::nullopt},  // not a child of the root
  };
  for (const Case& c : cases) EXPECT_EQ(cashdro::AmountTaken(c.text.toStdString(), 4230), c.cents) << c.text.toStdString();
  // Nested too deep, or too large.
  std::string deep = "<r>";
  for (int i = 0; i < 40; ++i) deep += "<n>";
  for (int i = 0; i < 40; ++i) deep += "</n>";
  deep += "<ImporteCobrado>5</ImporteCobrado></r>";
  EXPECT_EQ(cashdro::AmountTaken(deep, 4230), std::nullopt);
  std::string large = Answer("5000").toStdString() + std::string(cashdro::kMaxAnswerSize, ' ');
  EXPECT_EQ(cashdro::AmountTaken(large, 4230), std::nullopt);
}

TEST_F(CashDroTest, StartWaitsTheLaunchDelayUnlessRunning) {
  struct Case {
    const char* setting;
    int wait;
  } cases[] = {{"", 10000}, {"SleepLaunchCashDroExe=0\n", 10000}, {"SleepLaunchCashDroExe=3\n", 3000}};
  for (const Case& c : cases) {
    Configure(c.setting);
    m_clock.waits.clear();
    m_programs.started.clear();
    m_programs.running = false;
    CCashDro machine(m_file.settings, &m_clock, &m_programs);
    machine.Lancer();
    EXPECT_TRUE(machine.IsLance());
    EXPECT_EQ(m_programs.started, std::vector<QString>{m_exe});
    EXPECT_EQ(m_clock.waits, std::vector<int>{c.wait}) << c.setting;
  }
  // Already running: not started again, no wait.
  m_clock.waits.clear();
  m_programs.started.clear();
  m_programs.running = true;
  CCashDro running(m_file.settings, &m_clock, &m_programs);
  running.Lancer();
  EXPECT_TRUE(running.IsDisponible());
  EXPECT_TRUE(m_programs.started.empty());
  EXPECT_TRUE(m_clock.waits.empty());
}

TEST_F(CashDroTest, OnlyTheWorkstationsProgramIsStartedAsItIsNamed) {
  // The dossier's folder holds a runnable "CashDro.exe": it is never what
  // runs. No program set, a relative path, one the owner may not run, one
  // that the group or the others may change, a folder: nothing is started.
  m_programs.running = false;
  const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
  struct Case {
    const char* what;
    std::function<void()> set;
  } cases[] = {
      {"none", [] { programmes_poste::Set(programmes_poste::Lien::kCashDro, Chaine()); }},
      {"relative", [] { programmes_poste::Set(programmes_poste::Lien::kCashDro, Chaine("cashdro")); }},
      {"not executable",
       [this] { m_station.Program(programmes_poste::Lien::kCashDro, "cashdro", QFileDevice::ReadOwner | QFileDevice::WriteOwner); }},
      {"group writable", [&] { m_station.Program(programmes_poste::Lien::kCashDro, "cashdro", owner | QFileDevice::WriteGroup); }},
      {"world writable", [&] { m_station.Program(programmes_poste::Lien::kCashDro, "cashdro", owner | QFileDevice::WriteOther); }},
      {"folder", [this] { programmes_poste::Set(programmes_poste::Lien::kCashDro, FromQString(m_program)); }},
  };
  for (const Case& c : cases) {
    c.set();
    CCashDro machine(m_file.settings, &m_clock, &m_programs);
    machine.Lancer();
    EXPECT_FALSE(machine.IsLance()) << c.what;
  }
  EXPECT_TRUE(m_programs.started.empty());
  EXPECT_TRUE(m_clock.waits.empty());
  // A name holding ";" and blanks: that very file, as one argument-free
  // program.
  const QString odd = m_station.Program(programmes_poste::Lien::kCashDro, "caisse; rm -rf x &");
  CCashDro machine(m_file.settings, &m_clock, &m_programs);
  machine.Lancer();
  EXPECT_TRUE(machine.IsLance());
  EXPECT_EQ(m_programs.started, std::vector<QString>{odd});
}

TEST_F(CashDroTest, AnOkAnswerGivesTheAmountTaken) {
  auto machine = Machine();
  // Answers of an earlier payment are deleted before the request.
  SettingsFile::Touch(m_answers + "/VXXXXXXXXXXX.ok", Answer("1"));
  SettingsFile::Touch(m_answers + "/Vxxxxxxxxxxx.KO", Answer("1"));
  ReplyWith("Vxxxxxxxxxxx.OK", Answer("5000"));
  double taken = 0;
  EXPECT_EQ(machine->Encaisser(42.304, taken), CCashDro::kOK);
  EXPECT_EQ(m_request, "4230");
  EXPECT_DOUBLE_EQ(taken, 50);
  EXPECT_FALSE(QFile::exists(m_answers + "/VXXXXXXXXXXX.ok"));
  EXPECT_FALSE(QFile::exists(m_answers + "/Vxxxxxxxxxxx.KO"));
  // Nothing left under a temporary name.
  EXPECT_EQ(QDir(m_requests).entryList(QDir::Files), QStringList{"Vxxxxxxxxxxx.txt"});

  // Both answers at the first check: the OK one is read. Lower case found.
  m_reply = [this] {
    SettingsFile::Touch(m_answers + "/vxxxxxxxxxxx.ko", Answer("100"));
    SettingsFile::Touch(m_answers + "/vxxxxxxxxxxx.ok", Answer("4230"));
  };
  EXPECT_EQ(machine->Encaisser(42.3, taken), CCashDro::kOK);
  EXPECT_DOUBLE_EQ(taken, 42.3);
}

TEST_F(CashDroTest, RefusalsAndOkAnswersWithoutAnAmount) {
  auto machine = Machine();
  struct Case {
    const char* file;
    QByteArray content;
    int result;
    double taken;
  } cases[] = {
      {"Vxxxxxxxxxxx.KO", Answer("2000"), CCashDro::kKO, 20},
      {"Vxxxxxxxxxxx.KO", "pas du XML", CCashDro::kKO, -1},
      {"Vxxxxxxxxxxx.OK", "<Respuesta/>", CCashDro::kKO, -1},
      {"Vxxxxxxxxxxx.OK", Answer("12abc"), CCashDro::kKO, -1},
      {"Vxxxxxxxxxxx.OK", Answer("5000") + QByteArray(10 * 1024 * 1024, ' '), CCashDro::kKO, -1},
  };
  for (const Case& c : cases) {
    ReplyWith(c.file, c.content);
    double taken = 0;
    EXPECT_EQ(machine->Encaisser(42.3, taken), c.result) << c.file;
    EXPECT_DOUBLE_EQ(taken, c.taken) << c.file;
  }
  // The ticket's side: message 7431, then the one-payment dialog with the
  // amount due, never a payment of -1.
  EMessageRecorder recorder;
  ReplyWith("Vxxxxxxxxxxx.OK", "<Respuesta/>");
  double amount = 0;
  EXPECT_EQ(machine->EncaisserTicket(42.304, 2, amount), CCashDro::kSaisir);
  EXPECT_DOUBLE_EQ(amount, 42.3);
  ASSERT_EQ(recorder.Messages().size(), 1u);
  Chaine text;
  text.LoadString(7431);
  EXPECT_EQ(recorder.Messages()[0].instruction, text);
}

TEST_F(CashDroTest, NothingIsDoneWithoutFoldersOrSettings) {
  // A missing answer folder: 0, no request written.
  QDir(m_answers).removeRecursively();
  auto machine = Machine();
  double taken = 0;
  EXPECT_EQ(machine->Encaisser(10, taken), CCashDro::kRien);
  EXPECT_DOUBLE_EQ(taken, -1);
  EXPECT_FALSE(QFile::exists(m_requests + "/Vxxxxxxxxxxx.txt"));
  EMessageRecorder recorder;
  double amount = 0;
  EXPECT_EQ(machine->EncaisserTicket(10, 2, amount), CCashDro::kSaisir);
  EXPECT_DOUBLE_EQ(amount, 10);
  Chaine text;
  text.LoadString(7432);
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(recorder.Messages()[0].instruction, text);
  // Not active, or never started: not available.
  m_file.Write("[CashDro]\nActif=0\n");
  EXPECT_FALSE(Machine()->IsDisponible());
  Configure("");
  CCashDro unstarted(m_file.settings, &m_clock, &m_programs);
  EXPECT_FALSE(unstarted.IsDisponible());
}

TEST_F(CashDroTest, CancelInTheWaitingWindowWritesTheCancelFile) {
  auto machine = Machine();
  // No answer ever; the cashier presses Escape in the waiting window.
  int checks = 0;
  m_clock.onWait = [&checks] {
    if (++checks != 3) return;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible() && Waiting(dialog))
        QTest::keyClick(dialog, Qt::Key_Escape);
  };
  double taken = 0;
  EXPECT_EQ(machine->Encaisser(42.3, taken), CCashDro::kAnnule);
  EXPECT_EQ(checks, 3);
  EXPECT_DOUBLE_EQ(taken, -1);
  EXPECT_EQ(Read(m_requests + "/Cancel.txt"), QByteArray());
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (Waiting(window)) {
      EXPECT_FALSE(window->isVisible());
    }
  }
}

TEST_F(CashDroTest, TheRealWaitKeepsTheScreenAliveUntilTheAnswer) {
  CAttenteBoucle loop;
  m_programs.running = true;
  CCashDro machine(m_file.settings, &loop, &m_programs);
  machine.Lancer();
  // The fake machine's program: a timer that watches the request folder.
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [this] {
    if (QFile::exists(m_requests + "/Vxxxxxxxxxxx.txt"))
      SettingsFile::Touch(m_answers + "/Vxxxxxxxxxxx.OK", Answer("4230"));
  });
  watcher.start(150);
  double taken = 0;
  EXPECT_EQ(machine.Encaisser(42.3, taken), CCashDro::kOK);
  EXPECT_DOUBLE_EQ(taken, 42.3);
}

}  // namespace

TEST(ProgramsTest, RunningProgramsAreFoundInProcByExecutableName) {
  CProgrammesSysteme programs;
  const QString self = QFileInfo(QFile::symLinkTarget("/proc/self/exe")).fileName();
  EXPECT_TRUE(programs.EstLance(self));
  EXPECT_TRUE(programs.EstLance(self.toUpper()));
  EXPECT_FALSE(programs.EstLance("CashDro.exe"));
  EXPECT_FALSE(programs.Lancer("/nonexistent/CashDro.exe", "/nonexistent"));
}
