#include "framework/orvasse/ESqliteDatabase.h"

#include <sqlite3.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "base/NativePath.h"
#include "framework/orvasse/ESqliteTable.h"

namespace {
// Virtual-machine steps between two questions to the progress watcher.
constexpr int kProgressSteps = 10000;
// How long a write waits for another process's transaction to end.
constexpr int kBusyTimeoutMs = 30000;
}  // namespace

ESqliteDatabase::ESqliteDatabase(sqlite3* db) : m_db(db) {
  sqlite3_progress_handler(m_db, kProgressSteps, &ESqliteDatabase::OnProgress, this);
}

ESqliteDatabase::~ESqliteDatabase() {
  while (m_depth > 0) Rollback();
  sqlite3_close_v2(m_db);
}

std::unique_ptr<ESqliteDatabase> ESqliteDatabase::Open(const Chaine& path) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(ToNativePath(path).c_str(), &db, flags, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  std::unique_ptr<ESqliteDatabase> database(new ESqliteDatabase(db));
  // WAL keeps readers of other programs going during a write; FULL syncs
  // every commit, so that what a program was told is stored is stored.
  sqlite3_stmt* stmt = nullptr;
  bool wal = false;
  if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    const char* mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    wal = mode && sqlite3_stricmp(mode, "wal") == 0;
  }
  sqlite3_finalize(stmt);
  if (!wal || !database->Exec("PRAGMA synchronous=FULL")) return nullptr;
  return database;
}

int ESqliteDatabase::OnProgress(void* self) {
  auto* database = static_cast<ESqliteDatabase*>(self);
  return database->m_progress && !database->m_progress->Continue() ? 1 : 0;
}

bool ESqliteDatabase::Exec(const std::string& sql) {
  Changed();
  return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string ESqliteDatabase::Quote(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

bool ESqliteDatabase::TableExists(const Chaine& name) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(m_db, "SELECT 1 FROM sqlite_schema WHERE type='table' AND name=?1", -1, &stmt, nullptr) !=
      SQLITE_OK)
    return false;
  sqlite3_bind_text(stmt, 1, name.GetString(), name.GetLength(), SQLITE_TRANSIENT);
  bool found = sqlite3_step(stmt) == SQLITE_ROW;
  sqlite3_finalize(stmt);
  return found;
}

bool ESqliteDatabase::DropTable(const Chaine& name) {
  if (!Begin()) return false;
  std::string table(name.GetString(), name.GetLength());
  if (Exec("DROP TABLE IF EXISTS " + Quote(table)) && Exec("DROP TABLE IF EXISTS " + Quote(table + "$values")))
    return Commit();
  Rollback();
  return false;
}

bool ESqliteDatabase::RenameTable(const Chaine& from, const Chaine& to) {
  if (from.IsEmpty() || to.IsEmpty() || !TableExists(from) || TableExists(to) ||
      TableExists(to + "$values"))
    return false;
  const std::string source(from.GetString(), from.GetLength());
  const std::string target(to.GetString(), to.GetLength());
  if (!Begin()) return false;
  bool ok = Exec("ALTER TABLE " + Quote(source) + " RENAME TO " + Quote(target));
  if (ok && TableExists(from + "$values"))
    ok = Exec("ALTER TABLE " + Quote(source + "$values") + " RENAME TO " + Quote(target + "$values"));
  // The keys' indexes keep their names through a rename: make them again
  // under the new name, so that a new table of the old name can have its
  // own.
  std::vector<std::pair<std::string, std::string>> indexes;
  sqlite3_stmt* stmt = nullptr;
  if (ok && sqlite3_prepare_v2(m_db, "SELECT name, sql FROM sqlite_schema WHERE type='index' AND tbl_name=?1 AND "
                                     "sql IS NOT NULL",
                               -1, &stmt, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, target.c_str(), static_cast<int>(target.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW)
      indexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                           reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
  } else {
    ok = false;
  }
  sqlite3_finalize(stmt);
  for (const auto& [name, sql] : indexes) {
    if (!ok) break;
    const std::string quoted = Quote(name);
    const size_t at = sql.find(quoted);
    const std::string renamed = name.compare(0, source.size(), source) == 0 ? target + name.substr(source.size())
                                                                             : target + "$" + name;
    ok = at != std::string::npos && Exec("DROP INDEX " + quoted) &&
         Exec(std::string(sql).replace(at, quoted.size(), Quote(renamed)));
  }
  if (ok && Commit()) return true;
  Rollback();
  return false;
}

bool ESqliteDatabase::Backup(const Chaine& path) {
  const std::string file = ToNativePath(path);
  for (const char* suffix : {"", "-wal", "-shm"}) std::remove((file + suffix).c_str());
  sqlite3* copy = nullptr;
  bool ok = sqlite3_open_v2(file.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", m_db, "main");
    ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    if (backup) ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
  }
  ok = sqlite3_close(copy) == SQLITE_OK && ok;
  if (!ok)
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((file + suffix).c_str());
  return ok;
}

std::unique_ptr<EDbTable> ESqliteDatabase::OpenTable(const Chaine& name, const std::vector<EDbKeyDef>& keys) {
  if (name.IsEmpty() || static_cast<int>(std::char_traits<char>::length(name.GetString())) != name.GetLength())
    return nullptr;
  return ESqliteTable::Open(*this, std::string(name.GetString(), name.GetLength()), keys);
}

bool ESqliteDatabase::Begin() {
  if (m_depth == 0 ? Exec("BEGIN IMMEDIATE") : Exec("SAVEPOINT s" + std::to_string(m_depth))) {
    ++m_depth;
    return true;
  }
  return false;
}

bool ESqliteDatabase::Commit() {
  if (m_depth == 0) return false;
  if (m_depth == 1 ? Exec("COMMIT") : Exec("RELEASE s" + std::to_string(m_depth - 1))) {
    --m_depth;
    return true;
  }
  return false;
}

bool ESqliteDatabase::Rollback() {
  if (m_depth == 0) return false;
  --m_depth;
  if (m_depth == 0) {
    // A failed statement may already have ended the transaction.
    if (sqlite3_get_autocommit(m_db)) return true;
    return Exec("ROLLBACK");
  }
  const std::string point = "s" + std::to_string(m_depth);
  return Exec("ROLLBACK TO " + point) && Exec("RELEASE " + point);
}
