// The data purge (CEpurationDlg::PurgeDocuments and PurgePaiements, PDF
// copies left out): transferred invoices and their payments deleted a day
// at a time, each day in one transaction, beside plain SQLite deleting the
// same rows by key from a plain copy of them, one transaction a day. A
// dossier of 15,000 and one of 30,000 invoices (with 20,000 and 40,000
// payments); the two sides alternate a day at a time.
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "management/maintenance/purge/CEpurationDlg.h"

namespace {

constexpr int kEpurBenchJours = 120;

EDate EpurBenchJour(int j) { return EDate(2018, 1 + j / 28, 1 + j % 28); }

// The plain copy: the same records, keyed as the purge reads them.
struct EpurBenchPlain {
  sqlite3* db = nullptr;
  sqlite3_stmt *pieces, *paiements, *effacerPiece, *effacerPaiement;

  explicit EpurBenchPlain(const std::string& path) {
    sqlite3_open(path.c_str(), &db);
    PlainExec(db, "PRAGMA journal_mode=WAL");
    PlainExec(db, "PRAGMA synchronous=FULL");
    PlainExec(db, "CREATE TABLE p(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL, type INT, date INT, k0 BLOB UNIQUE)");
    PlainExec(db, "CREATE INDEX p1 ON p(type, date)");
    PlainExec(db, "CREATE TABLE r(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL, origine INT, date INT)");
    PlainExec(db, "CREATE INDEX r5 ON r(origine, date)");
    pieces = PlainPrepare(db, "SELECT pos, rec FROM p WHERE type=23 AND date BETWEEN ? AND ? ORDER BY date, pos");
    paiements = PlainPrepare(db, "SELECT pos, rec FROM r WHERE origine=0 AND date BETWEEN ? AND ? ORDER BY date, pos");
    effacerPiece = PlainPrepare(db, "DELETE FROM p WHERE pos=?");
    effacerPaiement = PlainPrepare(db, "DELETE FROM r WHERE pos=?");
  }
  ~EpurBenchPlain() {
    for (sqlite3_stmt* s : {pieces, paiements, effacerPiece, effacerPaiement}) sqlite3_finalize(s);
    sqlite3_close(db);
  }
  void Copier(EDataTable& table, bool piece) {
    sqlite3_stmt* ecrire = PlainPrepare(
        db, piece ? "INSERT INTO p(rec, type, date, k0) VALUES(?, ?, ?, ?)" : "INSERT INTO r(rec, origine, date) VALUES(?, ?, ?)");
    PlainExec(db, "BEGIN");
    for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
      sqlite3_bind_blob(ecrire, 1, r, static_cast<int>(table.GetSizeBuffer()), SQLITE_TRANSIENT);
      if (piece) {
        sqlite3_bind_int(ecrire, 2, r[0]);
        sqlite3_bind_int(ecrire, 3, RecordGet<int32_t>(r, dict::Piece::DatePiece.offset));
        sqlite3_bind_blob(ecrire, 4, r, 9, SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_int(ecrire, 2, r[dict::Paiement::Origine.offset]);
        sqlite3_bind_int(ecrire, 3, RecordGet<int32_t>(r, dict::Paiement::DatePaiement.offset));
      }
      if (sqlite3_step(ecrire) != SQLITE_DONE) std::abort();
      sqlite3_reset(ecrire);
    }
    PlainExec(db, "COMMIT");
    sqlite3_finalize(ecrire);
  }
  // The same checks as the purge's, then the deletions by key.
  void Passe(sqlite3_stmt* lire, sqlite3_stmt* effacer, int32_t jour, bool piece) {
    sqlite3_bind_int(lire, 1, jour);
    sqlite3_bind_int(lire, 2, jour);
    std::vector<sqlite3_int64> positions;
    while (sqlite3_step(lire) == SQLITE_ROW) {
      const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(lire, 1));
      const bool va = piece ? r[dict::Piece::Cloture.offset] != 0
                            : r[dict::Paiement::MarqueTransfertCompta.offset] || r[dict::Paiement::MarqueTransfertCompta2.offset];
      if (va) positions.push_back(sqlite3_column_int64(lire, 0));
    }
    sqlite3_reset(lire);
    for (const sqlite3_int64 p : positions) {
      sqlite3_bind_int64(effacer, 1, p);
      if (sqlite3_step(effacer) != SQLITE_DONE) std::abort();
      sqlite3_reset(effacer);
    }
  }
  // The pages the plain side read from the file and wrote since the last
  // call (its page cache's misses and writes).
  std::pair<int, int> Pages() {
    int lues = 0, ecrites = 0, haut = 0;
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &lues, &haut, 1);
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_WRITE, &ecrites, &haut, 1);
    return {lues, ecrites};
  }
  void Jour(const EDate& date) {
    int32_t jour;
    std::memcpy(&jour, &date, sizeof jour);
    PlainExec(db, "BEGIN IMMEDIATE");
    Passe(pieces, effacerPiece, jour, true);
    Passe(paiements, effacerPaiement, jour, false);
    PlainExec(db, "COMMIT");
  }
};

void EpurBenchMesurer(int factures) {
  bench::CompanyDossier dossier("/tmp/bench-epuration-XXXXXX");
  const int parJour = factures / kEpurBenchJours;
  const int paiementsParJour = parJour * 4 / 3;
  {
    EDataTable pieces(dict::Piece::kTableId, nullptr), paiements(dict::Paiement::kTableId, nullptr);
    pieces.StartTransaction();
    int32_t numero = 0, reglement = 0;
    for (int j = 0; j < kEpurBenchJours; ++j) {
      const EDate date = EpurBenchJour(j);
      for (int i = 0; i < parJour; ++i) {
        pieces.InitBuffer();
        auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
        r[0] = 23;
        std::memcpy(r + 1, "FA", 2);
        RecordPut<int32_t>(r, dict::Piece::NumeroPiece.offset, ++numero);
        RecordPut<EDate>(r, dict::Piece::DatePiece.offset, date);
        r[dict::Piece::Cloture.offset] = 2;
        if (pieces.Insert() < 0) std::abort();
      }
      for (int i = 0; i < paiementsParJour; ++i) {
        paiements.InitBuffer();
        auto* r = static_cast<uint8_t*>(paiements.GetBuffer());
        std::memcpy(r + dict::Paiement::CodeTiers.offset, "C1", 2);
        RecordPut<int32_t>(r, dict::Paiement::NumPaiement.offset, ++reglement);
        RecordPut<EDate>(r, dict::Paiement::DatePaiement.offset, date);
        std::memcpy(r + dict::Paiement::PrefixePiece.offset, "FA", 2);
        RecordPut<int32_t>(r, dict::Paiement::NumeroPiece.offset, 1 + (reglement * 3) / 4);
        r[dict::Paiement::MarqueTransfertCompta.offset] = 1;
        if (paiements.Insert() < 0) std::abort();
      }
    }
    pieces.CloseTransaction();
  }
  EpurBenchPlain plain(dossier.folder + "/plain.db");
  {
    EDataTable pieces(dict::Piece::kTableId, nullptr), paiements(dict::Paiement::kTableId, nullptr);
    plain.Copier(pieces, true);
    plain.Copier(paiements, false);
  }
  EpurationSelection selection;
  selection.m_sortes[EpurationSelection::factures] = true;
  selection.m_paiementsClients = true;
  CEpurationDlg::Services::Get().ecrirePdf = [](long, const Chaine&) { return Chaine(); };
  CEpurationDlg dialogue(selection);
  // The copies are left out: the check of each copy stays, on a file
  // written once.
  if (!dialogue.Prepare(dossier.folder.c_str())) std::abort();
  const std::string copie = std::string(dialogue.GetPdfFolder().GetString()) + "/copie.pdf";
  std::FILE* f = std::fopen(copie.c_str(), "w");
  std::fputs("%PDF-1.4", f);
  std::fclose(f);
  dialogue.SetEcrirePdf([copie](long, const Chaine&) { return Chaine(copie.c_str()); });
  CPiece transaction;
  int jourFramework = 0, jourPlain = 1;
  plain.Pages();
  const Alternated a = Alternate(
      kEpurBenchJours / 2 - 1, parJour + paiementsParJour,
      [&] {
        const EDate jour = EpurBenchJour(jourFramework);
        if (!transaction.StartTransaction() || !dialogue.PurgeDocuments(23, 23, jour, jour) ||
            !dialogue.PurgePaiements(jour, jour) || !transaction.CloseTransaction())
          std::abort();
        jourFramework += 2;
      },
      [&] {
        plain.Jour(EpurBenchJour(jourPlain));
        jourPlain += 2;
      });
  char titre[96];
  std::snprintf(titre, sizeof titre, "purge of an invoice or a payment (%d invoices)", factures);
  PrintAlternated(titre, kEpurBenchJours / 2 - 1, a);
  // What the plain side's time grows with: the pages it reads and writes
  // a row deleted (a header record spans several overflow pages).
  const auto [lues, ecrites] = plain.Pages();
  const double lignes = static_cast<double>(kEpurBenchJours / 2) * (parJour + paiementsParJour);
  std::printf("  plain pages a row: %.2f read, %.2f written\n", lues / lignes, ecrites / lignes);
  const long attendu = static_cast<long>(kEpurBenchJours / 2) * parJour;
  if (selection.m_nombres[EpurationSelection::factures] != attendu)
    std::printf("  deleted %ld invoices of %ld!\n", selection.m_nombres[EpurationSelection::factures], attendu);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  EpurBenchMesurer(15000);
  EpurBenchMesurer(30000);
  return 0;
}
