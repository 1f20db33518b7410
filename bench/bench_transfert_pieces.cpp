// The accounting transfer's entries of 50,000 invoices of three lines each
// (150,000 lines): per invoice its customer entry and due dates, the two
// passes over its lines, its VAT of two codes with the rounding residual
// and its furniture contribution, merged into the entries work table;
// beside plain SQLite reading the same rows (the invoices in key order,
// each invoice's due dates and lines), plain C++ making the same sums and
// plain SQLite writing the same entries into a table of the same three
// keys. Alternated runs
// in one process; prints each side's time and the ratio with its spread.
//
// With BENCH_PASS set, our side is the whole generation pass over the
// period's invoices (their range read, each one locked, its entries, the
// check of every account and journal) in place of the bare generators.
//
//   bench_transfert_pieces [rounds, default 4]   (BENCH_DOCUMENTS: another count)
#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/BenchInvoices.h"
#include "bench/BenchTransfertInvoices.h"
#include "bench/DataCodes.h"
#include "bench/PlainSqlite.h"
#include "business/accounting/CTransfertComptable.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CTransfertTables.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/Rounding.h"
#include "dict/Article.h"
#include "dict/Famille.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"

namespace {

using namespace entree_compta;

using namespace bench_transfert;

}  // namespace

int main(int argc, char** argv) {
  const int documents = bench::Setting("BENCH_DOCUMENTS", 50000);
  const int rounds = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 4;
  int status = 1;
  {
    bench::CompanyDossier dossier("/tmp/bench-transfert-XXXXXX");
    const std::string& folder = dossier.folder;
    {
      if (!Fill(documents)) {
        std::fprintf(stderr, "the dossier could not be filled\n");
        return 1;
      }
      const std::string pieceTable = CPiece().GetRubric()->GetFileName().GetString();
      const std::string lineTable = CLigne().GetRubric()->GetFileName().GetString();
      const std::string dueTable = CGEcheance().GetRubric()->GetFileName().GetString();

      // Ours: the run's generators over its own document table.
      CTransfertCreateTemp ecritures;
      CTransEchCreateTemp echeances;
      CTransRegCreateTemp reglements;
      CTransAnaCreateTemp analytiques;
      CTransfertComptable run(CTransfertComptable::TablesTravail{&ecritures, &echeances, &reglements, &analytiques},
                              nullptr);
      run.GetEtat().apercu = true;
      CPiece& pieces = run.GetPiece();
      // The headers as stored: the transfer reads no total they derive.
      pieces.LimiterExtensions(0);
      const bool passe = std::getenv("BENCH_PASS") != nullptr;
      ParamTransfert param;
      param.DateDebTransfert = EDate(1900, 1, 1);
      param.DateFinTransfert = EDate(2999, 12, 31);
      param.Ventes = true;
      auto ours = [&] {
        if (passe) {
          ecritures.StartTransaction();
          run.GenerateAccountingEntries(param, true, TypesTransfert::kFormatExpert);
          ecritures.CloseTransaction();
          return;
        }
        ecritures.StartTransaction();
        for (long p = pieces.GetFirst(0); p != -1; p = pieces.GetNext()) {
          const auto* e = static_cast<const uint8_t*>(pieces.GetBuffer());
          if (e[CPiece::kTypePiece] != TypePiece::kFacture) continue;
          // Its party and due dates, footer, two passes over its lines,
          // eco-contribution and VAT with the rounding residual.
          run.PasserEcrituresPiece(nullptr);
        }
        ecritures.CloseTransaction();
      };

      // Plain: a connection of its own on the dossier's database for the
      // reads, and a table of the same entries on a file of its own.
      sqlite3* db = nullptr;
      if (sqlite3_open_v2((folder + "/" + ESchema::kDatabaseFile).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
          SQLITE_OK)
        return 1;
      // The work table's three keys: the id, the journal, the grouping key.
      sqlite3* out = PlainOpenTable(folder + "/plain-entries.db", 3);
      PlainExec(out, "PRAGMA synchronous=OFF");
      sqlite3_stmt* headers = PlainPrepare(db, ("SELECT rec, k0 FROM \"" + pieceTable + "\" ORDER BY k0, pos").c_str());
      sqlite3_stmt* rows =
          PlainPrepare(db, ("SELECT rec FROM \"" + lineTable + "\" WHERE k0 >= ?1 AND k0 < ?2 ORDER BY k0, pos").c_str());
      sqlite3_stmt* dues =
          PlainPrepare(db, ("SELECT rec FROM \"" + dueTable + "\" WHERE k0 >= ?1 AND k0 < ?2 ORDER BY k0, pos").c_str());
      sqlite3_stmt* insert = PlainPrepare(out, "INSERT INTO t(rec, k0, k1, k2) VALUES (?1, ?2, ?3, ?4)");
      if (!headers || !rows || !dues || !insert) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 1;
      }
      long plainEntries = 0, plainLines = 0;
      double plainCredit = 0, plainDebit = 0;
      auto plain = [&] {
        plainEntries = plainLines = 0;
        plainCredit = plainDebit = 0;
        PlainExec(out, "BEGIN");
        EcritureTransfert entree;
        while (sqlite3_step(headers) == SQLITE_ROW) {
          const auto* e = static_cast<const uint8_t*>(sqlite3_column_blob(headers, 0));
          if (e[CPiece::kTypePiece] != TypePiece::kFacture) continue;
          std::string low(static_cast<const char*>(sqlite3_column_blob(headers, 1)), sqlite3_column_bytes(headers, 1));
          std::string high = low + std::string(64, '\xff');
          sqlite3_bind_blob(rows, 1, low.data(), static_cast<int>(low.size()), SQLITE_STATIC);
          sqlite3_bind_blob(rows, 2, high.data(), static_cast<int>(high.size()), SQLITE_STATIC);
          // The due dates of the document (the dossier has none).
          sqlite3_bind_blob(dues, 1, low.data(), static_cast<int>(low.size()), SQLITE_STATIC);
          sqlite3_bind_blob(dues, 2, high.data(), static_cast<int>(high.size()), SQLITE_STATIC);
          while (sqlite3_step(dues) == SQLITE_ROW) {
          }
          sqlite3_reset(dues);
          char piece[16], libelle[32];
          std::snprintf(piece, sizeof piece, "FA%d", RecordGet<int32_t>(e, CPiece::kNumeroPiece));
          std::snprintf(libelle, sizeof libelle, "Facture N\xB0 %s", piece);
          for (const auto& [compte, credit] : PlainEntries(e, rows, plainLines)) {
            entree.Effacer();
            entree.SetJournal("VE");
            entree.SetCompte(compte.c_str());
            entree.SetPiece(piece);
            entree.SetLibelle(libelle);
            if (credit < 0)
              entree.SetDebit(-credit);
            else
              entree.SetCredit(credit);
            entree.SetDate(kDate, RecordGet<sDate>(e, CPiece::kDatePiece));
            const CleEcriture cle = entree.Cle();
            sqlite3_bind_blob(insert, 1, entree.Data(), EcritureTransfert::kTaille, SQLITE_STATIC);
            sqlite3_bind_int64(insert, 2, plainEntries + 1);
            sqlite3_bind_blob(insert, 3, entree.Data() + kJournal, kTailleJournal, SQLITE_STATIC);
            sqlite3_bind_blob(insert, 4, cle.Data(), CleEcriture::Size(), SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
            ++plainEntries;
            (credit < 0 ? plainDebit : plainCredit) += std::fabs(credit);
          }
        }
        sqlite3_reset(headers);
        PlainExec(out, "COMMIT");
      };
      auto reset = [&] {
        for (long p = ecritures.GetFirst(0); p != -1; p = ecritures.GetFirst(0)) ecritures.DeleteOne(p);
        run.SetNbEcritures(0);
        PlainExec(out, "DELETE FROM t");
      };
      reset();
      const Alternated a = Alternate(rounds, 1, ours, plain, reset);
      // One more run of ours, kept, to compare with the plain side's.
      ours();
      long entries = 0;
      double credit = 0, debit = 0;
      for (long p = ecritures.GetFirst(0); p != -1; p = ecritures.GetNext()) {
        ++entries;
        const auto* entree = static_cast<const uint8_t*>(ecritures.GetBuffer()) + CTransfert::kEntree;
        credit += RecordGet<double>(entree, kCredit);
        debit += RecordGet<double>(entree, kDebit);
      }
      std::printf("documents %d, lines %ld; entries %ld (plain %ld), debits %.2f (plain %.2f), credits %.2f (plain %.2f)\n",
                  documents, plainLines, entries, plainEntries, debit, plainDebit, credit, plainCredit);
      std::printf("transfer %7.2f s | SQLite + C++ %7.2f s | ratio %.2f (%.2f-%.2f, %d rounds)\n", a.framework, a.plain,
                  a.ratio, a.low, a.high, rounds);
      status = entries == plainEntries && std::fabs(credit - plainCredit) < 0.005 &&
                       std::fabs(debit - plainDebit) < 0.005 && std::fabs(debit - credit) < 0.005 &&
                       plainLines == static_cast<long>(documents) * kLinesPerDocument
                   ? 0
                   : 1;
      sqlite3_finalize(headers);
      sqlite3_finalize(rows);
      sqlite3_finalize(dues);
      sqlite3_finalize(insert);
      sqlite3_close(out);
      sqlite3_close(db);
    }
  }
  return status;
}
