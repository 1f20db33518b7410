// The payment generation over N open invoice due dates of one year (25,000
// then 50,000 to see the growth): the run proposes one payment per due
// date (each invoice locked), every proposal is ticked, then the payments
// are written with their due-date links, the due dates settled, the
// invoices' open totals, the daily open amounts and the balances moved, in
// one transaction; beside plain SQLite on the dossier's own database
// reading the same due dates by key 2, testing them alike and writing the
// same rows (records and keys as stored) in one transaction. Before the
// timed blocks, both sides' results are compared table by table (the clock
// fields aside). Both sides leave nothing: measured once with the run inside
// a transaction of the benchmark rolled back after it (its own transaction
// a savepoint, the documents' locks uncommitted), once as the program runs
// it (its own transaction outermost, the documents' locks and their
// release committed as the run commits them, by groups, the commit of its
// writes refused by a commit hook); the plain side is rolled
// back after each block. Alternated blocks; prints each side's time and the
// ratio with its spread. Arguments: the rounds (3), the first count of due
// dates (25,000).
#include <sqlite3.h>

#include <QApplication>
#include <algorithm>
#include <cfloat>
#include <chrono>
#include <map>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainRows.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CHistDev.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "dict/Client.h"
#include "dict/EchLink.h"
#include "dict/GEcheance.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "dict/StatEch.h"
#include "base/sDate.h"
#include "business/documents/ReglementsCommon.h"
#include "data/Rounding.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/ESqliteDatabase.h"
#include "management/wizards/GenerationReglements.h"

namespace {

namespace E = dict::GEcheance;
namespace P = dict::Paiement;
constexpr int kClients = 200;

std::string CodeClient(int i) {
  char code[12];
  std::snprintf(code, sizeof code, "C%07d", i % kClients);
  return code;
}

// The customers, their invoices and the invoices' due dates, written by
// their own classes: the documents' open totals and the daily open amounts
// as a dossier holds them.
bool Remplir(int n, std::string& devise) {
  char d[CHistDev::kTailleCode] = {};
  CHistDev::GetDeviseDossier(d);
  devise = d;
  CClient clients;
  CPiece pieces;
  pieces.SetReadLinks(false);
  CGEcheance dues;
  dues.SetReadLinks(false);
  CModeRegl modes;
  clients.StartTransaction();
  modes.InitBuffer();
  std::strcpy(static_cast<char*>(modes.GetBuffer()) + CModeRegl::kCode, "ZPR");
  static_cast<uint8_t*>(modes.GetBuffer())[CModeRegl::kNature] = 2;
  if (modes.Insert() < 0) return false;
  for (int c = 0; c < kClients; ++c) {
    clients.InitBuffer();
    std::strcpy(static_cast<char*>(clients.GetBuffer()) + dict::Client::Code.offset, CodeClient(c).c_str());
    // Written once more as any change of the customer writes it, with the
    // labels read from its codes.
    const long pos = clients.Insert();
    if (pos < 0 || clients.RePos(pos) < 0 || clients.Update(pos) < 0) return false;
  }
  for (int i = 0; i < n; ++i) {
    const double montant = 100 + i % 50;
    pieces.InitBuffer();
    auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
    r[CPiece::kTypePiece] = 23;
    std::strcpy(reinterpret_cast<char*>(r + CPiece::kPrefixePiece), "FA");
    RecordPut<int32_t>(r, CPiece::kNumeroPiece, i + 1);
    std::strcpy(reinterpret_cast<char*>(r + CPiece::kCodeTiers), CodeClient(i).c_str());
    RecordPut<EDate>(r, CPiece::kDatePiece, EDate(2026, 1, 1) + i % 365);
    for (int o : {CPiece::kNetAPayer, CPiece::kResteAPayer}) RecordPut<double>(r, o, montant);
    if (pieces.Insert() < 0) return false;
    dues.InitBuffer();
    auto* e = static_cast<uint8_t*>(dues.GetBuffer());
    e[E::TypePiece.offset] = 23;
    std::strcpy(reinterpret_cast<char*>(e + E::PrefixePiece.offset), "FA");
    RecordPut<int32_t>(e, E::NumeroPiece.offset, i + 1);
    RecordPut<int32_t>(e, E::NumEcheance.offset, 1);
    RecordPut<double>(e, E::PosEcheance.offset, 1.0);
    std::strcpy(reinterpret_cast<char*>(e + E::CodeTiers.offset), CodeClient(i).c_str());
    std::strcpy(reinterpret_cast<char*>(e + E::CodeModeRegl.offset), "ZPR");
    RecordPut<EDate>(e, E::DatePiece.offset, EDate(2026, 1, 1) + i % 365);
    RecordPut<EDate>(e, E::DateEcheance.offset, EDate(2026, 1, 1) + i % 365);
    RecordPut<double>(e, E::Montant.offset, montant);
    RecordPut<double>(e, E::MontantDevise.offset, montant);
    std::strcpy(reinterpret_cast<char*>(e + E::CodeDevise.offset), devise.c_str());
    std::strcpy(reinterpret_cast<char*>(e + E::CodeDevisePiece.offset), devise.c_str());
    if (dues.Insert() < 0) return false;
  }
  return clients.CloseTransaction();
}

// The plain side on the dossier's database: the same due dates read by key
// 2 and tested alike; for each, what the run writes: the payment (numbered
// within its party, with its identifier and due date) and its link, the due
// date settled, its invoice's open total, the day's open amount (gone when
// nothing stays open), the customer's balance; every row with its keys as
// stored, in one transaction.
class PlainGeneration {
 public:
  PlainGeneration(const std::string& path, const std::string& devise) : m_devise(devise) {
    sqlite3_open(path.c_str(), &m_db);
    ESchema& schema = *ESchema::GetCurrent();
    const DRubricTable &rDues = *schema.GetRubric(E::kTableId), &rPieces = *schema.GetRubric(dict::Piece::kTableId);
    m_echeances = std::make_unique<PlainRows>(
        m_db, rDues,
        PlainRows::KeysOver(rDues, {{E::NumLettrage.offset, 4}, {E::MontantRegle.offset, 16}, {E::Reste.offset, 72},
                                    {E::MontantRegle2.offset, 16}}));
    m_pieces = std::make_unique<PlainRows>(
        m_db, rPieces,
        PlainRows::KeysOver(rPieces, {{CPiece::kHeureModif, 4}, {CPiece::kResteEcheances, 8}}));
    m_paiements = std::make_unique<PlainRows>(m_db, *schema.GetRubric(P::kTableId));
    m_liens = std::make_unique<PlainRows>(m_db, *schema.GetRubric(dict::EchLink::kTableId));
    m_stats = std::make_unique<PlainRows>(m_db, *schema.GetRubric(dict::StatEch::kTableId));
    m_clients = std::make_unique<PlainRows>(m_db, *schema.GetRubric(dict::Client::kTableId));
    m_dues = PlainPrepare(m_db, ("SELECT pos, rec FROM " + m_echeances->Name() + " WHERE k2 >= ?1 AND k2 < ?2 ORDER BY k0, pos").c_str());
    m_dernierNumero = PlainPrepare(
        m_db, ("SELECT rec FROM " + m_paiements->Name() + " WHERE k3 >= ?1 AND k3 < ?2 ORDER BY k3 DESC LIMIT 1").c_str());
    m_dernierId = PlainPrepare(m_db, ("SELECT MAX(pos), rec FROM " + m_paiements->Name()).c_str());
    m_piece = m_pieces->Reader(0);
    m_stat = m_stats->Reader(0);
    m_client = m_clients->Reader(0);
  }
  ~PlainGeneration() {
    for (sqlite3_stmt* s : {m_dues, m_dernierNumero, m_dernierId}) sqlite3_finalize(s);
    m_echeances.reset(), m_pieces.reset(), m_paiements.reset(), m_liens.reset(), m_stats.reset(), m_clients.reset();
    sqlite3_close(m_db);
  }
  bool IsReady() const {
    for (const PlainRows* t : {m_echeances.get(), m_pieces.get(), m_paiements.get(), m_liens.get(), m_stats.get(), m_clients.get()})
      if (!t->IsReady()) return false;
    return m_dues && m_dernierNumero && m_dernierId && m_piece && m_stat && m_client;
  }
  sqlite3* Handle() const { return m_db; }
  long Run() {
    long ecrits = 0;
    PlainExec(m_db, "BEGIN");
    const int decimales = Reglements::Decimales();
    const uint8_t bas[1] = {23}, haut[1] = {24};
    sqlite3_bind_blob(m_dues, 1, bas, 1, SQLITE_STATIC);
    sqlite3_bind_blob(m_dues, 2, haut, 1, SQLITE_STATIC);
    std::vector<std::pair<int64_t, std::vector<uint8_t>>> dues;
    while (sqlite3_step(m_dues) == SQLITE_ROW) {
      const auto* b = static_cast<const uint8_t*>(sqlite3_column_blob(m_dues, 1));
      std::vector<uint8_t> e(m_echeances->Size());
      std::memcpy(e.data(), b, std::min<size_t>(e.size(), sqlite3_column_bytes(m_dues, 1)));
      dues.emplace_back(sqlite3_column_int64(m_dues, 0), std::move(e));
    }
    sqlite3_reset(m_dues);
    int32_t id = 0;
    if (sqlite3_step(m_dernierId) == SQLITE_ROW && sqlite3_column_type(m_dernierId, 1) == SQLITE_BLOB)
      id = RecordGet<int32_t>(static_cast<const uint8_t*>(sqlite3_column_blob(m_dernierId, 1)), P::IdPaiement.offset);
    sqlite3_reset(m_dernierId);
    std::map<std::string, int32_t> numeros;
    std::vector<uint8_t> p(m_paiements->Size()), lien(m_liens->Size()), piece(m_pieces->Size()),
        stat(m_stats->Size()), client(m_clients->Size());
    sTime maintenant;
    maintenant.SetCurrent(1);
    for (auto& [pos, e] : dues) {
      if (!e[E::CodeModeRegl.offset] || m_devise != reinterpret_cast<const char*>(e.data() + E::CodeDevisePiece.offset) ||
          RecordGet<double>(e.data(), E::Montant.offset) == 0 || RecordGet<double>(e.data(), E::MontantRegle.offset) != 0 ||
          RecordGet<int32_t>(e.data(), E::NumLettrage.offset) != 0)
        continue;
      const double montant = RecordGet<double>(e.data(), E::Montant.offset);
      const double reste = RecordGet<double>(e.data(), E::Reste.offset);
      // The payment: the party's next number, the next identifier.
      std::fill(p.begin(), p.end(), 0);
      std::memcpy(p.data() + P::CodeTiers.offset, e.data() + E::CodeTiers.offset, P::CodeTiers.width);
      const std::string tiers(reinterpret_cast<const char*>(e.data() + E::CodeTiers.offset));
      auto numero = numeros.find(tiers);
      if (numero == numeros.end()) numero = numeros.emplace(tiers, DernierNumero(p.data()) + 1).first;
      RecordPut<int32_t>(p.data(), P::NumPaiement.offset, numero->second++);
      RecordPut<double>(p.data(), P::PosPaiement.offset, DBL_MAX);
      std::memcpy(p.data() + P::CodeModeRegl.offset, e.data() + E::CodeModeRegl.offset, P::CodeModeRegl.width);
      RecordPut<int32_t>(p.data(), P::NumLettrage.offset, 1);
      RecordPut<EDate>(p.data(), P::DatePaiement.offset, EDate(2027, 1, 5));
      for (int o : {P::Montant.offset, P::AffecteAlready.offset}) std::memcpy(p.data() + o, e.data() + E::Montant.offset, 8);
      for (int o : {P::MontantDevise.offset, P::MontantAffecteDevise.offset})
        std::memcpy(p.data() + o, e.data() + E::MontantDevise.offset, 8);
      RecordPut<sTime>(p.data(), P::HeureCreation.offset, maintenant);
      std::memcpy(p.data() + P::CodeDevise.offset, e.data() + E::CodeDevise.offset, P::CodeDevise.width);
      std::memcpy(p.data() + P::CodeDevisePiece.offset, e.data() + E::CodeDevisePiece.offset, P::CodeDevisePiece.width);
      RecordPut<double>(p.data(), P::Taux.offset, 1.0);
      RecordPut<int32_t>(p.data(), P::IdPaiement.offset, ++id);
      std::memcpy(p.data() + P::DateEcheance.offset, e.data() + E::DateEcheance.offset, 4);
      m_paiements->Insert(p.data());
      // The due date settled by it.
      RecordPut<int32_t>(e.data(), E::NumLettrage.offset, 1);
      RecordPut<double>(e.data(), E::MontantRegle.offset, montant);
      std::memcpy(e.data() + E::MontantRegleDevise.offset, e.data() + E::MontantDevise.offset, 8);
      std::memcpy(e.data() + E::MontantRegle2.offset, e.data() + E::Montant.offset, 8);
      for (int o : {E::Reste.offset, E::ResteDevise.offset, E::Reste3.offset}) RecordPut<double>(e.data(), o, 0.0);
      for (int o : {E::Reste2.offset, E::ResteConv.offset}) {
        double zero = 0;
        FormatAmountInto(zero, decimales, reinterpret_cast<char*>(e.data() + o), E::ResteConv.width);
      }
      m_echeances->Update(pos, e.data());
      // The day's open amount.
      std::fill(stat.begin(), stat.end(), 0);
      std::memcpy(stat.data() + dict::StatEch::DateEch.offset, e.data() + E::DateEcheance.offset, 4);
      const int64_t jour = m_stats->ReadEqual(m_stat, 0, stat.data());
      RecordPut<double>(stat.data(), dict::StatEch::TotalEch.offset,
                        RecordGet<double>(stat.data(), dict::StatEch::TotalEch.offset) - reste);
      if (jour < 0) {
        if (RecordGet<double>(stat.data(), dict::StatEch::TotalEch.offset) != 0) m_stats->Insert(stat.data());
      } else if (RecordGet<double>(stat.data(), dict::StatEch::TotalEch.offset) == 0 &&
                 RecordGet<double>(stat.data(), dict::StatEch::TaxeHTCA.offset) == 0) {
        m_stats->Delete(jour);
      } else {
        m_stats->Update(jour, stat.data());
      }
      // The invoice's open total.
      std::fill(piece.begin(), piece.end(), 0);
      std::memcpy(piece.data(), e.data(), CGEcheance::kTailleIdentite);
      const int64_t posPiece = m_pieces->ReadEqual(m_piece, 0, piece.data());
      if (posPiece >= 0) {
        RecordPut<double>(piece.data(), CPiece::kResteEcheances, RecordGet<double>(piece.data(), CPiece::kResteEcheances) - reste);
        RecordPut<sTime>(piece.data(), CPiece::kHeureModif, maintenant);
        m_pieces->Update(posPiece, piece.data());
      }
      // The link.
      std::fill(lien.begin(), lien.end(), 0);
      std::memcpy(lien.data() + 1, p.data() + P::CodeTiers.offset, 11);
      std::memcpy(lien.data() + 12, p.data() + P::NumPaiement.offset, 12);
      std::memcpy(lien.data() + 24, e.data() + E::NumEcheance.offset, 12);
      std::memcpy(lien.data() + CEchLink::kPrefixePiece, e.data() + E::PrefixePiece.offset, 8);
      RecordPut<double>(lien.data(), CEchLink::kMontant, montant);
      std::memcpy(lien.data() + CEchLink::kMontantDevise, e.data() + E::MontantRegleDevise.offset, 8);
      m_liens->Insert(lien.data());
      // The customer's balance.
      std::fill(client.begin(), client.end(), 0);
      std::memcpy(client.data() + dict::Client::Code.offset, e.data() + E::CodeTiers.offset, dict::Client::Code.width);
      const int64_t posClient = m_clients->ReadEqual(m_client, 0, client.data());
      if (posClient >= 0) {
        // The outstanding amount as of the balance read, as stored.
        double encours = RecordGet<double>(client.data(), CClient::kCAVentes) - RecordGet<double>(client.data(), CClient::kSolde);
        RoundToDecimals(encours, decimales);
        double solde = RecordGet<double>(client.data(), CClient::kSolde) + montant;
        RoundToDecimals(solde, decimales);
        RecordPut<double>(client.data(), CClient::kSolde, solde);
        RecordPut<double>(client.data(), CClient::kEncours, encours);
        m_clients->Update(posClient, client.data());
      }
      ++ecrits;
    }
    return ecrits;
  }
  void Annuler() { PlainExec(m_db, "ROLLBACK"); }

 private:
  // The party's last payment number (1 before its first payment).
  int32_t DernierNumero(const uint8_t* p) {
    std::string bas;
    m_paiements->Key(CPaiement::kCleNumero, p, bas);
    bas.resize(1 + P::CodeTiers.width);
    std::string haut;
    EKeyCodec::PrefixUpperBound(bas, haut);
    sqlite3_bind_blob(m_dernierNumero, 1, bas.data(), static_cast<int>(bas.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(m_dernierNumero, 2, haut.data(), static_cast<int>(haut.size()), SQLITE_TRANSIENT);
    int32_t dernier = 1;
    if (sqlite3_step(m_dernierNumero) == SQLITE_ROW)
      dernier = RecordGet<int32_t>(static_cast<const uint8_t*>(sqlite3_column_blob(m_dernierNumero, 0)), P::NumPaiement.offset);
    sqlite3_reset(m_dernierNumero);
    return dernier;
  }

  std::string m_devise;
  sqlite3* m_db = nullptr;
  std::unique_ptr<PlainRows> m_echeances, m_pieces, m_paiements, m_liens, m_stats, m_clients;
  sqlite3_stmt *m_dues = nullptr, *m_dernierNumero = nullptr, *m_dernierId = nullptr;
  sqlite3_stmt *m_piece = nullptr, *m_stat = nullptr, *m_client = nullptr;
};

// The clock's fields out of a content: the payments' creation time, the
// documents' time of change, in their records and in the keys over them.
void SansHeures(PlainContent& c) {
  ESchema& schema = *ESchema::GetCurrent();
  const struct {
    int table, offset, width;
  } heures[] = {{P::kTableId, P::HeureCreation.offset, 4}, {dict::Piece::kTableId, CPiece::kHeureModif, 4}};
  for (const auto& h : heures) {
    const DRubricTable& rubric = *schema.GetRubric(h.table);
    const std::vector<int> cles = PlainRows::KeysOver(rubric, {{h.offset, h.width}});
    std::vector<size_t> colonnes;  // after the position and the record, the keys in their order
    size_t colonne = 2;
    for (int i = 0; i < rubric.GetChildCount(); ++i) {
      if (rubric.GetChild(i)->GetKind() != DDicoBase::kindKey) continue;
      const int numero = static_cast<const DKey*>(rubric.GetChild(i))->GetNumber();
      if (std::find(cles.begin(), cles.end(), numero) != cles.end()) colonnes.push_back(colonne);
      ++colonne;
    }
    for (auto& [table, rows] : c) {
      if (table != rubric.GetFileName().GetString()) continue;
      for (auto& [id, cols] : rows) {
        if (cols.size() > 1 && cols[1].size() > static_cast<size_t>(h.offset + h.width))
          std::fill_n(cols[1].begin() + 1 + h.offset, h.width, 0);
        for (size_t k : colonnes)
          if (k < cols.size()) cols[k].clear();
      }
    }
  }
}

bool Mesurer(int n, int rounds) {
  bench::CompanyDossier dossier("/tmp/bench-generation-XXXXXX");
  std::string devise;
  if (!Remplir(n, devise)) return false;
  PlainGeneration plain(dossier.folder + "/" + ESchema::kDatabaseFile, devise);
  if (!plain.IsReady()) {
    std::fprintf(stderr, "the plain statements do not prepare\n");
    return false;
  }
  ChoixGeneration choix;
  choix.du = EDate(2026, 1, 1);
  choix.au = EDate(2026, 12, 31);
  choix.devise = devise.c_str();
  choix.type = 2;
  choix.datePaiement = EDate(2027, 1, 5);
  long generes = 0, plains = 0;
  bool plainsComplets = true;  // every timed plain block wrote every payment
  double preparation = 0, pointage = 0, ecriture = 0;  // the last block's phases
  CPaiement transaction;
  using Horloge = std::chrono::steady_clock;
  const auto secondes = [](Horloge::time_point debut) {
    return std::chrono::duration<double>(Horloge::now() - debut).count();
  };
  // `enveloppe`: inside a transaction of the benchmark, rolled back after
  // it; else the run's own transaction is the outermost, as in the
  // program, and its commit is refused (the commit hook below), which rolls
  // it back at its end.
  int refus = 0, courses = 0;
  bool refuser = false;
  const auto moteur = [&](bool enveloppe) {
    if (enveloppe) transaction.StartTransaction();
    GenerationReglements run(choix);
    Horloge::time_point debut = Horloge::now();
    if (run.Preparer(nullptr) != GenerationReglements::Preparation::proposee) return;
    preparation = secondes(debut);
    debut = Horloge::now();
    // Every proposal ticked in one transaction of their file, as "Tout
    // pointer" ticks them.
    CPaiementTempValidRegl& t = run.Propositions();
    t.StartTransaction();
    for (long p = t.GetFirst(0); p >= 0; p = t.GetNext()) {
      static_cast<uint8_t*>(t.GetBuffer())[CPaiementTempValidRegl::kCoche] = 1;
      t.Update(p);
    }
    t.CloseTransaction();
    pointage = secondes(debut);
    debut = Horloge::now();
    refuser = !enveloppe;
    const long n = run.Generer(nullptr);
    refuser = false;
    if (enveloppe) generes = n;
    ecriture = secondes(debut);
  };
  // The same result: every table as the run leaves it, beside the plain
  // side's, each read inside its own transaction before it is rolled back.
  sqlite3* propre = static_cast<ESqliteDatabase*>(ESchema::GetCurrent()->GetDatabase())->Handle();
  moteur(true);
  PlainContent apresMoteur = PlainReadContent(propre);
  transaction.AbortTransaction();
  plains = plain.Run();
  PlainContent apresPlain = PlainReadContent(plain.Handle());
  plain.Annuler();
  SansHeures(apresMoteur);
  SansHeures(apresPlain);
  apresMoteur = PlainSortedRows(apresMoteur);
  apresPlain = PlainSortedRows(apresPlain);
  const std::vector<std::pair<std::string, int>> ecarts = PlainContentDiffers(apresMoteur, apresPlain);
  PlainPrintDifferences(apresMoteur, apresPlain);
  std::printf("%d open due dates: same tables written by both sides: %s", n, ecarts.empty() ? "yes" : "NO,");
  for (const auto& [table, lignes] : ecarts) std::printf(" %s (%d rows)", table.c_str(), lignes);
  std::printf("\n");
  // The run inside the benchmark's transaction: its own transaction a
  // savepoint in it, the documents' locks uncommitted.
  bool cotePlain = false;
  const Alternated w = Alternate(
      rounds, 1, [&] { moteur(true); }, [&] { cotePlain = true; plains = plain.Run(); plainsComplets = plainsComplets && plains == n; },
      [&] {
        if (cotePlain)
          plain.Annuler();
        else
          transaction.AbortTransaction();
        cotePlain = false;
      });
  std::printf("%d open due dates: %ld payments generated (plain %ld)\n", n, generes, plains);
  std::printf("generation %8.3f s | plain SQLite %8.3f s | ratio %.2f (%.2f-%.2f, %d rounds), inside a transaction\n",
              w.framework, w.plain, w.ratio, w.low, w.high, rounds);
  std::printf("last block: preparation %.3f s, ticks %.3f s, writes %.3f s\n", preparation, pointage, ecriture);
  // As the program runs it: its own transaction the outermost, the
  // documents' locks and their release committed. The commit of each run's
  // writes is refused, so that it leaves nothing (counted: every run must
  // reach it); the documents' locks before and after it commit as they do.
  struct Refus {
    bool* actif;
    int* compte;
  } refusCommit{&refuser, &refus};
  sqlite3_commit_hook(
      propre,
      [](void* r) {
        auto* refus = static_cast<Refus*>(r);
        if (!*refus->actif) return 0;
        ++*refus->compte;
        return 1;
      },
      &refusCommit);
  const Alternated a = Alternate(
      rounds, 1, [&] { ++courses, moteur(false); }, [&] { cotePlain = true; plains = plain.Run(); plainsComplets = plainsComplets && plains == n; },
      [&] {
        if (cotePlain) plain.Annuler();
        cotePlain = false;
      });
  sqlite3_commit_hook(propre, nullptr, nullptr);
  std::printf("generation %8.3f s | plain SQLite %8.3f s | ratio %.2f (%.2f-%.2f, %d rounds), as the program runs it\n",
              a.framework, a.plain, a.ratio, a.low, a.high, rounds);
  std::printf("last block: preparation %.3f s, ticks %.3f s, writes %.3f s\n", preparation, pointage, ecriture);
  std::fflush(stdout);
  const bool toutes = refus == courses;
  if (!toutes) std::printf("%d of %d runs reached their commit\n", refus, courses);
  if (!plainsComplets) std::printf("a timed plain block did not write every payment\n");
  return generes == n && plains == n && plainsComplets && ecarts.empty() && toutes;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const int petit = argc > 2 ? std::atoi(argv[2]) : 25000;
  if (!Mesurer(petit, rounds)) return 1;
  return Mesurer(2 * petit, rounds) ? 0 : 1;
}
