#pragma once
// The plain side's table on PostgreSQL, as bench/PlainTable.h's is on
// SQLite: the record and indexed key columns, each taken from a slice of
// the record, in a schema of the benchmark's own on the server libpq's
// environment names; prepared statements, binary values.
#include <libpq-fe.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

// A connection of the plain side with its schema, made on opening and
// dropped on closing; counts the statements it sends.
struct BasePg {
  PGconn* conn = nullptr;
  std::string schema;
  uint64_t instructions = 0;
  int noms = 0;  // prepared statements made so far

  // With `faire`, the schema made here and dropped at the end unless
  // `keep` says otherwise; without it, one made by another connection.
  bool keep = false;
  explicit BasePg(std::string nom, bool faire = true) : schema(std::move(nom)), keep(!faire) {
    conn = PQconnectdb("");
    if (PQstatus(conn) != CONNECTION_OK) {
      std::fprintf(stderr, "%s", PQerrorMessage(conn));
      std::abort();
    }
    Exec("SET client_min_messages = warning");
    if (faire) Exec("CREATE SCHEMA \"" + schema + "\"");
    Exec("SET search_path = \"" + schema + "\"");
  }
  ~BasePg() {
    if (!keep) {
      Exec("SET search_path = public");
      Exec("DROP SCHEMA \"" + schema + "\" CASCADE");
    }
    PQfinish(conn);
  }
  BasePg(const BasePg&) = delete;
  BasePg& operator=(const BasePg&) = delete;
  void Exec(const std::string& sql) {
    ++instructions;
    PGresult* r = PQexec(conn, sql.c_str());
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) {
      std::fprintf(stderr, "%s: %s\n", sql.c_str(), PQresultErrorMessage(r));
      std::abort();
    }
    PQclear(r);
  }
  std::string Preparer(const std::string& sql) {
    const std::string nom = "p" + std::to_string(++noms);
    PGresult* r = PQprepare(conn, nom.c_str(), sql.c_str(), 0, nullptr);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
      std::fprintf(stderr, "%s: %s\n", sql.c_str(), PQresultErrorMessage(r));
      std::abort();
    }
    PQclear(r);
    return nom;
  }
  void Debut() { Exec("BEGIN"); }
  void Fin() { Exec("COMMIT"); }
};

struct TablePg {
  BasePg* base = nullptr;
  std::string inserer, modifier, modifierDonnees, lire, vider, derniere;
  int cles = 0;
  std::vector<uint8_t> position = std::vector<uint8_t>(8);

  // Makes the table (`faire`) or only prepares its statements on one that
  // another connection made.
  void CreerDans(BasePg& b, const std::string& nom, int n, bool faire = true) {
    base = &b;
    cles = n;
    std::string sql = "CREATE TABLE " + nom + "(pos BIGSERIAL PRIMARY KEY, rec BYTEA NOT NULL";
    for (int k = 0; k < n; ++k) sql += ", k" + std::to_string(k) + " BYTEA";
    if (faire) b.Exec(sql + ")");
    for (int k = 0; k < n && faire; ++k)
      b.Exec("CREATE INDEX " + nom + "_k" + std::to_string(k) + " ON " + nom + "(k" + std::to_string(k) + ", pos)");
    std::string valeurs = "$1", noms = "rec", maj = "UPDATE " + nom + " SET rec = $2";
    for (int k = 0; k < n; ++k) {
      valeurs += ", $" + std::to_string(k + 2);
      noms += ", k" + std::to_string(k);
      maj += ", k" + std::to_string(k) + " = $" + std::to_string(k + 3);
    }
    inserer = b.Preparer("INSERT INTO " + nom + "(" + noms + ") VALUES(" + valeurs + ") RETURNING pos");
    modifier = b.Preparer(maj + " WHERE pos = $1");
    modifierDonnees = b.Preparer("UPDATE " + nom + " SET rec = $2 WHERE pos = $1");
    lire = b.Preparer("SELECT pos, rec FROM " + nom + " WHERE k0 = $1 ORDER BY k0, pos LIMIT 1");
    vider = b.Preparer("DELETE FROM " + nom);
    derniere = b.Preparer("SELECT pos, k0 FROM " + nom + " WHERE k0 >= $1 AND k0 < $2 ORDER BY k0 DESC LIMIT 1");
  }
  // Runs `nom` on `valeurs` (binary); the first row's record into `rec`
  // and its position returned, 0 when none.
  int64_t Executer(const std::string& nom, const std::vector<const char*>& valeurs, const std::vector<int>& tailles,
                   std::vector<uint8_t>* rec) const {
    ++base->instructions;
    const std::vector<int> formats(valeurs.size(), 1);
    PGresult* r = PQexecPrepared(base->conn, nom.c_str(), static_cast<int>(valeurs.size()), valeurs.data(),
                                 tailles.data(), formats.data(), 1);
    const ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
      std::fprintf(stderr, "%s: %s\n", nom.c_str(), PQresultErrorMessage(r));
      std::abort();
    }
    int64_t pos = 0;
    if (PQntuples(r) > 0) {
      const auto* p = reinterpret_cast<const uint8_t*>(PQgetvalue(r, 0, 0));
      for (int i = 0; i < 8; ++i) pos = pos << 8 | p[i];
      if (rec && PQnfields(r) > 1)
        std::memcpy(rec->data(), PQgetvalue(r, 0, 1), std::min<size_t>(rec->size(), PQgetlength(r, 0, 1)));
    }
    PQclear(r);
    return pos;
  }
  void Lier(const std::vector<uint8_t>& rec, std::vector<const char*>& valeurs, std::vector<int>& tailles) const {
    valeurs.push_back(reinterpret_cast<const char*>(rec.data()));
    tailles.push_back(static_cast<int>(rec.size()));
    for (int k = 0; k < cles; ++k) {
      valeurs.push_back(reinterpret_cast<const char*>(rec.data() + (k * 7) % 64));
      tailles.push_back(21);
    }
  }
  int64_t Inserer(const std::vector<uint8_t>& rec) const {
    std::vector<const char*> valeurs;
    std::vector<int> tailles;
    Lier(rec, valeurs, tailles);
    return Executer(inserer, valeurs, tailles, nullptr);
  }
  void Modifier(int64_t pos, const std::vector<uint8_t>& rec) {
    for (int i = 0; i < 8; ++i) position[static_cast<size_t>(i)] = static_cast<uint8_t>(uint64_t(pos) >> (56 - 8 * i));
    std::vector<const char*> valeurs = {reinterpret_cast<const char*>(position.data())};
    std::vector<int> tailles = {8};
    Lier(rec, valeurs, tailles);
    Executer(modifier, valeurs, tailles, nullptr);
  }
  // The record at `pos` rewritten where the change leaves its key bytes
  // as they were (a stock, a total): its indexed columns are left alone.
  void ModifierDonnees(int64_t pos, const std::vector<uint8_t>& rec) {
    for (int i = 0; i < 8; ++i) position[static_cast<size_t>(i)] = static_cast<uint8_t>(uint64_t(pos) >> (56 - 8 * i));
    Executer(modifierDonnees, {reinterpret_cast<const char*>(position.data()), reinterpret_cast<const char*>(rec.data())},
             {8, static_cast<int>(rec.size())}, nullptr);
  }
  // The first record of key `cle` into `rec`, its position into `position`.
  bool Lire(const uint8_t* cle, int taille, std::vector<uint8_t>& rec, int64_t* position = nullptr) const {
    const int64_t pos = Executer(lire, {reinterpret_cast<const char*>(cle)}, {taille}, &rec);
    if (pos != 0 && position) *position = pos;
    return pos != 0;
  }
  // The last k0 at or above `bas` and below `haut` into `cle`, by the
  // index alone; false when there is none.
  bool DerniereCle(const uint8_t* bas, const uint8_t* haut, int taille, std::vector<uint8_t>& cle) const {
    return Executer(derniere, {reinterpret_cast<const char*>(bas), reinterpret_cast<const char*>(haut)}, {taille, taille},
                    &cle) != 0;
  }
  void Vider() const { Executer(vider, {}, {}, nullptr); }
};

}  // namespace bench
