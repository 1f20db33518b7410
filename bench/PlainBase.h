#pragma once
// The dossier's database of the plain side of the register's benchmarks:
// on SQLite one file in WAL mode with synchronous=FULL, as the dossier's;
// on PostgreSQL a schema of its own (bench/PlainPgTable.h). Either one's
// tables are made alike.
#include <sqlite3.h>

#include <string>

#include "bench/PlainPgTable.h"
#include "bench/PlainSqlite.h"
#include "bench/PlainTable.h"

namespace bench {

struct BaseSqlite {
  sqlite3* db = nullptr;
  explicit BaseSqlite(const std::string& chemin) {
    sqlite3_open(chemin.c_str(), &db);
    PlainExec(db, "PRAGMA journal_mode=WAL");
    PlainExec(db, "PRAGMA synchronous=FULL");
  }
  ~BaseSqlite() { sqlite3_close_v2(db); }
  BaseSqlite(const BaseSqlite&) = delete;
  BaseSqlite& operator=(const BaseSqlite&) = delete;
  void Debut() const { PlainExec(db, "BEGIN IMMEDIATE"); }
  void Fin() const { PlainExec(db, "COMMIT"); }
};

inline void CreerTable(TablePlain& t, BaseSqlite& b, const std::string& nom, int cles) { t.CreerDans(b.db, nom, cles); }
inline void CreerTable(TablePg& t, BasePg& b, const std::string& nom, int cles) { t.CreerDans(b, nom, cles); }

}  // namespace bench
