// The automatic accounting transfer of run mode 9 on a year of invoices of
// three lines (a test of "param.ini" taking the sales of 2026 to the
// maker's text format, re-transferring them each round): the whole run,
// its locks, its generation pass, its export file and the flags and history
// written in one transaction; beside plain SQLite reading the same invoices
// and lines, plain C++ making the same entries and fwrite writing the same
// lines into a file renamed into place. Alternated runs in one process, at
// two sizes; prints each side's time, the ratio with its spread, and checks
// that both files hold the same number of lines and the same totals.
//
//   bench_transfert_auto [rounds, default 4]   (BENCH_DOCUMENTS: the smaller size, default 5000)
#include <QApplication>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/BenchTransfertInvoices.h"
#include "bench/DataCodes.h"
#include "bench/PlainAccountingText.h"
#include "bench/PlainSqlite.h"
#include "exchange/accounting/ExportsCompta.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "reports/accounting/TransfertExecution.h"

namespace {

// Lines, debits and credits of a file of the text format (its header lines
// left out).
struct AutoTotaux {
  long lignes = 0;
  double debit = 0, credit = 0;
};

AutoTotaux AutoLireTotaux(const std::string& path) {
  AutoTotaux t;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("###", 0) == 0 || line.empty()) continue;
    // Fields after the quoted texts: amount, side, due date, currency.
    const size_t side = line.rfind(",", line.rfind(",", line.rfind(",") - 1) - 1);
    const size_t amount = line.rfind(",", side - 1);
    if (side == std::string::npos || amount == std::string::npos) continue;
    const double v = std::atof(line.substr(amount + 1, side - amount - 1).c_str());
    (line[side + 1] == 'D' ? t.debit : t.credit) += v;
    ++t.lignes;
  }
  return t;
}

int AutoMesurer(int documents, int rounds) {
  bench::CompanyDossier dossier("/tmp/bench-transfert-auto-XXXXXX");
  const std::string& folder = dossier.folder;
  if (!bench_transfert::Fill(documents)) {
    std::fprintf(stderr, "the dossier could not be filled\n");
    return 1;
  }
  std::ofstream(folder + "/param.ini")
      << "[Annee]\r\nDateDebTransfert=01/01/2026\r\nDateFinTransfert=31/12/2026\r\nTypeTransfert=0\r\n"
         "Ventes=1\r\nRetransfert=1\r\nFichierResultat=auto.txt\r\nFichierLog=auto.log\r\nFichierErreur=auto-erreurs.txt\r\n";
  const Chaine dossierTransfert(folder.c_str());
  auto ours = [&] {
    if (transfert_execution::TransfertAutomatique(dossierTransfert) != 1) std::fprintf(stderr, "no section run\n");
  };

  const std::string pieceTable = CPiece().GetRubric()->GetFileName().GetString();
  const std::string lineTable = CLigne().GetRubric()->GetFileName().GetString();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((folder + "/" + ESchema::kDatabaseFile).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
      SQLITE_OK)
    return 1;
  sqlite3_stmt* headers = PlainPrepare(db, ("SELECT rec, k0 FROM \"" + pieceTable + "\" ORDER BY k0, pos").c_str());
  sqlite3_stmt* rows =
      PlainPrepare(db, ("SELECT rec FROM \"" + lineTable + "\" WHERE k0 >= ?1 AND k0 < ?2 ORDER BY k0, pos").c_str());
  if (!headers || !rows) {
    std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    return 1;
  }
  const std::string plainPath = folder + "/plain.txt";
  auto plain = [&] {
    const std::string temporary = plainPath + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return;
    const char entete[] = "###ZelkKorvane\r\n";
    std::fwrite(entete, 1, sizeof entete - 1, f);
    int numero = 0;
    std::string l;
    EcritureExport sortie{};
    std::strcpy(sortie.journal, "VE");
    std::strcpy(sortie.devise, "EUR");
    sortie.decimalesMontant = 2;
    EDate aujourdhui;
    aujourdhui.Today();
    while (sqlite3_step(headers) == SQLITE_ROW) {
      const auto* e = static_cast<const uint8_t*>(sqlite3_column_blob(headers, 0));
      if (e[CPiece::kTypePiece] != TypePiece::kFacture) continue;
      std::string low(static_cast<const char*>(sqlite3_column_blob(headers, 1)), sqlite3_column_bytes(headers, 1));
      std::string high = low + std::string(64, '\xff');
      sqlite3_bind_blob(rows, 1, low.data(), static_cast<int>(low.size()), SQLITE_STATIC);
      sqlite3_bind_blob(rows, 2, high.data(), static_cast<int>(high.size()), SQLITE_STATIC);
      std::snprintf(sortie.piece, sizeof sortie.piece, "FA%d", RecordGet<int32_t>(e, CPiece::kNumeroPiece));
      std::snprintf(sortie.libelle, sizeof sortie.libelle, "Facture N\xB0 %s", sortie.piece);
      sortie.date = RecordGet<EDate>(e, CPiece::kDatePiece);
      // No due date: the day of the export, as the writer puts it.
      sortie.echeance = aujourdhui;
      long lues = 0;
      for (const auto& [compte, credit] : bench_transfert::PlainEntries(e, rows, lues)) {
        std::snprintf(sortie.compte, sizeof sortie.compte, "%s", compte.c_str());
        sortie.debit = credit < 0 ? -credit : 0;
        sortie.credit = credit < 0 ? 0 : credit;
        l.clear();
        bench_plain_texte::LigneTexte(l, sortie, ++numero);
        std::fwrite(l.data(), 1, l.size(), f);
      }
    }
    sqlite3_reset(headers);
    std::fflush(f);
    fsync(fileno(f));
    std::fclose(f);
    std::rename(temporary.c_str(), plainPath.c_str());
  };
  const Alternated a = Alternate(rounds, 1, ours, plain);
  const AutoTotaux nous = AutoLireTotaux(folder + "/auto.txt"), eux = AutoLireTotaux(plainPath);
  std::printf("documents %6d: lines %ld (plain %ld), debits %.2f (plain %.2f), credits %.2f (plain %.2f)\n", documents,
              nous.lignes, eux.lignes, nous.debit, eux.debit, nous.credit, eux.credit);
  std::printf("documents %6d: run mode 9 %7.3f s | SQLite + fwrite %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n",
              documents, a.framework, a.plain, a.ratio, a.low, a.high, rounds);
  if (std::getenv("BENCH_SHOW")) {
    for (const std::string& f : {folder + "/auto.txt", plainPath}) {
      std::ifstream in(f, std::ios::binary);
      std::string line;
      for (int i = 0; i < 9 && std::getline(in, line); ++i) std::fprintf(stderr, "%s\n", line.c_str());
    }
  }
  if (nous.lignes != eux.lignes) {
    std::ifstream log(folder + "/auto.log", std::ios::binary);
    std::fprintf(stderr, "the run's log:\n%s\n", std::string(std::istreambuf_iterator<char>(log), {}).c_str());
    std::ifstream erreurs(folder + "/auto-erreurs.txt", std::ios::binary);
    std::fprintf(stderr, "its errors:\n%s\n", std::string(std::istreambuf_iterator<char>(erreurs), {}).c_str());
  }
  sqlite3_finalize(headers);
  sqlite3_finalize(rows);
  sqlite3_close(db);
  const bool memes = nous.lignes == eux.lignes && nous.lignes > 0 && std::fabs(nous.debit - eux.debit) < 0.005 &&
                     std::fabs(nous.credit - eux.credit) < 0.005;
  return memes ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  // The package writers, as the program installs them.
  InstallExportsCompta([] {
    IdentiteExport identite;
    identite.nomCourt = "Korvane";
    identite.titre = "Korvane";
    identite.version = "1.0.0.0";
    identite.dossier = "Bench";
    return identite;
  });
  const int documents = bench::Setting("BENCH_DOCUMENTS", 5000);
  const int rounds = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 4;
  int status = 0;
  // Twice the invoices: the ratio stays, each side's time doubles.
  for (const int n : {documents, 2 * documents}) status |= AutoMesurer(n, rounds);
  return status;
}
