#include "framework/orvasse/EPgDatabase.h"

#include <errno.h>
#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <map>
#include <set>
#include <unordered_map>

#include "base/NativePath.h"
#include "base/RegularFile.h"
#include "framework/orvasse/EDbCopy.h"
#include "framework/orvasse/EPgReadCache.h"
#include "framework/orvasse/EPgTable.h"
#include "framework/orvasse/ESqliteDatabase.h"

namespace {
// How long a writer waits for another connection's transaction to end.
constexpr const char* kLockTimeout = "30s";
// Committed savepoints a transaction leaves on the server beneath newer
// ones before it releases them again: each is one the server's lookups of
// a savepoint by name walk past.
constexpr int kKeptSavepoints = 16;
// How often the notifications of other connections' commits are looked for.
constexpr std::chrono::microseconds kPollEvery{20};
// How often a connection lost is tried again, at most.
constexpr std::chrono::milliseconds kRetryEvery{1000};
// Deletions sent as one statement at most (DeferDelete).
constexpr size_t kMaxBatchedDeletions = 8192;
// Rows written by one statement at most (BatchRows), and the bytes of
// their values.
constexpr size_t kMaxBatchedRows = 1024;
constexpr size_t kMaxBatchedBytes = size_t{16} << 20;

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A deadlock or a serialisation failure: the transaction was undone for
// another one beside it, not for what it did.
bool IsConflictState(const char* state) {
  return std::strcmp(state, "40P01") == 0 || std::strcmp(state, "40001") == 0;
}

// The SQLSTATE of a failed statement, as a status of the engine.
int StatusOfState(const char* state) {
  if (!state) return dbIoError;
  if (std::strcmp(state, "23505") == 0) return dbDuplicateKey;
  if (std::strcmp(state, "57014") == 0) return dbInterrupted;
  if (std::strcmp(state, "55P03") == 0 || IsConflictState(state)) return dbFileLocked;
  return dbIoError;
}
}  // namespace

// --- the connection file ------------------------------------------------

std::string EPgConnection::SchemaError(const std::string& schema) {
  if (schema.empty()) return "empty schema in the connection file";
  if (schema.find('\0') != std::string::npos) return "a zero byte in the schema's name";
  // The server cuts longer names: two dossiers would meet in one schema.
  if (schema.size() > kMaxSchemaName) return "schema name longer than 63 bytes";
  // The server's own schemas.
  if (schema.compare(0, 3, "pg_") == 0 || schema == "information_schema")
    return "schema " + schema + " is the server's own";
  return std::string();
}

bool EPgConnection::Read(const Chaine& path, std::string& error) {
  std::string text;
  const int readError = ReadRegularFile(ToNativePath(path), kMaxFileSize, text);
  if (readError != 0) {
    error = "connection file unreadable: ";
    error += readError == EISDIR   ? "a folder"
             : readError == ENODEV ? "not a regular file"
             : readError == EFBIG  ? "larger than " + std::to_string(kMaxFileSize) + " bytes"
                                   : std::string(std::strerror(readError));
    return false;
  }
  if (text.find('\0') != std::string::npos) {
    error = "a zero byte in the connection file";
    return false;
  }
  static const std::set<std::string> kNames = {"host", "port", "dbname", "user", "service", "schema",
                                                "connect_timeout"};
  values.clear();
  schema = "public";
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    const size_t equal = line.find('=');
    const std::string name = equal == std::string::npos ? line : Trim(line.substr(0, equal));
    const std::string value = equal == std::string::npos ? std::string() : Trim(line.substr(equal + 1));
    if (name == "password" || name == "passfile") {
      error = "the connection file holds no password: use ~/.pgpass or a service file";
      return false;
    }
    if (!kNames.count(name) || equal == std::string::npos) {
      error = "unknown line in the connection file: " + name.substr(0, 64);
      return false;
    }
    if (name == "schema") {
      error = SchemaError(value);
      if (!error.empty()) return false;
      schema = value;
    } else if (name == "connect_timeout") {
      char* end = nullptr;
      const long seconds = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != 0 || seconds < 1 || seconds > kMaxConnectTimeout) {
        error = "connect_timeout of the connection file: a number of seconds from 1 to " +
                std::to_string(kMaxConnectTimeout);
        return false;
      }
      values[name] = std::to_string(seconds);
    } else if (!value.empty()) {
      values[name] = value;
    }
  }
  return true;
}

std::chrono::seconds EPgConnection::ConnectTimeout() const {
  const auto found = values.find("connect_timeout");
  return found == values.end() ? kConnectTimeout : std::chrono::seconds(std::atol(found->second.c_str()));
}

bool EPgConnection::Write(const Chaine& path) const {
  std::ofstream out(ToNativePath(path), std::ios::trunc);
  for (const auto& [name, value] : values) out << name << " = " << value << "\n";
  out << "schema = " << schema << "\n";
  out.close();
  return static_cast<bool>(out);
}

// --- arguments ----------------------------------------------------------

void EPgDatabase::Args::Bytes(const void* data, size_t size) {
  values[count] = size ? static_cast<const char*>(data) : "";
  lengths[count] = static_cast<int>(size);
  formats[count] = 1;
  ++count;
}

void EPgDatabase::Args::Int(int64_t value) {
  char* out = ints[count];
  for (int i = 7; i >= 0; --i) {
    out[i] = static_cast<char>(value & 0xFF);
    value = static_cast<int64_t>(static_cast<uint64_t>(value) >> 8);
  }
  values[count] = out;
  lengths[count] = 8;
  formats[count] = 1;
  ++count;
}

void EPgDatabase::Args::Null() {
  values[count] = nullptr;
  lengths[count] = 0;
  formats[count] = 1;
  ++count;
}

int64_t EPgDatabase::Int(PGresult* result, int row, int column) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(PQgetvalue(result, row, column));
  const int length = PQgetlength(result, row, column);
  uint64_t value = 0;
  for (int i = 0; i < length; ++i) value = value << 8 | bytes[i];
  // Sign-extend a 2- or 4-byte integer.
  if (length > 0 && length < 8 && (bytes[0] & 0x80)) value |= ~uint64_t{0} << (8 * length);
  return static_cast<int64_t>(value);
}

// --- connection ---------------------------------------------------------

EPgDatabase::EPgDatabase(PGconn* conn, const std::string& schema) : m_conn(conn), m_schema(schema) {}

EPgDatabase::~EPgDatabase() {
  while (m_depth > 0) Rollback();
  Settle();
  PQclear(m_aheadResult);
  PQfinish(m_conn);
}

namespace {
std::atomic<int> g_endRequestFd{-1};
}  // namespace

void EPgDatabase::SetEndRequestFd(int fd) { g_endRequestFd = fd; }

bool EPgDatabase::WaitConnected(PGconn* conn, std::chrono::seconds timeout, std::string& error) {
  if (!conn) {
    error = "out of memory";
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Polled as if the last poll had asked to write.
  PostgresPollingStatusType state = PQstatus(conn) == CONNECTION_BAD ? PGRES_POLLING_FAILED : PGRES_POLLING_WRITING;
  while (state != PGRES_POLLING_OK) {
    if (state == PGRES_POLLING_FAILED) {
      error = Trim(PQerrorMessage(conn));
      if (error.empty()) error = "server out of reach";
      return false;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      error = "no answer from the server within " + std::to_string(timeout.count()) + " s";
      return false;
    }
    const int end = g_endRequestFd;
    pollfd fds[2] = {{PQsocket(conn), static_cast<short>(state == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0},
                     {end, POLLIN, 0}};
    const int ready = ::poll(fds, end >= 0 ? 2 : 1, static_cast<int>(std::min<int64_t>(left.count(), 1000)));
    if (ready < 0 && errno != EINTR) {
      error = std::strerror(errno);
      return false;
    }
    // The request to end stays in its pipe for the program's own loop.
    if (end >= 0 && (fds[1].revents & POLLIN)) {
      error = "connection given up: the program is ending";
      return false;
    }
    if (ready > 0) state = PQconnectPoll(conn);
  }
  return true;
}

std::unique_ptr<EPgDatabase> EPgDatabase::Open(const EPgConnection& connection, bool create, std::string& error) {
  error = EPgConnection::SchemaError(connection.schema);
  if (!error.empty()) return nullptr;
  PGconn* conn = Connect(connection, error);
  if (!conn) return nullptr;
  std::unique_ptr<EPgDatabase> database(new EPgDatabase(conn, connection.schema));
  database->m_connection = connection;
  if (!database->StartSession(create)) {
    error = database->m_error;
    return nullptr;
  }
  return database;
}

std::unique_ptr<EPgDatabase> EPgDatabase::OpenReadOnly(const EPgConnection& connection, std::string& error) {
  EPgConnection readOnly = connection;
  // A connection file cannot name "options": the value is the program's.
  readOnly.values["options"] = "-c default_transaction_read_only=on";
  return Open(readOnly, false, error);
}

PGconn* EPgDatabase::Connect(const EPgConnection& connection, std::string& error) {
  std::vector<const char*> names, values;
  for (const auto& [name, value] : connection.values) {
    names.push_back(name.c_str());
    values.push_back(value.c_str());
  }
  // The program's name for the server's list of sessions; no other
  // value comes from anywhere else than the connection file and libpq's
  // own environment.
  names.push_back("application_name");
  values.push_back("tralon");
  names.push_back(nullptr);
  values.push_back(nullptr);
  // Without waiting, so that a server that never answers is given up
  // after the time-out, or when the program is asked to end.
  PGconn* conn = PQconnectStartParams(names.data(), values.data(), 0);
  if (!WaitConnected(conn, connection.ConnectTimeout(), error)) {
    PQfinish(conn);
    return nullptr;
  }
  return conn;
}

bool EPgDatabase::StartSession(bool create) {
  const std::string schema = Quote(m_schema);
  m_channel = Quote("tralon$" + m_schema);
  // Text in the client's encoding is never sent: records and keys are
  // bytea, names are ASCII.
  // Every statement of the engine reads or writes by an index with the
  // values bound: one plan each, made once, not planned again for every
  // run with its values.
  bool ok = Exec("SET client_min_messages = warning") &&
            Exec(std::string("SET lock_timeout = '") + kLockTimeout + "'") &&
            Exec("SET plan_cache_mode = force_generic_plan");
  // Records past the server's inline size (an article's) are compressed
  // at every write: with lz4 where the server has it, several times
  // faster than its default, and read back whichever way they were stored.
  ok = ok && Exec("SELECT set_config('default_toast_compression', 'lz4', false) FROM pg_settings"
                  " WHERE name = 'default_toast_compression' AND 'lz4' = ANY(enumvals)");
  if (ok && create) ok = Exec("CREATE SCHEMA IF NOT EXISTS " + schema);
  if (ok) {
    Args args;
    args.Text(m_schema);
    int status = dbOk;
    PGresult* found = Run("SELECT 1 FROM pg_namespace WHERE nspname = $1", {kPgText}, args, status);
    ok = found && PQntuples(found) == 1;
    if (found && !ok) m_error = "no schema " + m_schema + " in the database";
    PQclear(found);
  }
  ok = ok && Exec("SET search_path = " + schema) && Exec("LISTEN " + m_channel);
  if (ok) m_hasStamp = CommitCounter();
  return ok;
}

bool EPgDatabase::Alive() {
  // A connection whose pipeline could not be left is no use either.
  if (!m_sessionLost && m_conn && PQstatus(m_conn) == CONNECTION_OK && PQpipelineStatus(m_conn) == PQ_PIPELINE_OFF)
    return true;
  if (!m_sessionLost) SessionLost(Trim(PQerrorMessage(m_conn)));
  // A transaction under way is lost with the session: the caller's
  // rollback ends it, then the next statement connects again.
  if (m_depth > 0) return false;
  const auto now = std::chrono::steady_clock::now();
  if (m_triedAt && now - *m_triedAt < kRetryEvery) return false;
  m_triedAt = now;
  // Nothing of the old session holds: its prepared statements, its
  // answers, what it read.
  m_aheadSent = false;
  PQclear(m_aheadResult);
  m_aheadResult = nullptr;
  m_aheadOwner = nullptr;
  m_deferred.clear();
  m_prepared.clear();
  m_savepoints = m_serverSavepoints = m_keptSavepoints = 0;
  ++m_readEpoch;
  ++m_structures;
  ++m_commits;
  ++m_generation;
  m_stamp = -1;
  // A new connection, with the same settings: the old one goes whatever
  // state it was left in.
  std::string error;
  PGconn* conn = Connect(m_connection, error);
  if (!conn) {
    m_error = "connection to the server lost: " + error;
    return false;
  }
  PQfinish(m_conn);
  m_conn = conn;
  m_sessionLost = false;
  bool ok = StartSession(false);
  // The locks the program held went with the old session: taken again,
  // or the new session is given up (another station took one meanwhile).
  for (const std::string& sql : ok && m_retakeLocks ? m_retakeLocks() : std::vector<std::string>()) {
    PGresult* result = PQexec(m_conn, sql.c_str());
    ++m_roundTrips;
    ++m_statementsRun;
    ok = StatusOf(result) == dbOk && PQntuples(result) == 1 && std::strcmp(PQgetvalue(result, 0, 0), "f") != 0;
    PQclear(result);
    if (!ok) {
      m_error = "connection to the server lost: what this station held was taken meanwhile";
      break;
    }
  }
  if (!ok) {
    const std::string why = m_error;
    PQclear(PQexec(m_conn, "SELECT pg_advisory_unlock_all()"));
    m_sessionLost = true;
    m_error = why;
    return false;
  }
  ++m_reconnections;
  return true;
}

void EPgDatabase::SessionLost(const std::string& reason) {
  m_sessionLost = true;
  m_lostUntold = true;
  m_lostReason = reason.empty() ? std::string("the server ended the session") : reason;
  m_error = "connection to the server lost: " + m_lostReason;
}

bool EPgDatabase::TakeConnectionLost(std::string& reason) {
  if (!m_lostUntold) return false;
  m_lostUntold = false;
  reason = m_lostReason;
  return true;
}

std::string EPgDatabase::Literal(const std::string& text) const {
  char* quoted = PQescapeLiteral(m_conn, text.data(), text.size());
  if (!quoted) return "''";
  std::string out(quoted);
  PQfreemem(quoted);
  return out;
}

bool EPgDatabase::CommitCounter() {
  // Made by the first connection that opens the dossier with the right
  // to. Without it, or without the right to move it, what a transaction
  // read is forgotten at its end, as when another connection wrote.
  const std::string usable = std::string("SELECT has_sequence_privilege(c, 'SELECT') AND has_sequence_privilege(c, "
                                         "'UPDATE') FROM to_regclass('") + kCommitCounter + "') c";
  Args none;
  int status = dbOk;
  PGresult* result = Run(usable, {}, none, status);
  bool found = result && PQntuples(result) == 1 && !PQgetisnull(result, 0, 0);
  bool ok = found && PQgetvalue(result, 0, 0)[0] == 1;
  PQclear(result);
  if (!found && result && Exec(std::string("CREATE SEQUENCE IF NOT EXISTS ") + kCommitCounter)) {
    result = Run(usable, {}, none, status);
    ok = result && PQntuples(result) == 1 && !PQgetisnull(result, 0, 0) && PQgetvalue(result, 0, 0)[0] == 1;
    PQclear(result);
  }
  // What each commit wrote, made the same way; two connections making it
  // at once, one of them fails and finds it made.
  m_hasCommitTables = false;
  if (ok) {
    const std::string tableUsable = std::string("SELECT has_table_privilege(c, 'SELECT') AND has_table_privilege(c, "
                                                "'INSERT') AND has_table_privilege(c, 'DELETE') FROM to_regclass('") +
                                    kCommitTables + "') c";
    auto usable = [&] {
      PGresult* answer = Run(tableUsable, {}, none, status);
      const int found = !answer || PQntuples(answer) != 1 ? -1 : PQgetisnull(answer, 0, 0) ? 0 : 1;
      const bool granted = found == 1 && PQgetvalue(answer, 0, 0)[0] == 1;
      PQclear(answer);
      return found < 0 ? -1 : found == 0 ? 0 : granted ? 1 : -1;
    };
    int state = usable();
    if (state == 0) {
      Exec(std::string("CREATE TABLE IF NOT EXISTS ") + kCommitTables +
           "(stamp int8 PRIMARY KEY, tables text[] NOT NULL)");
      state = usable();
    }
    m_hasCommitTables = state == 1;
  }
  char* channel = PQescapeLiteral(m_conn, ("tralon$" + m_schema).data(), m_schema.size() + 7);
  if (!channel) return false;
  m_notify = std::string("SELECT set_config('") + kOwnStamp + "', nextval('" + kCommitCounter +
             "')::text, false), pg_notify(" + channel + ", ";
  PQfreemem(channel);
  return ok;
}

std::string EPgDatabase::Quote(const std::string& name) const {
  char* quoted = PQescapeIdentifier(m_conn, name.data(), name.size());
  if (!quoted) return "\"\"";
  std::string out(quoted);
  PQfreemem(quoted);
  return out;
}

bool EPgDatabase::Exec(const std::string& sql) { return Flush() && Send(sql); }

bool EPgDatabase::Send(const std::string& sql) {
  if (m_depth == 0 && !Alive()) {
    m_lastStatus = dbIoError;
    return false;
  }
  Settle();
  ++m_roundTrips;
  ++m_statementsRun;
  PGresult* result = PQexec(m_conn, sql.c_str());
  m_lastStatus = StatusOf(result);
  PQclear(result);
  return m_lastStatus == dbOk;
}

bool EPgDatabase::ExecStructure(const std::string& sql) {
  Changed();
  ++m_readEpoch;
  m_structure = true;
  ++m_structures;
  return Exec(sql);
}

int EPgDatabase::StatusOf(PGresult* result) {
  const ExecStatusType type = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (type == PGRES_COMMAND_OK || type == PGRES_TUPLES_OK) return dbOk;
  m_error = Trim(result ? PQresultErrorMessage(result) : PQerrorMessage(m_conn));
  if (m_error.empty()) m_error = Trim(PQerrorMessage(m_conn));
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  // A failure the server gave no state for is libpq's own: a connection
  // the server closed may still read as open until its input is read.
  if (!state && PQstatus(m_conn) == CONNECTION_OK) PQconsumeInput(m_conn);
  if (PQstatus(m_conn) != CONNECTION_OK) {
    // Told at once, with libpq's words: what comes next on this session
    // (the rollback, the next try) would only say that it is gone.
    if (!m_sessionLost) SessionLost(m_error);
    return dbIoError;
  }
  m_errorState = state ? state : "";
  if (state && IsConflictState(state)) ++m_conflicts;
  return StatusOfState(state);
}

PGresult* EPgDatabase::Pipeline(const std::vector<Step>& steps, int& status) {
  Settle();
  ++m_roundTrips;
  m_statementsRun += steps.size();
  status = dbOk;
  m_failedStep = 0;
  m_errorState.clear();
  if (PQenterPipelineMode(m_conn) != 1) {
    status = StatusOf(nullptr);
    return nullptr;
  }
  // Every step is sent before any answer is read: one round trip. A step
  // that fails makes the server skip the following ones up to the
  // synchronisation point.
  bool sent = true;
  int queries = 0;
  std::vector<size_t> stepOf;  // by query
  stepOf.reserve(steps.size() * 2);
  for (const Step& step : steps) {
    const size_t index = static_cast<size_t>(&step - steps.data());
    const int n = step.types ? static_cast<int>(step.types->size()) : 0;
    const Oid* types = step.types ? reinterpret_cast<const Oid*>(step.types->data()) : nullptr;
    if (!step.name) {
      sent = sent && PQsendQueryParams(m_conn, step.sql->c_str(), 0, nullptr, nullptr, nullptr, nullptr, 1) == 1;
      ++queries;
      stepOf.push_back(index);
      continue;
    }
    if (step.prepare) {
      sent = sent && PQsendPrepare(m_conn, step.name->c_str(), step.sql->c_str(), n, types) == 1;
      ++queries;
      stepOf.push_back(index);
    }
    sent = sent && PQsendQueryPrepared(m_conn, step.name->c_str(), step.count, step.values, step.lengths,
                                       step.formats, 1) == 1;
    ++queries;
    stepOf.push_back(index);
  }
  sent = sent && PQpipelineSync(m_conn) == 1;
  PGresult* last = nullptr;
  bool failed = !sent;
  if (failed) status = StatusOf(nullptr);
  // The answers: one result and a null per query, then the
  // synchronisation point; a broken connection ends them early.
  for (int i = 0; sent && i < queries; ++i) {
    PGresult* result = PQgetResult(m_conn);
    if (!result) {
      if (!failed) status = StatusOf(nullptr), m_failedStep = stepOf[i];
      failed = true;
      break;
    }
    while (PGresult* more = PQgetResult(m_conn)) PQclear(more);
    const ExecStatusType type = PQresultStatus(result);
    if (!failed && type != PGRES_COMMAND_OK && type != PGRES_TUPLES_OK) {
      failed = true;
      m_failedStep = stepOf[i];
      status = type == PGRES_PIPELINE_ABORTED ? dbIoError : StatusOf(result);
    }
    if (i + 1 == queries && !failed) {
      last = result;
    } else {
      PQclear(result);
    }
  }
  // Up to the synchronisation point, whatever came before it.
  for (int guard = 0; guard < queries + 4; ++guard) {
    PGresult* result = PQgetResult(m_conn);
    if (!result) {
      if (PQstatus(m_conn) != CONNECTION_OK) break;
      continue;
    }
    const bool sync = PQresultStatus(result) == PGRES_PIPELINE_SYNC;
    PQclear(result);
    if (sync) break;
  }
  if (PQexitPipelineMode(m_conn) != 1 && !failed) {
    failed = true;
    status = StatusOf(nullptr);
  }
  if (failed) {
    PQclear(last);
    if (status == dbOk) status = dbIoError;
    m_lastStatus = status;
    return nullptr;
  }
  m_lastStatus = dbOk;
  return last;
}

size_t EPgDatabase::Waiting(std::vector<Step>& steps, std::vector<std::string>& texts, bool savepoints,
                            bool locksWait) {
  Compact();
  // Writes put together only while the transaction writes alone: beside
  // others, one statement writing several rows locks them in an order of
  // the server's, which another transaction could meet the other way.
  if (!m_concurrent) GroupByTable();
  BatchDeletions();
  if (!m_concurrent) BatchRows();
  // What was deferred first, in its order (the savepoints a deferred write
  // needed are among it).
  for (Deferred& d : m_deferred) {
    if (locksWait && d.kind == Deferred::kLock) continue;
    Step step;
    step.sql = &d.sql;
    if (d.kind == Deferred::kText) {
      steps.push_back(step);
      continue;
    }
    step.types = &d.types;
    step.name = &NameOf(d.sql, d.types, step.prepare);
    d.pointers.clear();
    d.formats.assign(d.Count(), 1);
    size_t offset = 0;
    for (const int length : d.lengths) {
      d.pointers.push_back(length < 0 ? nullptr : d.data.data() + offset);
      if (length > 0) offset += static_cast<size_t>(length);
    }
    step.count = static_cast<int>(d.Count());
    step.values = d.pointers.data();
    step.lengths = d.lengths.data();
    step.formats = d.formats.data();
    steps.push_back(step);
  }
  // The savepoints of nested transactions are sent with the first statement
  // inside them: one that ends before any statement ran costs nothing. The
  // savepoints of nested transactions committed since go with them: until
  // then they cost nothing either (a rollback further out undoes them).
  if (savepoints && m_savepoints + 1 < m_depth) {
    if (ReleasesCommitted()) texts.push_back("RELEASE s" + std::to_string(m_savepoints + 1));
    for (int level = m_savepoints + 1; level < m_depth; ++level) texts.push_back("SAVEPOINT s" + std::to_string(level));
  }
  // Pointers into `texts`, complete by now.
  const size_t end = steps.size() + texts.size();
  for (const std::string& text : texts) {
    Step step;
    step.sql = &text;
    steps.push_back(step);
  }
  return end;
}

void EPgDatabase::DeferWrite(const std::string& sql, const std::vector<unsigned>& types, const Args& args,
                             const std::string& table, bool keepsKeys, int row, const std::string* insertAs,
                             const std::string* arraySql) {
  // The savepoints waiting go before it, where the write belongs.
  if (m_savepoints + 1 < m_depth) {
    if (ReleasesCommitted()) DeferText("RELEASE s" + std::to_string(m_savepoints + 1));
    for (int level = m_savepoints + 1; level < m_depth; ++level) DeferText("SAVEPOINT s" + std::to_string(level));
    KeepCommitted();
    m_savepoints = m_serverSavepoints = m_depth - 1;
  }
  Defer(sql, types, args);
  m_deferred.back().kind = Deferred::kWrite;
  m_deferred.back().row = row >= 0 && row < args.count && args.values[row] ? row : -1;
  m_deferred.back().table = table;
  m_deferred.back().keepsKeys = keepsKeys;
  if (insertAs) m_deferred.back().insertAs = *insertAs;
  if (arraySql) m_deferred.back().arraySql = *arraySql;
}

void EPgDatabase::DeferDelete(const std::string& sql, const std::string& batchSql, int64_t pos,
                              const std::string& table) {
  Args args;
  args.Int(pos);
  DeferWrite(sql, {kPgInt8}, args, table, false);
  m_deferred.back().batchSql = batchSql;
}

std::string EPgDatabase::BinaryArray(unsigned element, const std::vector<std::optional<std::string_view>>& values) {
  std::string array;
  size_t size = 20;
  for (const auto& value : values) size += 4 + (value ? value->size() : 0);
  array.reserve(size);
  auto put32 = [&](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) array += static_cast<char>(v >> shift & 0xFF);
  };
  const bool nulls = std::any_of(values.begin(), values.end(), [](const auto& value) { return !value; });
  // The dimensions, whether any element is null, the elements' type, then
  // the one dimension's size and lower bound; each element its length
  // (-1: null) and its bytes.
  put32(1);
  put32(nulls ? 1 : 0);
  put32(element);
  put32(static_cast<uint32_t>(values.size()));
  put32(1);
  for (const auto& value : values) {
    put32(value ? static_cast<uint32_t>(value->size()) : 0xFFFFFFFFu);
    if (value) array.append(*value);
  }
  return array;
}

void EPgDatabase::GroupByTable() {
  // Each run of writes between two other statements (savepoints, locks)
  // on its own.
  std::vector<Deferred> grouped;
  grouped.reserve(m_deferred.size());
  for (size_t i = 0; i < m_deferred.size();) {
    if (m_deferred[i].kind != Deferred::kWrite) {
      grouped.push_back(std::move(m_deferred[i++]));
      continue;
    }
    size_t end = i;
    std::vector<std::vector<size_t>> tables;  // each table's writes, in the order first written
    std::unordered_map<std::string_view, size_t> tableOf;
    for (; end < m_deferred.size() && m_deferred[end].kind == Deferred::kWrite; ++end) {
      const auto found = tableOf.emplace(m_deferred[end].table, tables.size()).first;
      if (found->second == tables.size()) tables.emplace_back();
      tables[found->second].push_back(end);
    }
    for (const std::vector<size_t>& writes : tables)
      for (const size_t index : writes) grouped.push_back(std::move(m_deferred[index]));
    i = end;
  }
  m_deferred = std::move(grouped);
}

void EPgDatabase::BatchRows() {
  // Writes of a table one after another by the same statement (no
  // savepoint, no other write between them), each of a row of its own,
  // go as one: the same rows written, in one statement.
  size_t kept = 0;
  for (size_t i = 0; i < m_deferred.size();) {
    size_t end = i + 1;
    const Deferred& first = m_deferred[i];
    if (first.kind == Deferred::kWrite && !first.arraySql.empty()) {
      std::set<std::string_view> rows;
      size_t bytes = first.data.size();
      if (first.row >= 0) rows.insert(first.Value(static_cast<size_t>(first.row)).value_or(std::string_view()));
      for (; end < m_deferred.size() && end - i < kMaxBatchedRows; ++end) {
        const Deferred& d = m_deferred[end];
        if (d.kind != Deferred::kWrite || d.sql != first.sql || d.arraySql != first.arraySql ||
            d.table != first.table || d.types != first.types || d.Count() != first.Count() ||
            bytes + d.data.size() > kMaxBatchedBytes)
          break;
        if (d.row >= 0 && !rows.insert(d.Value(static_cast<size_t>(d.row)).value_or(std::string_view())).second)
          break;
        bytes += d.data.size();
      }
    }
    if (end - i > 1) {
      Deferred& batch = m_deferred[i];
      const size_t columns = batch.Count();
      std::vector<std::string> arrays(columns);
      std::vector<std::optional<std::string_view>> values(end - i);
      std::vector<unsigned> types(columns);
      bool known = true;
      for (size_t c = 0; c < columns && known; ++c) {
        for (size_t j = i; j < end; ++j) values[j - i] = m_deferred[j].Value(c);
        const unsigned type = batch.types[c];
        known = type == kPgInt8 || type == kPgBytea;
        types[c] = type == kPgInt8 ? kPgInt8Array : kPgByteaArray;
        if (known) arrays[c] = BinaryArray(type, values);
      }
      if (known) {
        batch.sql = batch.arraySql;
        batch.arraySql.clear();
        batch.types = std::move(types);
        batch.row = -1;
        batch.insertAs.clear();
        batch.data.clear();
        batch.lengths.clear();
        for (const std::string& array : arrays) {
          batch.data += array;
          batch.lengths.push_back(static_cast<int>(array.size()));
        }
        // The rows taken in given back now: a transaction of many holds
        // its values twice for one batch at most.
        for (size_t j = i + 1; j < end; ++j) std::string().swap(m_deferred[j].data);
      } else {
        end = i + 1;
      }
    }
    if (kept != i) m_deferred[kept] = std::move(m_deferred[i]);
    ++kept;
    i = end;
  }
  m_deferred.resize(kept);
}

void EPgDatabase::BatchDeletions() {
  // Deletions of a table one after another (no savepoint, no other write
  // between them) go as one: the same rows deleted, in one statement.
  size_t kept = 0;
  for (size_t i = 0; i < m_deferred.size();) {
    size_t end = i + 1;
    const Deferred& first = m_deferred[i];
    if (!first.batchSql.empty())
      while (end < m_deferred.size() && end - i < kMaxBatchedDeletions &&
             m_deferred[end].batchSql == first.batchSql && m_deferred[end].table == first.table)
        ++end;
    if (end - i > 1) {
      std::vector<std::optional<std::string_view>> positions;
      positions.reserve(end - i);
      for (size_t j = i; j < end; ++j) positions.push_back(m_deferred[j].Value(0));
      std::string array = BinaryArray(kPgInt8, positions);
      Deferred& batch = m_deferred[i];
      batch.sql = batch.batchSql;
      batch.batchSql.clear();
      batch.types = {kPgInt8Array};
      batch.data = std::move(array);
      batch.lengths = {static_cast<int>(batch.data.size())};
    }
    if (kept != i) m_deferred[kept] = std::move(m_deferred[i]);
    ++kept;
    i = end;
  }
  m_deferred.resize(kept);
}

namespace {

// Removes the entries `drop` marks, the others kept in their order.
template <typename T>
void KeepUndropped(std::vector<T>& entries, const std::vector<bool>& drop) {
  size_t kept = 0;
  for (size_t i = 0; i < entries.size(); ++i)
    if (!drop[i]) {
      if (kept != i) entries[kept] = std::move(entries[i]);
      ++kept;
    }
  entries.resize(kept);
}

}  // namespace

void EPgDatabase::FoldIntoInsertions() {
  // In their order: a rewrite of a record whose insertion waits before it,
  // with no savepoint between them (a rollback to it would undo the
  // rewrite alone), gives the insertion its values and need not run.
  // Unless the rewrite changes keys and a write of the table between them
  // changed keys too: the rewrite may take a unique key value that one
  // freed, which the record would then take before it was free.
  struct Waiting {
    size_t index;
    uint64_t moves;  // the table's writes changing keys before it, or before its last rewrite
  };
  std::map<std::pair<std::string_view, std::string_view>, Waiting> insertions;  // by table and position
  std::unordered_map<std::string_view, uint64_t> moves;  // by table: its writes changing keys so far
  std::vector<bool> drop(m_deferred.size(), false);
  bool any = false;
  for (size_t i = 0; i < m_deferred.size(); ++i) {
    Deferred& d = m_deferred[i];
    if (d.kind == Deferred::kText) {
      insertions.clear();
      continue;
    }
    if (d.kind != Deferred::kWrite) continue;
    uint64_t& moved = moves[d.table];
    if (!d.insertAs.empty() && d.insertAs == d.sql && d.Value(0)) {
      insertions[{d.table, *d.Value(0)}] = Waiting{i, moved};
      continue;
    }
    // The row it writes: a rewrite's, or a deletion's position.
    const std::optional<std::string_view> row =
        d.row >= 0 ? d.Value(static_cast<size_t>(d.row)) : !d.batchSql.empty() ? d.Value(0) : std::nullopt;
    const auto found = row ? insertions.find({d.table, *row}) : insertions.end();
    if (found != insertions.end()) {
      const Waiting waiting = found->second;
      Deferred& insertion = m_deferred[waiting.index];
      // Another write of the record that does not fold: the later ones
      // cannot pass it.
      insertions.erase(found);
      if (d.insertAs == insertion.sql && d.Count() >= 3 && insertion.Count() + 1 == d.Count() &&
          (d.keepsKeys || waiting.moves == moved)) {
        // The position, then the rewrite's record and keys (without its
        // position and mask).
        const size_t n = d.Count();
        const size_t tail = static_cast<size_t>(std::max(d.lengths[n - 2], 0) + std::max(d.lengths[n - 1], 0));
        std::string data;
        data.reserve(insertion.data.size() + d.data.size());
        data.append(*insertion.Value(0));
        data.append(d.data, 0, d.data.size() - tail);
        std::vector<int> lengths = {insertion.lengths[0]};
        lengths.insert(lengths.end(), d.lengths.begin(), d.lengths.end() - 2);
        insertion.data = std::move(data);
        insertion.lengths = std::move(lengths);
        drop[i] = any = true;
        // Its keys moved at the insertion's place: for the table's other
        // insertions, a change of keys after them.
        if (!d.keepsKeys) ++moved;
        insertions[{insertion.table, *insertion.Value(0)}] = Waiting{waiting.index, d.keepsKeys ? waiting.moves : moved};
        continue;
      }
    }
    if (!d.keepsKeys) ++moved;
  }
  if (any) KeepUndropped(m_deferred, drop);
}

void EPgDatabase::Compact() {
  FoldIntoInsertions();
  // From the last one back: a write that a later one of the same statement
  // and row rewrites, with no savepoint between them (a rollback to it
  // would undo the later one alone), need not run. Nothing between them
  // but other rows' writes and locks: nothing on the server could have
  // seen the record in between. Unless the earlier one changed a key and
  // a write of the table between them changed one too: that one may take
  // a unique key value that the earlier one freed (the engine knew it
  // free), which the record would still hold without it.
  std::unordered_multimap<std::string_view, size_t> later;  // the row's value -> index
  std::unordered_map<std::string_view, size_t> keysChanged;  // table -> nearest later write changing keys
  std::vector<bool> drop(m_deferred.size(), false);
  bool any = false;
  for (size_t i = m_deferred.size(); i-- > 0;) {
    const Deferred& d = m_deferred[i];
    if (d.kind == Deferred::kText && d.sql.compare(0, 10, "SAVEPOINT ") == 0) {
      later.clear();
      continue;
    }
    if (d.kind != Deferred::kWrite) continue;
    const auto changed = keysChanged.find(d.table);
    if (d.row >= 0) {
      const std::string_view named = *d.Value(static_cast<size_t>(d.row));
      const auto same = later.equal_range(named);
      bool rewritten = false;
      for (auto it = same.first; it != same.second && !rewritten; ++it)
        rewritten = m_deferred[it->second].sql == d.sql &&
                    (d.keepsKeys || changed == keysChanged.end() || changed->second >= it->second);
      if (rewritten)
        drop[i] = any = true;
      else
        later.emplace(named, i);
    }
    if (!d.keepsKeys) keysChanged[d.table] = i;
  }
  if (any) KeepUndropped(m_deferred, drop);
}

void EPgDatabase::DeferText(const std::string& sql) {
  Deferred d;
  d.sql = sql;
  d.kind = Deferred::kText;
  m_deferred.push_back(std::move(d));
}

void EPgDatabase::DropDeferredWrites() {
  m_deferred.erase(std::remove_if(m_deferred.begin(), m_deferred.end(),
                                  [](const Deferred& d) { return d.kind != Deferred::kLock; }),
                   m_deferred.end());
}

bool EPgDatabase::ReleasesCommitted() const {
  return m_serverSavepoints > m_savepoints &&
         m_keptSavepoints + m_serverSavepoints - m_savepoints > kKeptSavepoints;
}

void EPgDatabase::KeepCommitted() {
  if (m_serverSavepoints > m_savepoints && !ReleasesCommitted())
    m_keptSavepoints += m_serverSavepoints - m_savepoints;
}

void EPgDatabase::Sent(bool savepoints, bool locksWait) {
  if (savepoints && m_savepoints + 1 < m_depth) {
    KeepCommitted();
    m_savepoints = m_serverSavepoints = m_depth - 1;
  }
  if (!locksWait) {
    m_deferred.clear();
    return;
  }
  m_deferred.erase(std::remove_if(m_deferred.begin(), m_deferred.end(),
                                  [](const Deferred& d) { return d.kind != Deferred::kLock; }),
                   m_deferred.end());
}

const std::string& EPgDatabase::NameOf(const std::string& sql, const std::vector<unsigned>&, bool& prepare) {
  auto it = m_prepared.find(sql);
  prepare = it == m_prepared.end();
  // Named before the preparation is known to succeed: a failure forgets it
  // (PrepareFailed).
  if (prepare) it = m_prepared.emplace(sql, "s" + std::to_string(m_statements++)).first;
  return it->second;
}

std::optional<std::string_view> EPgDatabase::Deferred::Value(size_t i) const {
  if (i >= lengths.size() || lengths[i] < 0) return std::nullopt;
  size_t offset = 0;
  for (size_t j = 0; j < i; ++j)
    if (lengths[j] > 0) offset += static_cast<size_t>(lengths[j]);
  return std::string_view(data.data() + offset, static_cast<size_t>(lengths[i]));
}

void EPgDatabase::Defer(const std::string& sql, const std::vector<unsigned>& types, const Args& args) {
  Deferred& d = m_deferred.emplace_back();
  d.sql = sql;
  d.types = types;
  d.Store(args);
}

void EPgDatabase::Deferred::Store(const Args& args) {
  data.clear();
  lengths.clear();
  size_t size = 0;
  for (int i = 0; i < args.count; ++i)
    if (args.values[i]) size += static_cast<size_t>(args.lengths[i]);
  data.reserve(size);
  lengths.reserve(static_cast<size_t>(args.count));
  for (int i = 0; i < args.count; ++i) {
    if (!args.values[i]) {
      lengths.push_back(-1);
      continue;
    }
    data.append(args.values[i], static_cast<size_t>(args.lengths[i]));
    lengths.push_back(args.lengths[i]);
  }
}

bool EPgDatabase::TakeBack(const std::string& sql, const Args& args) {
  for (auto d = m_deferred.rbegin(); d != m_deferred.rend(); ++d) {
    if (d->kind != Deferred::kLock || d->sql != sql || d->Count() != static_cast<size_t>(args.count)) continue;
    bool same = true;
    for (int i = 0; same && i < args.count; ++i) {
      const auto value = d->Value(static_cast<size_t>(i));
      same = args.values[i] ? value && value->size() == static_cast<size_t>(args.lengths[i]) &&
                                  std::memcmp(value->data(), args.values[i], value->size()) == 0
                            : !value;
    }
    if (!same) continue;
    m_deferred.erase(std::next(d).base());
    return true;
  }
  return false;
}

bool EPgDatabase::WritesWait() const {
  return std::any_of(m_deferred.begin(), m_deferred.end(), [](const Deferred& d) { return d.kind == Deferred::kWrite; });
}

bool EPgDatabase::Flush() {
  if (m_deferred.empty() && m_savepoints + 1 >= m_depth) return true;
  std::vector<Step> steps;
  std::vector<std::string> texts;
  steps.reserve(m_deferred.size() + static_cast<size_t>(m_depth) + 2);
  texts.reserve(static_cast<size_t>(m_depth) + 2);
  const size_t savepointsEnd = Waiting(steps, texts, true);
  int status = dbOk;
  PGresult* result = Pipeline(steps, status);
  PQclear(result);
  if (status != dbOk) ForgetPrepared(steps);
  Sent(status == dbOk || m_failedStep >= savepointsEnd);
  return status == dbOk;
}

void EPgDatabase::ForgetPrepared(const std::vector<Step>& steps) {
  // A preparation that may not have gone through is made again, under a
  // new name, at the next use.
  for (size_t i = m_failedStep; i < steps.size(); ++i)
    if (steps[i].prepare) m_prepared.erase(*steps[i].sql);
}

PGresult* EPgDatabase::Run(const std::string& sql, const std::vector<unsigned>& types, const Args& args,
                           int& status) {
  return Run(sql, types, args, status, false);
}

PGresult* EPgDatabase::RunOnRecords(const std::string& sql, const std::vector<unsigned>& types, const Args& args,
                                    int& status) {
  return Run(sql, types, args, status, true);
}

PGresult* EPgDatabase::RunReadOf(const std::string& table, const std::string& sql, const std::vector<unsigned>& types,
                                 const Args& args, int& status) {
  return Run(sql, types, args, status, true, &table);
}

PGresult* EPgDatabase::RunOnCatalog(const std::string& sql, const std::vector<unsigned>& types, const Args& args,
                                    int& status) {
  // No table has an empty name.
  static const std::string kNoTable;
  return Run(sql, types, args, status, true, &kNoTable);
}

PGresult* EPgDatabase::Run(const std::string& sql, const std::vector<unsigned>& types, const Args& args, int& status,
                           bool locksWait, const std::string* readOf, const std::vector<std::string>* lead) {
  if (m_depth == 0 && !Alive()) {
    status = m_lastStatus = dbIoError;
    return nullptr;
  }
  // With no savepoint waiting, the read goes before the writes waiting:
  // a failure of it leaves the transaction to the caller's rollback,
  // which drops them, as it would undo them once sent.
  const bool writesWait =
      readOf && m_savepoints + 1 >= m_depth && std::all_of(m_deferred.begin(), m_deferred.end(), [&](const Deferred& d) {
        return d.kind == Deferred::kLock ||
               (d.kind == Deferred::kWrite && (d.keepsKeys || d.table != *readOf || !d.batchSql.empty()));
      });
  const bool nothingWaits =
      writesWait || (locksWait ? std::all_of(m_deferred.begin(), m_deferred.end(),
                                             [](const Deferred& d) { return d.kind == Deferred::kLock; })
                               : m_deferred.empty());
  const auto prepared = m_prepared.find(sql);
  if (prepared != m_prepared.end() && nothingWaits && m_savepoints + 1 >= m_depth && !lead) {
    Settle();
    ++m_roundTrips;
    ++m_statementsRun;
    PGresult* result =
        PQexecPrepared(m_conn, prepared->second.c_str(), args.count, args.values, args.lengths, args.formats, 1);
    status = StatusOf(result);
    m_lastStatus = status;
    if (status != dbOk) {
      PQclear(result);
      return nullptr;
    }
    return result;
  }
  std::vector<Step> steps;
  std::vector<std::string> texts;
  steps.reserve(m_deferred.size() + static_cast<size_t>(m_depth) + 2);
  texts.reserve(static_cast<size_t>(m_depth) + 2);
  const size_t savepointsEnd = writesWait ? 0 : Waiting(steps, texts, true, locksWait);
  if (lead) {
    for (const std::string& text : *lead) {
      Step step;
      step.sql = &text;
      steps.push_back(step);
    }
  }
  // Named after the deferred statements: one of them may be the same
  // statement, prepared by the first step that runs it.
  bool prepare = false;
  const std::string& name = NameOf(sql, types, prepare);
  Step step;
  step.sql = &sql;
  step.name = &name;
  step.types = &types;
  step.prepare = prepare;
  step.count = args.count;
  step.values = args.values;
  step.lengths = args.lengths;
  step.formats = args.formats;
  steps.push_back(step);
  PGresult* result = Pipeline(steps, status);
  if (!result) ForgetPrepared(steps);
  // A statement sent ahead that failed is no answer of this one: the
  // transaction is lost, whatever the statement was.
  if (!result && m_failedStep + 1 < steps.size()) status = m_lastStatus = dbIoError;
  // The savepoints hold once they went through, whatever failed after
  // them: the caller's rollback goes back to them.
  if (!writesWait) Sent(result || m_failedStep >= savepointsEnd, locksWait);
  return result;
}

bool EPgDatabase::SendAhead(const void* owner, const std::string& sql, const Args& args) {
  // Inside a transaction a failure would be the transaction's, shown by a
  // statement that did not cause it.
  if (m_depth != 0 || !m_deferred.empty()) return false;
  const auto prepared = m_prepared.find(sql);
  if (prepared == m_prepared.end()) return false;
  PQclear(TakeAhead(m_aheadOwner));  // another read sent ahead goes
  if (PQsendQueryPrepared(m_conn, prepared->second.c_str(), args.count, args.values, args.lengths, args.formats,
                          1) != 1)
    return false;
  ++m_roundTrips;
  ++m_statementsRun;
  m_aheadOwner = owner;
  m_aheadSent = true;
  return true;
}

PGresult* EPgDatabase::TakeAhead(const void* owner) {
  if (!owner || owner != m_aheadOwner) return nullptr;
  Settle();
  PGresult* result = m_aheadResult;
  m_aheadResult = nullptr;
  m_aheadOwner = nullptr;
  return result;
}

void EPgDatabase::Settle() {
  if (!m_aheadSent) return;
  m_aheadSent = false;
  const auto start = std::chrono::steady_clock::now();
  PGresult* result = PQgetResult(m_conn);
  while (PGresult* more = PQgetResult(m_conn)) PQclear(more);
  m_waitedAhead += std::chrono::steady_clock::now() - start;
  if (result && PQresultStatus(result) != PGRES_TUPLES_OK) {
    PQclear(result);
    result = nullptr;
  }
  m_aheadResult = result;
}

// --- transactions -------------------------------------------------------

bool EPgDatabase::Begin() { return Begin(false); }

bool EPgDatabase::BeginConcurrent() { return Begin(true); }

bool EPgDatabase::Begin(bool concurrent) {
  if (m_depth == 0) {
    // The write lock of the dossier, at once, as SQLite's immediate
    // transactions take it; shared by the transactions that run side by
    // side, which then lock the rows they write again (EDbTable::
    // LockRowsRead) and ask the server about every record lock.
    // In the same round trip, whether another connection holds record
    // locks of the dossier (EPgLocks): while none does, and none can take
    // one before this transaction ends, its writes need not ask about
    // each record.
    // Then, once the lock is held, the dossier's commit counter: when it
    // is where this connection's last transaction left it, no other one
    // wrote since, and what this one read before still holds.
    if (!Alive()) {
      m_lastStatus = dbIoError;
      return false;
    }
    m_wrote = m_structure = false;
    m_writtenTables.clear();
    m_savepoints = m_serverSavepoints = m_keptSavepoints = 0;
    ++m_transactions;
    ++m_generation;
    if (!m_deferred.empty() && !Flush()) return false;
    ++m_roundTrips;
    ++m_statementsRun;
    m_concurrent = concurrent;
    std::string sql = concurrent ? "BEGIN; SELECT pg_advisory_xact_lock_shared(hashtext(current_schema()))"
                                 : "BEGIN; SELECT pg_advisory_xact_lock(hashtext(current_schema()))";
    // With it, the counter, read before the commits are: every commit
    // numbered below it has ended (commits take their numbers one at a
    // time, kCommitLockKey), so that one missing there never comes; the
    // one numbered with it may still be committing. Then, when the
    // counter moved since, which tables the commits since wrote and how
    // many of them said so, this connection's own (kOwnStamp) aside.
    const bool asksTables = m_hasStamp && m_hasCommitTables && m_stamp >= 0;
    if (m_hasStamp)
      sql += std::string("; SELECT set_config('tralon.commits', (SELECT CASE WHEN is_called THEN last_value ELSE 0 ") +
             "END FROM " + kCommitCounter + ")::text, true)";
    // Beside other transactions, whichever of them kept it alone would
    // keep the others from taking a record lock until it ends: it is
    // given back at once, and a station taking its first record lock
    // outside a transaction waits for the dossier's write lock alone
    // (EPgLocks::HoldTaken). One beside it trying at the same moment
    // makes it ask the server about its records, as when another station
    // holds a record lock.
    sql += concurrent ? std::string("; SELECT CASE WHEN pg_try_advisory_lock(") + kLocksTakenKey +
                            ") THEN pg_advisory_unlock(" + kLocksTakenKey + ") ELSE false END"
                      : std::string("; SELECT pg_try_advisory_xact_lock(") + kLocksTakenKey + ")";
    if (m_hasStamp) {
      sql += std::string(", c.last, c.own");
      if (asksTables)
        sql += ", w.commits, w.tables, w.top";
      sql += std::string(" FROM (SELECT current_setting('tralon.commits')::int8 AS last, current_setting('") +
             kOwnStamp + "', true)::int8 AS own) c";
      if (asksTables)
        sql += std::string(", LATERAL (SELECT count(*) AS commits, string_agg(array_to_string(tables, E'\\n', ''), ") +
               "E'\\n') FILTER (WHERE stamp IS DISTINCT FROM c.own) AS tables, coalesce(bool_or(stamp = c.last), " +
               "false) AS top FROM " + kCommitTables + " WHERE stamp > " + std::to_string(m_stamp) +
               " AND stamp <= c.last) w";
    }
    Settle();
    PGresult* result = PQexec(m_conn, sql.c_str());
    m_lastStatus = StatusOf(result);
    const bool answered = m_lastStatus == dbOk && PQntuples(result) == 1;
    m_locksElsewhere = !answered || PQgetvalue(result, 0, 0)[0] != 't';
    const int64_t stamp = answered && m_hasStamp ? std::strtoll(PQgetvalue(result, 0, 1), nullptr, 10) : -1;
    const int64_t own =
        answered && m_hasStamp && !PQgetisnull(result, 0, 2) ? std::strtoll(PQgetvalue(result, 0, 2), nullptr, 10) : -1;
    if (stamp < 0 || m_stamp < 0 || stamp < m_stamp) {
      ++m_readEpoch;
      m_stamp = stamp;
    } else if (stamp != m_stamp) {
      if (!asksTables) {
        // Without the tables, only this connection's own commit, just
        // after the one it knew, leaves what it read holding.
        if (own != stamp || own != m_stamp + 1) ++m_readEpoch;
        m_stamp = stamp;
      } else if (std::strtoll(PQgetvalue(result, 0, 3), nullptr, 10) == stamp - m_stamp) {
        if (!PQgetisnull(result, 0, 4))
          ForgetWritten(std::string_view(PQgetvalue(result, 0, 4), PQgetlength(result, 0, 4)));
        m_stamp = stamp;
      } else {
        // A commit missing: one numbered below the counter never comes
        // (it failed, or its program keeps no tables); the counter's own
        // may be committing still, and is asked about again next time.
        ++m_readEpoch;
        m_stamp = PQgetvalue(result, 0, 5)[0] == 't' ? stamp : stamp - 1;
      }
    }
    PQclear(result);
    if (m_lastStatus != dbOk) {
      if (PQtransactionStatus(m_conn) != PQTRANS_IDLE) Send("ROLLBACK");
      return false;
    }
  } else {
    ++m_generation;  // the savepoint itself waits for a statement
  }
  ++m_depth;
  return true;
}

PGresult* EPgDatabase::End(const std::vector<std::string>& verbs, bool deferredFirst, int& status) {
  // The deferred statements go with the end of the transaction: before it
  // while it can run them (the write lock still held), else after it.
  std::vector<Step> steps;
  std::vector<std::string> texts;
  std::vector<Step> deferred;
  Waiting(deferred, texts, false);
  if (deferredFirst) steps = deferred;
  for (const std::string& verb : verbs) {
    Step step;
    step.sql = &verb;
    steps.push_back(step);
  }
  if (!deferredFirst) steps.insert(steps.end(), deferred.begin(), deferred.end());
  // The answer looked at is the verb's: deferred statements after it are
  // certain to succeed but for a broken connection.
  PGresult* result = nullptr;
  if (deferredFirst || deferred.empty()) {
    result = Pipeline(steps, status);
  } else {
    PQclear(Pipeline(steps, status));
    if (status == dbOk) result = PQmakeEmptyPGresult(m_conn, PGRES_COMMAND_OK);
  }
  if (!result) ForgetPrepared(steps);
  m_deferred.clear();
  return result;
}

bool EPgDatabase::Commit() {
  if (m_depth == 0) return false;
  if (m_depth > 1) {
    // Its savepoint, when the server has it, is released with the next
    // savepoints sent. One still waiting with deferred writes is nobody's
    // any more: what it holds belongs to the enclosing transaction.
    ++m_generation;
    const std::string point = "SAVEPOINT s" + std::to_string(m_depth - 1);
    for (auto d = m_deferred.rbegin(); d != m_deferred.rend(); ++d) {
      if (d->kind != Deferred::kText || d->sql != point) continue;
      m_deferred.erase(std::next(d).base());
      m_serverSavepoints = m_depth - 2;
      break;
    }
    m_savepoints = std::min(m_savepoints, m_depth - 2);
    --m_depth;
    return true;
  }
  // A commit that wrote moves the dossier's commit counter and tells the
  // other connections of the dossier, with "s" when it changed the
  // structure.
  std::vector<std::string> verbs;
  if (m_wrote && m_hasStamp) {
    verbs.push_back(std::string("SELECT pg_advisory_xact_lock(") + kCommitLockKey + ")");
    verbs.push_back(m_notify + (m_structure ? "'s')" : "'d')"));
    if (m_hasCommitTables) {
      std::string tables;
      const bool anything = m_structure || m_writtenTables.count(std::string()) != 0;
      for (const std::string& table : anything ? std::set<std::string>{std::string()} : m_writtenTables)
        tables += (tables.empty() ? "" : ", ") + Literal(table);
      verbs.push_back(std::string("INSERT INTO ") + kCommitTables + " VALUES (currval('" + kCommitCounter +
                      "'), ARRAY[" + tables + "]::text[])");
      // Now and then, the rows no connection will ask for any more (one
      // that would finds a commit missing, and forgets everything).
      if (m_stamp >= 0 && (m_stamp + 1) % 256 == 0)
        verbs.push_back(std::string("DELETE FROM ") + kCommitTables + " WHERE stamp <= " +
                        std::to_string(m_stamp + 1 - kCommitTablesKept));
    }
  } else if (m_wrote) {
    verbs.push_back(std::string("NOTIFY ") + m_channel + (m_structure ? ", 's'" : ", 'd'"));
  }
  verbs.emplace_back("COMMIT");
  ++m_generation;
  bool ok;
  PGresult* result;
  if (m_deferred.empty()) {
    std::string sql;
    for (const std::string& verb : verbs) sql += (sql.empty() ? "" : "; ") + verb;
    ++m_roundTrips;
    m_statementsRun += verbs.size();
    Settle();
    result = PQexec(m_conn, sql.c_str());
    ok = StatusOf(result) == dbOk;
  } else {
    int status = dbOk;
    result = End(verbs, true, status);
    ok = result != nullptr;
  }
  // COMMIT of a transaction that failed rolls it back without an error.
  if (ok && std::strcmp(PQcmdStatus(result), "COMMIT") != 0) {
    ok = false;
    m_error = "transaction rolled back";
  }
  PQclear(result);
  if (!ok) {
    // Whether the counter moved or not, nothing of it holds.
    m_stamp = -1;
    ++m_readEpoch;
    return false;
  }
  m_depth = 0;
  return true;
}

bool EPgDatabase::Rollback() {
  if (m_depth == 0) return false;
  Settle();
  ++m_structures;
  ++m_readEpoch;
  ++m_generation;
  --m_depth;
  // Deferred statements (record locks) outlive the rollback: sent after
  // it, or before it while the transaction can still run them.
  const bool healthy = PQtransactionStatus(m_conn) == PQTRANS_INTRANS;
  // Deferred writes that the rollback undoes need not run, nor can they
  // in a transaction that failed.
  if (m_depth == 0 || !healthy) DropDeferredWrites();
  if (m_depth == 0) {
    // A failed commit may already have ended the transaction.
    if (PQtransactionStatus(m_conn) == PQTRANS_IDLE) {
      if (m_deferred.empty()) return true;
      int status = dbOk;
      PQclear(End({}, true, status));
      return status == dbOk;
    }
    if (m_deferred.empty()) return Send("ROLLBACK");
    int status = dbOk;
    PGresult* result = End({"ROLLBACK"}, healthy, status);
    PQclear(result);
    return result != nullptr;
  }
  if (m_savepoints < m_depth) return true;  // no statement since the savepoint: nothing to undo
  m_savepoints = m_serverSavepoints = m_depth - 1;
  const std::string point = "s" + std::to_string(m_depth);
  if (m_deferred.empty()) return Send("ROLLBACK TO " + point + "; RELEASE " + point);
  int status = dbOk;
  PGresult* result = End({"ROLLBACK TO " + point, "RELEASE " + point}, healthy, status);
  PQclear(result);
  return result != nullptr;
}

bool EPgDatabase::Own(bool& own) {
  own = m_depth == 0;
  return !own || Begin();
}

int EPgDatabase::Finish(bool own, int status) {
  if (!own) return status;
  if (status == dbOk && Commit()) return dbOk;
  Rollback();
  return status == dbOk ? dbIoError : status;
}

void EPgDatabase::Notified(std::optional<std::chrono::steady_clock::time_point> now) {
  // Asked at every record served from rows read ahead: the socket is read
  // at most once in kPollEvery, less than a notification takes to travel
  // from the committing connection to this one anyway.
  // Inside a transaction the server holds notifications back until it
  // ends: those sent before it began came in with its first answer, and
  // wait in libpq's queue without the socket being read.
  if (m_depth == 0) {
    if (!now) now = std::chrono::steady_clock::now();
    if (*now - m_polled < kPollEvery) return;
    m_polled = *now;
    PQconsumeInput(m_conn);
  }
  const int self = PQbackendPID(m_conn);
  while (PGnotify* notify = PQnotifies(m_conn)) {
    if (notify->be_pid != self) {
      ++m_commits;
      if (notify->extra && notify->extra[0] == 's') ++m_structures;
    }
    PQfreemem(notify);
  }
}

void EPgDatabase::AskOwnRules(const std::string& asking) {
  // The table asking, every table this transaction wrote, and those that
  // the one before wrote while what it read holds (EPgReadCache::writtenIn),
  // that was not asked about yet in this transaction, in one question, the
  // names one a line: the same tables are written again one after another
  // (a document's save), each asking in turn else.
  // In the same round trip, before the question, the transaction takes
  // the lock of each of them that a write takes: no rule can be made on
  // them, nor any change of their structure, before it ends. The answer
  // holds for the whole transaction, its first write of each table as
  // much as the later ones, which may all wait for the next statement.
  std::string names, tables;
  std::vector<EPgReadCache*> asked;
  for (const auto& [name, cache] : m_caches) {
    if (cache->epoch != m_readEpoch || name.find('\n') != std::string::npos) continue;
    if (name != asking && (cache->writtenIn == 0 || cache->writtenIn + 1 < m_transactions)) continue;
    if (cache->transaction != m_transactions) {
      cache->NewTransaction();
      cache->transaction = m_transactions;
    }
    if (cache->ownRulesOnly >= 0) continue;
    names += name + '\n';
    tables += (tables.empty() ? "" : ", ") + Quote(m_schema) + "." + Quote(name);
    asked.push_back(cache.get());
  }
  if (names.empty()) return;
  names.pop_back();
  // The locks in a savepoint of their own: a table dropped since this
  // connection opened it fails them, and the savepoint's rollback leaves
  // the transaction as it was, to ask again locking those of the names
  // that the server has, in a slower statement.
  static const std::string kPoint = "\"$rules\"";
  const std::vector<std::string> lock = {"SAVEPOINT " + kPoint, "LOCK TABLE " + tables + " IN ROW EXCLUSIVE MODE",
                                   "RELEASE " + kPoint};
  const std::vector<std::string> present = {"DO " + Literal(
      "BEGIN EXECUTE coalesce((SELECT 'LOCK TABLE ' || string_agg(format('%I.%I', current_schema(), relname), ', ') "
      "|| ' IN ROW EXCLUSIVE MODE' FROM pg_class WHERE relnamespace = current_schema()::regnamespace AND relkind = "
      "'r' AND relname = ANY (string_to_array(" + Literal(names) + ", E'\\n'))), 'SELECT'); END")};
  Args args;
  args.Text(names);
  int status = dbOk;
  // Rules of others: triggers (foreign keys among them), rewrite rules,
  // row security, checks, unique or exclusion indexes the engine did not
  // make, columns of other types (a domain's check) or not null beside
  // the position and the record.
  static const std::string kNoTable;
  const std::string question =
      "SELECT t.relname, NOT (t.relhastriggers OR t.relhasrules OR t.relrowsecurity OR t.relchecks > 0 OR EXISTS "
      "(SELECT 1 FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid WHERE i.indrelid = t.oid AND "
      "(i.indisunique OR i.indisexclusion) AND NOT i.indisprimary AND left(c.relname, length(t.relname) + 2) <> "
      "t.relname || '$k') OR EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = t.oid AND a.attnum > 0 AND "
      "NOT a.attisdropped AND (a.atttypid NOT IN ('bytea'::regtype, 'int8'::regtype) OR (a.attnotnull AND "
      "a.attname NOT IN ('pos', 'rec'))))) FROM pg_class t WHERE t.relnamespace = current_schema()::regnamespace "
      "AND t.relname = ANY (string_to_array($1, E'\\n'))";
  PGresult* result = Run(question, {kPgText}, args, status, true, &kNoTable, &lock);
  if (!result && m_errorState == "42P01" && PQstatus(m_conn) == CONNECTION_OK &&
      PQtransactionStatus(m_conn) == PQTRANS_INERROR && Send("ROLLBACK TO " + kPoint + "; RELEASE " + kPoint))
    result = Run(question, {kPgText}, args, status, true, &kNoTable, &present);
  if (!result) return;
  // A table the server does not know of has no answer: not its own.
  for (EPgReadCache* cache : asked) cache->ownRulesOnly = 0;
  for (int i = 0; i < PQntuples(result); ++i) {
    const auto found = m_caches.find(std::string(PQgetvalue(result, i, 0), PQgetlength(result, i, 0)));
    if (found != m_caches.end() && std::find(asked.begin(), asked.end(), found->second.get()) != asked.end())
      found->second->ownRulesOnly = PQgetvalue(result, i, 1)[0] == 1 ? 1 : 0;
  }
  PQclear(result);
}

void EPgDatabase::Changed(const std::string& table) {
  ++m_generation;
  m_wrote = true;
  // A name that the list of names sent at the commit could not carry
  // whole stands for anything.
  m_writtenTables.insert(table.find('\n') == std::string::npos ? table : std::string());
}

void EPgDatabase::ForgetWritten(std::string_view tables) {
  // The names one a line; an empty one (a change of structure, a write
  // that named no table) is anything.
  std::vector<std::string_view> names;
  for (size_t start = 0;;) {
    const size_t end = tables.find('\n', start);
    names.push_back(tables.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  for (const std::string_view name : names) {
    if (!name.empty()) continue;
    ++m_readEpoch;
    return;
  }
  for (const std::string_view name : names) {
    const auto cache = m_caches.find(std::string(name));
    if (cache != m_caches.end()) cache->second->Forget();
  }
}

EPgReadCache* EPgDatabase::CacheOf(const std::string& table) {
  std::unique_ptr<EPgReadCache>& cache = m_caches[table];
  if (!cache) cache = std::make_unique<EPgReadCache>();
  return cache.get();
}

EPgTableTexts& EPgDatabase::TextsOf(const std::string& table) {
  std::unique_ptr<EPgTableTexts>& texts = m_texts[table];
  if (!texts) {
    texts = std::make_unique<EPgTableTexts>();
    texts->name = Quote(table);
    texts->values = Quote(table + "$values");
    texts->sequence = Quote(table + "$pos");
  }
  return *texts;
}

uint64_t EPgDatabase::CommitStamp() {
  Notified();
  return m_commits;
}

uint64_t EPgDatabase::CommitStamp(std::chrono::steady_clock::time_point now) {
  Notified(now);
  return m_commits;
}

uint64_t EPgDatabase::StructureStamp() {
  Notified();
  return m_structures;
}

// --- structure ----------------------------------------------------------

bool EPgDatabase::CacheCurrent() {
  const uint64_t stamp = StructureStamp();
  if (stamp != m_cacheStamp) {
    m_tablesKnown.clear();
    m_columnsKnown.clear();
    m_catalogueMisses = 0;
    m_catalogueLoaded = false;
    m_catalogueTables.clear();
    m_catalogueColumns.clear();
    m_catalogueIndexes.clear();
    m_cacheStamp = stamp;
  }
  return true;
}

namespace {
// Look-ups of the structure missed since its last change before the whole
// catalogue is read at once: while tables are made one after the other,
// each change forgets it, and a look-up alone costs less than reading all.
constexpr int kPgCatalogueAfterMisses = 8;
}  // namespace

bool EPgDatabase::LoadCatalogue() {
  if (m_catalogueLoaded) return true;
  if (++m_catalogueMisses < kPgCatalogueAfterMisses) return false;
  Args args;
  int status = dbOk;
  // 0: a relation's column; 1: a table; 2: an index, its first column.
  PGresult* result = Run(
      "SELECT 0, c.relname, a.attname, NULL, 0, 0 FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid "
      "AND a.attnum > 0 AND NOT a.attisdropped WHERE c.relnamespace = current_schema()::regnamespace "
      "UNION ALL SELECT 1, tablename, NULL, NULL, 0, 0 FROM pg_tables WHERE schemaname = current_schema() "
      "UNION ALL SELECT 2, t.relname, c.relname, a.attname, i.indisunique::int4, (i.indpred IS NOT NULL)::int4 "
      "FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid JOIN pg_class t ON t.oid = i.indrelid "
      "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = i.indkey[0] "
      "WHERE t.relnamespace = current_schema()::regnamespace",
      {}, args, status);
  if (!result || status != dbOk) {
    PQclear(result);
    return false;
  }
  const auto text = [result](int row, int column) {
    return std::string(PQgetvalue(result, row, column), PQgetlength(result, row, column));
  };
  for (int i = 0; i < PQntuples(result); ++i) {
    const int kind = static_cast<int>(Int(result, i, 0));
    if (kind == 0)
      m_catalogueColumns.insert(text(i, 1) + '\0' + text(i, 2));
    else if (kind == 1)
      m_catalogueTables.insert(text(i, 1));
    else
      m_catalogueIndexes[text(i, 1)][text(i, 2)] = {Int(result, i, 4) != 0, Int(result, i, 5) != 0, text(i, 3)};
  }
  PQclear(result);
  m_catalogueLoaded = true;
  return true;
}

bool EPgDatabase::TableExists(const Chaine& name) {
  CacheCurrent();
  const std::string table(name.GetString(), name.GetLength());
  const auto known = m_tablesKnown.find(table);
  if (known != m_tablesKnown.end()) return known->second;
  if (LoadCatalogue()) return m_tablesKnown[table] = m_catalogueTables.count(table) != 0;
  Args args;
  args.Text(table);
  int status = dbOk;
  PGresult* result = Run("SELECT 1 FROM pg_tables WHERE schemaname = current_schema() AND tablename = $1", {kPgText},
                         args, status);
  const bool found = result && PQntuples(result) == 1;
  PQclear(result);
  if (status == dbOk) m_tablesKnown[table] = found;
  return found;
}

bool EPgDatabase::HasColumn(const std::string& name, const std::string& column) {
  CacheCurrent();
  const std::string entry = name + '\0' + column;
  const auto known = m_columnsKnown.find(entry);
  if (known != m_columnsKnown.end()) return known->second;
  if (LoadCatalogue()) return m_columnsKnown[entry] = m_catalogueColumns.count(entry) != 0;
  Args args;
  args.Text(name);
  args.Text(column);
  int status = dbOk;
  PGresult* result = Run(
      "SELECT 1 FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid WHERE c.relnamespace = "
      "current_schema()::regnamespace AND c.relname = $1 AND a.attname = $2 AND NOT a.attisdropped",
      {kPgText, kPgText}, args, status);
  const bool found = result && PQntuples(result) == 1;
  PQclear(result);
  if (status == dbOk) m_columnsKnown[entry] = found;
  return found;
}

std::string EPgDatabase::KeySql(const std::string& name, const EDbKeyDef& def) const {
  const std::string column = Column(def.number);
  return std::string("CREATE ") + (def.unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " +
         Quote(name + "$" + column) + " ON " + Quote(name) + "(" + column + (def.unique ? "" : ", pos") + ")" +
         (def.nullable ? " WHERE " + column + " IS NOT NULL" : "");
}

std::unique_ptr<EDbTable> EPgDatabase::OpenTable(const Chaine& name, const std::vector<EDbKeyDef>& keys,
                                                 bool create) {
  if (name.IsEmpty() || static_cast<int>(std::char_traits<char>::length(name.GetString())) != name.GetLength())
    return nullptr;
  return EPgTable::Open(*this, std::string(name.GetString(), name.GetLength()), keys, create);
}

bool EPgDatabase::CounterSequences(const std::string& table, std::vector<std::string>& names) {
  const std::string prefix = table + "$id";
  Args args;
  args.Text(prefix);
  int status = dbOk;
  PGresult* result = Run(
      "SELECT relname FROM pg_class WHERE relnamespace = current_schema()::regnamespace AND relkind = 'S' AND "
      "left(relname, length($1)) = $1 AND substr(relname, length($1) + 1) ~ '^[0-9]+$'",
      {kPgText}, args, status);
  if (!result) return false;
  for (int i = 0; i < PQntuples(result); ++i) names.emplace_back(PQgetvalue(result, i, 0), PQgetlength(result, i, 0));
  PQclear(result);
  return true;
}

bool EPgDatabase::DropTable(const Chaine& name) {
  if (!Begin()) return false;
  const std::string table(name.GetString(), name.GetLength());
  std::vector<std::string> sequences = {table + "$pos"};
  std::string drop = "DROP SEQUENCE IF EXISTS ";
  if (CounterSequences(table, sequences)) {
    for (size_t i = 0; i < sequences.size(); ++i) drop += (i ? ", " : "") + Quote(sequences[i]);
    if (ExecStructure("DROP TABLE IF EXISTS " + Quote(table)) &&
        ExecStructure("DROP TABLE IF EXISTS " + Quote(table + "$values")) && ExecStructure(drop))
      return Commit();
  }
  Rollback();
  return false;
}

bool EPgDatabase::RenameTable(const Chaine& from, const Chaine& to, const std::vector<EDbKeyDef>& keys) {
  if (from.IsEmpty() || to.IsEmpty() || !TableExists(from) || TableExists(to) || TableExists(to + "$values"))
    return false;
  const std::string source(from.GetString(), from.GetLength());
  const std::string target(to.GetString(), to.GetLength());
  if (!Begin()) return false;
  bool ok = ExecStructure("ALTER TABLE " + Quote(source) + " RENAME TO " + Quote(target));
  if (ok && TableExists(from + "$values"))
    ok = ExecStructure("ALTER TABLE " + Quote(source + "$values") + " RENAME TO " + Quote(target + "$values"));
  // The positions' sequence goes with the table; one of the new name left
  // by a table dropped before gives none of its positions any more.
  if (ok)
    ok = ExecStructure("DROP SEQUENCE IF EXISTS " + Quote(target + "$pos") + "; ALTER SEQUENCE IF EXISTS " +
                       Quote(source + "$pos") + " RENAME TO " + Quote(target + "$pos"));
  // So do those of its autoincrement keys.
  std::vector<std::string> left, carried;
  ok = ok && CounterSequences(target, left) && CounterSequences(source, carried);
  for (const std::string& sequence : left) ok = ok && ExecStructure("DROP SEQUENCE " + Quote(sequence));
  for (const std::string& sequence : carried)
    ok = ok && ExecStructure("ALTER SEQUENCE " + Quote(sequence) + " RENAME TO " +
                             Quote(target + sequence.substr(source.size())));
  // The indexes of the keys keep their names through a rename: they are
  // dropped and made again under the new name, so that a new table of the
  // old name can have its own.
  std::vector<std::string> indexes;
  if (ok) {
    Args args;
    args.Text(target);
    int status = dbOk;
    PGresult* result = Run(
        "SELECT c.relname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid JOIN pg_class t ON t.oid = "
        "i.indrelid WHERE t.relnamespace = current_schema()::regnamespace AND t.relname = $1 AND NOT i.indisprimary",
        {kPgText}, args, status);
    ok = result != nullptr;
    for (int i = 0; ok && i < PQntuples(result); ++i)
      indexes.emplace_back(PQgetvalue(result, i, 0), PQgetlength(result, i, 0));
    PQclear(result);
  }
  for (const std::string& index : indexes) ok = ok && ExecStructure("DROP INDEX " + Quote(index));
  for (const EDbKeyDef& key : keys) ok = ok && ExecStructure(KeySql(target, key));
  if (ok && Commit()) return true;
  Rollback();
  return false;
}

int EPgDatabase::CheckTable(const Chaine& name, const std::vector<EDbKeyDef>& keys) {
  const std::string table(name.GetString(), name.GetLength());
  if (!TableExists(name) || !TableExists(name + "$values")) return dbKeyNotFound;
  std::map<std::string, StoredIndex> stored;
  if (CacheCurrent() && LoadCatalogue()) {
    const auto found = m_catalogueIndexes.find(table);
    if (found != m_catalogueIndexes.end()) stored = found->second;
  } else {
    Args args;
    args.Text(table);
    int status = dbOk;
    PGresult* result = Run(
        "SELECT c.relname, i.indisunique::int4, (i.indpred IS NOT NULL)::int4, a.attname FROM pg_index i "
        "JOIN pg_class c ON c.oid = i.indexrelid JOIN pg_class t ON t.oid = i.indrelid "
        "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = i.indkey[0] "
        "WHERE t.relnamespace = current_schema()::regnamespace AND t.relname = $1",
        {kPgText}, args, status);
    if (!result) return dbIoError;
    for (int i = 0; i < PQntuples(result); ++i)
      stored[std::string(PQgetvalue(result, i, 0), PQgetlength(result, i, 0))] = {
          Int(result, i, 1) != 0, Int(result, i, 2) != 0, std::string(PQgetvalue(result, i, 3), PQgetlength(result, i, 3))};
    PQclear(result);
  }
  std::vector<const EDbKeyDef*> missing;
  for (const EDbKeyDef& key : keys) {
    if (!HasColumn(table, Column(key.number))) return dbKeyNotFound;
    const auto found = stored.find(table + "$" + Column(key.number));
    if (found == stored.end() || found->second.unique != key.unique || found->second.partial != key.nullable ||
        found->second.column != Column(key.number))
      missing.push_back(&key);
  }
  if (missing.empty()) return dbOk;
  if (!Begin()) return dbIoError;
  int status = dbOk;
  for (const EDbKeyDef* key : missing) {
    if (!ExecStructure("DROP INDEX IF EXISTS " + Quote(table + "$" + Column(key->number))) ||
        !ExecStructure(KeySql(table, *key))) {
      status = m_lastStatus == dbDuplicateKey ? dbDuplicateKey : dbIoError;
      break;
    }
  }
  if (status == dbOk && !Commit()) status = dbIoError;
  if (status != dbOk) Rollback();
  return status;
}

std::vector<EDbStoredTable> EPgDatabase::StoredTables() {
  std::vector<EDbStoredTable> tables;
  Args args;
  int status = dbOk;
  // Tables of records: those with a "rec" column; their keys are their
  // "kN" columns, described by the index on each.
  PGresult* result = Run(
      "SELECT t.relname, a.attname, coalesce((SELECT (i.indisunique::int4 * 2 + (i.indpred IS NOT NULL)::int4) "
      "FROM pg_index i WHERE i.indrelid = t.oid AND i.indkey[0] = a.attnum LIMIT 1), 2) FROM pg_class t "
      "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum > 0 AND NOT a.attisdropped "
      "WHERE t.relnamespace = current_schema()::regnamespace AND t.relkind = 'r' AND a.attname ~ '^k[0-9]+$' "
      "AND EXISTS (SELECT 1 FROM pg_attribute r WHERE r.attrelid = t.oid AND r.attname = 'rec') "
      "UNION ALL SELECT t.relname, NULL, 0 FROM pg_class t WHERE t.relnamespace = current_schema()::regnamespace "
      "AND t.relkind = 'r' AND EXISTS (SELECT 1 FROM pg_attribute r WHERE r.attrelid = t.oid AND r.attname = 'rec') "
      "ORDER BY 1, 2",
      {}, args, status);
  if (!result) return tables;
  for (int i = 0; i < PQntuples(result); ++i) {
    const Chaine name(std::string(PQgetvalue(result, i, 0), PQgetlength(result, i, 0)).c_str());
    if (tables.empty() || tables.back().name != name) tables.push_back({name, {}});
    if (PQgetisnull(result, i, 1)) continue;
    const int flags = static_cast<int>(Int(result, i, 2));
    tables.back().keys.push_back({std::atoi(PQgetvalue(result, i, 1) + 1), (flags & 2) != 0, (flags & 1) != 0});
  }
  PQclear(result);
  return tables;
}

bool EPgDatabase::Backup(const Chaine& path) {
  std::unique_ptr<ESqliteDatabase> copy;
  {
    const std::string file = ToNativePath(path);
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((file + suffix).c_str());
    copy = ESqliteDatabase::Open(path);
  }
  std::string error;
  bool ok = copy && EDbCopy(*this, *copy, nullptr, error);
  copy.reset();
  const std::string file = ToNativePath(path);
  for (const char* suffix : {"-journal", "-wal", "-shm"}) std::remove((file + suffix).c_str());
  if (!ok) {
    std::remove(file.c_str());
    if (!error.empty()) m_error = error;
  }
  return ok;
}

bool EPgDatabase::EngineVersion(int& major, int& minor) const {
  const int version = m_conn ? PQserverVersion(m_conn) : 0;
  major = version / 10000;
  minor = version % 10000;
  return version > 0;
}
