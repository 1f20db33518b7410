#pragma once
// The plain side's table of the register benchmarks: one SQLite file with
// the record and indexed key columns, and prepared statements.
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/PlainSqlite.h"

namespace bench {

// A table of the plain side: a database file of its own, as the framework
// keeps a temporary table (WAL, no syncs, its statement journals in
// memory) unless written as the dossier, holding the record and `cles` indexed key
// columns, each taken from a slice of the record as the framework keeps
// its keys.
struct TablePlain {
  sqlite3* db = nullptr;
  sqlite3_stmt* inserer = nullptr;
  sqlite3_stmt* modifier = nullptr;
  sqlite3_stmt* modifierDonnees = nullptr;  // the record alone, its keys as they were
  sqlite3_stmt* lire = nullptr;   // by k0
  sqlite3_stmt* plage = nullptr;  // k0 from a prefix
  sqlite3_stmt* vider = nullptr;
  sqlite3_stmt* derniere = nullptr;  // the last k0 from a prefix, by the index alone
  int cles = 0;
  // `synchrone`: written as the dossier is (synchronous=FULL) rather than
  // as a temporary table, whose deleted rows are not overwritten either.
  void Creer(const std::string& dossier, const std::string& nom, int n, bool synchrone = false) {
    sqlite3_open((dossier + "/" + nom + ".db").c_str(), &db);
    PlainExec(db, synchrone ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF");
    if (!synchrone) PlainExec(db, "PRAGMA secure_delete=OFF");
    PlainExec(db, "PRAGMA journal_mode=WAL");
    PlainExec(db, "PRAGMA temp_store=MEMORY");
    CreerDans(db, nom, n);
  }
  // The table in the database `base`, which other tables share.
  void CreerDans(sqlite3* base, const std::string& nom, int n) {
    db = base;
    cles = n;
    std::string sql = "CREATE TABLE " + nom + "(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL";
    for (int k = 0; k < n; ++k) sql += ", k" + std::to_string(k) + " BLOB";
    PlainExec(db, (sql + ")").c_str());
    for (int k = 0; k < n; ++k)
      PlainExec(db, ("CREATE INDEX " + nom + "_k" + std::to_string(k) + " ON " + nom + "(k" + std::to_string(k) +
                     ", pos)").c_str());
    std::string valeurs = "?1, ?2";
    std::string noms = "pos, rec";
    for (int k = 0; k < n; ++k) {
      valeurs += ", ?" + std::to_string(k + 3);
      noms += ", k" + std::to_string(k);
    }
    inserer = PlainPrepare(db, ("INSERT INTO " + nom + "(" + noms + ") VALUES(" + valeurs + ")").c_str());
    std::string maj = "UPDATE " + nom + " SET rec = ?2";
    for (int k = 0; k < n; ++k) maj += ", k" + std::to_string(k) + " = ?" + std::to_string(k + 3);
    modifier = PlainPrepare(db, (maj + " WHERE pos = ?1").c_str());
    modifierDonnees = PlainPrepare(db, ("UPDATE " + nom + " SET rec = ?2 WHERE pos = ?1").c_str());
    lire = PlainPrepare(db, ("SELECT pos, rec FROM " + nom + " WHERE k0 = ?1 ORDER BY k0, pos LIMIT 1").c_str());
    plage = PlainPrepare(db, ("SELECT pos, rec FROM " + nom + " WHERE k0 >= ?1 AND k0 < ?2 ORDER BY k0, pos").c_str());
    vider = PlainPrepare(db, ("DELETE FROM " + nom).c_str());
    derniere = PlainPrepare(db, ("SELECT k0 FROM " + nom + " WHERE k0 >= ?1 AND k0 < ?2 ORDER BY k0 DESC LIMIT 1").c_str());
  }
  void Lier(sqlite3_stmt* st, int64_t pos, const std::vector<uint8_t>& rec) const {
    if (pos > 0)
      sqlite3_bind_int64(st, 1, pos);
    else
      sqlite3_bind_null(st, 1);
    sqlite3_bind_blob(st, 2, rec.data(), static_cast<int>(rec.size()), SQLITE_STATIC);
    for (int k = 0; k < cles; ++k)
      sqlite3_bind_blob(st, k + 3, rec.data() + (k * 7) % 64, 21, SQLITE_STATIC);
  }
  void Debut() const { PlainExec(db, "BEGIN IMMEDIATE"); }
  void Fin() const { PlainExec(db, "COMMIT"); }
  int64_t Inserer(const std::vector<uint8_t>& rec) const {
    Lier(inserer, 0, rec);
    sqlite3_step(inserer);
    sqlite3_reset(inserer);
    return sqlite3_last_insert_rowid(db);
  }
  void Modifier(int64_t pos, const std::vector<uint8_t>& rec) const {
    Lier(modifier, pos, rec);
    sqlite3_step(modifier);
    sqlite3_reset(modifier);
  }
  // The record at `pos` rewritten where the change leaves its key bytes
  // as they were (a stock, a total): its indexes are left alone.
  void ModifierDonnees(int64_t pos, const std::vector<uint8_t>& rec) const {
    sqlite3_bind_int64(modifierDonnees, 1, pos);
    sqlite3_bind_blob(modifierDonnees, 2, rec.data(), static_cast<int>(rec.size()), SQLITE_STATIC);
    sqlite3_step(modifierDonnees);
    sqlite3_reset(modifierDonnees);
  }
  // The first record of key `cle` into `rec`, its position into `position`.
  bool Lire(const uint8_t* cle, int taille, std::vector<uint8_t>& rec, int64_t* position = nullptr) const {
    sqlite3_bind_blob(lire, 1, cle, taille, SQLITE_STATIC);
    const bool trouve = sqlite3_step(lire) == SQLITE_ROW;
    if (trouve) std::memcpy(rec.data(), sqlite3_column_blob(lire, 1), rec.size());
    if (trouve && position) *position = sqlite3_column_int64(lire, 0);
    sqlite3_reset(lire);
    return trouve;
  }
  // The last k0 at or above `bas` and below `haut` into `cle`; false when
  // there is none.
  bool DerniereCle(const uint8_t* bas, const uint8_t* haut, int taille, std::vector<uint8_t>& cle) const {
    sqlite3_bind_blob(derniere, 1, bas, taille, SQLITE_STATIC);
    sqlite3_bind_blob(derniere, 2, haut, taille, SQLITE_STATIC);
    const bool trouve = sqlite3_step(derniere) == SQLITE_ROW;
    if (trouve) std::memcpy(cle.data(), sqlite3_column_blob(derniere, 0), std::min<size_t>(cle.size(), sqlite3_column_bytes(derniere, 0)));
    sqlite3_reset(derniere);
    return trouve;
  }
  // Every record, in the order of k0.
  std::vector<std::vector<uint8_t>> Tous() const {
    const uint8_t debut[21] = {}, fin[21] = {0xFF};
    sqlite3_bind_blob(plage, 1, debut, 21, SQLITE_STATIC);
    sqlite3_bind_blob(plage, 2, fin, 21, SQLITE_STATIC);
    std::vector<std::vector<uint8_t>> records;
    while (sqlite3_step(plage) == SQLITE_ROW) {
      const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(plage, 1));
      records.emplace_back(r, r + sqlite3_column_bytes(plage, 1));
    }
    sqlite3_reset(plage);
    return records;
  }
  void Vider() const {
    sqlite3_step(vider);
    sqlite3_reset(vider);
  }
};

}  // namespace bench
