// The program as a user starts it: offscreen, on its demonstration dossier,
// ended as the desktop ends it; and a second copy refused.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

class Korvane : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/korvane-XXXXXX";
    m_root = mkdtemp(name);
  }
  void TearDown() override { fs::remove_all(m_root); }

  // Starts the program with `arguments` in the test's own folders; its
  // error output goes to "<root>/stderr-<n>".
  pid_t Start(const std::vector<std::string>& arguments) {
    const std::string errors = m_root + "/stderr-" + std::to_string(m_started++);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("HOME", m_root.c_str(), 1);
    setenv("XDG_DATA_HOME", (m_root + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", m_root.c_str(), 1);
    setenv("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str(), 1);
    if (!freopen(errors.c_str(), "w", stderr)) _exit(126);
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
  std::string Errors(int n) const {
    std::ifstream in(m_root + "/stderr-" + std::to_string(n));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string Dossier() const { return m_root + "/data/Fenk/Demonstration/Demonstration.fenk"; }
  std::string Database() const { return m_root + "/data/Fenk/Demonstration/Fenk.0/tralon.db"; }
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

  std::string m_root;
  int m_started = 0;
};

TEST_F(Korvane, FirstRunMakesAndOpensTheDemonstrationDossierAndEndsCleanly) {
  const pid_t first = Start({});
  ASSERT_TRUE(WaitForDossier());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the idle work after the start

  // A second copy for the same user is refused; the first runs on.
  const pid_t second = Start({"/Transfer", Dossier()});
  EXPECT_EQ(Wait(second), 1);
  EXPECT_NE(Errors(1).find("en train de fonctionner sur ce poste"), std::string::npos) << Errors(1);
  EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0);

  kill(first, SIGTERM);  // as the desktop ends the session
  EXPECT_EQ(Wait(first), 0) << Errors(0);

  // The next start opens the same dossier; a job on it stops at its command.
  const pid_t job = Start({"/Transfer", Dossier()});
  EXPECT_EQ(Wait(job), 4) << Errors(2);
  EXPECT_NE(Errors(2).find("5755"), std::string::npos) << Errors(2);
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

}  // namespace
