// The automatic accounting transfer of run mode 9 on a year of invoices of
// three lines (a test of "param.ini" taking the sales of 2026 to the
// maker's text format, re-transferring them each round): the whole run,
// its locks, its generation pass, its export file, the flags and history
// written in one transaction, and its log; beside plain SQLite on the
// dossier's own tables and indexes doing the same in one transaction:
// reading the same invoices and lines, making the same entries in plain
// C++, fwrite writing them into a file renamed into place, the same history
// record and entry rows inserted, the invoices not yet transferred flagged,
// and the same log. Alternated runs in one process, at two sizes; prints
// each side's time, the ratio with its spread, and checks that both sides
// wrote the same export file and log, byte for byte, and the same history
// rows (BENCH_SHOW: the first that differ).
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
#include <set>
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
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EKeyCodec.h"
#include "framework/orvasse/ESchema.h"
#include "framework/ketrine/DKey.h"
#include "dict/EcrituresCompta.h"
#include "dict/HistoTransfertsCompta.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "dict/Transfert.h"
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

std::string AutoLire(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The plain side: straight SQL on the dossier's own tables and indexes, in
// one transaction: the invoices of 2026 by their type-date key and their
// lines, the same entries made in plain C++, written to the export file
// with fwrite (renamed into place), copied into the transfer history under
// a new history record and the invoices not yet transferred flagged, then
// the log written. The keys are stored in the engine's order-preserving
// form (EKeyCodec), the ids one past the last.
class AutoPlain {
 public:
  ~AutoPlain() {
    for (sqlite3_stmt* s : {m_pieces, m_lignes, m_dernierHisto, m_derniereEcriture, m_histo, m_ecriture, m_marque})
      sqlite3_finalize(s);
    sqlite3_close(m_db);
  }

  bool Ouvrir(const std::string& base) {
    // The key descriptions, read once from the dictionary.
    for (int k = 0; k < 3; ++k) m_clesEcriture[k] = m_tableEcritures.GetKeyDesc(k);
    for (int k = 0; k < 2; ++k) m_clesHisto[k] = m_tableHisto.GetKeyDesc(k);
    m_cleDate = m_tablePieces.GetKeyDesc(dict::Piece::Key1.number);
    for (const int offset : {dict::Piece::Cloture.offset, dict::Piece::Valide.offset})
      for (int k = 0; k < 32; ++k)
        if (const DKey* cle = m_tablePieces.GetKeyDesc(k))
          for (int i = 0; i < cle->GetNbSegments(); ++i)
            if (offset >= cle->GetSegment(i).offset && offset < cle->GetSegment(i).offset + cle->GetSegment(i).length)
              m_clesMarque.push_back(cle);
    if (sqlite3_open(base.c_str(), &m_db) != SQLITE_OK) return false;
    // Written as the dossier is: every commit synced.
    PlainExec(m_db, "PRAGMA synchronous=FULL");
    const std::string pieces = Table(m_tablePieces), lignes = Table(m_tableLignes),
                      histo = Table(m_tableHisto), ecritures = Table(m_tableEcritures);
    m_pieces = PlainPrepare(m_db, ("SELECT pos, rec FROM " + pieces + " WHERE k1 >= ?1 AND k1 <= ?2 ORDER BY k1, pos").c_str());
    m_lignes = PlainPrepare(m_db, ("SELECT pos, rec FROM " + lignes + " WHERE k0 >= ?1 AND k0 < ?2 ORDER BY k0, pos").c_str());
    m_dernierHisto = PlainPrepare(m_db, ("SELECT rec FROM " + histo + " ORDER BY k0 DESC LIMIT 1").c_str());
    m_derniereEcriture = PlainPrepare(m_db, ("SELECT rec FROM " + ecritures + " ORDER BY k0 DESC LIMIT 1").c_str());
    m_histo = PlainPrepare(m_db, ("INSERT INTO " + histo + "(rec, k0, k1) VALUES(?1, ?2, ?3)").c_str());
    m_ecriture = PlainPrepare(m_db, ("INSERT INTO " + ecritures + "(rec, k0, k1, k2) VALUES(?1, ?2, ?3, ?4)").c_str());
    std::string marque = "UPDATE " + pieces + " SET rec = ?1";
    for (size_t i = 0; i < m_clesMarque.size(); ++i)
      marque += ", k" + std::to_string(m_clesMarque[i]->GetNumber()) + " = ?" + std::to_string(i + 3);
    m_marque = PlainPrepare(m_db, (marque + " WHERE pos = ?2").c_str());
    if (!m_pieces || !m_lignes || !m_dernierHisto || !m_derniereEcriture || !m_histo || !m_ecriture || !m_marque) {
      std::fprintf(stderr, "%s\n", sqlite3_errmsg(m_db));
      return false;
    }
    return true;
  }

  void Transferer(const std::string& chemin, const std::string& journal) {
    namespace T = dict::Transfert;
    constexpr int kEntree = dict::EcrituresCompta::LigneEntree.offset - T::Origine.offset;
    PlainExec(m_db, "BEGIN IMMEDIATE");
    EDate aujourdhui;
    aujourdhui.Today();
    const EDate debut(2026, 1, 1), fin(2026, 12, 31);
    // The history record, one past the last.
    std::vector<uint8_t> h(dict::HistoTransfertsCompta::kSize, 0);
    m_histoId = Dernier(m_dernierHisto) + 1;
    RecordPut<int32_t>(h.data(), 0, m_histoId);
    RecordPut<EDate>(h.data(), dict::HistoTransfertsCompta::DateRun.offset, aujourdhui);
    RecordPut<EDate>(h.data(), dict::HistoTransfertsCompta::DateDebTransfert.offset, debut);
    RecordPut<EDate>(h.data(), dict::HistoTransfertsCompta::DateFinTransfert.offset, fin);
    h[dict::HistoTransfertsCompta::Ventes.offset] = 1;
    h[dict::HistoTransfertsCompta::Retransfert.offset] = 1;
    Inserer(m_histo, h, m_clesHisto, 2);
    int32_t id = Dernier(m_derniereEcriture);

    const std::string temporaire = chemin + ".tmp";
    FILE* f = std::fopen(temporaire.c_str(), "wb");
    if (!f) return;
    const char entete[] = "###ZelkKorvane\r\n###ZelkINFOS:soft=Korvane;version=1.0.0.0;rs=Bench\r\n";
    std::fwrite(entete, 1, sizeof entete - 1, f);
    // The invoices of the period by the type-date key.
    uint8_t borne[dict::Piece::kSize] = {};
    std::string bas, haut;
    bool exacte;
    borne[CPiece::kTypePiece] = TypePiece::kFacture;
    RecordPut<EDate>(borne, CPiece::kDatePiece, debut);
    EKeyCodec::EncodeRecord(*m_cleDate, borne, bas);
    RecordPut<EDate>(borne, CPiece::kDatePiece, fin);
    EKeyCodec::EncodeRecord(*m_cleDate, borne, haut);
    (void)exacte;
    sqlite3_bind_blob(m_pieces, 1, bas.data(), static_cast<int>(bas.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(m_pieces, 2, haut.data(), static_cast<int>(haut.size()), SQLITE_TRANSIENT);
    std::vector<std::pair<int64_t, std::vector<uint8_t>>> aMarquer;
    std::vector<uint8_t> e(dict::EcrituresCompta::kSize);
    std::string l;
    int numero = 0;
    EcritureExport sortie{};
    std::strcpy(sortie.journal, "VE");
    sortie.decimalesMontant = 2;
    sortie.echeance = aujourdhui;  // no due date: the day of the export, as the writer puts it
    const auto ecrire = [&](const char* compte, const char* nom, double debit, double credit, double quantite,
                            int32_t ligne) {
      uint8_t* x = e.data() + kEntree;
      std::memset(x + T::NumeroCompte.offset, 0, T::NumeroCompte.width);
      std::memset(x + T::LibelleCompte.offset, 0, T::LibelleCompte.width);
      std::memcpy(x + T::NumeroCompte.offset, compte, std::strlen(compte));
      std::memcpy(x + T::LibelleCompte.offset, nom, std::strlen(nom));
      RecordPut<double>(x, T::Debit.offset, debit);
      RecordPut<double>(x, T::Credit.offset, credit);
      RecordPut<double>(x, T::Quantite.offset, quantite);
      RecordPut<int32_t>(x, T::PositionLigne.offset, ligne);
      RecordPut<int32_t>(e.data(), 0, ++id);
      Inserer(m_ecriture, e, m_clesEcriture, 3);
      std::snprintf(sortie.compte, sizeof sortie.compte, "%s", compte);
      std::snprintf(sortie.nomCompte, sizeof sortie.nomCompte, "%s", nom);
      sortie.debit = debit;
      sortie.credit = credit;
      l.clear();
      bench_plain_texte::LigneTexte(l, sortie, ++numero);
      std::fwrite(l.data(), 1, l.size(), f);
    };
    long nombre = 0;
    while (sqlite3_step(m_pieces) == SQLITE_ROW) {
      const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(m_pieces, 1));
      std::string low(reinterpret_cast<const char*>(r), CPiece::kTailleIdentite), cle;
      std::vector<uint8_t> cleLigne(dict::Ligne::kSize, 0);
      std::memcpy(cleLigne.data(), r, CPiece::kTailleIdentite);
      EKeyCodec::EncodePrefix(*m_tableLignes.GetKeyDesc(0), r, CPiece::kTailleIdentite, cle, exacte);
      std::string sup;
      EKeyCodec::PrefixUpperBound(cle, sup);
      sqlite3_bind_blob(m_lignes, 1, cle.data(), static_cast<int>(cle.size()), SQLITE_STATIC);
      sqlite3_bind_blob(m_lignes, 2, sup.data(), static_cast<int>(sup.size()), SQLITE_STATIC);
      // The entry's common part.
      std::fill(e.begin(), e.end(), 0);
      RecordPut<int32_t>(e.data(), dict::EcrituresCompta::IDTransfert.offset, m_histoId);
      uint8_t* x = e.data() + kEntree;
      std::memcpy(x + T::CodeJournal.offset, "VE", 2);
      std::memcpy(x + T::DateEcriture.offset, r + CPiece::kDatePiece, 4);
      const int32_t numeroPiece = RecordGet<int32_t>(r, CPiece::kNumeroPiece);
      std::snprintf(sortie.piece, sizeof sortie.piece, "FA%d", numeroPiece);
      std::snprintf(sortie.libelle, sizeof sortie.libelle, "Facture N\xB0 %s", sortie.piece);
      std::memcpy(x + T::NumeroPiece.offset, sortie.piece, std::strlen(sortie.piece));
      std::memcpy(x + T::LibelleEntree.offset, sortie.libelle, std::strlen(sortie.libelle));
      RecordPut<EDate>(x, T::DateTransfert.offset, aujourdhui);
      std::memcpy(x + T::CodeDevise.offset, r + CPiece::kCodeDevise, 3);
      std::snprintf(sortie.devise, sizeof sortie.devise, "%.3s", reinterpret_cast<const char*>(r + CPiece::kCodeDevise));
      RecordPut<double>(x, T::TauxDevise.offset, RecordGet<double>(r, CPiece::kTauxDevise));
      sortie.date = RecordGet<EDate>(r, CPiece::kDatePiece);
      // The lines by account, in the order they come.
      struct Cumul {
        const char* compte;
        double montant = 0, quantite = 0;
        int32_t ligne = 0;
      } cumuls[2] = {{"706100"}, {"706200"}};
      int ordre[2], n = 0;
      double lignes = 0;
      while (sqlite3_step(m_lignes) == SQLITE_ROW) {
        const auto* li = static_cast<const uint8_t*>(sqlite3_column_blob(m_lignes, 1));
        const int c = li[CLigne::kCodeTVA] == 1 ? 0 : 1;
        if (cumuls[c].ligne == 0) {
          cumuls[c].ligne = static_cast<int32_t>(sqlite3_column_int64(m_lignes, 0));
          ordre[n++] = c;
        }
        const double montant = bench_transfert::Rounded(RecordGet<double>(li, CLigne::kMontantHT));
        cumuls[c].montant = bench_transfert::Rounded(cumuls[c].montant + montant);
        cumuls[c].quantite += RecordGet<double>(li, CLigne::kQuantite);
        lignes += montant;
      }
      sqlite3_reset(m_lignes);
      const double net = RecordGet<double>(r, CPiece::kNetAPayer);
      double taxes = 0;
      for (int code = 1; code < 3; ++code)
        taxes = bench_transfert::Rounded(taxes + bench_transfert::Rounded(RecordGet<double>(r, CPiece::kMontantTVA + 8 * code)));
      taxes = bench_transfert::Rounded(taxes + bench_transfert::Rounded(net - lignes - bench_transfert::kEco - taxes));
      char nomTva[41];
      std::snprintf(nomTva, sizeof nomTva, "TVA \xE0 %.2f", RecordGet<double>(r, CPiece::kTauxTVA + 8));
      ecrire("41", "C1", bench_transfert::Rounded(net), 0, 0, 0);
      ecrire("70702", "EcoMobilier", 0, bench_transfert::kEco, 0, 0);
      for (int i = 0; i < n; ++i) ecrire(cumuls[ordre[i]].compte, "", 0, cumuls[ordre[i]].montant, cumuls[ordre[i]].quantite, cumuls[ordre[i]].ligne);
      ecrire("4457", nomTva, 0, taxes, 0, 0);
      ++nombre;
      // Flagged once written: transferred (2) and validated.
      if (r[dict::Piece::Cloture.offset] != 2) {
        std::vector<uint8_t> marquee(r, r + sqlite3_column_bytes(m_pieces, 1));
        marquee[dict::Piece::Cloture.offset] = 2;
        marquee[dict::Piece::Valide.offset] = 1;
        aMarquer.emplace_back(sqlite3_column_int64(m_pieces, 0), std::move(marquee));
      }
    }
    sqlite3_reset(m_pieces);
    std::fflush(f);
    fsync(fileno(f));
    std::fclose(f);
    std::rename(temporaire.c_str(), chemin.c_str());
    for (const auto& [position, marquee] : aMarquer) {
      sqlite3_bind_blob(m_marque, 1, marquee.data(), static_cast<int>(marquee.size()), SQLITE_STATIC);
      sqlite3_bind_int64(m_marque, 2, position);
      std::vector<std::string> cles(m_clesMarque.size());
      for (size_t i = 0; i < m_clesMarque.size(); ++i) Lier(m_marque, static_cast<int>(i + 3), *m_clesMarque[i], marquee.data(), cles[i]);
      sqlite3_step(m_marque);
      sqlite3_reset(m_marque);
    }
    PlainExec(m_db, "COMMIT");
    m_nombre = numero;
    // The log, once the transfer is recorded.
    const std::string temporaireLog = journal + ".tmp";
    if (FILE* j = std::fopen(temporaireLog.c_str(), "wb")) {
      std::fprintf(j, "%d \xE9" "critures g\xE9n\xE9r\xE9" "es\r\n", numero);
      std::fflush(j);
      fsync(fileno(j));
      std::fclose(j);
      std::rename(temporaireLog.c_str(), journal.c_str());
    }
    (void)nombre;
  }

  // Whether the history rows of the last plain transfer hold the same
  // entries as those of the last real one, in the same order.
  bool MemesEcritures() {
    sqlite3_stmt* s = PlainPrepare(
        m_db, ("SELECT rec FROM " + Table(m_tableEcritures) + " WHERE k1 = ?1 ORDER BY k0").c_str());
    sqlite3_stmt* hs = PlainPrepare(m_db, ("SELECT rec FROM " + Table(m_tableHisto) + " ORDER BY k0").c_str());
    // The last real history record: the highest id not the plain side's.
    int32_t reel = 0;
    std::vector<uint8_t> histoReel, histoPlain;
    while (sqlite3_step(hs) == SQLITE_ROW) {
      const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(hs, 0));
      std::vector<uint8_t> copie(r, r + sqlite3_column_bytes(hs, 0));
      const int32_t id = RecordGet<int32_t>(r, 0);
      if (m_plainIds.count(id)) {
        if (id == m_histoId) histoPlain = copie;
      } else {
        reel = id;
        histoReel = copie;
      }
    }
    sqlite3_finalize(hs);
    const auto lignes = [&](int32_t id) {
      std::vector<std::vector<uint8_t>> v;
      std::vector<uint8_t> h(dict::HistoTransfertsCompta::kSize, 0);
      RecordPut<int32_t>(h.data(), 0, id);
      std::string cle;
      EKeyCodec::EncodeRecord(*m_clesHisto[0], h.data(), cle);
      sqlite3_bind_blob(s, 1, cle.data(), static_cast<int>(cle.size()), SQLITE_TRANSIENT);
      while (sqlite3_step(s) == SQLITE_ROW) {
        const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(s, 0));
        v.emplace_back(r + dict::EcrituresCompta::LigneEntree.offset, r + sqlite3_column_bytes(s, 0));
      }
      sqlite3_reset(s);
      return v;
    };
    const auto a = lignes(reel), b = lignes(m_histoId);
    sqlite3_finalize(s);
    bool memes = !a.empty() && a == b && histoReel.size() == histoPlain.size() &&
                 std::equal(histoReel.begin() + 4, histoReel.end(), histoPlain.begin() + 4);
    if (!memes && std::getenv("BENCH_SHOW")) {
      std::fprintf(stderr, "history rows: %zu real, %zu plain\n", a.size(), b.size());
      for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) {
          for (const auto* v : {&a[i], &b[i]}) {
            for (size_t j = 0; j < v->size(); ++j) std::fprintf(stderr, "%s%02x", j % 32 ? "" : "\n  ", (*v)[j]);
            std::fprintf(stderr, "\n");
          }
          break;
        }
    }
    return memes;
  }

 private:
  static std::string Table(const EDataTable& t) {
    std::string nom(1, '"');
    nom.append(t.GetRubric()->GetFileName().GetString()).push_back('"');
    return nom;
  }
  // The id in the record the statement gives, 0 when there is none.
  static int32_t Dernier(sqlite3_stmt* s) {
    int32_t id = 0;
    if (sqlite3_step(s) == SQLITE_ROW) id = RecordGet<int32_t>(static_cast<const uint8_t*>(sqlite3_column_blob(s, 0)), 0);
    sqlite3_reset(s);
    return id;
  }
  static void Lier(sqlite3_stmt* s, int n, const DKey& cle, const uint8_t* record, std::string& octets) {
    if (EKeyCodec::EncodeRecord(cle, record, octets))
      sqlite3_bind_blob(s, n, octets.data(), static_cast<int>(octets.size()), SQLITE_STATIC);
    else
      sqlite3_bind_null(s, n);
  }
  void Inserer(sqlite3_stmt* s, const std::vector<uint8_t>& record, const DKey* const* cles, int n) {
    sqlite3_bind_blob(s, 1, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
    for (int k = 0; k < n; ++k) Lier(s, k + 2, *cles[k], record.data(), m_octets[k]);
    sqlite3_step(s);
    sqlite3_reset(s);
    if (s == m_histo) m_plainIds.insert(RecordGet<int32_t>(record.data(), 0));
  }

  EDataTable m_tablePieces{dict::Piece::kTableId, nullptr}, m_tableLignes{dict::Ligne::kTableId, nullptr},
      m_tableHisto{dict::HistoTransfertsCompta::kTableId, nullptr},
      m_tableEcritures{dict::EcrituresCompta::kTableId, nullptr};
  const DKey* m_clesEcriture[3] = {};
  const DKey* m_clesHisto[2] = {};
  const DKey* m_cleDate = nullptr;
  std::vector<const DKey*> m_clesMarque;
  std::string m_octets[3];
  std::set<int32_t> m_plainIds;
  int32_t m_histoId = 0;
  int m_nombre = 0;
  sqlite3* m_db = nullptr;
  sqlite3_stmt *m_pieces = nullptr, *m_lignes = nullptr, *m_dernierHisto = nullptr, *m_derniereEcriture = nullptr,
               *m_histo = nullptr, *m_ecriture = nullptr, *m_marque = nullptr;
};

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

  const std::string plainPath = folder + "/plain.txt", plainLog = folder + "/plain.log";
  AutoPlain plainRun;
  if (!plainRun.Ouvrir(folder + "/" + ESchema::kDatabaseFile)) return 1;
  auto plain = [&] { plainRun.Transferer(plainPath, plainLog); };
  const Alternated a = Alternate(rounds, 1, ours, plain);
  const AutoTotaux nous = AutoLireTotaux(folder + "/auto.txt"), eux = AutoLireTotaux(plainPath);
  std::printf("documents %6d: lines %ld (plain %ld), debits %.2f (plain %.2f), credits %.2f (plain %.2f)\n", documents,
              nous.lignes, eux.lignes, nous.debit, eux.debit, nous.credit, eux.credit);
  std::printf("documents %6d: run mode 9 %7.3f s | SQLite + fwrite %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n",
              documents, a.framework, a.plain, a.ratio, a.low, a.high, rounds);
  const bool fichiers = AutoLire(folder + "/auto.txt") == AutoLire(plainPath);
  const bool journaux = AutoLire(folder + "/auto.log") == AutoLire(plainLog);
  const bool lignes = plainRun.MemesEcritures();
  std::printf("documents %6d: same export file %s, same log %s, same history rows %s\n", documents,
              fichiers ? "yes" : "NO", journaux ? "yes" : "NO", lignes ? "yes" : "NO");
  if (!fichiers && std::getenv("BENCH_SHOW")) {
    for (const std::string& f : {folder + "/auto.txt", plainPath}) {
      std::ifstream in(f, std::ios::binary);
      std::string line;
      for (int i = 0; i < 9 && std::getline(in, line); ++i) std::fprintf(stderr, "%s\n", line.c_str());
    }
  }
  if (!fichiers || !journaux) {
    std::fprintf(stderr, "the run's log:\n%s\nthe plain log:\n%s\n", AutoLire(folder + "/auto.log").c_str(),
                 AutoLire(plainLog).c_str());
    std::fprintf(stderr, "its errors:\n%s\n", AutoLire(folder + "/auto-erreurs.txt").c_str());
  }
  const bool memes = fichiers && journaux && lignes && nous.lignes > 0;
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
