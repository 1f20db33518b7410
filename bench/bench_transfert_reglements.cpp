// The accounting transfer's entries of 100,000 customer payments, each
// settling the due date of an invoice through its link (transit journal,
// bank journal, the pointing of the due date), and of 20,000 register
// tickets paid at the till (the cash line of each payment, the ticket's
// closing difference, the day's balance of its customer); beside plain
// SQLite reading the same rows (the payments in key order, each one's
// links and due dates, each ticket by its key), plain C++ making the same
// sums and plain SQLite writing the same entries into a table of the same
// three keys. Alternated runs in one process, over half of the items and
// over all of them; prints each side's time, the ratio with its spread,
// and what the whole costs against the half.
//
//   bench_transfert_reglements [rounds, default 4]
//   (BENCH_PAYMENTS, BENCH_TICKETS: other counts)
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
#include "bench/DataCodes.h"
#include "bench/PlainSqlite.h"
#include "business/accounting/CTransfertComptable.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CTransfertTables.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CBanque.h"
#include "data/Rounding.h"
#include "dict/Societe.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"

namespace {

using namespace entree_compta;
namespace pa = dict::Paiement;

constexpr int kCustomers = 1000;
// Payments remitted together.
constexpr int kPerRemittance = 50;

double Amount(int n) { return 10 + (n * 37) % 400 + (n % 7) * 0.25; }
void Code(char (&code)[12], int n) { std::snprintf(code, sizeof code, "C%04d", n % kCustomers); }
sDate Day(int n) { return sDate(1 + n % 28, 3, 2026); }

// The payment mode, the bank, the invoices' due dates, the customer
// payments with their links, and the tickets with their register payments,
// in one transaction each.
bool Fill(int payments, int tickets) {
  CModeRegl modes;
  modes.InitBuffer();
  auto* m = static_cast<uint8_t*>(modes.GetBuffer());
  RecordPutText(m, dict::ModeRegl::Code.offset, dict::ModeRegl::Code.width, "CHB");
  RecordPutText(m, dict::ModeRegl::Libelle.offset, dict::ModeRegl::Libelle.width, "Cheque");
  RecordPutText(m, dict::ModeRegl::CodeImport.offset, 16, "511100");
  RecordPutText(m, dict::ModeRegl::DefautSociete.offset, 9, "VT");
  RecordPutText(m, dict::ModeRegl::CompteEspeces.offset, 16, "5311");
  m[CModeRegl::kNature] = CModeRegl::natCheque;
  if (modes.Insert() < 0) return false;
  CBanque banques;
  banques.InitBuffer();
  auto* b = static_cast<uint8_t*>(banques.GetBuffer());
  RecordPutText(b, dict::Banque::Code.offset, dict::Banque::Code.width, "BNP");
  RecordPutText(b, dict::Banque::NumeroCompte.offset, 16, "512100");
  RecordPutText(b, dict::Banque::CodeJournal.offset, 9, "BQ1");
  if (banques.Insert() < 0) return false;

  CPaiement paiements;
  CEchLink liens;
  CGEcheance echeances;
  if (!paiements.StartTransaction()) return false;
  for (int n = 0; n < payments; ++n) {
    char code[12];
    Code(code, n);
    const double amount = Amount(n);
    echeances.InitBuffer();
    auto* e = static_cast<uint8_t*>(echeances.GetBuffer());
    e[CGEcheance::kTypePiece] = TypePiece::kFacture;
    std::memcpy(e + CGEcheance::kPrefixePiece, "FA", 2);
    RecordPut<int32_t>(e, CGEcheance::kNumeroPiece, n + 1);
    RecordPut<int32_t>(e, CGEcheance::kNumEcheance, 1);
    RecordPut<double>(e, CGEcheance::kPosEcheance, 1);
    RecordPutText(e, CGEcheance::kCodeTiers, CGEcheance::kTailleCodeTiers, code);
    RecordPut<int32_t>(e, CGEcheance::kNumLettrage, 1);
    RecordPut<double>(e, CGEcheance::kMontant, amount);
    RecordPut<double>(e, CGEcheance::kMontantRegle, amount);
    if (echeances.GDataTable::Insert() < 0) return false;

    paiements.InitBuffer();
    auto* r = static_cast<uint8_t*>(paiements.GetBuffer());
    r[CPaiement::kOrigine] = CPaiement::origineVente;
    RecordPutText(r, CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers, code);
    RecordPut<int32_t>(r, CPaiement::kNumPaiement, 2 + n / kCustomers);
    RecordPut<double>(r, CPaiement::kPosPaiement, 1);
    RecordPutText(r, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, "CHB");
    RecordPut<int32_t>(r, CPaiement::kNumLettrage, 1);
    RecordPut<sDate>(r, CPaiement::kDatePaiement, Day(n / kPerRemittance));
    r[CPaiement::kTypePiece] = TypePiece::kFacture;
    std::memcpy(r + CPaiement::kPrefixePiece, "FA", 2);
    RecordPut<int32_t>(r, CPaiement::kNumeroPiece, n + 1);
    RecordPut<double>(r, CPaiement::kMontant, amount);
    RecordPut<double>(r, CPaiement::kMontantDevise, amount);
    RecordPut<double>(r, CPaiement::kMontantAffecte, amount);
    RecordPut<double>(r, CPaiement::kMontantAffecteDevise, amount);
    RecordPut<sDate>(r, pa::DateRemise.offset, Day(n / kPerRemittance));
    std::memcpy(r + pa::PrefixeRemise.offset, "R", 1);
    RecordPut<int32_t>(r, pa::NumeroRemise.offset, 1 + n / kPerRemittance);
    r[CPaiement::kRemisEnBanque] = 1;
    RecordPutText(r, pa::CodeBanque.offset, pa::CodeBanque.width, "BNP");
    RecordPutText(r, pa::Libelle.offset, pa::Libelle.width, "Remise");
    RecordPutText(r, CPaiement::kCodeDevise, CPaiement::kTailleCodeDevise, "EUR");
    RecordPutText(r, pa::CodeDevisePiece.offset, pa::CodeDevisePiece.width, "EUR");
    if (paiements.GDataTable::Insert() < 0) return false;
    if (liens.CreerLien(CPaiement::origineVente, r, e, true) < 0) return false;
  }

  CPiece pieces;
  for (int n = 0; n < tickets; ++n) {
    char code[12];
    Code(code, n);
    pieces.InitBuffer();
    auto* t = static_cast<uint8_t*>(pieces.GetBuffer());
    t[CPiece::kTypePiece] = TypePiece::kTicketCaisse;
    std::memcpy(t + CPiece::kPrefixePiece, "C01", 3);
    RecordPut<int32_t>(t, CPiece::kNumeroPiece, n + 1);
    RecordPutText(t, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, code);
    RecordPutText(t, CPiece::kCodeDevise, CPiece::kTailleCodeDevise, "EUR");
    RecordPut<EDate>(t, CPiece::kDatePiece, EDate(Day(n / 100)));
    RecordPut<double>(t, CPiece::kRenduMonnaie, n % 10 == 0 ? 0.5 : 0);
    if (pieces.GDataTable::Insert() < 0) return false;
    // Two payments a ticket.
    for (int i = 0; i < 2; ++i) {
      paiements.InitBuffer();
      auto* r = static_cast<uint8_t*>(paiements.GetBuffer());
      r[CPaiement::kOrigine] = CPaiement::origineCaisse;
      RecordPutText(r, CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers, code);
      RecordPut<int32_t>(r, CPaiement::kNumPaiement, 2 + i);
      RecordPut<double>(r, CPaiement::kPosPaiement, 1);
      RecordPutText(r, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, "CHB");
      RecordPut<sDate>(r, CPaiement::kDatePaiement, Day(n / 100));
      r[CPaiement::kTypePiece] = TypePiece::kTicketCaisse;
      std::memcpy(r + CPaiement::kPrefixePiece, "C01", 3);
      RecordPut<int32_t>(r, CPaiement::kNumeroPiece, n + 1);
      RecordPut<double>(r, CPaiement::kMontant, Amount(n + i));
      RecordPut<double>(r, CPaiement::kMontantDevise, Amount(n + i));
      RecordPutText(r, CPaiement::kCodeDevise, CPaiement::kTailleCodeDevise, "EUR");
      r[CPaiement::kNature] = CModeRegl::natCheque;
      if (paiements.GDataTable::Insert() < 0) return false;
    }
  }
  return paiements.CloseTransaction();
}

}  // namespace

int main(int argc, char** argv) {
  const int payments = bench::Setting("BENCH_PAYMENTS", 100000);
  const int tickets = bench::Setting("BENCH_TICKETS", 20000);
  const int rounds = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 4;
  int status = 1;
  {
    bench::CompanyDossier dossier("/tmp/bench-reglements-XXXXXX");
    const std::string& folder = dossier.folder;
    if (!Fill(payments, tickets)) {
      std::fprintf(stderr, "the dossier could not be filled\n");
      return 1;
    }
    const std::string paymentTable = CPaiement().GetRubric()->GetFileName().GetString();
    const std::string linkTable = CEchLink().GetRubric()->GetFileName().GetString();
    const std::string dueTable = CGEcheance().GetRubric()->GetFileName().GetString();
    const std::string pieceTable = CPiece().GetRubric()->GetFileName().GetString();

    // Ours: the run's generators over a payment table of its own.
    CTransfertCreateTemp ecritures;
    CTransEchCreateTemp echeances;
    CTransRegCreateTemp reglements;
    CTransAnaCreateTemp analytiques;
    CTransfertComptable run(CTransfertComptable::TablesTravail{&ecritures, &echeances, &reglements, &analytiques},
                            nullptr);
    run.GetEtat().apercu = true;
    uint8_t* societe = run.GetSociete();
    societe[dict::Societe::TransfertPointageRegl.offset] = 1;
    societe[dict::Societe::PostedVentesCompteurCompte.offset] = 0;
    societe[dict::Societe::ReglComptoirValeursEncaissement.offset] = 0;
    societe[dict::Societe::DetailReglClientParType.offset] = 0;
    RecordPutText(societe, dict::Societe::CodeDevise.offset, dict::Societe::CodeDevise.width, "EUR");
    ParamTransfert param;
    param.DateDebTransfert = EDate(2026, 3, 1);
    param.DateFinTransfert = EDate(2026, 3, 31);
    run.PrendreOptions(param);
    CPaiement paiements;
    // `share` of the items: the customer payments, then the register ones
    // ticket by ticket with each ticket's day balance.
    auto ours = [&](double share) {
      const long clients = std::lround(payments * share), caisse = std::lround(tickets * share) * 2;
      CTransfertComptable::ByModeRegl map;
      CTransfertComptable::PiecesParDate dates;
      ecritures.StartTransaction();
      uint8_t origine = CPaiement::origineVente;
      paiements.SetKeyRange(CPaiement::kCleNumero, &origine, 1, nullptr, 0);
      long n = 0;
      for (long p = paiements.GetFirst(CPaiement::kCleNumero); p != -1 && n < clients; p = paiements.GetNext(), ++n)
        run.PasserEcrituresReglement(0, paiements, &map);
      origine = CPaiement::origineCaisse;
      paiements.SetKeyRange(CPaiement::kCleDocument, &origine, 1, nullptr, 0);
      uint8_t premier = 1;
      int32_t ticket = -1;
      n = 0;
      for (long p = paiements.GetFirst(CPaiement::kCleDocument); p != -1 && n < caisse; p = paiements.GetNext(), ++n) {
        const auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
        const int32_t numero = RecordGet<int32_t>(r, CPaiement::kNumeroPiece);
        if (numero != ticket) {
          run.PasserSoldesCaisse(dates, &map);
          dates.RemoveAll();
          premier = 1;
          ticket = numero;
        }
        run.GetRefDocument() = {false, TypePiece::kTicketCaisse, Chaine("C01"), numero};
        run.PasserReglementCaisse(&map, paiements, premier, dates);
      }
      run.PasserSoldesCaisse(dates, &map);
      ecritures.CloseTransaction();
    };

    // Plain: a connection of its own on the dossier's database for the
    // reads, and tables of the same entries and pointing on a file of its own.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((folder + "/" + ESchema::kDatabaseFile).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
      return 1;
    sqlite3* out = PlainOpenTable(folder + "/plain-entries.db", 3);
    PlainExec(out, "PRAGMA synchronous=OFF");
    PlainExec(out, "CREATE TABLE r(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL)");
    // The customer payments in the order of key 3 (kind, party, number,
    // position), their links in the order of key 0, which begins alike, so
    // that one walk meets each payment's links; the register payments in
    // the order of key 0 (kind, document); the tickets and the due dates
    // by their keys.
    sqlite3_stmt* rows = PlainPrepare(
        db, ("SELECT rec, k3 FROM \"" + paymentTable + "\" WHERE k3 >= X'00' AND k3 < X'01' ORDER BY k3, pos").c_str());
    sqlite3_stmt* register_ = PlainPrepare(
        db, ("SELECT rec FROM \"" + paymentTable + "\" WHERE k0 >= X'01' AND k0 < X'02' ORDER BY k0, pos").c_str());
    sqlite3_stmt* links = PlainPrepare(
        db, ("SELECT rec, k0 FROM \"" + linkTable + "\" WHERE k0 >= X'00' AND k0 < X'01' ORDER BY k0, pos").c_str());
    sqlite3_stmt* dues = PlainPrepare(db, ("SELECT rec, pos FROM \"" + dueTable + "\"").c_str());
    sqlite3_stmt* headers = PlainPrepare(db, ("SELECT rec, k0 FROM \"" + pieceTable + "\" ORDER BY k0, pos").c_str());
    sqlite3_stmt* insert = PlainPrepare(out, "INSERT INTO t(rec, k0, k1, k2) VALUES (?1, ?2, ?3, ?4)");
    sqlite3_stmt* point = PlainPrepare(out, "INSERT INTO r(rec) VALUES (?1)");
    if (!rows || !register_ || !links || !dues || !headers || !insert || !point) {
      std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
      return 1;
    }
    long plainEntries = 0, plainPointing = 0;
    double plainCredit = 0, plainDebit = 0;
    EcritureTransfert entree;
    const auto write = [&](const char* journal, const char* compte, const std::string& piece, const sDate& date,
                           double debit, double credit) {
      entree.Effacer();
      entree.SetJournal(journal);
      entree.SetCompte(compte);
      entree.SetPiece(piece.c_str());
      entree.SetLibelle("Remise");
      entree.SetDate(kDate, date);
      entree.SetDebit(debit);
      entree.SetCredit(credit);
      const CleEcriture cle = entree.Cle();
      sqlite3_bind_blob(insert, 1, entree.Data(), EcritureTransfert::kTaille, SQLITE_STATIC);
      sqlite3_bind_int64(insert, 2, plainEntries + 1);
      sqlite3_bind_blob(insert, 3, entree.Data() + kJournal, kTailleJournal, SQLITE_STATIC);
      sqlite3_bind_blob(insert, 4, cle.Data(), CleEcriture::Size(), SQLITE_STATIC);
      sqlite3_step(insert);
      sqlite3_reset(insert);
      ++plainEntries;
      plainDebit += debit;
      plainCredit += credit;
    };
    auto plain = [&](double share) {
      const long clients = std::lround(payments * share), caisse = std::lround(tickets * share) * 2;
      plainEntries = plainPointing = 0;
      plainCredit = plainDebit = 0;
      PlainExec(out, "BEGIN");
      // The due dates by document and due date, and the tickets' closing
      // differences by number.
      std::map<std::string, int64_t> echeancesLues;
      while (sqlite3_step(dues) == SQLITE_ROW) {
        const auto* e = static_cast<const char*>(sqlite3_column_blob(dues, 0));
        echeancesLues.emplace(std::string(e, CGEcheance::kTailleCle0), sqlite3_column_int64(dues, 1));
      }
      sqlite3_reset(dues);
      std::map<int32_t, double> ecarts;
      while (sqlite3_step(headers) == SQLITE_ROW) {
        const auto* t = static_cast<const uint8_t*>(sqlite3_column_blob(headers, 0));
        if (t[CPiece::kTypePiece] == TypePiece::kTicketCaisse)
          ecarts[RecordGet<int32_t>(t, CPiece::kNumeroPiece)] = RecordGet<double>(t, CPiece::kRenduMonnaie);
      }
      sqlite3_reset(headers);

      bool lien = sqlite3_step(links) == SQLITE_ROW;
      for (long n = 0; n < clients && sqlite3_step(rows) == SQLITE_ROW; ++n) {
        const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(rows, 0));
        const std::string cle(static_cast<const char*>(sqlite3_column_blob(rows, 1)), sqlite3_column_bytes(rows, 1));
        // The links whose key begins with the payment's.
        for (; lien; lien = sqlite3_step(links) == SQLITE_ROW) {
          const std::string cleLien(static_cast<const char*>(sqlite3_column_blob(links, 1)),
                                    sqlite3_column_bytes(links, 1));
          const int ordre = cleLien.compare(0, cle.size(), cle);
          if (ordre > 0) break;
          if (ordre < 0) continue;
          const auto* l = static_cast<const uint8_t*>(sqlite3_column_blob(links, 0));
          std::string due(CGEcheance::kTailleCle0, '\0');
          due[0] = static_cast<char>(TypePiece::kFacture);
          std::memcpy(due.data() + CGEcheance::kPrefixePiece, l + CEchLink::kPrefixePiece, 8);
          std::memcpy(due.data() + CGEcheance::kNumEcheance, l + CEchLink::kNumEcheance, 12);
          const auto found = echeancesLues.find(due);
          if (found == echeancesLues.end()) continue;
          uint8_t pointing[16] = {};
          RecordPut<int32_t>(pointing, 0, static_cast<int32_t>(found->second));
          std::memcpy(pointing + 4, r + CPaiement::kNumPaiement, 4);
          std::memcpy(pointing + 8, l + CEchLink::kMontant, 8);
          sqlite3_bind_blob(point, 1, pointing, sizeof pointing, SQLITE_STATIC);
          sqlite3_step(point);
          sqlite3_reset(point);
          ++plainPointing;
        }
        double amount = RecordGet<double>(r, CPaiement::kMontant);
        RoundToDecimals(amount, 2);
        char piece[16];
        std::snprintf(piece, sizeof piece, "R%d", RecordGet<int32_t>(r, pa::NumeroRemise.offset));
        const sDate date = RecordGet<sDate>(r, CPaiement::kDatePaiement);
        const sDate remise = RecordGet<sDate>(r, pa::DateRemise.offset);
        write("VT", "511100", piece, date, amount, 0);
        write("VT", "41", piece, date, 0, amount);
        write("BQ1", "511100", piece, remise, 0, amount);
        write("BQ1", "512100", piece, remise, amount, 0);
      }
      sqlite3_reset(rows);
      sqlite3_reset(links);
      // The register payments, summed by ticket: the cash lines, the
      // closing difference, the customer's balance.
      int32_t ticket = -1;
      double cash = 0, difference = 0;
      std::string piece;
      sDate date;
      const auto close = [&] {
        if (ticket == -1) return;
        if (difference != 0) write("CA", "771", piece, date, 0, difference);
        write("CA", "5311", piece, date, cash, 0);
        write("CA", "41", piece, date, 0, cash - difference);
      };
      for (long n = 0; n < caisse && sqlite3_step(register_) == SQLITE_ROW; ++n) {
        const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(register_, 0));
        const int32_t numero = RecordGet<int32_t>(r, CPaiement::kNumeroPiece);
        if (numero != ticket) {
          close();
          ticket = numero;
          cash = 0;
          const auto found = ecarts.find(numero);
          difference = found == ecarts.end() ? 0 : found->second;
          piece = "C01" + std::to_string(numero);
          date = RecordGet<sDate>(r, CPaiement::kDatePaiement);
        }
        double amount = RecordGet<double>(r, CPaiement::kMontant);
        RoundToDecimals(amount, 2);
        cash += amount;
      }
      close();
      sqlite3_reset(register_);
      PlainExec(out, "COMMIT");
    };
    auto reset = [&] {
      for (long p = ecritures.GetFirst(0); p != -1; p = ecritures.GetFirst(0)) ecritures.DeleteOne(p);
      for (long p = reglements.GetNextPhysical(-1); p != -1; p = reglements.GetNextPhysical(-1)) reglements.DeleteOne(p);
      run.SetNbEcritures(0);
      PlainExec(out, "DELETE FROM t");
      PlainExec(out, "DELETE FROM r");
    };
    reset();
    const Alternated half = Alternate(
        rounds, 1, [&] { ours(0.5); }, [&] { plain(0.5); }, reset);
    const Alternated whole = Alternate(
        rounds, 1, [&] { ours(1); }, [&] { plain(1); }, reset);
    // One more run of each, kept, to compare the two sides' sums.
    ours(1);
    plain(1);
    long entries = 0, pointing = reglements.GetNbDatas(false);
    double credit = 0, debit = 0;
    for (long p = ecritures.GetFirst(0); p != -1; p = ecritures.GetNext()) {
      ++entries;
      const auto* e = static_cast<const uint8_t*>(ecritures.GetBuffer()) + CTransfert::kEntree;
      credit += RecordGet<double>(e, kCredit);
      debit += RecordGet<double>(e, kDebit);
    }
    std::printf(
        "payments %d, tickets %d; entries %ld (plain %ld unmerged), pointing %ld (plain %ld), debits %.2f (plain "
        "%.2f), credits %.2f (plain %.2f)\n",
        payments, tickets, entries, plainEntries, pointing, plainPointing, debit, plainDebit, credit, plainCredit);
    std::printf("half:  transfer %7.2f s | SQLite + C++ %7.2f s | ratio %.2f (%.2f-%.2f, %d rounds)\n", half.framework,
                half.plain, half.ratio, half.low, half.high, rounds);
    std::printf("whole: transfer %7.2f s | SQLite + C++ %7.2f s | ratio %.2f (%.2f-%.2f, %d rounds)\n",
                whole.framework, whole.plain, whole.ratio, whole.low, whole.high, rounds);
    std::printf("whole against half: transfer x%.2f, SQLite + C++ x%.2f\n",
                half.framework > 0 ? whole.framework / half.framework : 0, half.plain > 0 ? whole.plain / half.plain : 0);
    status = pointing == plainPointing && pointing == payments && std::fabs(credit - plainCredit) < 0.005 &&
                     std::fabs(debit - plainDebit) < 0.005 && std::fabs(debit - credit) < 0.005
                 ? 0
                 : 1;
    sqlite3_finalize(rows);
    sqlite3_finalize(register_);
    sqlite3_finalize(links);
    sqlite3_finalize(dues);
    sqlite3_finalize(headers);
    sqlite3_finalize(insert);
    sqlite3_finalize(point);
    sqlite3_close(out);
    sqlite3_close(db);
  }
  return status;
}
