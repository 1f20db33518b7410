// The connection to a PostgreSQL server: the connection file read with
// bounds, a server that never answers given up within the time-out or
// when the program is asked to end, and a station whose server stopped
// and came back that goes on working, nothing acknowledged lost. The
// restart runs on a cluster of its own, started and stopped by the test.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Dossier.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EPgDatabase.h"
#include "framework/orvasse/EPgLocks.h"

namespace {

using Clock = std::chrono::steady_clock;

void WriteConnection(const std::string& folder, const std::string& text) {
  std::ofstream(folder + "/" + ESchema::kConnectionFile) << text;
}

std::string ErrorOf(ESchema* schema) { return schema->GetError().GetString(); }

// A server that takes connections and never says a word.
class SilentServer {
 public:
  SilentServer() {
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_fd, 8) != 0 ||
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    m_port = ntohs(address.sin_port);
  }
  ~SilentServer() { close(m_fd); }
  int Port() const { return m_port; }

 private:
  int m_fd = -1;
  int m_port = 0;
};

// A throw-away cluster in a temporary folder, reached by its unix socket
// there: under root it runs as the system's "postgres" user.
class OwnCluster {
 public:
  OwnCluster() {
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", m_error))
      if (std::filesystem::exists(entry.path() / "bin/pg_ctl") && entry.path().string() > m_bin)
        m_bin = (entry.path() / "bin").string();
    if (m_bin.empty()) return;
    char name[] = "/tmp/tralon-own-pg-XXXXXX";
    if (!mkdtemp(name)) return;
    m_folder = name;
    if (getuid() == 0) {
      m_as = "runuser -u postgres -- ";
      if (std::system(("chown postgres " + m_folder).c_str()) != 0) return;
    }
    m_ready = Run(m_bin + "/initdb -D " + m_folder + "/data -U tralon --auth=trust -E UTF8 --locale=C -N") && Start();
  }
  ~OwnCluster() {
    if (!m_folder.empty()) {
      Stop();
      std::filesystem::remove_all(m_folder, m_error);
    }
  }
  // Why there is no cluster; empty when there is one.
  std::string Missing() const {
    if (m_bin.empty()) return "no PostgreSQL server installed (tools/setup.sh installs it)";
    return m_ready ? std::string() : "the test's own cluster did not start";
  }
  const std::string& Socket() const { return m_folder; }
  bool Start() {
    return Run(m_bin + "/pg_ctl -D " + m_folder + "/data -l " + m_folder + "/server.log -w start -o \"-c listen_addresses='' -c unix_socket_directories='" +
               m_folder + "' -c fsync=off\"");
  }
  // As a server that loses its power: every session ends at once.
  bool Stop() { return Run(m_bin + "/pg_ctl -D " + m_folder + "/data -m immediate -w stop"); }

 private:
  bool Run(const std::string& command) { return std::system((m_as + command + " >/dev/null 2>&1").c_str()) == 0; }
  std::error_code m_error;
  std::string m_bin, m_folder, m_as;
  bool m_ready = false;
};

long InsertFamily(EDataTable& table, const char* code) {
  table.InitBuffer();
  PutText(table.GetBuffer(), family::code, 6, code);
  return table.Insert();
}

std::vector<std::string> Families(ESchema* schema) {
  EDataTable families(family::id, schema);
  std::vector<std::string> codes;
  for (long pos = families.GetFirst(0); pos >= 0; pos = families.GetNext())
    codes.push_back(GetText(families.GetBuffer(), family::code, 6));
  return codes;
}

}  // namespace

TEST(EngineConnection, AConnectionFileOutsideItsBoundsIsRefusedBeforeAnythingIsMade) {
  const std::string longSchema(64, 's');
  const struct {
    std::string file;
    const char* error;
  } cases[] = {
      {"schema = " + longSchema + "\n", "longer than 63 bytes"},
      {"schema = pg_catalog\n", "the server's own"},
      {"schema = information_schema\n", "the server's own"},
      {std::string("schema = a\0b\n", 13), "zero byte"},
      {std::string("host = /tmp\0\nschema = a\n", 24), "zero byte"},
      {"connect_timeout = 0\nschema = a\n", "connect_timeout"},
      {"connect_timeout = 3601\nschema = a\n", "connect_timeout"},
      {"connect_timeout = 2s\nschema = a\n", "connect_timeout"},
      {"schema = a\n# " + std::string(EPgConnection::kMaxFileSize, 'x') + "\n", "larger than"},
  };
  for (const auto& c : cases) {
    TestFolder folder;
    WriteConnection(folder.Path(), c.file);
    Dossier dossier(folder.Path(), true);
    EXPECT_FALSE(dossier.IsOpen()) << c.error;
    EXPECT_NE(ErrorOf(dossier.Schema()).find(c.error), std::string::npos) << ErrorOf(dossier.Schema());
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/" + ESchema::kDatabaseFile)) << c.error;
  }
  // A schema of 63 bytes is the server's longest name: taken.
  EPgConnection connection;
  EXPECT_EQ(EPgConnection::SchemaError(std::string(63, 's')), "");
  EXPECT_EQ(EPgConnection::SchemaError("pgs"), "");
}

TEST(EngineConnection, AConnectionFileThatIsNoRegularFileIsRefusedAtOnce) {
  const struct {
    const char* what;
    const char* error;
  } cases[] = {{"folder", "a folder"}, {"fifo", "not a regular file"}, {"zero", "not a regular file"}};
  for (const auto& c : cases) {
    TestFolder folder;
    const std::string path = folder.Path() + "/" + ESchema::kConnectionFile;
    const std::string what = c.what;
    if (what == "folder") std::filesystem::create_directory(path);
    if (what == "fifo") ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    if (what == "zero") std::filesystem::create_symlink("/dev/zero", path);
    const auto start = Clock::now();
    Dossier dossier(folder.Path(), true);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1)) << what;
    EXPECT_FALSE(dossier.IsOpen()) << what;
    EXPECT_NE(ErrorOf(dossier.Schema()).find(c.error), std::string::npos) << ErrorOf(dossier.Schema());
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/" + ESchema::kDatabaseFile)) << what;
  }
}

TEST(EngineConnection, AServerThatNeverAnswersIsGivenUpWithinTheTimeOutOrWhenTheProgramIsToEnd) {
  SilentServer server;
  ASSERT_NE(server.Port(), 0);
  EPgConnection connection;
  connection.values = {{"host", "127.0.0.1"}, {"port", std::to_string(server.Port())}, {"connect_timeout", "1"}};
  connection.schema = "a";
  std::string error;
  auto start = Clock::now();
  EXPECT_EQ(EPgDatabase::Open(connection, false, error), nullptr);
  auto took = Clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(900));
  EXPECT_LT(took, std::chrono::seconds(3));
  EXPECT_NE(error.find("no answer from the server within 1 s"), std::string::npos) << error;

  // A request to end, as the signal handler writes it, ends a long wait
  // at once and stays for the program's loop.
  int request[2];
  ASSERT_EQ(pipe(request), 0);
  EPgDatabase::SetEndRequestFd(request[0]);
  connection.values["connect_timeout"] = "60";
  std::thread signal([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const char byte = 1;
    EXPECT_EQ(write(request[1], &byte, 1), 1);
  });
  start = Clock::now();
  EXPECT_EQ(EPgDatabase::Open(connection, false, error), nullptr);
  took = Clock::now() - start;
  signal.join();
  EPgDatabase::SetEndRequestFd(-1);
  EXPECT_LT(took, std::chrono::seconds(3));
  EXPECT_NE(error.find("the program is ending"), std::string::npos) << error;
  char byte = 0;
  EXPECT_EQ(read(request[0], &byte, 1), 1);
  close(request[0]);
  close(request[1]);
}

TEST(EngineConnection, AStationWhoseServerRestartedWorksAgainAndLosesNothingAcknowledged) {
  OwnCluster cluster;
  if (!cluster.Missing().empty()) GTEST_SKIP() << cluster.Missing();
  TestFolder folder;
  WriteConnection(folder.Path(), "host = " + cluster.Socket() + "\nuser = tralon\ndbname = postgres\nschema = s\n");
  Dossier dossier(folder.Path(), true);
  ASSERT_TRUE(dossier.IsOpen()) << ErrorOf(dossier.Schema());
  auto* database = dynamic_cast<EPgDatabase*>(dossier.Schema()->GetDatabase());
  ASSERT_NE(database, nullptr);
  EDataTable families(family::id, dossier.Schema());
  ASSERT_GE(InsertFamily(families, "A"), 0);
  // A record that a form edits stays locked across the restart.
  const long locked = InsertFamily(families, "L");
  ASSERT_GE(locked, 0);
  ASSERT_GE(families.Lock(locked, false), 0);

  // The server goes away in the middle of a save: the save fails whole,
  // with libpq's reason, and so does what comes while it is away.
  ASSERT_TRUE(families.StartTransaction());
  ASSERT_GE(InsertFamily(families, "B"), 0);
  ASSERT_TRUE(cluster.Stop());
  EXPECT_LT(InsertFamily(families, "C"), 0);
  EXPECT_FALSE(families.CloseTransaction());
  families.AbortTransaction();
  EXPECT_FALSE(families.IsInTransaction());
  EXPECT_LT(InsertFamily(families, "D"), 0);
  EXPECT_NE(database->LastError().find("connection to the server lost"), std::string::npos) << database->LastError();
  EXPECT_TRUE(database->TakeConnectionLost());
  EXPECT_FALSE(database->TakeConnectionLost());  // told once

  // Back: the station connects again by itself and works, its lock held.
  // It tries at most once a second: what comes meanwhile fails, writing
  // nothing.
  ASSERT_TRUE(cluster.Start());
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (InsertFamily(families, "E") < 0 && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(database->Reconnections(), 1u) << database->LastError();
  EXPECT_EQ(Families(dossier.Schema()), (std::vector<std::string>{"A", "E", "L"}));
  {
    Dossier other(folder.Path(), false);
    ASSERT_TRUE(other.IsOpen()) << ErrorOf(other.Schema());
    EDataTable seen(family::id, other.Schema());
    EXPECT_EQ(Families(other.Schema()), (std::vector<std::string>{"A", "E", "L"}));
    EXPECT_TRUE(seen.IsLockedElsewhere(locked));
    EXPECT_LT(seen.Lock(locked, false), 0);
  }
  families.Unlock();
}
