// The alert check of periodic invoicing as the dossier's opening runs it
// through the idle time: the pending alerts deleted, then every customer
// entry with alerts on read in steps of the idle slice's size, its alert
// date recomputed and, for the entries whose date has come (one in
// twenty here), the customer read, the alert inserted and the entry
// written back in one transaction. Beside it plain SQLite reading the
// same entries in the same key order, computing the same date, and doing
// the same reads and writes for the due ones. Alternated blocks; prints
// each side's time, the ratio with its spread and the longest idle step,
// for two sizes. Arguments: the rounds (3), the entries of the larger
// size (20000), the share due as 1 in N (20).
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFactPeriode.h"
#include "dict/Client.h"
#include "dict/FAlerte.h"
#include "dict/FactPeriode.h"
#include "management/periodic/CAlerteFacturationPeriodiqueDlg.h"

namespace {

using F = CFactPeriode;
namespace FA = dict::FAlerte;

EDate Today() {
  EDate d;
  d.Today();
  return d;
}

std::string Code(int i) {
  char code[12];
  std::snprintf(code, sizeof code, "C%06d", i);
  return code;
}

uint8_t* Rec(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

// Entry i: next date in 10 days (due, alert 30 days before) for one in
// `due`, else in 90 days (alert 60 days ahead).
EDate Prochaine(int i, int due) { return Today() + (i % due == 0 ? 10 : 90); }

bool Remplir(int entrees, int due) {
  CClient clients;
  clients.SetGererAdresses(false);
  clients.SetChargerContacts(false);
  CFactPeriode echeancier;
  if (!clients.StartTransaction()) return false;
  for (int i = 0; i < entrees; ++i) {
    clients.InitBuffer();
    RecordPutText(Rec(clients), CClient::kCode, CClient::kCodeSize, Code(i).c_str());
    RecordPutText(Rec(clients), CClient::kNom, CClient::kNomSize, Code(i).c_str());
    if (clients.Insert() < 0) return false;
    echeancier.InitBuffer();
    uint8_t* e = Rec(echeancier);
    RecordPutText(e, F::kCodeTiers, F::kCodeTiersSize, Code(i).c_str());
    e[F::kPeriodicite] = F::mensuelle;
    RecordPut(e, F::kDateDebut, Today() - 300);
    RecordPut(e, F::kDateFin, Today() + 400);
    e[F::kRang] = F::kRangJourFixe;
    e[F::kJourFixe] = 15;
    e[F::kTypePiece] = TypePiece::kDevis;
    std::memcpy(e + F::kPrefixePiece, "MOD", 3);
    RecordPut<int32_t>(e, F::kNumeroPiece, 1);
    e[dict::FactPeriode::Alertes.offset] = 1;
    RecordPut<uint16_t>(e, F::kJoursAlerte, 30);
    const long pos = echeancier.Insert();
    if (pos < 0) return false;
    RecordPut(e, F::kDateProchaine, Prochaine(i, due));
    echeancier.CalculerDateAlerte();
    if (echeancier.GDataTable::Update(pos) < 0) return false;
  }
  return clients.CloseTransaction();
}

// The plain side: the same entries, customers and alerts on a database of
// its own, the entries indexed on their kind and alerts flag.
class PlainAlertes {
 public:
  PlainAlertes(const std::string& path, int entrees, int due) {
    sqlite3_open(path.c_str(), &m_db);
    PlainExec(m_db, "PRAGMA journal_mode=WAL");
    PlainExec(m_db, "PRAGMA synchronous=FULL");
    for (const char* t : {"sched", "cust", "alert"}) {
      PlainExec(m_db, ("CREATE TABLE " + std::string(t) + "(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL, k0 BLOB, k1 BLOB)").c_str());
      PlainExec(m_db, ("CREATE INDEX " + std::string(t) + "_k0 ON " + t + "(k0, pos)").c_str());
      PlainExec(m_db, ("CREATE INDEX " + std::string(t) + "_k1 ON " + t + "(k1, pos)").c_str());
    }
    std::vector<uint8_t> e(dict::FactPeriode::kSize), c(dict::Client::kSize);
    sqlite3_stmt* s = PlainPrepare(m_db, "INSERT INTO sched(rec, k0, k1) VALUES(?1, ?2, ?3)");
    sqlite3_stmt* k = PlainPrepare(m_db, "INSERT INTO cust(rec, k0) VALUES(?1, ?2)");
    PlainExec(m_db, "BEGIN");
    const uint8_t k4[2] = {0, 1};
    for (int i = 0; i < entrees; ++i) {
      std::memset(e.data(), 0, e.size());
      RecordPutText(e.data(), F::kCodeTiers, F::kCodeTiersSize, Code(i).c_str());
      RecordPut(e.data(), F::kDateProchaine, Prochaine(i, due));
      RecordPut<uint16_t>(e.data(), F::kJoursAlerte, 30);
      e[dict::FactPeriode::Alertes.offset] = 1;
      RecordPut(e.data(), F::kDateAlerte, Prochaine(i, due) - 30);
      sqlite3_bind_blob(s, 1, e.data(), static_cast<int>(e.size()), SQLITE_STATIC);
      sqlite3_bind_blob(s, 2, e.data(), 12, SQLITE_STATIC);
      sqlite3_bind_blob(s, 3, k4, 2, SQLITE_STATIC);
      sqlite3_step(s);
      sqlite3_reset(s);
      std::memset(c.data(), 0, c.size());
      RecordPutText(c.data(), CClient::kCode, CClient::kCodeSize, Code(i).c_str());
      sqlite3_bind_blob(k, 1, c.data(), static_cast<int>(c.size()), SQLITE_STATIC);
      sqlite3_bind_blob(k, 2, c.data(), CClient::kCodeSize, SQLITE_STATIC);
      sqlite3_step(k);
      sqlite3_reset(k);
    }
    PlainExec(m_db, "COMMIT");
    sqlite3_finalize(s);
    sqlite3_finalize(k);
    m_walk = PlainPrepare(m_db, "SELECT pos, rec FROM sched WHERE k1 = ?1 ORDER BY k1, pos");
    m_client = PlainPrepare(m_db, "SELECT pos, rec FROM cust WHERE k0 = ?1");
    m_pending = PlainPrepare(m_db, "SELECT pos FROM alert WHERE k0 = ?1");
    m_insert = PlainPrepare(m_db, "INSERT INTO alert(rec, k0, k1) VALUES(?1, ?2, ?3)");
    m_write = PlainPrepare(m_db, "UPDATE sched SET rec = ?1 WHERE pos = ?2");
  }
  ~PlainAlertes() {
    for (sqlite3_stmt* s : {m_walk, m_client, m_pending, m_insert, m_write}) sqlite3_finalize(s);
    sqlite3_close(m_db);
  }
  // One check: the alerts raised.
  long Verifier(const EDate& today) {
    PlainExec(m_db, "BEGIN");
    PlainExec(m_db, "DELETE FROM alert WHERE k1 = x'00'");
    PlainExec(m_db, "COMMIT");
    long raised = 0;
    const uint8_t k4[2] = {0, 1};
    std::vector<uint8_t> e(dict::FactPeriode::kSize), c(dict::Client::kSize), a(FA::kSize);
    sqlite3_bind_blob(m_walk, 1, k4, 2, SQLITE_STATIC);
    while (sqlite3_step(m_walk) == SQLITE_ROW) {
      const long pos = static_cast<long>(sqlite3_column_int64(m_walk, 0));
      std::memcpy(e.data(), sqlite3_column_blob(m_walk, 1), e.size());
      const EDate alerte = RecordGet<EDate>(e.data(), F::kDateProchaine) - RecordGet<uint16_t>(e.data(), F::kJoursAlerte);
      g_plainPosition = pos;
      if (alerte > today) continue;
      PlainExec(m_db, "BEGIN");
      sqlite3_bind_blob(m_client, 1, e.data() + F::kCodeTiers, CClient::kCodeSize, SQLITE_STATIC);
      if (sqlite3_step(m_client) == SQLITE_ROW) std::memcpy(c.data(), sqlite3_column_blob(m_client, 1), c.size());
      sqlite3_reset(m_client);
      std::memset(a.data(), 0, a.size());
      std::memcpy(a.data(), e.data() + F::kCodeTiers, 11);
      RecordPut(a.data(), FA::DateAlerte.offset, alerte);
      uint8_t cle[20] = {};
      std::memcpy(cle, e.data() + F::kPrefixePiece, 8);
      std::memcpy(cle + 9, a.data(), 11);
      sqlite3_bind_blob(m_pending, 1, cle, sizeof cle, SQLITE_STATIC);
      const bool la = sqlite3_step(m_pending) == SQLITE_ROW;
      sqlite3_reset(m_pending);
      if (!la) {
        sqlite3_bind_blob(m_insert, 1, a.data(), static_cast<int>(a.size()), SQLITE_STATIC);
        sqlite3_bind_blob(m_insert, 2, cle, sizeof cle, SQLITE_STATIC);
        sqlite3_bind_blob(m_insert, 3, a.data() + FA::Done.offset, 1, SQLITE_STATIC);
        sqlite3_step(m_insert);
        sqlite3_reset(m_insert);
        e[F::kAlerteOuverte] = 1;
        sqlite3_bind_blob(m_write, 1, e.data(), static_cast<int>(e.size()), SQLITE_STATIC);
        sqlite3_bind_int64(m_write, 2, pos);
        sqlite3_step(m_write);
        sqlite3_reset(m_write);
        ++raised;
      }
      PlainExec(m_db, "COMMIT");
    }
    sqlite3_reset(m_walk);
    return raised;
  }

 private:
  sqlite3* m_db = nullptr;
  sqlite3_stmt *m_walk = nullptr, *m_client = nullptr, *m_pending = nullptr, *m_insert = nullptr, *m_write = nullptr;
};

bool Mesurer(int entrees, int due, int rounds) {
  bench::CompanyDossier dossier("/tmp/bench-alertes-XXXXXX");
  if (!Remplir(entrees, due)) return false;
  PlainAlertes plain(dossier.folder + "/plain.db", entrees, due);
  const EDate today = Today();
  long raised = 0, plainRaised = 0;
  double longest = 0;
  const Alternated a = Alternate(
      rounds, 1,
      [&] {
        CVerificationAlertes v(today);
        v.Commencer();
        for (;;) {
          const auto start = std::chrono::steady_clock::now();
          const bool more = v.Etape(alertes_periodiques::kParTranche, nullptr, alertes_periodiques::kTrancheMs);
          longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
          if (!more) break;
        }
        raised = v.GetLevees();
      },
      [&] { plainRaised = plain.Verifier(today); });
  std::printf("%d entries: %ld alerts raised, plain %ld; longest idle step %.1f ms (at most %d entries, %d ms a step)\n",
              entrees, raised, plainRaised, longest * 1000, alertes_periodiques::kParTranche, alertes_periodiques::kTrancheMs);
  std::printf("alert check %7.3f s | plain SQLite %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n", a.framework, a.plain,
              a.ratio, a.low, a.high, rounds);
  return raised == plainRaised && raised == (entrees + due - 1) / due;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const int entrees = argc > 2 ? std::atoi(argv[2]) : 20000;
  const int due = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20;
  const bool ok = Mesurer(entrees / 2, due, rounds) && Mesurer(entrees, due, rounds);
  return ok ? 0 : 1;
}
