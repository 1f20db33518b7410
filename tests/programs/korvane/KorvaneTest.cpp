// The program as a user starts it: offscreen, on its demonstration dossier,
// ended as the desktop ends it, also while a start-up window waits for an
// answer; and a second copy refused.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <zip.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "business/company/CInfos.h"
#include "business/documents/CGEcheance.h"
#include "dict/EventLog.h"
#include "framework/mosgarn/EFolder.h"
#include "framework/wistral/EUserList.h"
#include "tests/business/accounting/AccountingDossier.h"
#include "tests/data/TralonDossier.h"

namespace {

namespace fs = std::filesystem;

class Korvane : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/korvane-XXXXXX";
    m_root = mkdtemp(name);
  }
  void TearDown() override {
    // A copy that a failed check left running goes first.
    for (const pid_t pid : m_pids)
      if (waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    fs::remove_all(m_root);
  }

  using Environment = std::vector<std::pair<std::string, std::string>>;

  // Starts the program with `arguments` and the variables `environment` in
  // the test's own folders; its error output goes to "<root>/stderr-<n>",
  // its output to "<root>/stdout-<n>".
  pid_t Start(const std::vector<std::string>& arguments, const Environment& environment = {},
              const std::string& input = "/dev/null", const std::string& sortie = "") {
    const std::string output = sortie.empty() ? m_root + "/stdout-" + std::to_string(m_started) : sortie;
    const std::string errors = m_root + "/stderr-" + std::to_string(m_started++);
    const pid_t pid = fork();
    if (pid != 0) {
      m_pids.push_back(pid);
      return pid;
    }
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("HOME", m_root.c_str(), 1);
    setenv("XDG_DATA_HOME", (m_root + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", m_root.c_str(), 1);
    setenv("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str(), 1);
    if (!freopen(errors.c_str(), "w", stderr) || !freopen(output.c_str(), "w", stdout) ||
        !freopen(input.c_str(), "r", stdin))
      _exit(126);
    std::vector<char*> argv{const_cast<char*>(KORVANE)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(KORVANE, argv.data());
    _exit(127);
  }
  static int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // True once `pid` ended; it is left to Wait.
  static bool Ended(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
  }
  // The exit code of `pid` once it ended; -1, and the process killed, when
  // it still runs after `seconds`.
  static int WaitAtMost(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 50; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(20)))
      if (Ended(pid)) return Wait(pid);
    kill(pid, SIGKILL);
    Wait(pid);
    return -1;
  }
  // True once `pid` waits for an answer: it catches SIGTERM and its main
  // thread has sat in poll() (an event loop) for 200 ms on end. Before its
  // main window's loop the program runs none but those of its windows that
  // ask something, so during the start this is such a window showing.
  // False when it ended or after 30 s.
  static bool WaitsForAnswer(pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    for (int i = 0, idle = 0; i < 1500; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
      if (Ended(pid)) return false;
      idle = CatchesTerminate(proc) && InPoll(proc) ? idle + 1 : 0;
      if (idle == 10) return true;
    }
    return false;
  }
  static bool CatchesTerminate(const std::string& proc) {
    std::ifstream in(proc + "/status");
    for (std::string line; std::getline(in, line);)
      if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
  }
  static bool InPoll(const std::string& proc) {
    std::ifstream in(proc + "/syscall");
    long call = -1;
    if (!(in >> call)) return false;  // "running"
#ifdef SYS_poll
    if (call == SYS_poll) return true;
#endif
    return call == SYS_ppoll;
  }
  // True when `pid` has the file `path` open.
  static bool HasOpen(pid_t pid, const std::string& path) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error))
      if (fs::equivalent(entry.path(), path, error)) return true;
    return false;
  }
  std::string Output(int n) const {
    std::ifstream in(m_root + "/stdout-" + std::to_string(n));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string Errors(int n) const {
    std::ifstream in(m_root + "/stderr-" + std::to_string(n));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string Dossier() const { return m_root + "/data/Fenk/Demonstration/Demonstration.fenk"; }
  std::string DataFolder() const { return m_root + "/data/Fenk/Demonstration/Fenk.0"; }
  std::string Database() const { return DataFolder() + "/tralon.db"; }
  // Waits until the dossier's company record can be read; false after 30 s.
  bool WaitForDossier() const {
    for (int i = 0; i < 300; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(100))) {
      if (!fs::exists(Dossier())) continue;
      sqlite3* db = nullptr;
      int count = -1;
      if (sqlite3_open_v2(Database().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        // The company record, its accounting settings and the main depot
        // are written by the company's initialisation, in that order.
        if (sqlite3_prepare_v2(db,
                               "SELECT (SELECT COUNT(*) FROM Societe) + (SELECT COUNT(*) FROM SocieteCompta)"
                               " + (SELECT COUNT(*) FROM Depot)",
                               -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
          count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
      }
      sqlite3_close(db);
      if (count == 3) return true;
    }
    return false;
  }

  // The demonstration dossier, made by a first run ended as the desktop
  // ends it.
  void MakeDemonstrationDossier() {
    const pid_t first = Start({});
    ASSERT_TRUE(WaitForDossier());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the idle work after the start
    kill(first, SIGTERM);
    ASSERT_EQ(Wait(first), 0) << Errors(m_started - 1);
  }

  // Gives the dossier the password `password` as its identity window does:
  // in its parameter file and in its identity record, whose copy holds once
  // it keeps one (the demonstration dossier's keeps "none" from its first
  // opening on).
  void SetDossierPassword(const char* password) {
    ASSERT_TRUE(EFolder(Dossier().c_str()).SetPassword(password));
    const std::string hash = EFolder(Dossier().c_str()).GetPasswordHash();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(Database().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* read = nullptr;
    std::vector<uint8_t> record;
    if (sqlite3_prepare_v2(db, "SELECT rec FROM Infos WHERE pos = 1", -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_step(read) == SQLITE_ROW) {
      const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(read, 0));
      record.assign(bytes, bytes + sqlite3_column_bytes(read, 0));
    }
    sqlite3_finalize(read);
    const bool fits = record.size() > static_cast<size_t>(CInfos::kMotDePasseEnregistre);
    if (fits) CInfos::SetMotDePasse(record.data(), hash);
    sqlite3_stmt* write = nullptr;
    const bool written = fits &&
                         sqlite3_prepare_v2(db, "UPDATE Infos SET rec = ? WHERE pos = 1", -1, &write, nullptr) ==
                             SQLITE_OK &&
                         sqlite3_bind_blob(write, 1, record.data(), static_cast<int>(record.size()), SQLITE_STATIC) ==
                             SQLITE_OK &&
                         sqlite3_step(write) == SQLITE_DONE && sqlite3_changes(db) == 1;
    sqlite3_finalize(write);
    sqlite3_close(db);
    ASSERT_TRUE(written);
  }

  std::string m_root;
  int m_started = 0;
  std::vector<pid_t> m_pids;
};

const std::pair<int, const char*> kEndSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

TEST_F(Korvane, FirstRunMakesAndOpensTheDemonstrationDossierAndEndsCleanly) {
  const pid_t first = Start({});
  ASSERT_TRUE(WaitForDossier());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the idle work after the start
  EXPECT_TRUE(HasOpen(first, Database()));

  // A second copy for the same user is refused; the first runs on.
  const pid_t second = Start({"/Transfer", Dossier()});
  EXPECT_EQ(Wait(second), 1);
  EXPECT_NE(Errors(1).find("en train de fonctionner sur ce poste"), std::string::npos) << Errors(1);
  EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0);

  // Started by hand, it says so and waits for OK; ended meanwhile, it goes
  // at once, as refused.
  const pid_t third = Start({});
  ASSERT_TRUE(WaitsForAnswer(third));
  kill(third, SIGTERM);
  EXPECT_EQ(WaitAtMost(third, 5), 1);
  EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0);

  kill(first, SIGTERM);  // as the desktop ends the session
  EXPECT_EQ(Wait(first), 0) << Errors(0);

  // The next start opens the same dossier; a job on it runs its command:
  // the "Transfer" job, which without a linked accounting dossier says so.
  const pid_t job = Start({"/Transfer", Dossier()});
  EXPECT_EQ(Wait(job), 0) << Errors(3);
  EXPECT_NE(Errors(3).find("dossier de la compta"), std::string::npos) << Errors(3);
}

// Ended while it asks for the dossier's password, the program goes at once,
// without opening the dossier, and the next start is not refused: each
// case's start comes after the previous one's end, and a job last.
TEST_F(Korvane, EndedWhileAskingTheDossierPasswordItGoesAndFreesItsPlace) {
  ASSERT_NO_FATAL_FAILURE(MakeDemonstrationDossier());
  ASSERT_NO_FATAL_FAILURE(SetDossierPassword("secret"));
  for (const auto& [signal, name] : kEndSignals) {
    SCOPED_TRACE(name);
    const pid_t pid = Start({Dossier()});
    ASSERT_TRUE(WaitsForAnswer(pid)) << Errors(m_started - 1);
    EXPECT_FALSE(HasOpen(pid, Database()));
    kill(pid, signal);
    EXPECT_EQ(WaitAtMost(pid, 5), 0) << Errors(m_started - 1);
  }
  const pid_t job = Start({"/Transfer", Dossier()}, {{"TRALON_DOSSIER_PASSWORD", "secret"}});
  EXPECT_EQ(Wait(job), 0) << Errors(m_started - 1);
}

// The same in the login window of a dossier with users.
TEST_F(Korvane, EndedDuringTheLoginItGoesAndFreesItsPlace) {
  ASSERT_NO_FATAL_FAILURE(MakeDemonstrationDossier());
  EUserList users;
  ASSERT_TRUE(users.Add("MARIE", "s3cret", {}, true));
  ASSERT_TRUE(users.Save(DataFolder().c_str()));
  for (const auto& [signal, name] : kEndSignals) {
    SCOPED_TRACE(name);
    const pid_t pid = Start({Dossier()});
    ASSERT_TRUE(WaitsForAnswer(pid)) << Errors(m_started - 1);
    EXPECT_FALSE(HasOpen(pid, Database()));
    kill(pid, signal);
    EXPECT_EQ(WaitAtMost(pid, 5), 0) << Errors(m_started - 1);
  }
  const pid_t job = Start({"/Transfer", Dossier()}, {{"TRALON_USER", "MARIE"}, {"TRALON_PASSWORD", "s3cret"}});
  EXPECT_EQ(Wait(job), 0) << Errors(m_started - 1);
}

// The same over the message that the dossier named cannot be opened, shown
// once the main window is: the start stops there, before the window's loop.
TEST_F(Korvane, EndedOverTheMessageOfADossierThatCannotBeOpenedItGoes) {
  const std::string absent = m_root + "/Absent.fenk";
  const pid_t pid = Start({absent});
  ASSERT_TRUE(WaitsForAnswer(pid)) << Errors(0);
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitAtMost(pid, 5), 0) << Errors(0);

  const pid_t job = Start({"/Transfer", absent});
  EXPECT_EQ(Wait(job), 3) << Errors(1);
}

// A dossier on a server that takes the connection and never answers:
// ended while it waits, the program goes at once.
TEST_F(Korvane, EndedWhileItWaitsForASilentServerItGoes) {
  ASSERT_NO_FATAL_FAILURE(MakeDemonstrationDossier());
  const int silent = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(silent, 8), 0);
  ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
  std::ofstream(DataFolder() + "/tralon.pg") << "host = 127.0.0.1\nport = " << ntohs(address.sin_port)
                                              << "\nconnect_timeout = 600\nschema = demonstration\n";
  const pid_t pid = Start({Dossier()});
  ASSERT_TRUE(WaitsForAnswer(pid)) << Errors(m_started - 1);
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitAtMost(pid, 5), 0) << Errors(m_started - 1);
  close(silent);
}

// A run over every dossier of a folder ends after its work; with nothing
// to do it ends as a success, and only a folder it cannot read is an error.
TEST_F(Korvane, RunsOverEveryDossierOfAFolderEndWithTheirOwnCode) {
  const std::string empty = m_root + "/vide";
  fs::create_directories(empty);
  const struct {
    const char* argument;
    std::string folder;
    int code;
  } cases[] = {
      {"/reorgfolders:", empty, 0},
      {"/transfertauto:", empty, 0},
      {"/transfertauto:", m_root + "/absent", 3},
  };
  for (const auto& c : cases) {
    const int n = m_started;
    EXPECT_EQ(Wait(Start({c.argument + c.folder})), c.code) << c.argument << c.folder << "\n" << Errors(n);
  }
}

// The automatic accounting transfer of a folder of dossiers: each test of
// a dossier's "param.ini" writes its log, and its result file when the
// period holds something to transfer; a result file outside the dossier
// folder is refused in the log and written nowhere.
TEST_F(Korvane, TheAutomaticTransferRunsTheTestsOfEachDossier) {
  ASSERT_NO_FATAL_FAILURE(MakeDemonstrationDossier());
  const std::string dossier = m_root + "/data/Fenk/Demonstration";
  std::ofstream(dossier + "/param.ini")
      << "[Annee]\r\nDateDebTransfert=01/01/2000\r\nDateFinTransfert=31/12/2099\r\nTypeTransfert=0\r\n"
         "Ventes=1\r\nAchats=1\r\nPaiementsClients=1\r\nPaiementsFourns=1\r\n"
         "FichierResultat=transfert.txt\r\nFichierLog=transfert.log\r\nFichierErreur=erreurs.txt\r\n"
         "[Dehors]\r\nDateDebTransfert=01/01/2000\r\nDateFinTransfert=31/12/2099\r\nVentes=1\r\n"
         "FichierResultat=../dehors.txt\r\nFichierLog=dehors.log\r\n";
  const int n = m_started;
  EXPECT_EQ(Wait(Start({"/transfertauto:" + dossier})), 0) << Errors(n);
  ASSERT_TRUE(fs::exists(dossier + "/transfert.log")) << Errors(n);
  std::ifstream log(dossier + "/transfert.log");
  const std::string texte((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(fs::exists(dossier + "/transfert.txt"), texte.find("Aucune pi") == std::string::npos) << texte;
  std::ifstream dehors(dossier + "/dehors.log");
  const std::string refus((std::istreambuf_iterator<char>(dehors)), std::istreambuf_iterator<char>());
  EXPECT_NE(refus.find("[Dehors] FichierResultat"), std::string::npos) << refus;
  EXPECT_FALSE(fs::exists(m_root + "/data/Fenk/dehors.txt"));
}

// The automatic transfer as the nightly job runs it, on a dossier with
// three invoices, two of them in March 2024, its last day included: the
// result file in the maker's text format and the log are those of the
// golden run, byte for byte; no "CPT" event in this mode; the two invoices
// are flagged and the third is not; a second run finds nothing more, says so
// in its log and leaves the first result file as it was.
TEST_F(Korvane, TheAutomaticTransferWritesTheFilesOfTheGoldenRun) {
  ASSERT_NO_FATAL_FAILURE(MakeDemonstrationDossier());
  const auto etats = [this] {
    TralonDossier data(DataFolder(), false);
    std::vector<int> flags;
    int cpt = 0;
    if (!data.IsOpen()) return std::make_pair(flags, -1);
    GDataTable pieces(CPiece::kTableId);
    pieces.SetReadLinks(false);
    for (long p = pieces.GetFirst(0); p != -1; p = pieces.GetNext())
      flags.push_back(static_cast<const uint8_t*>(pieces.GetBuffer())[dict::Piece::Cloture.offset]);
    GDataTable log(dict::EventLog::kTableId);
    for (long p = log.GetFirst(0); p != -1; p = log.GetNext())
      if (std::string(static_cast<const char*>(log.GetBuffer()) + dict::EventLog::TypeEvenement.offset).rfind("CPT", 0) == 0)
        ++cpt;
    return std::make_pair(flags, cpt);
  };
  {
    TralonDossier data(DataFolder(), false);
    ASSERT_TRUE(data.IsOpen());
    TestAppServices app;
    app.SetDossierOpen(true);
    EAppServices::Register(&app);
    AccountingDossier::AddClient("C1", "Client Un", "411C1");
    AccountingDossier::AddArticleVente("ART1", "706100");
    AccountingDossier::AddPieceStockee(TypePiece::kFacture, "FA", 1, EDate(2024, 3, 5));
    AccountingDossier::AddPieceStockee(TypePiece::kFacture, "FA", 2, EDate(2024, 3, 31));
    AccountingDossier::AddPieceStockee(TypePiece::kFacture, "FA", 3, EDate(2024, 4, 1));
    // FA2 due at the end of April; FA1 has no due date.
    CPiece fa2;
    DocumentsDossier::NouvellePiece(fa2, TypePiece::kFacture, "FA", 2);
    CGEcheance echeances;
    echeances.InitBuffer();
    auto* d = static_cast<uint8_t*>(echeances.GetBuffer());
    std::memcpy(d, fa2.GetBuffer(), CGEcheance::kTailleIdentite);
    RecordPut<int32_t>(d, CGEcheance::kNumEcheance, 1);
    RecordPut<double>(d, CGEcheance::kPosEcheance, 1);
    RecordPut<sDate>(d, CGEcheance::kDateEcheance, sDate(30, 4, 2024));
    RecordPut<double>(d, CGEcheance::kMontant, 100);
    ASSERT_GE(echeances.GDataTable::Insert(), 0);
    EAppServices::Register(nullptr);
  }
  const std::string dossier = m_root + "/data/Fenk/Demonstration";
  std::ofstream(dossier + "/param.ini")
      << "[Mars]\r\nDateDebTransfert=01/03/2024\r\nDateFinTransfert=31/03/2024\r\nTypeTransfert=0\r\n"
         "Ventes=1\r\nFichierResultat=mars.txt\r\nFichierLog=mars.log\r\nFichierErreur=mars-erreurs.txt\r\n";
  const auto lire = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  // An entry without a due date carries the day of the export: "JJMMAA" of
  // the golden file is that day.
  const auto jour = [] {
    EDate today;
    today.Today();
    char texte[8];
    std::snprintf(texte, sizeof texte, "%02d%02d%02d", today.GetDay() % 100, today.GetMonth() % 100,
                  today.GetYear() % 100);
    return std::string(texte);
  };
  const auto dore = [&](const std::string& golden, const std::string& day) {
    std::string texte = lire(golden);
    for (size_t at = texte.find("JJMMAA"); at != std::string::npos; at = texte.find("JJMMAA", at))
      texte.replace(at, 6, day);
    return texte;
  };
  const std::string avant = jour();
  int n = m_started;
  ASSERT_EQ(Wait(Start({"/transfertauto:" + dossier})), 0) << Errors(n);
  const std::string ecrit = lire(dossier + "/mars.txt");
  const std::string golden = TRALON_GOLDEN "/transfert-auto-mars.txt";
  EXPECT_TRUE(ecrit == dore(golden, avant) || ecrit == dore(golden, jour())) << ecrit;
  EXPECT_EQ(lire(dossier + "/mars.log"), lire(TRALON_GOLDEN "/transfert-auto-mars.log"));
  EXPECT_FALSE(fs::exists(dossier + "/mars-erreurs.txt"));
  EXPECT_EQ(etats(), std::make_pair(std::vector<int>{2, 2, 0}, 0));

  const std::string premier = lire(dossier + "/mars.txt");
  n = m_started;
  ASSERT_EQ(Wait(Start({"/transfertauto:" + dossier})), 0) << Errors(n);
  EXPECT_EQ(lire(dossier + "/mars.txt"), premier);
  EXPECT_EQ(lire(dossier + "/mars.log"), lire(TRALON_GOLDEN "/transfert-auto-rien.log"));
  EXPECT_EQ(etats(), std::make_pair(std::vector<int>{2, 2, 0}, 0));
}

// The advanced reminders as a new user tries them without a window: the
// customers retained at a date, then their count; a date that is none ends
// the run with its message.
TEST_F(Korvane, TheRemindersListRunsFromTheCommandLine) {
  ASSERT_NO_FATAL_FAILURE(MakeDemonstrationDossier());
  int n = m_started;
  EXPECT_EQ(Wait(Start({"--relances", Dossier(), "31/12/2099"})), 0) << Errors(n);
  const std::string listed = Output(n);
  EXPECT_NE(listed.find(reinterpret_cast<const char*>(u8"client(s) à relancer\n")), std::string::npos) << listed;
  n = m_started;
  EXPECT_EQ(Wait(Start({"--relances", Dossier(), "31/02/2099"})), 5) << Errors(n);
  EXPECT_NE(Errors(n).find(reinterpret_cast<const char*>(u8"Date de référence invalide")), std::string::npos) << Errors(n);
}

// The register export as a new user tries it without a window: the
// demonstration dossier's register, its articles and customers into a file;
// a parameter it does not know ends the run with nothing written; with a key
// given on the standard input the archive is signed.
TEST_F(Korvane, TheRegisterExportRunsFromTheCommandLine) {
  ASSERT_NO_FATAL_FAILURE(MakeDemonstrationDossier());
  const std::string archive = m_root + "/caisse.b2f";
  int n = m_started;
  EXPECT_EQ(Wait(Start({"--b2f-export", "caisse=001", "sections=articles,clients", "fichier=" + archive, Dossier()})),
            0)
      << Errors(n);
  const auto names = [&] {
    std::vector<std::string> found;
    int error = 0;
    if (zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error)) {
      for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
        found.push_back(zip_get_name(zip, static_cast<zip_uint64_t>(i), 0));
      zip_discard(zip);
    }
    return found;
  };
  ASSERT_FALSE(names().empty());
  EXPECT_EQ(names().back(), "BO2FO.xml");
  fs::remove(archive);

  n = m_started;
  EXPECT_EQ(Wait(Start({"--b2f-export", "caisse=001", "sections=articles,inconnue", "fichier=" + archive, Dossier()})),
            5)
      << Errors(n);
  EXPECT_FALSE(fs::exists(archive));

  const std::string key = m_root + "/key";
  std::ofstream(key) << "une clé de caisse\n";
  n = m_started;
  EXPECT_EQ(Wait(Start({"--b2f-key", "caisse=001", Dossier()}, {}, key)), 0) << Errors(n);
  n = m_started;
  EXPECT_EQ(Wait(Start({"--b2f-export", "caisse=001", "sections=banques", "fichier=" + archive, Dossier()})), 0)
      << Errors(n);
  EXPECT_EQ(names(), (std::vector<std::string>{"BO2FO.xml", "fenk.sig"}));

  // The file read back into the dossier, signed with the register's key;
  // a file that is no archive is refused.
  n = m_started;
  EXPECT_EQ(Wait(Start({"--b2f-import", "fichier=" + archive, Dossier()})), 0) << Errors(n);
  std::ofstream(m_root + "/faux.b2f") << "pas une archive";
  n = m_started;
  EXPECT_EQ(Wait(Start({"--b2f-import", "fichier=" + m_root + "/faux.b2f", Dossier()})), 6) << Errors(n);
}

// The data recalculation from the command line, as on a copy of a dossier:
// its summary on the standard output, a "REC" event in the dossier's log
// and a backup of the dossier made before it, in a new archive.
TEST_F(Korvane, TheDataRecalculationRunsFromTheCommandLine) {
  ASSERT_NO_FATAL_FAILURE(MakeDemonstrationDossier());
  const std::string output = m_root + "/recalcul.txt";
  const int n = m_started;
  EXPECT_EQ(Wait(Start({"--recalcul", Dossier()}, {}, "/dev/null", output)), 0) << Errors(n);
  std::ifstream in(output);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("Recapitulatif du recalcul sur "), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("TVA:0 Qte:0 DEEE:0"), std::string::npos) << text.str();
  sqlite3* db = nullptr;
  int events = -1;
  if (sqlite3_open_v2(Database().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM EventLog WHERE substr(rec, 9, 4) = X'52454300'", -1, &statement,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      events = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  EXPECT_EQ(events, 1);
  int archives = 0;
  for (const auto& entry : fs::recursive_directory_iterator(m_root))
    if (entry.path().filename().string().find("_recalcul_") != std::string::npos &&
        entry.path().extension() == ".zip")
      ++archives;
  EXPECT_EQ(archives, 1);
}

}  // namespace
