// The totals of a till period (STotauxCaisse::Calculer) over a period of
// 20,000 tickets, 50,000 payments and 1,000 cash movements of the register,
// beside plain SQL reading the same rows over the same index ranges and
// summing them in plain C++: the period's start (the last initialisation
// before the end), its movements, its ticket payments, the credit-note
// payments not remitted and the change given. The two sides run alternated
// in one process and the ratio of our time to the plain one is printed
// with its spread. With "--pg" the dossier and the plain tables are on the
// PostgreSQL server that libpq's environment names (tools/pg-cluster.sh),
// else on SQLite.
#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/ETimeZone.h"
#include "base/sDate.h"
#include "base/sTime.h"
#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CMvtCaisse.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/CTypeMvtCaisse.h"
#include "business/parties/CBonAchats.h"
#include "data/GDataTable.h"
#include "data/Rounding.h"
#include "dict/Paiement.h"
#include "framework/orvasse/ESchema.h"
#include "register/till/STotauxCaisse.h"

namespace {

constexpr int kTickets = 20000, kPaiements = 50000, kMouvements = 1000;
constexpr int32_t kEntree = 1, kSortie = 2, kInit = 3;

// Moment n of the period: one a second from 08:00 on a day, local clock.
ETimeStamp Moment(int n) {
  const ETimeStamp wall = ETimeStamp(2026, 3, 10, 0, 0, 0, 0) + ETimeSpan(int64_t(n) * 10000000);
  return wall + ETimeZone::GetLocal().GetUtcBias(wall);
}
void Locales(const ETimeStamp& t, sDate& d, sTime& h) {
  const ETimeStamp l = t + ETimeZone::GetLocal().GetLocalOffset(t);
  d = l.GetDate();
  h = l.GetTime();
}
int64_t DateHeure(const sDate& d, const sTime& h) { return (int64_t(d.Packed()) << 32) | h.Packed(); }

// The rows of the period, written the same way on both sides.
struct Lignes {
  std::vector<std::vector<uint8_t>> mouvements, paiements, pieces, avoirs;
};

const uint8_t kNatures[] = {4, 4, 4, 3, 3, 0, 14, 18, 16, 15};

// The plain side: the same rows in tables of plain columns, and the reads
// as prepared statements with bound integer bounds.
class Plain {
 public:
  virtual ~Plain() = default;
  virtual void Creer(const Lignes& l, const int tailles[4]) = 0;
  // One run of query `requete` on integer bounds (or one 20-byte bound):
  // each row's record goes to `ligne`, which stops the reads with false.
  virtual void Lire(int requete, const std::vector<int64_t>& bornes, const uint8_t* reference,
                    const std::function<bool(const uint8_t*)>& ligne) = 0;

 protected:
  uint8_t m_record[16384];
};

const char* kRequetes[] = {
    "SELECT rec FROM mvt WHERE caisse = ?1 AND typ = ?2 AND ts < ?3 ORDER BY caisse DESC, typ DESC, ts DESC LIMIT 1",
    "SELECT rec FROM mvt WHERE caisse = ?1 AND ts >= ?2 AND ts <= ?3 ORDER BY caisse, ts",
    "SELECT rec FROM pay WHERE tp = 24 AND caisse = ?1 AND dt >= ?2 AND dt <= ?3 ORDER BY tp, caisse, dt",
    "SELECT rec FROM pay WHERE tp = 24 AND nat = 16 AND remis = 0 AND remb = 0 ORDER BY tp, nat, remis, remb, dt",
    "SELECT rec FROM avoir WHERE ref = ?1",
    "SELECT rec FROM piece WHERE tp = 24 AND caisse = ?1 AND dt >= ?2 AND dt <= ?3 ORDER BY tp, caisse, dt"};

const char* kSchema[] = {
    "CREATE TABLE mvt(pos INTEGER PRIMARY KEY, rec BLOB, caisse INTEGER, typ INTEGER, ts INTEGER)",
    "CREATE INDEX mvt1 ON mvt(caisse, typ, ts, pos)",
    "CREATE INDEX mvt3 ON mvt(caisse, ts, pos)",
    "CREATE TABLE pay(pos INTEGER PRIMARY KEY, rec BLOB, tp INTEGER, caisse INTEGER, dt INTEGER, nat INTEGER, "
    "remis INTEGER, remb INTEGER)",
    "CREATE INDEX pay15 ON pay(tp, caisse, dt, pos)",
    "CREATE INDEX pay16 ON pay(tp, nat, remis, remb, dt, pos)",
    "CREATE TABLE avoir(pos INTEGER PRIMARY KEY, rec BLOB, ref BLOB)",
    "CREATE INDEX avoir1 ON avoir(ref, pos)",
    "CREATE TABLE piece(pos INTEGER PRIMARY KEY, rec BLOB, tp INTEGER, caisse INTEGER, dt INTEGER)",
    "CREATE INDEX piece12 ON piece(tp, caisse, dt, pos)"};

int64_t Caisse(const uint8_t* code) { return code[0] << 16 | code[1] << 8 | code[2]; }

// The plain columns of each row, in the order of the table's columns.
std::vector<int64_t> Colonnes(int table, const std::vector<uint8_t>& r) {
  const uint8_t* p = r.data();
  switch (table) {
    case 0:
      return {Caisse(p + CMvtCaisse::kCodeCaisse), RecordGet<int32_t>(p, CMvtCaisse::kIdType),
              RecordGet<ETimeStamp>(p, CMvtCaisse::kHorodatage).GetValue()};
    case 1:
      return {p[CPaiement::kTypePiece], Caisse(p + CPaiement::kPrefixePiece),
              DateHeure(RecordGet<sDate>(p, CPaiement::kDatePaiement), RecordGet<sTime>(p, CPaiement::kHeureCreation)),
              p[CPaiement::kNature], p[CPaiement::kRemisEnBanque], p[CPaiement::kRemboursement]};
    case 3:
      return {p[CPiece::kTypePiece], Caisse(p + CPiece::kPrefixePiece),
              DateHeure(RecordGet<sDate>(p, CPiece::kDatePiece), RecordGet<sTime>(p, CPiece::kHeureModif))};
    default:
      return {};
  }
}

const char* kInserts[] = {"INSERT INTO mvt(rec, caisse, typ, ts) VALUES(?1, ?2, ?3, ?4)",
                          "INSERT INTO pay(rec, tp, caisse, dt, nat, remis, remb) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                          "INSERT INTO avoir(rec, ref) VALUES(?1, ?2)",
                          "INSERT INTO piece(rec, tp, caisse, dt) VALUES(?1, ?2, ?3, ?4)"};

class PlainSqlite : public Plain {
 public:
  explicit PlainSqlite(const std::string& path) {
    sqlite3_open(path.c_str(), &m_db);
    sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  }
  ~PlainSqlite() override {
    for (sqlite3_stmt* s : m_requetes) sqlite3_finalize(s);
    sqlite3_close(m_db);
  }
  void Creer(const Lignes& l, const int tailles[4]) override {
    for (const char* sql : kSchema) sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
    const std::vector<std::vector<uint8_t>>* tables[] = {&l.mouvements, &l.paiements, &l.avoirs, &l.pieces};
    for (int t = 0; t < 4; ++t) {
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(m_db, kInserts[t], -1, &s, nullptr);
      for (const auto& r : *tables[t]) {
        sqlite3_bind_blob(s, 1, r.data(), tailles[t], SQLITE_STATIC);
        if (t == 2) {
          sqlite3_bind_blob(s, 2, r.data() + CAvoirs::kEmisPrefixe, 20, SQLITE_STATIC);
        } else {
          const auto c = Colonnes(t, r);
          for (size_t i = 0; i < c.size(); ++i) sqlite3_bind_int64(s, int(i) + 2, c[i]);
        }
        if (sqlite3_step(s) != SQLITE_DONE) std::abort();
        sqlite3_reset(s);
      }
      sqlite3_finalize(s);
    }
    sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    for (const char* sql : kRequetes) {
      sqlite3_stmt* s = nullptr;
      if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) std::abort();
      m_requetes.push_back(s);
    }
  }
  void Lire(int requete, const std::vector<int64_t>& bornes, const uint8_t* reference,
            const std::function<bool(const uint8_t*)>& ligne) override {
    sqlite3_stmt* s = m_requetes[requete];
    for (size_t i = 0; i < bornes.size(); ++i) sqlite3_bind_int64(s, int(i) + 1, bornes[i]);
    if (reference) sqlite3_bind_blob(s, 1, reference, 20, SQLITE_STATIC);
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::memcpy(m_record, sqlite3_column_blob(s, 0), std::min<size_t>(sizeof m_record, sqlite3_column_bytes(s, 0)));
      if (!ligne(m_record)) break;
    }
    sqlite3_reset(s);
  }

 private:
  sqlite3* m_db = nullptr;
  std::vector<sqlite3_stmt*> m_requetes;
};

// The same on the server: tables of bigint and bytea columns in a schema of
// their own, prepared statements, binary values.
class PlainPg : public Plain {
 public:
  explicit PlainPg(const std::string& schema) : m_schema(schema) {
    m_conn = PQconnectdb("");
    if (PQstatus(m_conn) != CONNECTION_OK) std::abort();
    Exec("CREATE SCHEMA \"" + schema + "\"");
    Exec("SET search_path = \"" + schema + "\"");
  }
  ~PlainPg() override {
    Exec("SET search_path = public");
    Exec("DROP SCHEMA \"" + m_schema + "\" CASCADE");
    PQfinish(m_conn);
  }
  static std::string Sql(std::string sql) {
    for (auto [de, vers] : {std::pair<std::string, std::string>{"INTEGER PRIMARY KEY", "BIGSERIAL PRIMARY KEY"},
                            {"INTEGER", "BIGINT"}, {"BLOB", "BYTEA"}}) {
      for (size_t i = sql.find(de); i != std::string::npos; i = sql.find(de, i + vers.size())) sql.replace(i, de.size(), vers);
    }
    for (size_t i = sql.find('?'); i != std::string::npos; i = sql.find('?', i)) sql[i] = '$';
    return sql;
  }
  void Exec(const std::string& sql) { PQclear(PQexec(m_conn, sql.c_str())); }
  void Creer(const Lignes& l, const int tailles[4]) override {
    for (const char* sql : kSchema) Exec(Sql(sql));
    Exec("BEGIN");
    const std::vector<std::vector<uint8_t>>* tables[] = {&l.mouvements, &l.paiements, &l.avoirs, &l.pieces};
    for (int t = 0; t < 4; ++t) {
      const std::string nom = "i" + std::to_string(t);
      PQclear(PQprepare(m_conn, nom.c_str(), Sql(kInserts[t]).c_str(), 0, nullptr));
      for (const auto& r : *tables[t]) {
        std::vector<std::vector<char>> valeurs;
        valeurs.emplace_back(r.begin(), r.begin() + tailles[t]);
        if (t == 2) {
          valeurs.emplace_back(r.begin() + CAvoirs::kEmisPrefixe, r.begin() + CAvoirs::kEmisPrefixe + 20);
        } else {
          for (int64_t v : Colonnes(t, r)) valeurs.push_back(Entier(v));
        }
        Executer(nom, valeurs, [](const uint8_t*) { return true; });
      }
    }
    Exec("COMMIT");
    for (size_t q = 0; q < std::size(kRequetes); ++q)
      PQclear(PQprepare(m_conn, ("q" + std::to_string(q)).c_str(), Sql(kRequetes[q]).c_str(), 0, nullptr));
  }
  void Lire(int requete, const std::vector<int64_t>& bornes, const uint8_t* reference,
            const std::function<bool(const uint8_t*)>& ligne) override {
    std::vector<std::vector<char>> valeurs;
    for (int64_t v : bornes) valeurs.push_back(Entier(v));
    if (reference) valeurs.emplace_back(reference, reference + 20);
    Executer("q" + std::to_string(requete), valeurs, ligne);
  }

 private:
  static std::vector<char> Entier(int64_t v) {
    std::vector<char> octets(8);
    for (int i = 0; i < 8; ++i) octets[i] = static_cast<char>(uint64_t(v) >> (56 - 8 * i));
    return octets;
  }
  void Executer(const std::string& nom, const std::vector<std::vector<char>>& valeurs,
                const std::function<bool(const uint8_t*)>& ligne) {
    std::vector<const char*> pointeurs;
    std::vector<int> tailles, formats;
    for (const auto& v : valeurs) {
      pointeurs.push_back(v.data());
      tailles.push_back(static_cast<int>(v.size()));
      formats.push_back(1);
    }
    PGresult* res = PQexecPrepared(m_conn, nom.c_str(), static_cast<int>(valeurs.size()), pointeurs.data(),
                                   tailles.data(), formats.data(), 1);
    const ExecStatusType st = PQresultStatus(res);
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
      std::fprintf(stderr, "%s: %s\n", nom.c_str(), PQerrorMessage(m_conn));
      std::abort();
    }
    for (int i = 0; i < PQntuples(res); ++i) {
      std::memcpy(m_record, PQgetvalue(res, i, 0), std::min<size_t>(sizeof m_record, PQgetlength(res, i, 0)));
      if (!ligne(m_record)) break;
    }
    PQclear(res);
  }
  std::string m_schema;
  PGconn* m_conn = nullptr;
};

}  // namespace

namespace {

void Texte(uint8_t* r, int offset, const char* texte) { std::memcpy(r + offset, texte, std::strlen(texte)); }

Lignes Construire(const int tailles[4], ETimeStamp& fin) {
  Lignes l;
  std::mt19937 aleas(7);
  auto nouveau = [](int taille) { return std::vector<uint8_t>(static_cast<size_t>(taille)); };
  auto mouvement = [&](const char* caisse, int32_t type, double montant, const ETimeStamp& quand) {
    auto r = nouveau(tailles[0]);
    Texte(r.data(), CMvtCaisse::kCodeCaisse, caisse);
    RecordPut<int32_t>(r.data(), CMvtCaisse::kNumMouvement, static_cast<int32_t>(l.mouvements.size() + 1));
    RecordPut<int32_t>(r.data(), CMvtCaisse::kIdType, type);
    RecordPut<double>(r.data(), CMvtCaisse::kMontant, montant);
    RecordPut<ETimeStamp>(r.data(), CMvtCaisse::kHorodatage, quand);
    l.mouvements.push_back(std::move(r));
  };
  mouvement("001", kInit, 80, Moment(-86400));
  mouvement("001", kInit, 100, Moment(0));
  for (int i = 0; i < kMouvements; ++i)
    mouvement(i % 10 == 9 ? "002" : "001", i % 3 == 2 ? kSortie : kEntree, 1 + i % 17, Moment(1 + i * 20));
  fin = Moment(kTickets + 100);
  mouvement("001", kInit, 300, fin + ETimeSpan(10000000));

  auto paiement = [&](const char* caisse, int32_t ticket, int32_t numero, uint8_t nature, double montant,
                      const ETimeStamp& quand) {
    auto r = nouveau(tailles[1]);
    uint8_t* p = r.data();
    p[CPaiement::kOrigine] = 1;
    p[CPaiement::kTypePiece] = 24;
    Texte(p, CPaiement::kPrefixePiece, caisse);
    RecordPut<int32_t>(p, CPaiement::kNumeroPiece, ticket);
    RecordPut<int32_t>(p, CPaiement::kNumPaiement, numero);
    RecordPut<double>(p, CPaiement::kPosPaiement, 1);
    p[CPaiement::kNature] = nature;
    RecordPut<double>(p, CPaiement::kMontant, montant);
    sDate d;
    sTime h;
    Locales(quand, d, h);
    RecordPut<sDate>(p, CPaiement::kDatePaiement, d);
    RecordPut<sTime>(p, CPaiement::kHeureCreation, h);
    l.paiements.push_back(std::move(r));
    if (nature == 16 && montant < 0) {
      auto a = nouveau(tailles[2]);
      Texte(a.data(), CAvoirs::kEmisPrefixe, caisse);
      RecordPut<int32_t>(a.data(), CAvoirs::kEmisNumero, ticket);
      RecordPut<int32_t>(a.data(), CAvoirs::kEmisNumPaiement, numero);
      RecordPut<double>(a.data(), CAvoirs::kEmisPosition, 1);
      RecordPut<int32_t>(a.data(), CAvoirs::kEtatAvoir, numero % 3 == 0 ? 3 : 0);
      RecordPut<uint32_t>(a.data(), CAvoirs::kNumAvoir, static_cast<uint32_t>(l.avoirs.size() + 1));
      EDate aujourdhui;
      aujourdhui.Today();
      RecordPut<EDate>(a.data(), CAvoirs::kDateAvoir, aujourdhui);
      l.avoirs.push_back(std::move(a));
    }
  };
  for (int i = 0; i < kPaiements; ++i) {
    const int ticket = i * kTickets / kPaiements;
    const uint8_t nature = kNatures[aleas() % std::size(kNatures)];
    const double montant = (nature == 16 && i % 2 ? -1 : 1) * (1 + aleas() % 5000 / 100.0);
    paiement("001", ticket + 1, i + 1, nature, montant, Moment(ticket + 1));
  }
  // Other registers, and the payments after the end.
  for (int i = 0; i < kPaiements / 10; ++i) {
    paiement("002", i + 1, kPaiements + i + 1, kNatures[i % std::size(kNatures)], 3, Moment(i + 1));
    paiement("001", kTickets + i + 1, 2 * kPaiements + i + 1, 4, 5, fin + ETimeSpan(int64_t(i + 1) * 10000000));
  }
  for (int i = 0; i < kTickets; ++i) {
    auto r = nouveau(tailles[3]);
    uint8_t* p = r.data();
    p[CPiece::kTypePiece] = 24;
    Texte(p, CPiece::kPrefixePiece, "001");
    RecordPut<int32_t>(p, CPiece::kNumeroPiece, i + 1);
    sDate d;
    sTime h;
    Locales(Moment(i + 1), d, h);
    RecordPut<sDate>(p, CPiece::kDatePiece, d);
    RecordPut<sTime>(p, CPiece::kHeureModif, h);
    RecordPut<double>(p, CPiece::kRenduMonnaie, i % 10 == 0 ? 0.5 : 0);
    l.pieces.push_back(std::move(r));
  }
  return l;
}

void Inserer(int tableId, const std::vector<std::vector<uint8_t>>& lignes) {
  GDataTable table(tableId);
  if (!table.StartTransaction()) std::abort();
  for (const auto& r : lignes) {
    table.ReceiveBuffer(r.data());
    if (table.Insert() < 0) std::abort();
  }
  if (!table.CloseTransaction()) std::abort();
}

// The plain side's totals: the same reads in the same order, summed.
STotauxCaisse Plainement(Plain& plain, const ETimeStamp& fin) {
  static const std::map<int32_t, uint8_t> genres = {{kEntree, 1}, {kSortie, 2}, {kInit, 0}};
  STotauxCaisse t;
  const int64_t caisse = Caisse(reinterpret_cast<const uint8_t*>("001"));
  int64_t debut = 0;
  plain.Lire(0, {caisse, kInit, fin.GetValue()}, nullptr, [&](const uint8_t* r) {
    debut = RecordGet<ETimeStamp>(r, CMvtCaisse::kHorodatage).GetValue();
    return false;
  });
  plain.Lire(1, {caisse, debut, fin.GetValue()}, nullptr, [&](const uint8_t* r) {
    const auto g = genres.find(RecordGet<int32_t>(r, CMvtCaisse::kIdType));
    const double m = RecordGet<double>(r, CMvtCaisse::kMontant);
    if (g != genres.end() && g->second == 1) t.Especes += m;
    if (g != genres.end() && g->second == 2) t.Especes -= m;
    return true;
  });
  sDate dd, df;
  sTime hd, hf;
  Locales(ETimeStamp(debut), dd, hd);
  Locales(fin, df, hf);
  const int64_t dtDebut = DateHeure(dd, hd), dtFin = DateHeure(df, hf);
  plain.Lire(2, {caisse, dtDebut, dtFin}, nullptr, [&](const uint8_t* p) {
    const double m = RecordGet<double>(p, CPaiement::kMontant);
    switch (p[CPaiement::kNature]) {
      case 4: t.Especes += m; break;
      case 0: t.Cheques += m; break;
      case 3: t.Cartes += m; break;
      case 14: t.TitresRestaurant += m; break;
      case 18: t.ChequesVacances += m; break;
      default: break;
    }
    return true;
  });
  plain.Lire(3, {}, nullptr, [&](const uint8_t* p) {
    if (DateHeure(RecordGet<sDate>(p, CPaiement::kDatePaiement), RecordGet<sTime>(p, CPaiement::kHeureCreation)) >
        dtFin)
      return false;
    const double m = RecordGet<double>(p, CPaiement::kMontant);
    if (m >= 0) {
      t.Avoirs += m;
      return true;
    }
    uint8_t ref[20];
    std::memcpy(ref, p + CPaiement::kPrefixePiece, 4);
    std::memcpy(ref + 4, p + CPaiement::kNumeroPiece, 4);
    std::memcpy(ref + 8, p + CPaiement::kNumPaiement, 4);
    std::memcpy(ref + 12, p + CPaiement::kPosPaiement, 8);
    bool perime = false;
    std::vector<uint8_t> copie(p, p + CPaiement::kMontant + 8);
    plain.Lire(4, {}, ref, [&](const uint8_t* a) {
      perime = RecordGet<int32_t>(a, CAvoirs::kEtatAvoir) == 3;
      return false;
    });
    if (!perime) t.Avoirs += RecordGet<double>(copie.data(), CPaiement::kMontant);
    return true;
  });
  plain.Lire(5, {caisse, dtDebut, dtFin}, nullptr, [&](const uint8_t* r) {
    const double rendu = RecordGet<double>(r, CPiece::kRenduMonnaie);
    if (rendu != 0) t.Especes -= rendu;
    return true;
  });
  for (double* v : {&t.Especes, &t.Cheques, &t.Cartes, &t.TitresRestaurant, &t.ChequesVacances, &t.Avoirs})
    RoundToDecimals(*v, 2);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const bool pg = argc > 1 && std::string(argv[1]) == "--pg";
  int argcQt = 1;
  QApplication qt(argcQt, argv);
  const std::string schemaDossier = "benchtc" + std::to_string(std::random_device()());
  Alternated a;
  {
    bench::CompanyDossier base("/tmp/bench-totaux-caisse-XXXXXX", [&](const std::string& dossier) {
      if (pg) std::ofstream(dossier + "/" + ESchema::kConnectionFile) << "schema = " << schemaDossier << "\n";
    });
    base.app.SetCodeCaisse("001");
    CTypeMvtCaisse(true).CreerTypesDefaut();
    const int tailles[4] = {GDataTable(CMvtCaisse::kTableId).GetSizeBuffer(), GDataTable(CPaiement::kTableId).GetSizeBuffer(),
                            GDataTable(CAvoirs::kTableId).GetSizeBuffer(), GDataTable(CPiece::kTableId).GetSizeBuffer()};
    ETimeStamp fin;
    const Lignes lignes = Construire(tailles, fin);
    Inserer(CMvtCaisse::kTableId, lignes.mouvements);
    Inserer(CPaiement::kTableId, lignes.paiements);
    Inserer(CAvoirs::kTableId, lignes.avoirs);
    Inserer(CPiece::kTableId, lignes.pieces);
    std::unique_ptr<Plain> plain;
    if (pg)
      plain = std::make_unique<PlainPg>("plaintc" + std::to_string(std::random_device()()));
    else
      plain = std::make_unique<PlainSqlite>(base.folder + "/plain.db");
    plain->Creer(lignes, tailles);

    STotauxCaisse totaux;
    totaux.Calculer(fin, "001");
    const STotauxCaisse attendu = Plainement(*plain, fin);
    std::printf("Especes %.2f Cheques %.2f Cartes %.2f TR %.2f CV %.2f Avoirs %.2f\n", totaux.Especes, totaux.Cheques,
                totaux.Cartes, totaux.TitresRestaurant, totaux.ChequesVacances, totaux.Avoirs);
    if (totaux.Especes != attendu.Especes || totaux.Cheques != attendu.Cheques || totaux.Cartes != attendu.Cartes ||
        totaux.Avoirs != attendu.Avoirs || totaux.TitresRestaurant != attendu.TitresRestaurant) {
      std::fprintf(stderr, "the plain side disagrees: %.2f %.2f %.2f\n", attendu.Especes, attendu.Cheques, attendu.Avoirs);
      return 1;
    }
    a = Alternate(
        15, 1, [&] { totaux.Calculer(fin, "001"); }, [&] { Plainement(*plain, fin); });
  }
  if (pg) {
    PGconn* conn = PQconnectdb("");
    PQclear(PQexec(conn, ("DROP SCHEMA \"" + schemaDossier + "\" CASCADE").c_str()));
    PQfinish(conn);
  }
  std::printf("%s: Calculer %.1f ms, plain %.1f ms, ratio %.2f (rounds from %.2f to %.2f)\n", pg ? "PostgreSQL" : "SQLite",
              a.framework * 1e3, a.plain * 1e3, a.ratio, a.low, a.high);
  return a.ratio <= 3 ? 0 : 2;
}
