#include "framework/orvasse/ETestDossiers.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>

#include "base/NativePath.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EPgDatabase.h"
#include "framework/orvasse/ESchema.h"

namespace fs = std::filesystem;

namespace {

bool OnServerEngine() {
  const char* engine = std::getenv(ESchema::kEngineVariable);
  return engine && std::string(engine) == "postgresql";
}

std::string Hex(uint64_t value, int digits) {
  char text[17];
  std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
  return text;
}

uint64_t Random64() {
  std::random_device random;
  return (static_cast<uint64_t>(random()) << 32) | random();
}

std::string Owner() {
  const char* owner = std::getenv(ETestDossiers::kOwnerVariable);
  if (owner && *owner) return owner;
  return "t" + std::to_string(getpid());
}

// What the creation of a dossier of `dico` makes: the stored name and the
// keys of each of its tables, in order, on the engine.
uint64_t TablesKey(DDicoHandler& dico, bool server) {
  uint64_t hash = 14695981039346656037ull;
  const auto add = [&hash](const void* data, size_t size) {
    for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<const uint8_t*>(data)[i]) * 1099511628211ull;
  };
  add(server ? "pg" : "sqlite", server ? 2 : 6);
  DDico* root = dico.GetDico();
  for (int i = 0; i < root->GetNbRubrics(); ++i) {
    const DRubricTable& rubric = *root->GetRubric(i);
    if (rubric.IsTemporary()) continue;
    const Chaine& name = rubric.GetFileName();
    add(name.GetString(), static_cast<size_t>(name.GetLength()) + 1);
    for (const EDbKeyDef& key : EDataTable::StoredKeys(rubric)) {
      const int fields[] = {key.number, key.unique, key.nullable};
      add(fields, sizeof fields);
    }
    add("|", 1);
  }
  return hash;
}

// A folder of its own under `parent` for making a template.
fs::path MakingFolder(const fs::path& parent) {
  return parent / ("making-" + std::to_string(getpid()) + "-" + Hex(Random64(), 16));
}

// The templates of a build on a server last as long as the server: their
// names carry the generation of the folder of templates, which a new
// build empties.
std::string Generation(const fs::path& folder) {
  const fs::path file = folder / "generation";
  std::string generation;
  if (std::ifstream(file) >> generation) return generation;
  const fs::path mine = file.string() + "-" + std::to_string(getpid()) + "-" + Hex(Random64(), 16);
  if (!(std::ofstream(mine) << Hex(Random64() & 0xffffffffu, 8) << "\n")) return std::string();
  // The first written is everyone's.
  link(mine.c_str(), file.c_str());
  std::error_code error;
  fs::remove(mine, error);
  generation.clear();
  std::ifstream(file) >> generation;
  return generation;
}

// The process's connection to the server that libpq's environment names,
// for making and copying templates, listing and dropping what the tests
// made and ending sessions. One for the whole process: a connection is a
// server process started and ended, and a test's dossier needed five of
// them, a third of the server's work in the suite. Reopened when lost;
// one user at a time (`Server::Use`).
class Server {
 public:
  class Use {
   public:
    Use() : m_lock(Mutex()), m_server(Shared()) { m_server.Open(); }
    Server* operator->() { return &m_server; }

   private:
    std::lock_guard<std::recursive_mutex> m_lock;
    Server& m_server;
  };

  ~Server() { PQfinish(m_conn); }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  bool IsOpen() const { return m_conn != nullptr; }
  int Version() const { return PQserverVersion(m_conn); }
  bool Exec(const std::string& sql) {
    PGresult* result = PQexec(m_conn, sql.c_str());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    PQclear(result);
    return ok;
  }
  // The first column of the rows of `sql`, with `value` as $1.
  std::vector<std::string> Rows(const char* sql, const std::string& value) {
    const char* values[] = {value.c_str()};
    PGresult* result = PQexecParams(m_conn, sql, 1, nullptr, values, nullptr, nullptr, 0);
    std::vector<std::string> rows;
    for (int i = 0; PQresultStatus(result) == PGRES_TUPLES_OK && i < PQntuples(result); ++i)
      rows.emplace_back(PQgetvalue(result, i, 0));
    PQclear(result);
    return rows;
  }
  bool DatabaseExists(const std::string& name) {
    return !Rows("SELECT 1 FROM pg_database WHERE datname = $1", name).empty();
  }
  std::string Quote(const std::string& name) {
    char* quoted = PQescapeIdentifier(m_conn, name.data(), name.size());
    std::string out = quoted ? quoted : "\"\"";
    PQfreemem(quoted);
    return out;
  }

 private:
  Server() = default;
  static std::recursive_mutex& Mutex() {
    static std::recursive_mutex mutex;
    return mutex;
  }
  static Server& Shared() {
    static Server server;
    return server;
  }
  void Open() {
    if (m_conn && PQstatus(m_conn) == CONNECTION_OK && PQtransactionStatus(m_conn) == PQTRANS_IDLE) return;
    PQfinish(m_conn);
    const char* names[] = {"application_name", nullptr};
    const char* values[] = {"tralon-tests", nullptr};
    m_conn = PQconnectdbParams(names, values, 0);
    if (PQstatus(m_conn) != CONNECTION_OK || !Exec("SET client_min_messages = warning") ||
        !Exec("SET lock_timeout = '30s'")) {
      PQfinish(m_conn);
      m_conn = nullptr;
    }
  }

  PGconn* m_conn = nullptr;
};

// The server's advisory lock on the making of template `name`, held by the
// process's connection while it makes it. Another program's making is
// waited on as long as it takes, not the connection's usual lock timeout.
class TemplateLock {
 public:
  TemplateLock(Server& server, const std::string& name) : m_server(server), m_key(std::to_string(TemplateKey(name))) {
    m_held = m_server.Exec("SET lock_timeout = '600s'") && m_server.Exec("SELECT pg_advisory_lock(" + m_key + ")");
    m_server.Exec("SET lock_timeout = '30s'");
  }
  ~TemplateLock() {
    if (m_held) m_server.Exec("SELECT pg_advisory_unlock(" + m_key + ")");
  }
  TemplateLock(const TemplateLock&) = delete;
  TemplateLock& operator=(const TemplateLock&) = delete;

 private:
  // A key of its own class (7 in the high half), apart from the dossiers'.
  static int64_t TemplateKey(const std::string& name) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return static_cast<int64_t>((7ull << 32) | hash);
  }

  Server& m_server;
  std::string m_key;
  bool m_held = false;
};

bool CopySqliteTemplate(const fs::path& templates, uint64_t key, const Chaine& folder,
                        const std::function<bool(const Chaine&)>& create) {
  std::error_code error;
  const fs::path made = templates / ("sqlite-" + Hex(key, 16) + ".db");
  if (!fs::exists(made, error)) {
    // Made aside, then put in place whole: a program running at the same
    // time copies either none or all of it.
    const fs::path making = MakingFolder(templates);
    bool ok = fs::create_directories(making, error) && create(Chaine(making.c_str()));
    const fs::path database = making / ESchema::kDatabaseFile;
    ok = ok && !fs::exists(database.string() + "-wal", error);
    if (ok) {
      fs::rename(database, made, error);
      ok = !error;
    }
    fs::remove_all(making, error);
    if (!ok) return false;
  }
  const fs::path target = fs::path(ToNativePath(folder)) / ESchema::kDatabaseFile;
  if (fs::copy_file(made, target, error)) return true;
  fs::remove(target, error);
  return false;
}

// Makes template `made` unless another program made it while this one
// waited for it; false when it could not be made.
bool MakeServerTemplate(Server& server, const fs::path& templates, const std::string& made,
                        const std::function<bool(const Chaine&)>& create) {
  TemplateLock lock(server, made);
  if (server.DatabaseExists(made)) return true;
  // Made under a name of its own, then renamed: a program that looks for
  // it finds none or all of it.
  const std::string making = made + "_" + Hex(Random64() & 0xffffffffu, 8);
  if (!server.Exec("CREATE DATABASE " + server.Quote(making))) return false;
  std::error_code error;
  const fs::path place = MakingFolder(templates);
  EPgConnection connection;
  connection.values["dbname"] = making;
  connection.schema = ETestDossiers::kSchema;
  bool ok = fs::create_directories(place, error) &&
            connection.Write(Chaine((place / ESchema::kConnectionFile).c_str())) && create(Chaine(place.c_str()));
  fs::remove_all(place, error);
  // Nobody works in a template: a copy needs it alone.
  ok = ok && server.Exec("ALTER DATABASE " + server.Quote(making) + " ALLOW_CONNECTIONS false") &&
       server.Exec("ALTER DATABASE " + server.Quote(making) + " RENAME TO " + server.Quote(made));
  if (!ok) {
    server.Exec("DROP DATABASE IF EXISTS " + server.Quote(making) + " WITH (FORCE)");
    return server.DatabaseExists(made);
  }
  return true;
}

bool CopyServerTemplate(const fs::path& templates, uint64_t key, const Chaine& folder,
                        const std::function<bool(const Chaine&)>& create) {
  Server::Use server;
  const std::string generation = Generation(templates);
  if (!server->IsOpen() || generation.empty()) return false;
  const std::string made = "tralon_" + generation + "_" + Hex(key, 16);
  // One program makes a template while the others that need it wait, then
  // copy it: a template is a thousand relations made in one transaction,
  // each holding a lock of the server's shared table to its end, and a
  // suite's programs making the same ones side by side ran that table out
  // ("out of shared memory") and did the same work many times over.
  if (!server->DatabaseExists(made) && !MakeServerTemplate(*server.operator->(), templates, made, create)) return false;
  const std::string name = Owner() + "_" + Hex(Random64(), 16);
  // The template's thousand small relations copied as files rather than
  // page by page through the log (PostgreSQL 15 and later): a copy and its
  // drop take a third less of the server.
  const char* strategy = server->Version() >= 150000 ? " STRATEGY FILE_COPY" : "";
  if (!server->Exec("CREATE DATABASE " + server->Quote(name) + " TEMPLATE " + server->Quote(made) + strategy))
    return false;
  EPgConnection connection;
  connection.values["dbname"] = name;
  connection.schema = ETestDossiers::kSchema;
  if (connection.Write(folder + "/" + ESchema::kConnectionFile)) return true;
  server->Exec("DROP DATABASE " + server->Quote(name));
  return false;
}

}  // namespace

namespace ETestDossiers {

bool CopyTemplate(DDicoHandler& dico, const Chaine& folder, const std::function<bool(const Chaine&)>& create) {
  const char* templates = std::getenv(kTemplatesVariable);
  if (!templates || !*templates || !dico.GetDico()) return false;
  std::error_code error;
  const fs::path data(ToNativePath(folder));
  if (fs::exists(data / ESchema::kDatabaseFile, error) || fs::exists(data / ESchema::kConnectionFile, error))
    return false;
  const fs::path place(templates);
  fs::create_directories(place, error);
  const bool server = OnServerEngine();
  const uint64_t key = TablesKey(dico, server);
  return server ? CopyServerTemplate(place, key, folder, create) : CopySqliteTemplate(place, key, folder, create);
}

std::string NewSchemaName() { return Owner() + "_" + Hex(Random64(), 16); }

std::vector<std::string> OnServer() {
  std::vector<std::string> held;
  if (!OnServerEngine()) return held;
  Server::Use server;
  if (!server->IsOpen()) return held;
  const std::string prefix = Owner() + "_";
  for (std::string& name : server->Rows("SELECT datname FROM pg_database WHERE starts_with(datname, $1)", prefix))
    held.push_back("database " + name);
  for (std::string& name : server->Rows("SELECT nspname FROM pg_namespace WHERE starts_with(nspname, $1)", prefix))
    held.push_back("schema " + name);
  return held;
}

void DropOnServer(const std::vector<std::string>& kept) {
  std::vector<std::string> held = OnServer();
  held.erase(std::remove_if(held.begin(), held.end(),
                            [&kept](const std::string& name) {
                              return std::find(kept.begin(), kept.end(), name) != kept.end();
                            }),
             held.end());
  if (held.empty()) return;
  Server::Use server;
  for (const std::string& item : held) {
    const size_t space = item.find(' ');
    const std::string name = server->Quote(item.substr(space + 1));
    if (item.compare(0, space, "database") == 0)
      server->Exec("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    else
      server->Exec("DROP SCHEMA IF EXISTS " + name + " CASCADE");
  }
}

int CurrentSession() {
  const ESchema* schema = ESchema::GetCurrent();
  auto* database = schema ? dynamic_cast<EPgDatabase*>(schema->GetDatabase()) : nullptr;
  return database && database->Handle() ? PQbackendPID(database->Handle()) : 0;
}

void EndSession(int session) {
  if (session <= 0) return;
  Server::Use server;
  if (!server->IsOpen()) return;
  // Waits until the session is gone, five seconds at most; a session that
  // ended already gives a warning only.
  server->Exec("SELECT pg_terminate_backend(" + std::to_string(session) + ", 5000)");
}

}  // namespace ETestDossiers
