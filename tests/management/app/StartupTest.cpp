// The start of the program: its steps in order, the session on the
// demonstration dossier, the idle work, the batch jobs and their exit
// codes, the single instance, the login of a dossier's users, the end asked
// during the start and the message dialog.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QCloseEvent>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "base/ELoc.h"
#include "base/Path.h"
#include "base/sDate.h"
#include "data/CFolder.h"
#include "data/EAppServices.h"
#include "framework/mosgarn/EFolder.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/plandor/ZelkPrn.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "framework/wistral/ELogin2.h"
#include "framework/wistral/ELoginDlg.h"
#include "framework/wistral/EUserList.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CDemoDossier.h"
#include "management/app/CFatCloneExport.h"
#include "exchange/GZephalManager.h"
#include "management/app/CMainFrame.h"
#include "management/app/CTralonApp.h"
#include "tests/management/app/AppFolders.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/QtWindows.h"

namespace startup_test {

namespace {

namespace fs = std::filesystem;

// The application with its steps recorded.
class App : public CTralonApp {
 public:
  std::vector<std::string> steps;
  // The end is asked just before the dossier of the start opens.
  bool endBeforeOpening = false;

  bool CheckSingleInstance() override { return Step("CheckSingleInstance", CTralonApp::CheckSingleInstance()); }
  bool StartSession() override { return Step("StartSession", CTralonApp::StartSession()); }
  bool Login() override { return Step("Login", CTralonApp::Login()); }
  bool MakeMainFrame() { return CTralonApp::CreateMainFrame(); }
  void SetCountry() { CTralonApp::InitCountry(); }

 protected:
  void InitRegistry() override { Step("InitRegistry"), CTralonApp::InitRegistry(); }
  void InitCountry() override { Step("InitCountry"), CTralonApp::InitCountry(); }
  void InitReportPublishing() override { Step("InitReportPublishing"), CTralonApp::InitReportPublishing(); }
  void InitFolderRules() override { Step("InitFolderRules"), CTralonApp::InitFolderRules(); }
  bool DeclareInstallPackage(const GCommandLineInfo& info) override {
    return Step("DeclareInstallPackage", CTralonApp::DeclareInstallPackage(info));
  }
  void InitDocumentTypeNames() override { Step("InitDocumentTypeNames"), CTralonApp::InitDocumentTypeNames(); }
  bool CreateMainFrame() override { return Step("CreateMainFrame", CTralonApp::CreateMainFrame()); }
  bool LoadListFormats() override { return Step("LoadListFormats", CTralonApp::LoadListFormats()); }
  void ShowMainWindow() override { Step("ShowMainWindow"), CTralonApp::ShowMainWindow(); }
  bool ProcessStartupCommand() override {
    if (endBeforeOpening) RequestTermination();
    return Step("ProcessStartupCommand", CTralonApp::ProcessStartupCommand());
  }

 private:
  bool Step(const char* name, bool result = true) {
    steps.push_back(name);
    return result;
  }
};

// The modal windows that show while it lives, named: "login", or the
// window's object name. The first is given to `first`; the others, which
// should not show, are cancelled.
class ModalWatch {
 public:
  explicit ModalWatch(std::function<void(QWidget*)> first) {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this, first] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == m_last) return;
      m_last = modal;
      seen.push_back(dynamic_cast<ELoginDlg*>(modal) ? "login" : modal->objectName().toStdString());
      if (seen.size() == 1)
        first(modal);
      else if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    });
    m_timer.start();
  }
  std::vector<std::string> seen;

 private:
  QTimer m_timer;
  QPointer<QWidget> m_last;
};

// Each test in its own folders: data, settings, runtime (the single-instance
// mark), with no batch credentials from outside.
class Startup : public AppFolders {
 protected:
  // The demonstration dossier, made as the program makes it.
  std::string Dossier() {
    const Chaine path = CDemoDossier::Ensure();
    EXPECT_FALSE(path.IsEmpty());
    return path.GetString();
  }
  std::string DataFolder(const std::string& dossier) {
    CFolder folder;
    Chaine data;
    folder.Open(dossier.c_str());
    EXPECT_TRUE(folder.GetFiscalYearFolder(data, 0));
    return data.GetString();
  }
  // The usage log of the user's data folder.
  std::string UsageLog() const {
    std::ifstream log(m_root + "/data/tralon/usage.log");
    std::stringstream text;
    text << log.rdbuf();
    return text.str();
  }
  // MARIE may maintain the dossier (right 4), PAUL may not.
  void AddUsers(const std::string& dossier) {
    EUserList users;
    ASSERT_TRUE(users.Add("MARIE", "s3cret", {4}, false));
    ASSERT_TRUE(users.Add("PAUL", "mdp", {}, false));
    ASSERT_TRUE(users.Save(DataFolder(dossier).c_str()));
  }
  static void SetArguments(CTralonApp& app, const std::vector<std::string>& arguments) {
    std::vector<Chaine> list;
    for (const std::string& argument : arguments) list.push_back(argument.c_str());
    app.SetCommandLine(list);
  }
  // Runs the message loop of `app` until its main window closes, closing
  // it after `closeAfterMs` when nothing else does; the exit code.
  static int RunToEnd(CTralonApp& app, int closeAfterMs) {
    // A timer of this run only: a run that ends first leaves none behind to
    // fire into a later test.
    QTimer closing;
    closing.setSingleShot(true);
    QObject::connect(&closing, &QTimer::timeout, [&app] {
      if (app.GetMainWnd()) app.GetMainWnd()->close();
    });
    closing.start(closeAfterMs);
    app.Run();
    return app.ExitInstance();
  }
  // Runs until `done` holds (checked every 10 ms) or `limitMs` has passed,
  // then closes the main window: slow builds get the time they need.
  template <typename Done>
  static int RunUntil(CTralonApp& app, Done done, int limitMs) {
    QTimer poll;
    QElapsedTimer elapsed;
    elapsed.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if ((done() || elapsed.elapsed() > limitMs) && app.GetMainWnd()) app.GetMainWnd()->close();
    });
    poll.start(10);
    app.Run();
    return app.ExitInstance();
  }
  static bool Recorded(const EMessageRecorder& recorder, const char* part) {
    for (const ERecordedMessage& message : recorder.Messages())
      if (std::string(message.content.GetString()).find(part) != std::string::npos ||
          std::string(message.instruction.GetString()).find(part) != std::string::npos)
        return true;
    return false;
  }

};

// A process started in the C locale (as a service or a bare terminal
// starts it) still reads and writes a French dossier's dates day first and
// its numbers with a decimal comma: in the record layer's texts and in the
// date controls.
TEST_F(Startup, TheCountrysFormatsHoldWhateverTheProcessLocale) {
  const uint32_t lcid = ELoc::GetFormatLCID();
  const QLocale locale;
  ELoc::SetFormatLCID(0x0409);
  QLocale::setDefault(QLocale::c());
  App app;
  app.SetCountry();
  EXPECT_EQ(std::string(ELoc::FormatDate(sDate(29, 12, 2026)).GetString()), "29/12/2026");
  sDate lue;
  ASSERT_TRUE(ELoc::ParseDate("01/03/2023", lue));
  EXPECT_EQ(lue.day, 1);
  EXPECT_EQ(lue.month, 3);
  EXPECT_NE(std::string(ELoc::FormatNumber(1234.5, 2, false).GetString()).find(",50"), std::string::npos);
  QDateEdit date(QDate(2026, 12, 29));
  EXPECT_EQ(date.text(), QStringLiteral("29/12/2026"));
  ELoc::SetFormatLCID(lcid);
  QLocale::setDefault(locale);
}

TEST_F(Startup, StepsRunInOrderAndTheDemonstrationDossierOpensAndCloses) {
  App app;
  SetArguments(app, {});
  std::vector<int> tasks;
  for (int task = 0; task < 6; ++task)
    app.SetIdleTask(task, [&tasks, task] {
      tasks.push_back(task);
      return false;
    });
  ASSERT_TRUE(app.InitInstance());
  const std::vector<std::string> expected = {
      "CheckSingleInstance", "InitRegistry",    "InitCountry", "InitReportPublishing", "InitFolderRules",
      "DeclareInstallPackage", "InitDocumentTypeNames", "CreateMainFrame", "StartSession", "LoadListFormats",
      "Login",               "ShowMainWindow",  "ProcessStartupCommand"};
  // StartSession is recorded when it returns, after its own steps.
  std::vector<std::string> steps = app.steps;
  steps.erase(std::find(steps.begin(), steps.end(), "StartSession"));
  steps.insert(steps.begin() + 8, "StartSession");
  EXPECT_EQ(steps, expected);

  EXPECT_TRUE(app.IsDossierOpen());
  EXPECT_EQ(app.GetDossierPath(), CDemoDossier::GetPath());
  ASSERT_NE(app.GetMainWnd(), nullptr);
  EXPECT_TRUE(app.GetMainWnd()->isVisible());
  // The title names the demonstration shop after the program.
  EXPECT_EQ(app.GetMainWnd()->windowTitle(), u"Korvane - Le Panier du Marché"_qs);
  EXPECT_EQ(app.GetDocTypeNames(2).size(), 7u);
  EXPECT_EQ(app.GetStartLevel(), 1);
  // The demonstration dossier is made from the model data: its countries
  // are there from the first opening.
  EXPECT_GT(EAppServices::Get()->GetCachePays().size(), 200u);

  EXPECT_EQ(RunUntil(app, [&tasks] { return tasks.size() >= 6; }, 20000), 0);
  // Seven idle calls after the start and one more: every task once, in
  // turn, the dossier's own task included.
  ASSERT_GE(tasks.size(), 6u);
  EXPECT_EQ(std::vector<int>(tasks.begin(), tasks.begin() + 6), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_FALSE(app.IsDossierOpen());
  static_assert(std::is_unsigned_v<decltype(app.GetIdleCounter())>);

  // The second start finds the dossier made by the first.
  const auto made = fs::last_write_time(CDemoDossier::GetPath().GetString());
  EXPECT_EQ(CDemoDossier::Ensure(), CDemoDossier::GetPath());
  EXPECT_EQ(fs::last_write_time(CDemoDossier::GetPath().GetString()), made);
}

// What is given as the dossier and does not open: the start goes on
// without a dossier, and one message names the path and says why.
TEST_F(Startup, ADossierThatCannotOpenIsSaidWithItsPathAndReason) {
  const std::string dossier = Dossier();
  const std::string data = DataFolder(dossier);
  const std::string folder = m_root + "/Boutique.fenk";
  fs::create_directories(folder);
  const std::string stranger = m_root + "/notes.fenk";
  std::ofstream(stranger) << "[General]\r\nApplication=Autre\r\n";
  struct Case {
    const char* what;
    std::string argument;
    std::function<void()> arrange, restore;
    std::string reason;
  };
  const std::string dictionary = data + "/tralon.dic";
  const std::string moved = data + ".ailleurs";
  const Case cases[] = {
      {"a folder", m_root + "/data", nullptr, nullptr,
       "/data n'est pas un fichier de dossier : c'est un répertoire ou un périphérique."},
      {"a folder named like a dossier", folder, nullptr, nullptr, "Boutique.fenk n'est pas un fichier de dossier"},
      {"a device", "/dev/null", nullptr, nullptr, "/dev/null n'est pas un fichier de dossier"},
      {"a missing file", m_root + "/absent.fenk", nullptr, nullptr, "absent.fenk est introuvable."},
      {"another program's file", stranger, nullptr, nullptr, "notes.fenk n'est pas un dossier de ce logiciel."},
      {"a missing data folder", dossier, [&] { fs::rename(data, moved); }, [&] { fs::rename(moved, data); },
       "Le répertoire de données " + data + " est introuvable."},
      {"a read-only data folder", dossier, [&] { chmod(data.c_str(), 0555); }, [&] { chmod(data.c_str(), 0755); },
       "Le répertoire de données " + data + " est en lecture seule : permission refusée."},
      {"a damaged dictionary", dossier,
       [&] {
         fs::copy_file(dictionary, dictionary + ".bon");
         std::ofstream(dictionary, std::ios::trunc) << "pas un dictionnaire";
       },
       [&] { fs::rename(dictionary + ".bon", dictionary); }, "Le dictionnaire " + dictionary + " est endommagé"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.arrange) c.arrange();
    {
      EMessageRecorder recorder;
      App app;
      SetArguments(app, {c.argument});
      EXPECT_TRUE(app.InitInstance());
      EXPECT_FALSE(app.IsDossierOpen());
      std::string said;
      for (const ERecordedMessage& message : recorder.Messages())
        if (std::string(message.content.GetString()).find(c.argument) != std::string::npos)
          said = message.content.GetString();
      EXPECT_NE(said.find("Le dossier " + c.argument + " ne peut pas être ouvert."), std::string::npos) << said;
      EXPECT_NE(said.find(c.reason), std::string::npos) << said;
      EXPECT_EQ(RunToEnd(app, 0), 0);
    }
    if (c.restore) c.restore();
  }
  // Nothing the checks read was changed: the dossier opens again.
  App app;
  SetArguments(app, {dossier});
  ASSERT_TRUE(app.InitInstance());
  EXPECT_TRUE(app.IsDossierOpen());
  EXPECT_EQ(RunToEnd(app, 0), 0);
}

TEST_F(Startup, InstallEndsTheStartBeforeAnyWindow) {
  for (const char* option : {"/install", "/uninstall"}) {
    App app;
    SetArguments(app, {option});
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.steps.back(), "DeclareInstallPackage");
    EXPECT_EQ(app.GetMainWnd(), nullptr);
  }
}

TEST_F(Startup, IdleTasksTakeTurnsAndTheDossierTaskWaitsForADossier) {
  App app;
  std::vector<int> tasks;
  bool more = true;
  for (int task = 0; task < 6; ++task)
    app.SetIdleTask(task, [&, task] {
      tasks.push_back(task);
      return task == 4 && more;
    });
  for (unsigned count = 0; count < 12; ++count) app.OnIdle(count);
  EXPECT_EQ(tasks, (std::vector<int>{0, 1, 2, 3, 5, 0, 1, 2, 3, 5}));  // no dossier: no task 4
  EXPECT_EQ(app.GetIdleCounter(), 12u);

  app.SetDossierOpen(true);
  tasks.clear();
  EXPECT_TRUE(app.OnIdle(6));    // below 7 calls after a message
  EXPECT_FALSE(app.OnIdle(7));   // task 1
  for (int i = 0; i < 2; ++i) app.OnIdle(8);
  EXPECT_TRUE(app.OnIdle(8));    // task 4 has more to do
  more = false;
  for (int i = 0; i < 5; ++i) app.OnIdle(8);
  EXPECT_FALSE(app.OnIdle(8));   // task 4 done
  app.SetDossierOpen(false);

  CTralonApp frontOffice;
  frontOffice.SetFrontOffice(true);
  std::vector<int> ran;
  for (int task = 0; task < 6; ++task)
    frontOffice.SetIdleTask(task, [&ran, task] {
      ran.push_back(task);
      return false;
    });
  frontOffice.SetDossierOpen(true);
  for (unsigned count = 0; count < 6; ++count) frontOffice.OnIdle(count);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 5}));
  frontOffice.SetDossierOpen(false);
}

TEST_F(Startup, UntilTheStartIsOverOnlyTheAlwaysAvailableCommandsPass) {
  App app;
  struct Case {
    int id;
    bool routed;
  };
  const Case kCases[] = {{20033, false}, {6279, false}, {57663, false}, {57664, true},
                         {57671, true},  {57672, false}, {6112, true},  {61824, true}};
  for (const Case& c : kCases) EXPECT_EQ(app.CanRouteCommand(c.id), c.routed) << c.id;
  SetArguments(app, {});
  ASSERT_TRUE(app.InitInstance());
  for (const Case& c : kCases) EXPECT_TRUE(app.CanRouteCommand(c.id)) << c.id;
  EXPECT_EQ(RunToEnd(app, 0), 0);
}

struct BatchCase {
  const char* name;
  std::vector<std::string> arguments;  // "$D" the demonstration dossier, "$F" its folder
  int exitCode;
  const char* message;  // part of the message said, or null
};

class BatchRun : public Startup, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(BatchRun, EndsWithItsExitCode) {
  const BatchCase& c = GetParam();
  const std::string dossier = Dossier();
  const std::string folder = fs::path(dossier).parent_path();
  EMessageRecorder recorder;
  App app;
  std::vector<std::string> arguments;
  for (std::string argument : c.arguments) {
    for (auto [mark, value] : {std::pair{"$D", dossier}, std::pair{"$F", folder}})
      if (size_t at = argument.find(mark); at != std::string::npos) argument.replace(at, 2, value);
    arguments.push_back(argument);
  }
  SetArguments(app, arguments);
  // Each job ends the run itself: the close is only a safety net, late
  // enough for a slow machine.
  const int code = app.InitInstance() ? RunToEnd(app, 120000) : app.ExitInstance();
  EXPECT_EQ(code, c.exitCode);
  if (c.message) {
    EXPECT_TRUE(Recorded(recorder, c.message)) << c.message;
  }
  EXPECT_FALSE(app.IsDossierOpen());
  EXPECT_FALSE(app.IsInTransaction());
}

const BatchCase kBatchCases[] = {
    // The "Transfer" job goes to the linked accounting dossier: without one
    // it says so and ends.
    {"TransferWithoutALinkedDossier", {"/Transfer", "$D"}, 0, "Vérifiez le dossier de la compta"},
    {"PrintWithoutItsCommand", {"/PrintFact", "$D"}, CTralonApp::kExitUnavailable, "6227"},
    {"ExportOfADossier", {"/QVExport", "$D"}, 2, nullptr},
    {"AnalyseWithoutADossier", {"/QVAnalyse"}, CTralonApp::kExitDossier, "Aucun dossier"},
    {"AnalyseOfADossier", {"/QVAnalyse", "$D"}, CTralonApp::kModelesSansErreur, nullptr},
    {"OpenPieceWithAMissingDossier", {"/OpenPiece", "Vente", "ABC", "1", "$F/Absent.fenk"}, CTralonApp::kExitDossier,
     "ne peut pas"},
    {"ReorganiseEveryDossier", {"/reorgfolders:$F"}, 0, nullptr},
    {"ReorganiseAMissingFolder", {"/reorgfolders:$F/Absent"}, CTralonApp::kExitDossier, "ne peut pas"},
    // Without "param.ini" a dossier has nothing to transfer.
    {"TransferEveryDossier", {"/transfertauto:$F"}, 0, nullptr},
};

// Ends a message loop that is still running after `ms`, and says so: a
// test of the program's end fails rather than hangs.
struct Watchdog {
  explicit Watchdog(int ms) {
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      stuck = true;
      QCoreApplication::exit(0);
    });
    timer.start(ms);
  }
  QTimer timer;
  bool stuck = false;
};

// The main window closed while the export runs cancels it, and the run
// still ends with the job's code.
TEST_F(Startup, AJobWhoseWindowIsClosedEndsCancelled) {
  const std::string dossier = Dossier();
  App app;
  SetArguments(app, {"/QVExport", dossier});
  ASSERT_TRUE(app.InitInstance());
  const Watchdog watchdog(60000);
  EXPECT_EQ(RunToEnd(app, 0), EFatClone::kCancelled);
  EXPECT_FALSE(watchdog.stuck);
  EXPECT_FALSE(app.IsDossierOpen());
  EXPECT_FALSE(app.IsInTransaction());
}

// A window of its own that refuses to close (a tool window busy with its
// work) does not keep the program running once its main window closed, or
// once its end was asked.
TEST_F(Startup, AWindowRefusingToCloseDoesNotKeepTheProgramRunning) {
  class Stubborn : public QWidget {
   protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
  };
  const std::string dossier = Dossier();
  for (const bool endRequested : {false, true}) {
    SCOPED_TRACE(endRequested ? "end requested" : "main window closed");
    App app;
    SetArguments(app, {dossier});
    ASSERT_TRUE(app.InitInstance());
    Stubborn stubborn;
    stubborn.show();
    const Watchdog watchdog(30000);
    QTimer ending;
    ending.setSingleShot(true);
    QObject::connect(&ending, &QTimer::timeout, [&app, endRequested] {
      if (endRequested)
        app.RequestTermination();
      else if (app.GetMainWnd())
        app.GetMainWnd()->close();
    });
    ending.start(0);
    app.Run();
    EXPECT_FALSE(watchdog.stuck);
    EXPECT_EQ(app.ExitInstance(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, BatchRun, ::testing::ValuesIn(kBatchCases),
                         [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

TEST_F(Startup, ASecondCopyIsRefusedUntilTheFirstDies) {
  Pipe ready;
  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    // The first copy takes the mark and stays.
    CTralonApp app;
    ready.Send(app.CheckSingleInstance() ? 'n' : 'y');
    pause();
    _exit(0);
  }
  ASSERT_EQ(ready.Receive(), 'y');
  {
    EMessageRecorder recorder;
    CTralonApp second;
    EXPECT_TRUE(second.CheckSingleInstance());
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Messages()[0].content,
              "L'application Korvane est déjà en train de fonctionner sur ce poste. Il n'est pas possible de la "
              "lancer une deuxième fois.");
    EXPECT_EQ(recorder.Messages()[0].icon, EAppServices::kTaskIconError);
    App refused;
    SetArguments(refused, {});
    EXPECT_FALSE(refused.InitInstance());
    EXPECT_EQ(refused.steps, std::vector<std::string>{"CheckSingleInstance"});
    EXPECT_EQ(refused.ExitInstance(), CTralonApp::kExitStartFailed);
  }
  KillAndWait(first);
  EMessageRecorder recorder;
  CTralonApp next;
  EXPECT_FALSE(next.CheckSingleInstance());
  EXPECT_TRUE(recorder.Messages().empty());
}

TEST_F(Startup, ABatchJobLogsInAsTheUserOfItsEnvironment) {
  const std::string dossier = Dossier();
  AddUsers(dossier);
  const std::string secret = m_root + "/secret";
  std::ofstream(secret) << "s3cret\n";
  struct Case {
    const char* name;
    const char* user;
    const char* password;
    int fileMode;  // the password file's mode, 0 without it
    int exitCode;
  };
  const Case kCases[] = {
      {"right password", "MARIE", "s3cret", 0, 0},  // logged in, then the job's transfer
      {"any case of the code", "marie", "s3cret", 0, 0},
      {"wrong password", "MARIE", "S3cret", 0, CTralonApp::kExitLogin},
      {"unknown user", "ANNE", "s3cret", 0, CTralonApp::kExitLogin},
      {"no password", "MARIE", nullptr, 0, CTralonApp::kExitLogin},
      {"no user", nullptr, "s3cret", 0, CTralonApp::kExitLogin},
      {"own password file", "MARIE", nullptr, 0600, 0},
      {"password file others read", "MARIE", nullptr, 0640, CTralonApp::kExitLogin},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScopedEnv user("TRALON_USER", c.user), password("TRALON_PASSWORD", c.password),
        file("TRALON_PASSWORD_FILE", c.fileMode ? secret.c_str() : nullptr);
    chmod(secret.c_str(), c.fileMode ? c.fileMode : 0600);
    EWistral::ResetCurrentUser();
    EMessageRecorder recorder;
    App app;
    SetArguments(app, {"/Transfer", dossier});
    const bool started = app.InitInstance();
    const int code = started ? RunToEnd(app, 120000) : app.ExitInstance();
    EXPECT_EQ(code, c.exitCode);
    if (c.exitCode == CTralonApp::kExitLogin) {
      EXPECT_FALSE(started);
      EXPECT_EQ(std::count(app.steps.begin(), app.steps.end(), "ProcessStartupCommand"), 0);
      EXPECT_NE(EWistral::GetCurrentUserCode(), "MARIE");
    } else {
      EXPECT_EQ(EWistral::GetCurrentUserCode(), "MARIE");
    }
  }
}

TEST_F(Startup, InteractiveLoginRefusesAWrongPasswordAndGrantsTheUsersRights) {
  const std::string dossier = Dossier();
  AddUsers(dossier);
  {
    // The users file keeps no password that can be read back.
    std::ifstream in(DataFolder(dossier) + "/" + EUserList::kFileName);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("s3cret"), std::string::npos);
    EXPECT_NE(text.str().find("$argon2id$"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat((DataFolder(dossier) + "/" + EUserList::kFileName).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
  for (const char* user : {"PAUL", "MARIE"}) {
    SCOPED_TRACE(user);
    App app;
    SetArguments(app, {dossier});
    bool refused = false;
    OnNextModal([&](QWidget* dialog) {
      dialog->findChild<QLineEdit*>("user")->setText(user);
      dialog->findChild<QLineEdit*>("password")->setText("faux");
      dialog->findChild<QPushButton*>("ctl1")->click();
      refused = dialog->isVisible() && !dialog->findChild<QLabel*>("error")->text().isEmpty();
      EXPECT_TRUE(dialog->findChild<QLineEdit*>("password")->text().isEmpty());
      dialog->findChild<QLineEdit*>("password")->setText(std::string(user) == "PAUL" ? "mdp" : "s3cret");
      dialog->findChild<QPushButton*>("ctl1")->click();
    });
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(refused);
    EXPECT_EQ(EWistral::GetCurrentUserCode(), user);
    EXPECT_TRUE(app.IsDossierOpen());
    EXPECT_EQ(EWistral::HasRight(CTralonApp::kRightMaintenance), std::string(user) == "MARIE");
    if (std::string(user) == "PAUL") {
      // Without the maintenance right the command says so and does nothing.
      EMessageRecorder recorder;
      app.ExecuteCommand(CTralonApp::ID_REORGANISATION);
      ASSERT_EQ(recorder.Messages().size(), 1u);
      EXPECT_EQ(recorder.Messages()[0].icon, EAppServices::kTaskIconError);
    }
    EXPECT_EQ(RunToEnd(app, 0), 0);
  }
  // The usage log holds the login of each, and PAUL's logout.
  const std::string log = UsageLog();
  EXPECT_NE(log.find("\t-2\tPAUL"), std::string::npos);
  EXPECT_NE(log.find("\t-3\tPAUL"), std::string::npos);
  EXPECT_NE(log.find("\t-2\tMARIE"), std::string::npos);

  // Its users' list deleted, the dossier no longer opens: nobody gets every
  // right over it.
  fs::remove(DataFolder(dossier) + "/" + EUserList::kFileName);
  EWistral::ResetCurrentUser();
  EMessageRecorder recorder;
  App app;
  SetArguments(app, {dossier});
  ASSERT_TRUE(app.InitInstance());  // no login asked: nobody is listed
  EXPECT_FALSE(app.IsDossierOpen());
  EXPECT_TRUE(Recorded(recorder, "Utilisateurs.lst"));
  EXPECT_EQ(RunToEnd(app, 0), 0);
}

TEST_F(Startup, ChangeOfUserAsksTheLoginAgainAndACancelKeepsTheUser) {
  const std::string dossier = Dossier();
  AddUsers(dossier);
  App app;
  SetArguments(app, {dossier});
  auto login = [](const char* user, const char* password) {
    return [user, password](QWidget* dialog) {
      dialog->findChild<QLineEdit*>("user")->setText(user);
      dialog->findChild<QLineEdit*>("password")->setText(password);
      dialog->findChild<QPushButton*>("ctl1")->click();
    };
  };
  // Each step shows the login once; anything else that shows is cancelled.
  {
    ModalWatch watch(login("MARIE", "s3cret"));
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(watch.seen, std::vector<std::string>{"login"});
  }
  ASSERT_EQ(EWistral::GetCurrentUserCode(), "MARIE");
  {
    ModalWatch watch(login("PAUL", "mdp"));
    ASSERT_TRUE(app.ExecuteCommand(6285));
    EXPECT_EQ(watch.seen, std::vector<std::string>{"login"});
  }
  EXPECT_EQ(EWistral::GetCurrentUserCode(), "PAUL");
  EXPECT_FALSE(EWistral::HasRight(CTralonApp::kRightMaintenance));
  {
    ModalWatch watch([](QWidget* dialog) { dialog->findChild<QPushButton*>("ctl2")->click(); });
    ASSERT_TRUE(app.ExecuteCommand(6285));
    EXPECT_EQ(watch.seen, std::vector<std::string>{"login"});
  }
  EXPECT_EQ(EWistral::GetCurrentUserCode(), "PAUL");
  EXPECT_EQ(RunToEnd(app, 0), 0);
  const std::string log = UsageLog();
  EXPECT_NE(log.find("\t-3\tMARIE"), std::string::npos);
  EXPECT_NE(log.find("\t-2\tPAUL"), std::string::npos);
}

// Opening another dossier from the running program logs in to that
// dossier: its rights are never those of the dossier open before.
TEST_F(Startup, OpeningAnotherDossierAsksItsOwnLogin) {
  const std::string first = Dossier();
  const fs::path folder = fs::path(first).parent_path();
  const fs::path copy = fs::path(m_root) / "Autre";
  fs::copy(folder, copy, fs::copy_options::recursive);
  const std::string other = (copy / fs::path(first).filename()).string();
  AddUsers(other);
  EWistral::ResetCurrentUser();
  App app;
  SetArguments(app, {first});
  ASSERT_TRUE(app.InitInstance());  // no users there: no login
  ASSERT_TRUE(app.IsDossierOpen());
  EXPECT_TRUE(EWistral::HasRight(CTralonApp::kRightMaintenance));

  OnNextModal([](QWidget* dialog) { dialog->findChild<QPushButton*>("ctl2")->click(); });
  EXPECT_FALSE(app.OpenDossierFile(other.c_str()));
  EXPECT_FALSE(app.IsDossierOpen());

  OnNextModal([](QWidget* dialog) {
    dialog->findChild<QLineEdit*>("user")->setText("PAUL");
    dialog->findChild<QLineEdit*>("password")->setText("mdp");
    dialog->findChild<QPushButton*>("ctl1")->click();
  });
  ASSERT_TRUE(app.OpenDossierFile(other.c_str()));
  EXPECT_EQ(EWistral::GetCurrentUserCode(), "PAUL");
  EXPECT_FALSE(EWistral::HasRight(CTralonApp::kRightMaintenance));
  EXPECT_EQ(RunToEnd(app, 0), 0);
}

TEST_F(Startup, CancellingTheLoginEndsTheStartWithoutADossier) {
  const std::string dossier = Dossier();
  AddUsers(dossier);
  App app;
  SetArguments(app, {dossier});
  OnNextModal([](QWidget* dialog) { dialog->findChild<QPushButton*>("ctl2")->click(); });
  EXPECT_FALSE(app.InitInstance());
  EXPECT_FALSE(app.IsDossierOpen());
  EXPECT_EQ(std::count(app.steps.begin(), app.steps.end(), "ProcessStartupCommand"), 0);
}

// An end asked during the start (as a termination signal asks it) closes
// the window that waits for an answer and stops the start there: no later
// window, no dossier, no main window's loop, and the program's end is a
// normal one.
TEST_F(Startup, AnEndAskedDuringTheStartClosesItsWindowAndStopsIt) {
  const std::string dossier = Dossier();
  const std::string users = DataFolder(dossier) + "/" + EUserList::kFileName;
  enum When { kInTheFirstWindow, kBeforeTheStart, kBeforeTheOpening };
  struct Case {
    const char* name;
    bool withUsers;
    When when;
    std::vector<std::string> windows;
    bool loggedIn;
  };
  const Case kCases[] = {
      {"in the login window", true, kInTheFirstWindow, {"login"}, false},
      {"before the login", true, kBeforeTheStart, {}, false},
      {"in the dossier's password window", false, kInTheFirstWindow, {"dlgDossierPassword"}, true},
      {"before the dossier's password", false, kBeforeTheOpening, {}, true},
  };
  ASSERT_TRUE(EFolder(dossier.c_str()).SetPassword("secret"));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove(users);
    if (c.withUsers) AddUsers(dossier);
    App app;
    app.endBeforeOpening = c.when == kBeforeTheOpening;
    if (c.when == kBeforeTheStart) app.RequestTermination();
    SetArguments(app, {dossier});
    ModalWatch watch([&app](QWidget*) { app.RequestTermination(); });
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(watch.seen, c.windows);
    EXPECT_TRUE(app.IsTerminationRequested());
    EXPECT_EQ(std::count(app.steps.begin(), app.steps.end(), "ProcessStartupCommand"), c.loggedIn ? 1 : 0);
    EXPECT_FALSE(app.IsDossierOpen());
    EXPECT_EQ(app.ExitInstance(), 0);
  }
}

TEST_F(Startup, TheRegisterProgramStartsWithoutLoginAndWithItsOwnFolders) {
  const std::string dossier = Dossier();
  AddUsers(dossier);
  App app;
  app.SetFrontOffice(true);
  SetArguments(app, {dossier});
  // Its exchange manager never checks the mailbox, whatever the settings
  // (written where the program will read them).
  ERegKey::SetDefaultRoot(app.GetAppTitle(), Chaine());
  ERegValue(ERegKey("Zephal"), "Intervalle").Set(60u);
  ERegValue(ERegKey("Zephal"), "VerifierAuDemarrage").Set(1u);
  ASSERT_TRUE(app.InitInstance());  // no login dialog: none is answered here
  EXPECT_TRUE(app.IsDossierOpen());
  EXPECT_EQ(app.GetZephalManager().CheckTime(), 60);
  EXPECT_FALSE(app.GetZephalManager().IsWatching());
  ASSERT_NE(app.GetMainFrame(), nullptr);
  EXPECT_FALSE(app.GetMainFrame()->IsTimerActive(CMainFrame::kTimerExchange));
  EXPECT_FALSE(app.HasCommand(CTralonApp::ID_IMPORT_PIECES_MAILS));
  EXPECT_FALSE(SpecialZelkPath::GetRulePath("TableauDeBord/FO").IsEmpty());
  EXPECT_TRUE(SpecialZelkPath::GetRulePath("TableauDeBord/BO").IsEmpty());
  EXPECT_EQ(SpecialZelkPath::GetRulePath("Themes"), CombinePath(SpecialZelkPath::Get(12), "Themes"));
  EXPECT_EQ(RunToEnd(app, 0), 0);
}

TEST_F(Startup, FolderRulesAndTheClientServerMode) {
  App app;
  SetArguments(app, {});
  ASSERT_TRUE(app.InitInstance());
  const std::string data = m_root + "/data/Fenk";
  EXPECT_EQ(SpecialZelkPath::GetRulePath("TableauDeBord/BO"), (data + "/TableauDeBord/BO").c_str());
  EXPECT_EQ(SpecialZelkPath::GetRulePath("DocumentsPieces"), (data + "/Pieces").c_str());
  EXPECT_TRUE(SpecialZelkPath::GetRulePath("Themes").IsEmpty());
  // The list formats get their sub-folder once, however often they load.
  const Chaine formats = SpecialZelkPath::Get(9);
  EXPECT_TRUE(formats.GetString() == data + "/Formats/BO") << formats.GetString();
  EXPECT_TRUE(app.StartSession());
  EXPECT_EQ(SpecialZelkPath::Get(9), formats);
  EXPECT_EQ(CTralonApp::GetDefaultFolderName(), "Fenk.0");

  EXPECT_EQ(CTralonApp::GetClientServerMode(), 0);  // written on the first read
  EXPECT_TRUE(CTralonApp::SetClientServerMode(2));
  EXPECT_EQ(CTralonApp::GetClientServerMode(), 2);
  EXPECT_EQ(RunToEnd(app, 0), 0);
}

// The message dialog as the user answers it.
class MessageDialog : public Startup {};

TEST_F(MessageDialog, EscapeAnswersNoOnYesNoAndCancelOtherwise) {
  App app;
  ASSERT_TRUE(app.MakeMainFrame());
  struct Case {
    int buttons;
    int defaultButton;
    bool escape;  // else the default button is pressed with Return
    int answer;
  };
  const Case kCases[] = {
      {6, 4, true, EAppServices::kIdNo},       {6, 4, false, EAppServices::kIdNo},
      {6, 0, false, EAppServices::kIdYes},     {14, 0, true, EAppServices::kIdCancel},
      {14, 8, false, EAppServices::kIdCancel}, {1, 0, true, EAppServices::kIdCancel},
      {1, 0, false, EAppServices::kIdOk},      {24, 0, true, EAppServices::kIdCancel},
      {9, 2, false, EAppServices::kIdOk},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.buttons << "/" << c.defaultButton << (c.escape ? " Escape" : " Return"));
    QString title, text, informative;
    QWidget* parent = nullptr;
    OnNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      title = box->windowTitle(), text = box->text(), informative = box->informativeText();
      parent = box->parentWidget();
      QTest::keyClick(box, c.escape ? Qt::Key_Escape : Qt::Key_Return);
    });
    EXPECT_EQ(app.TaskMessageBox(nullptr, "Supprimer la fiche ?", c.buttons, Chaine(), EAppServices::kTaskIconWarning,
                                 c.defaultButton),
              c.answer);
    EXPECT_EQ(title, QString("Korvane"));
    EXPECT_EQ(text, QString("Supprimer la fiche ?"));  // one text: the body, no instruction line
    EXPECT_TRUE(informative.isEmpty());
    EXPECT_EQ(parent, app.GetMainWnd());
  }
}

// Once an end is asked during the start nobody is left to answer: a message
// is not shown and answers as cancelled.
TEST_F(MessageDialog, OnceAnEndIsAskedDuringTheStartAMessageAnswersAsCancelled) {
  App app;
  ASSERT_TRUE(app.MakeMainFrame());
  app.RequestTermination();
  ModalWatch watch([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  EXPECT_EQ(app.TaskMessageBox(nullptr, "Supprimer la fiche ?", 6, Chaine(), EAppServices::kTaskIconWarning, 0),
            EAppServices::kIdNo);
  EXPECT_EQ(app.TaskMessageBox(nullptr, "Fiche enregistrée.", 1, Chaine(), EAppServices::kTaskIconInformation, 0),
            EAppServices::kIdCancel);
  EXPECT_TRUE(watch.seen.empty());
}

TEST_F(MessageDialog, WithoutAParentTheActiveWindowOwnsIt) {
  App app;
  ASSERT_TRUE(app.MakeMainFrame());
  app.GetMainWnd()->show();
  QWidget child(app.GetMainWnd(), Qt::Tool);  // a modeless window of the main window
  child.show();
  QApplication::setActiveWindow(&child);
  QWidget* parent = nullptr;
  OnNextModal([&parent](QWidget* modal) {
    parent = modal->parentWidget();
    QTest::keyClick(modal, Qt::Key_Return);
  });
  EXPECT_EQ(app.TaskMessageBox(nullptr, "Fiche enregistrée.", 1, Chaine(), EAppServices::kTaskIconInformation, 0),
            EAppServices::kIdOk);
  EXPECT_EQ(parent, &child);
}

TEST_F(MessageDialog, TheOwnerOfALongModalStepIsDisabledThenActiveAgain) {
  App app;
  app.DisableOwnerWindow();  // no window: nothing
  app.ReactivateOwnerWindow();
  ASSERT_TRUE(app.MakeMainFrame());
  QWidget* frame = app.GetMainWnd();
  frame->show();
  app.DisableOwnerWindow();
  EXPECT_FALSE(frame->isEnabled());
  QWidget other;  // another window comes up meanwhile
  other.show();
  app.ReactivateOwnerWindow();
  EXPECT_TRUE(frame->isEnabled());
  EXPECT_TRUE(other.isEnabled());
}

TEST_F(Startup, TheRegisterProgramAsksItsTraceCategoriesWhenTracingIsOn) {
  CTralonApp app;
  app.SetFrontOffice(true);
  // The settings are written where the program will read them.
  ERegKey::SetDefaultRoot(app.GetAppTitle(), Chaine());
  ERegKey trace("Vistrel");
  trace["EnableTrace"].Set(1u);
  trace["TracePath"].Set(Chaine((m_root + "/trace.txt").c_str()));
  QStringList offered;
  OnNextModal([&offered](QWidget* dialog) {
    auto* list = dialog->findChild<QListWidget*>("ctl3910");
    ASSERT_TRUE(list);
    for (int i = 0; i < list->count(); ++i) offered << list->item(i)->text();
    list->item(0)->setCheckState(Qt::Checked);
    dialog->findChild<QPushButton*>("ctl1")->click();
  });
  SetArguments(app, {});
  ASSERT_TRUE(app.InitInstance());
  offered.sort();
  EXPECT_EQ(offered, (QStringList{u"Impressions"_qs, u"Ports d'impression"_qs, u"T.P.E."_qs, u"Tickets"_qs}));
  EXPECT_TRUE(fs::exists(m_root + "/trace.txt"));
  EXPECT_EQ(RunToEnd(app, 0), 0);
  trace["EnableTrace"].Set(0u);
}

TEST_F(Startup, ThePrintersAreDeclaredAndTheirKeptQueuesUsedOnlyWhenKept) {
  const QString fallback = QPrinterInfo::defaultPrinterName();
  for (bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "kept" : "not kept");
    CTralonApp app;
    // The settings are written where the program will read them.
    ERegKey::SetDefaultRoot(app.GetAppTitle(), Chaine());
    ERegKey printers("Imprimantes");
    printers["11"].Set(Chaine("file-d-attente-disparue"));
    ERegValue(ERegKey("Préférences"), "Sauvegarder Imprimante").Set(kept ? 1u : 0u);
    SetArguments(app, {});
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(ZelkPrn::GetEPrinter(ZelkPrn::kPrinterInvoice), nullptr);
    EXPECT_EQ(ZelkPrn::GetEPrinter(ZelkPrn::kPrinterInvoice)->GetDisplayName(), "Imprimante Facture");
    // A queue the print system does not have goes to the default printer:
    // forgotten when kept, left unused otherwise.
    EXPECT_EQ(ToQString(ZelkPrn::GetDeviceName(ZelkPrn::kPrinterInvoice)), fallback);
    EXPECT_EQ(printers["11"].Exist(), !kept);
    // A queue chosen in the session is used.
    ZelkPrn::SetDeviceName(ZelkPrn::kPrinterQuote, "choisie");
    EXPECT_EQ(ZelkPrn::GetDeviceName(ZelkPrn::kPrinterQuote), "choisie");
    ZelkPrn::SetDeviceName(ZelkPrn::kPrinterQuote, Chaine());
    EXPECT_EQ(RunToEnd(app, 0), 0);
  }
  ZelkPrn::RestorePrinterList(true);
}

}  // namespace

}  // namespace startup_test
