// Periodic invoicing over monthly schedule entries a year late (12
// invoices due each): the preparation, which queues every due date and
// moves each entry on in one transaction per entry, beside plain SQLite
// doing the same reads and writes on tables of the same records (the
// entry, its customer, a look-up and an insertion per queued date, the
// entry written back with its next and alert dates, one transaction per
// entry; both queues and schedules checked the same, a digest of them
// printed, the restore between blocks untimed); then the generation of
// queued invoices (each copied from its template of two text lines and one
// line of an article at 100, VAT 20 %, numbered, saved with its queue
// line's removal in one transaction, as the program saves it: with the
// customers' effects of a save) beside plain SQLite reading the customer
// and writing what the save writes: the header, its three lines (each with
// its unique line id), its due date at 30 days (the customers' payment
// mode), the article's stock and last sale and its depot's row, the
// customer's turnover and last invoice, the year's
// statistics of the article and the customer, the dashboard's sales of
// the year, the days' figures of the invoice date and the due date,
// deleting the queue line, one transaction per invoice; the tables keep
// the dossier's indexes (every key of the dictionary, holding the same
// values: prefix, currency, line ids), which later reads of the invoices
// rely on; the plain preparation queues the same rows as the dossier's,
// both generations make as many rows of each table and the same stored
// keys in each (both checked); each invoice also inserts its unique id
// and writes the company record back with its counter moved on, as the
// numbering does; a digest of the invoices made is printed, to compare
// the outputs of two versions. Alternated blocks; prints each side's time
// and the ratio with its spread, for two sizes. Both databases are in WAL
// mode with synchronous=FULL. FACTPER_COPIE=folder keeps copies of the
// dossier before and after each generation's blocks ("avant" and "apres"
// with the number of invoices), to compare every table. Then the
// forecast of the invoices to generate over that year (the preparation
// into the forecast's lines in memory with the schedules kept, the
// simulated pricing, the lines of the period counted) beside the same
// dates computed by the date rule alone over the entries and their
// customers read with plain SQLite. Arguments: the rounds (3), the
// entries of the larger preparation and forecast (5000), the invoices of
// the larger generation (2000), and "prevision" to measure the forecast
// only or "preparation" the preparation only.
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/sTime.h"
#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/BenchInvoices.h"
#include "bench/PlainDictTable.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPiece.h"
#include "business/documents/PartyEffects.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFactPeriode.h"
#include "business/parties/RegisterPartyEffects.h"
#include "dict/ArtDepot.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/FPeriode.h"
#include "dict/FactPeriode.h"
#include "dict/GEcheance.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "dict/PieceID.h"
#include "dict/Societe.h"
#include "dict/StatArt.h"
#include "dict/StatCli.h"
#include "dict/StatEch.h"
#include "dict/TableauBord.h"
#include "framework/ketrine/DKey.h"
#include "framework/orvasse/EKeyCodec.h"
#include "management/periodic/CFacturationPeriodique.h"
#include "management/periodic/CPrintListeFactPeriodique.h"

namespace {

using F = CFactPeriode;
namespace Q = dict::FPeriode;
const EDate kDebut(2023, 6, 1);
const EDate kDerniere(2023, 6, 15);
const EDate kLimite(2024, 6, 15);  // 12 dates due: 15 July 2023 to 15 June 2024
// The template's priced line: its amount before and after VAT.
constexpr double kPlainHT = 100, kPlainTTC = 120;

std::string Code(int i) {
  char code[12];
  std::snprintf(code, sizeof code, "C%06d", i);
  return code;
}

uint8_t* Rec(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

bool Remplir(int entrees) {
  CClient clients;
  clients.SetGererAdresses(false);
  clients.SetChargerContacts(false);
  CFactPeriode echeancier;
  CPiece modele;
  modele.InitBuffer();
  uint8_t* m = Rec(modele);
  m[CPiece::kTypePiece] = TypePiece::kDevis;
  std::memcpy(m + CPiece::kPrefixePiece, "MOD", 3);
  RecordPut<int32_t>(m, CPiece::kNumeroPiece, 1);
  RecordPutText(m, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, Code(0).c_str());
  if (!clients.StartTransaction()) return false;
  // The customers' payment mode: the whole amount at 30 days.
  CModeRegl modes;
  modes.InitBuffer();
  RecordPutText(Rec(modes), CModeRegl::kCode, CModeRegl::kTailleCode, "T30");
  Rec(modes)[CModeRegl::kPourcentage] = 100;
  RecordPut<int16_t>(Rec(modes), CModeRegl::kDelai, 30);
  if (modes.Insert() < 0) return false;
  // The article of the template's priced line.
  CArticle articles;
  articles.InitBuffer();
  RecordPutText(Rec(articles), CArticle::kCodeArt, CArticle::kCodeArtSize, "A");
  if (articles.GDataTable::Insert() < 0) return false;
  for (int i = 0; i < entrees; ++i) {
    clients.InitBuffer();
    RecordPutText(Rec(clients), CClient::kCode, CClient::kCodeSize, Code(i).c_str());
    RecordPutText(Rec(clients), CClient::kNom, CClient::kNomSize, Code(i).c_str());
    RecordPutText(Rec(clients), dict::Client::CodeModeRegl.offset, dict::Client::CodeModeRegl.width, "T30");
    if (clients.Insert() < 0) return false;
    echeancier.InitBuffer();
    uint8_t* e = Rec(echeancier);
    RecordPutText(e, F::kCodeTiers, F::kCodeTiersSize, Code(i).c_str());
    e[F::kPeriodicite] = F::mensuelle;
    RecordPut(e, F::kDateDebut, kDebut);
    RecordPut(e, F::kDateFin, EDate(2026, 12, 31));
    RecordPut(e, F::kDateDerniere, kDerniere);
    e[F::kRang] = F::kRangJourFixe;
    e[F::kJourFixe] = 15;
    e[F::kTypePiece] = TypePiece::kDevis;
    std::memcpy(e + F::kPrefixePiece, "MOD", 3);
    RecordPut<int32_t>(e, F::kNumeroPiece, 1);
    if (echeancier.Insert() < 0) return false;
  }
  if (modele.Insert() < 0) return false;
  modele.SetKeyRangeLignes();
  CLigne& lignes = *modele.GetLignes();
  for (int i = 0; i < 2; ++i) {
    lignes.InitBuffer();
    uint8_t* l = Rec(lignes);
    std::memcpy(l, m, CPiece::kTailleIdentite);
    RecordPut<int32_t>(l, CLigne::kGroupe, i + 1);
    RecordPut<double>(l, CLigne::kPosition, 1);
    l[CLigne::kTypeLigne] = CLigne::kLigneTexte;
    RecordPut<double>(l, CLigne::kQuantite, 1);
    if (lignes.Insert() < 0) return false;
  }
  // Between them, one of article A at 100 under VAT code 1.
  uint8_t* l = bench::NewInvoiceLine(lignes, m, 0, 100, 1);
  RecordPut<int32_t>(l, CLigne::kGroupe, 3);
  if (lignes.Insert() < 0) return false;
  return clients.CloseTransaction();
}

// The plain side, on a database of its own holding copies of the records.
class PlainPeriodique {
 public:
  PlainPeriodique(const std::string& path, int entrees) : m_entrees(entrees) {
    sqlite3_open(path.c_str(), &m_db);
    PlainExec(m_db, "PRAGMA journal_mode=WAL");
    PlainExec(m_db, "PRAGMA synchronous=FULL");
    for (const char* t : {"sched", "cust"}) {
      PlainExec(m_db, ("CREATE TABLE " + std::string(t) + "(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL, k0 BLOB)").c_str());
      PlainExec(m_db, ("CREATE INDEX " + std::string(t) + "_k0 ON " + t + "(k0, pos)").c_str());
    }
    // Copies of the dossier's entries and customers, as filled.
    sqlite3_stmt* s = PlainPrepare(m_db, "INSERT INTO sched(rec, k0) VALUES(?1, ?2)");
    sqlite3_stmt* k = PlainPrepare(m_db, "INSERT INTO cust(rec, k0) VALUES(?1, ?2)");
    PlainExec(m_db, "BEGIN");
    {
      CFactPeriode entries;
      entries.SetReadLinks(false);
      for (long p = entries.GetFirst(1); p >= 0; p = entries.GetNext())
        Bind2(s, Rec(entries), dict::FactPeriode::kSize, Rec(entries), 12);
      CClient customers;
      customers.SetGererAdresses(false);
      customers.SetChargerContacts(false);
      for (long p = customers.GetFirst(0); p >= 0; p = customers.GetNext())
        Bind2(k, Rec(customers), dict::Client::kSize, Rec(customers) + CClient::kCode, CClient::kCodeSize);
    }
    PlainExec(m_db, "COMMIT");
    sqlite3_finalize(s);
    sqlite3_finalize(k);
    m_entree = PlainPrepare(m_db, "SELECT pos, rec FROM sched WHERE pos = ?1");
    m_client = PlainPrepare(m_db, "SELECT pos, rec FROM cust WHERE k0 = ?1");
    // The queue with the dossier's keys of its table.
    m_queue = std::make_unique<bench::PlainDictTable>(m_db, "queue", Q::kTableId);
    m_ecrit = PlainPrepare(m_db, "UPDATE sched SET rec = ?1, k0 = ?2 WHERE pos = ?3");
    m_ecritClient = PlainPrepare(m_db, "UPDATE cust SET rec = ?1 WHERE pos = ?2");
    m_piece = std::make_unique<bench::PlainDictTable>(m_db, "piece", dict::Piece::kTableId);
    m_ligne = std::make_unique<bench::PlainDictTable>(m_db, "ligne", dict::Ligne::kTableId);
    m_id = std::make_unique<bench::PlainDictTable>(m_db, "pieceid", dict::PieceID::kTableId);
    m_societe = std::make_unique<bench::PlainDictTable>(m_db, "societe", dict::Societe::kTableId);
    // What an article line's save books: the article and its depot, the
    // due dates, the article's and customer's statistics of the year, the
    // dashboard's and the days' figures (a copy of the dossier's article).
    m_article = std::make_unique<bench::PlainDictTable>(m_db, "article", dict::Article::kTableId);
    m_artDepot = std::make_unique<bench::PlainDictTable>(m_db, "artdepot", dict::ArtDepot::kTableId);
    m_echeance = std::make_unique<bench::PlainDictTable>(m_db, "echeance", dict::GEcheance::kTableId);
    m_statArt = std::make_unique<bench::PlainDictTable>(m_db, "statart", dict::StatArt::kTableId);
    m_statCli = std::make_unique<bench::PlainDictTable>(m_db, "statcli", dict::StatCli::kTableId);
    m_statEch = std::make_unique<bench::PlainDictTable>(m_db, "statech", dict::StatEch::kTableId);
    m_tableau = std::make_unique<bench::PlainDictTable>(m_db, "tableaubord", dict::TableauBord::kTableId);
    {
      // The line ids go on after those of the template's lines.
      EDataTable lignes(dict::Ligne::kTableId, nullptr);
      for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext())
        m_idModele = std::max(m_idModele, RecordGet<int32_t>(Rec(lignes), dict::Ligne::IdLigne.offset));
      EDataTable articles(dict::Article::kTableId, nullptr);
      for (long p = articles.GetFirst(0); p >= 0; p = articles.GetNext())
        m_article->Insert(std::vector<uint8_t>(Rec(articles), Rec(articles) + dict::Article::kSize));
    }
    m_fiche.assign(dict::Societe::kSize, 0);
    m_societe->Insert(m_fiche);
    m_toutes = PlainPrepare(m_db, ("SELECT pos, rec FROM queue ORDER BY " + m_queue->Column(0) + ", pos").c_str());
    m_dernierId = PlainPrepare(m_db, "SELECT rec FROM ligne WHERE k14 IS NOT NULL ORDER BY k14 DESC LIMIT 1");
  }
  ~PlainPeriodique() {
    m_piece.reset();
    m_ligne.reset();
    m_id.reset();
    m_societe.reset();
    m_queue.reset();
    for (auto* t : {&m_article, &m_artDepot, &m_echeance, &m_statArt, &m_statCli, &m_statEch, &m_tableau}) t->reset();
    for (sqlite3_stmt* s : {m_entree, m_client, m_ecrit, m_ecritClient, m_toutes, m_dernierId})
      sqlite3_finalize(s);
    sqlite3_close(m_db);
  }
  void Vider() { PlainExec(m_db, "DELETE FROM queue"); }
  // The queued rows in the order of their key.
  std::vector<std::vector<uint8_t>> File() {
    std::vector<std::vector<uint8_t>> out;
    while (sqlite3_step(m_toutes) == SQLITE_ROW) {
      const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(m_toutes, 1));
      out.emplace_back(r, r + sqlite3_column_bytes(m_toutes, 1));
    }
    sqlite3_reset(m_toutes);
    return out;
  }
  // The schedule's stored records, in the order of their position.
  std::vector<std::vector<uint8_t>> Echeancier() {
    std::vector<std::vector<uint8_t>> out;
    sqlite3_stmt* s = PlainPrepare(m_db, "SELECT rec FROM sched ORDER BY pos");
    while (sqlite3_step(s) == SQLITE_ROW) {
      const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(s, 0));
      out.emplace_back(r, r + F::kStoredSize);
    }
    sqlite3_finalize(s);
    return out;
  }
  // The rows of the table `name`.
  long Rangees(const char* name) {
    sqlite3_stmt* s = PlainPrepare(m_db, (std::string("SELECT count(*) FROM ") + name).c_str());
    const long n = sqlite3_step(s) == SQLITE_ROW ? static_cast<long>(sqlite3_column_int64(s, 0)) : -1;
    sqlite3_finalize(s);
    return n;
  }
  // The tables an invoice writes whose stored keys (every key column; the
  // headers' key holding the save clock aside) differ from those of the
  // dossier's table of the same record in `dossier` (the template's own
  // header and lines aside).
  std::string AutresCles(const std::string& dossier) {
    std::string autres;
    PlainExec(m_db, ("ATTACH DATABASE '" + dossier + "' AS reel").c_str());
    for (const auto& [table, nom] : {std::pair<bench::PlainDictTable*, const char*>{m_piece.get(), "Piece"},
                                     {m_ligne.get(), "Ligne"}, {m_echeance.get(), "GEcheance"}, {m_id.get(), "PieceID"},
                                     {m_artDepot.get(), "ArtDepot"}, {m_statArt.get(), "StatArt"},
                                     {m_statCli.get(), "StatCli"}, {m_statEch.get(), "StatEch"},
                                     {m_tableau.get(), "TableauBord"}}) {
      std::string cles;
      for (int i = 0; i < table->Keys(); ++i)
        if (table != m_piece.get() || table->Column(static_cast<size_t>(i)) != "k12")  // holds the save clock
          cles += (cles.empty() ? "" : ", ") + table->Column(static_cast<size_t>(i));
      // The template's own records have the prefix "MOD": left out.
      const std::string modele = std::string(nom) == "Piece" || std::string(nom) == "Ligne"
                                     ? " WHERE substr(rec, 2, 3) <> X'4D4F44'"
                                     : "";
      const std::string q = "SELECT count(*) FROM (SELECT " + cles + " FROM reel.\"" + nom + "\"" + modele +
                            " EXCEPT SELECT " + cles + " FROM " + table->Name() + ") UNION ALL SELECT count(*) FROM (SELECT " +
                            cles + " FROM " + table->Name() + " EXCEPT SELECT " + cles + " FROM reel.\"" + nom + "\"" +
                            modele + ")";
      sqlite3_stmt* s = PlainPrepare(m_db, q.c_str());
      long differentes = 0;
      while (sqlite3_step(s) == SQLITE_ROW) differentes += sqlite3_column_int64(s, 0);
      sqlite3_finalize(s);
      if (differentes) autres += std::string(autres.empty() ? "" : ", ") + nom;
    }
    PlainExec(m_db, "DETACH DATABASE reel");
    return autres;
  }
  // The indexes of the header, line and queue tables.
  int Cles(int table) const {
    return (table == 0 ? m_piece : table == 1 ? m_ligne : m_queue)->Keys();
  }
  // One preparation: the queued rows.
  long Preparer() {
    long queued = 0;
    std::vector<uint8_t> e(dict::FactPeriode::kSize), c(dict::Client::kSize), q(Q::kSize);
    for (int i = 0; i < m_entrees; ++i) {
      PlainExec(m_db, "BEGIN");
      sqlite3_bind_int64(m_entree, 1, i + 1);
      if (sqlite3_step(m_entree) == SQLITE_ROW) std::memcpy(e.data(), sqlite3_column_blob(m_entree, 1), e.size());
      sqlite3_reset(m_entree);
      sqlite3_bind_blob(m_client, 1, e.data() + F::kCodeTiers, CClient::kCodeSize, SQLITE_STATIC);
      if (sqlite3_step(m_client) == SQLITE_ROW) std::memcpy(c.data(), sqlite3_column_blob(m_client, 1), c.size());
      sqlite3_reset(m_client);
      EDate d = kDerniere;
      const EDate prochaine = RecordGet<EDate>(e.data(), F::kDateProchaine);
      for (;;) {
        d.SetNbMonths(1);
        if (d > kLimite) {
          // The next date, and the alert that many days before it (the
          // entries' alerts are on their next date, within their period).
          RecordPut(e.data(), F::kDateProchaine, d);
          RecordPut(e.data(), F::kDateAlerte, d - RecordGet<uint16_t>(e.data(), F::kJoursAlerte));
          break;
        }
        // The queued row as the preparation writes it.
        std::memset(q.data(), 0, q.size());
        std::memcpy(q.data(), e.data() + F::kCodeTiers, Q::CodeClient.width);
        std::memcpy(q.data() + Q::CodeFamClientHeure.offset, c.data() + CClient::kCodeFamille,
                    Q::CodeFamClientHeure.width - 1);
        q[Q::Selectionne.offset] = 1;
        RecordPut(q.data(), Q::DateFacture.offset, d);
        std::memcpy(q.data() + Q::TypePieceModele.offset, e.data() + F::kTypePiece, 9);
        q[Q::EnteteTakeModeleClient.offset] = e[dict::FactPeriode::PieceRecover.offset];
        q[Q::PxMAJLignes.offset] = e[dict::FactPeriode::PxMAJ.offset];
        q[Q::VentesPromotionsApply.offset] = e[dict::FactPeriode::Promotions.offset];
        if (m_queue->Find(0, q.data()) >= 0) break;
        m_queue->Insert(q);
        ++queued;
        RecordPut(e.data(), F::kDateDerniere, d);
      }
      sqlite3_bind_blob(m_ecrit, 1, e.data(), static_cast<int>(e.size()), SQLITE_STATIC);
      sqlite3_bind_blob(m_ecrit, 2, e.data(), 12, SQLITE_STATIC);
      sqlite3_bind_int64(m_ecrit, 3, i + 1);
      sqlite3_step(m_ecrit);
      sqlite3_reset(m_ecrit);
      RecordPut(e.data(), F::kDateDerniere, kDerniere);
      RecordPut(e.data(), F::kDateProchaine, prochaine);
      PlainExec(m_db, "COMMIT");
    }
    return queued;
  }
  // One generation of the whole queue: the invoices made.
  long Generer() {
    long made = 0;
    std::vector<uint8_t> h(dict::Piece::kSize), l(dict::Ligne::kSize), c(dict::Client::kSize);
    std::vector<std::pair<long, std::vector<uint8_t>>> lignes;
    while (sqlite3_step(m_toutes) == SQLITE_ROW) {
      const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(m_toutes, 1));
      lignes.emplace_back(sqlite3_column_int64(m_toutes, 0), std::vector<uint8_t>(r, r + Q::kSize));
    }
    sqlite3_reset(m_toutes);
    for (const auto& [pos, q] : lignes) {
      PlainExec(m_db, "BEGIN");
      sqlite3_bind_blob(m_client, 1, q.data(), CClient::kCodeSize, SQLITE_STATIC);
      int64_t posClient = -1;
      if (sqlite3_step(m_client) == SQLITE_ROW) {
        posClient = sqlite3_column_int64(m_client, 0);
        std::memcpy(c.data(), sqlite3_column_blob(m_client, 1), c.size());
      }
      sqlite3_reset(m_client);
      // The invoice of the queued date for the customer, its two text
      // lines and its due date, as their keys see them.
      const EDate date = RecordGet<EDate>(q.data(), Q::DateFacture.offset);
      std::fill(h.begin(), h.end(), 0);
      h[CPiece::kTypePiece] = TypePiece::kFacture;
      std::memcpy(h.data() + CPiece::kPrefixePiece, "FC", 2);
      std::memcpy(h.data() + CPiece::kCodeDevise, "EUR", 3);
      RecordPut<int32_t>(h.data(), CPiece::kNumeroPiece, static_cast<int32_t>(++m_numero));
      RecordPut(h.data(), CPiece::kDatePiece, date);
      std::memcpy(h.data() + CPiece::kCodeTiers, c.data() + CClient::kCode, CPiece::kTailleCodeTiers);
      std::memcpy(h.data() + dict::Piece::NomTiers.offset, c.data() + CClient::kNom,
                  std::min<int>(CClient::kNomSize, dict::Piece::NomTiers.width - 1));
      sTime maintenant;
      maintenant.SetCurrent(1);
      RecordPut(h.data(), dict::Piece::HeureModif.offset, maintenant);
      // Its totals: one of article A at 100, VAT 20 %, paid as the
      // customer's mode says.
      RecordPut<double>(h.data(), dict::Piece::TotalHTNet.offset, kPlainHT);
      RecordPut<double>(h.data(), dict::Piece::TotalTVA.offset, kPlainTTC - kPlainHT);
      RecordPut<double>(h.data(), dict::Piece::NetAPayer.offset, kPlainTTC);
      std::memcpy(h.data() + dict::Piece::CodeReglementDefaut.offset, c.data() + dict::Client::CodeModeRegl.offset,
                  dict::Client::CodeModeRegl.width);
      bool entete = m_piece->Insert(h) == SQLITE_DONE;
      // Its unique id, and the company record with the invoice counter
      // moved on, as the numbering writes it back.
      std::vector<uint8_t> id(dict::PieceID::kSize, 0);
      RecordPut<int32_t>(id.data(), dict::PieceID::IdPiece.offset, static_cast<int32_t>(m_numero));
      std::memcpy(id.data() + dict::PieceID::TypePiece.offset, h.data(), CPiece::kTailleIdentite);
      entete = m_id->Insert(id) == SQLITE_DONE && entete;
      RecordPut<int32_t>(m_fiche.data(), 0, static_cast<int32_t>(m_numero));
      entete = m_societe->Update(1, m_fiche) == SQLITE_DONE && entete;
      if (!entete) {
        PlainExec(m_db, "ROLLBACK");
        return -1;
      }
      // The two text lines, each with the next unique line id (the
      // highest stored, read once); a text line carries no customer code.
      int32_t idLigne = 0;
      if (sqlite3_step(m_dernierId) == SQLITE_ROW)
        idLigne = RecordGet<int32_t>(static_cast<const uint8_t*>(sqlite3_column_blob(m_dernierId, 0)),
                                     dict::Ligne::IdLigne.offset);
      idLigne = std::max(idLigne, m_idModele);
      sqlite3_reset(m_dernierId);
      bool ok = true;
      for (int i = 0; i < 2; ++i) {
        std::fill(l.begin(), l.end(), 0);
        std::memcpy(l.data(), h.data(), CPiece::kTailleIdentite);
        RecordPut<int32_t>(l.data(), CLigne::kGroupe, i + 1);
        RecordPut<double>(l.data(), CLigne::kPosition, CLigne::kPositionFin);
        l[CLigne::kTypeLigne] = CLigne::kLigneTexte;
        RecordPut<double>(l.data(), CLigne::kQuantite, 1);
        RecordPut(l.data(), dict::Ligne::DatePiece.offset, date);
        RecordPut<int32_t>(l.data(), dict::Ligne::IdLigne.offset, ++idLigne);
        ok = m_ligne->Insert(l) == SQLITE_DONE && ok;
      }
      // The article line, for the customer, from the default depot.
      {
        std::fill(l.begin(), l.end(), 0);
        std::memcpy(l.data(), h.data(), CPiece::kTailleIdentite);
        RecordPut<int32_t>(l.data(), CLigne::kGroupe, 3);
        RecordPut<double>(l.data(), CLigne::kPosition, CLigne::kPositionFin);
        l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
        RecordPutText(l.data(), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, "A");
        RecordPut<double>(l.data(), CLigne::kQuantite, 1);
        RecordPut<double>(l.data(), CLigne::kPxUnitHT, kPlainHT);
        l[CLigne::kCodeTVA] = 1;
        RecordPut<double>(l.data(), dict::Ligne::MontantHT.offset, kPlainHT);
        RecordPut<double>(l.data(), dict::Ligne::MontantTTC.offset, kPlainTTC);
        std::memcpy(l.data() + dict::Ligne::CodeTiers.offset, h.data() + CPiece::kCodeTiers, dict::Ligne::CodeTiers.width);
        l[dict::Ligne::CodeDepot.offset] = '1';
        std::memcpy(l.data() + dict::Ligne::CodeDevise.offset, "EUR", 3);
        RecordPut(l.data(), dict::Ligne::DatePiece.offset, date);
        RecordPut<int32_t>(l.data(), dict::Ligne::IdLigne.offset, ++idLigne);
        ok = m_ligne->Insert(l) == SQLITE_DONE && ok;
      }
      // Its due date, 30 days on, as the customer's payment mode says.
      namespace G = dict::GEcheance;
      const EDate echeance = date + 30;
      {
        std::vector<uint8_t> g(G::kSize, 0);
        std::memcpy(g.data(), h.data(), CPiece::kTailleIdentite);
        RecordPut<int32_t>(g.data(), G::NumEcheance.offset, 1);
        RecordPut<double>(g.data(), G::PosEcheance.offset, std::numeric_limits<float>::max());
        RecordPut(g.data(), G::DatePiece.offset, date);
        RecordPut(g.data(), G::DateEcheance.offset, echeance);
        std::memcpy(g.data() + G::CodeTiers.offset, h.data() + CPiece::kCodeTiers, G::CodeTiers.width);
        std::memcpy(g.data() + G::CodeModeRegl.offset, c.data() + dict::Client::CodeModeRegl.offset, G::CodeModeRegl.width);
        RecordPut<int16_t>(g.data(), G::NbJours.offset, 30);
        for (int offset : {G::Montant.offset, G::MontantDevise.offset, G::TotalPiece.offset, G::Reste.offset,
                           G::ResteDevise.offset, G::Montant2.offset, G::Reste3.offset})
          RecordPut<double>(g.data(), offset, kPlainTTC);
        // The remainders as their text says them.
        for (int offset : {G::Reste2.offset, G::ResteConv.offset}) std::memcpy(g.data() + offset, "120.00", 6);
        std::memcpy(g.data() + G::CodeDevise.offset, "EUR", 3);
        std::memcpy(g.data() + G::CodeDevisePiece.offset, "EUR", 3);
        ok = m_echeance->Insert(g) == SQLITE_DONE && ok;
      }
      // The article's stock and last sale, its depot's row.
      {
        namespace A = dict::Article;
        std::vector<uint8_t> a;
        ok = m_article->Read(1, a) && ok;
        Ajouter(a.data(), A::QteSorties.offset, 1);
        for (int offset : {A::StockDepot.offset, A::StockReel.offset, A::StockVirtuel.offset}) Ajouter(a.data(), offset, -1);
        RecordPut(a.data(), A::DateDerniereVente.offset, date);
        std::memcpy(a.data() + A::PrefixeDerniereVente.offset, "FC", 2);
        RecordPut<int32_t>(a.data(), A::NumeroDerniereVente.offset, static_cast<int32_t>(m_numero));
        ok = m_article->Update(1, a) == SQLITE_DONE && ok;
        std::vector<uint8_t> d(dict::ArtDepot::kSize, 0);
        RecordPutText(d.data(), dict::ArtDepot::CodeArticle.offset, dict::ArtDepot::CodeArticle.width, "A");
        d[dict::ArtDepot::CodeDepot.offset] = '1';
        if (m_artDepot->Find(0, d.data()) < 0) ok = m_artDepot->Insert(d) == SQLITE_DONE && ok;
      }
      // The customer's turnover and last invoice (the outstanding amount is
      // worked out on each read).
      {
        namespace C = dict::Client;
        Ajouter(c.data(), C::CAVentes.offset, kPlainTTC);
        RecordPut(c.data(), C::DateDerniereFacture.offset, date);
        std::memcpy(c.data() + C::PrefixeDerniereFacture.offset, "FC", 2);
        RecordPut<int32_t>(c.data(), C::NumeroDerniereFacture.offset, static_cast<int32_t>(m_numero));
        sqlite3_bind_blob(m_ecritClient, 1, c.data(), static_cast<int>(c.size()), SQLITE_STATIC);
        sqlite3_bind_int64(m_ecritClient, 2, posClient);
        ok = sqlite3_step(m_ecritClient) == SQLITE_DONE && ok;
        sqlite3_reset(m_ecritClient);
      }
      // The year's statistics of the article and the customer, the
      // dashboard's sales, the days' figures of the invoice and its due
      // date.
      const int16_t annee = static_cast<int16_t>(date.GetYear());
      const int mois = 8 * (date.GetMonth() - 1);
      {
        namespace S = dict::StatArt;
        ok = Cumuler(*m_statArt, S::kSize,
                     [&](uint8_t* r) {
                       r[S::CodeArt.offset] = 'A';
                       r[S::CodeDepot.offset] = '1';
                       RecordPut<int16_t>(r, S::Annee.offset, annee);
                     },
                     [&](uint8_t* r) {
                       // The quantities out and sold, the first of each month's pair.
                       Ajouter(r, S::SortiesMois.offset + 2 * mois, 1);
                       Ajouter(r, S::VentesMois.offset + 2 * mois, 1);
                       Ajouter(r, S::MontantVentesNet.offset + mois, kPlainHT);
                       Ajouter(r, S::Marge.offset + mois, kPlainHT);
                       Ajouter(r, S::MontantTTCMois.offset + mois, kPlainTTC);
                     }) && ok;
      }
      {
        namespace S = dict::StatCli;
        ok = Cumuler(*m_statCli, S::kSize,
                     [&](uint8_t* r) {
                       std::memcpy(r + S::CodeClient.offset, h.data() + CPiece::kCodeTiers, S::CodeClient.width);
                       RecordPut<int16_t>(r, S::Annee.offset, annee);
                     },
                     [&](uint8_t* r) {
                       Ajouter(r, S::TaxeHTCAMois.offset + mois, kPlainHT);
                       Ajouter(r, S::MargeMois.offset + mois, kPlainHT);
                       RecordPut<int32_t>(r, S::NumeroPiecesMois.offset + mois / 2,
                                          RecordGet<int32_t>(r, S::NumeroPiecesMois.offset + mois / 2) + 1);
                       Ajouter(r, S::TaxeTTCCAMois.offset + mois, kPlainTTC);
                     }) && ok;
      }
      {
        namespace T = dict::TableauBord;
        ok = Cumuler(*m_tableau, T::kSize,
                     [&](uint8_t* r) {
                       RecordPut<int16_t>(r, T::Type.offset, 20);
                       RecordPut<int16_t>(r, T::Annee.offset, annee);
                     },
                     [&](uint8_t* r) {
                       Ajouter(r, T::MoisSerie.offset + mois, kPlainHT);
                       Ajouter(r, T::MoisSerie2.offset + mois, kPlainHT);
                       Ajouter(r, T::MoisSerie3.offset + mois, kPlainTTC);
                     }) && ok;
      }
      {
        namespace S = dict::StatEch;
        ok = Cumuler(*m_statEch, S::kSize, [&](uint8_t* r) { RecordPut(r, S::DateEch.offset, date); },
                     [&](uint8_t* r) {
                       Ajouter(r, S::TaxeHTCA.offset, kPlainHT);
                       Ajouter(r, S::TaxeTTCCA.offset, kPlainTTC);
                     }) && ok;
        ok = Cumuler(*m_statEch, S::kSize, [&](uint8_t* r) { RecordPut(r, S::DateEch.offset, echeance); },
                     [&](uint8_t* r) { Ajouter(r, S::TotalEch.offset, kPlainTTC); }) && ok;
      }
      ok = m_queue->Delete(pos) == SQLITE_DONE && ok;
      PlainExec(m_db, "COMMIT");
      if (!ok) return -1;
      ++made;
    }
    return made;
  }

 private:
  // Adds to the row of `t` with the key `cle` sets in a cleared record of
  // `size` bytes (inserted when there is none) what `ajout` adds.
  static bool Cumuler(bench::PlainDictTable& t, int size, const std::function<void(uint8_t*)>& cle,
                      const std::function<void(uint8_t*)>& ajout) {
    std::vector<uint8_t> r(size, 0);
    cle(r.data());
    const int64_t pos = t.Find(0, r.data());
    if (pos >= 0 && !t.Read(pos, r)) return false;
    ajout(r.data());
    return (pos >= 0 ? t.Update(pos, r) : t.Insert(r)) == SQLITE_DONE;
  }
  static void Ajouter(uint8_t* r, int offset, double v) { RecordPut<double>(r, offset, RecordGet<double>(r, offset) + v); }
  static void Bind2(sqlite3_stmt* s, const uint8_t* rec, size_t size, const uint8_t* key, int keySize) {
    sqlite3_bind_blob(s, 1, rec, static_cast<int>(size), SQLITE_STATIC);
    sqlite3_bind_blob(s, 2, key, keySize, SQLITE_STATIC);
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  sqlite3* m_db = nullptr;
  int m_entrees;
  long m_numero = 0;
  int32_t m_idModele = 0;  // the template's highest line id
  sqlite3_stmt *m_entree = nullptr, *m_client = nullptr, *m_ecrit = nullptr, *m_ecritClient = nullptr, *m_toutes = nullptr, *m_dernierId = nullptr;
  std::unique_ptr<bench::PlainDictTable> m_piece, m_ligne, m_id, m_societe, m_queue;
  std::unique_ptr<bench::PlainDictTable> m_article, m_artDepot, m_echeance, m_statArt, m_statCli, m_statEch, m_tableau;
  std::vector<uint8_t> m_fiche;  // the company record
};

// The schedule as filled, to put back after each block.
std::vector<std::pair<long, std::vector<uint8_t>>> Echeancier() {
  CFactPeriode t;
  t.SetReadLinks(false);
  std::vector<std::pair<long, std::vector<uint8_t>>> out;
  for (long p = t.GetFirst(1); p >= 0; p = t.GetNext()) out.emplace_back(p, std::vector<uint8_t>(Rec(t), Rec(t) + F::kStoredSize));
  return out;
}

void Restaurer(const std::vector<std::pair<long, std::vector<uint8_t>>>& saved) {
  CFactPeriode t;
  CFPeriode q;
  q.StartTransaction();
  if (q.GetFirst(0) >= 0) q.DeleteLoop();
  for (const auto& [p, r] : saved) {
    if (t.RePos(p) < 0) continue;
    std::memcpy(t.GetBuffer(), r.data(), r.size());
    t.Update(p);
  }
  q.CloseTransaction();
}

// A digest of the stored queue and schedule records: the same for the
// same preparation.
uint64_t EmpreintePreparation() {
  uint64_t h = 1469598103934665603ULL;
  for (const auto& [id, size] : {std::pair<int, int>{Q::kTableId, Q::kSize}, std::pair<int, int>{F::kTableId, F::kStoredSize}}) {
    EDataTable t(id, nullptr);
    for (long p = t.GetFirst(0); p >= 0; p = t.GetNext())
      for (const uint8_t* b = Rec(t); b != Rec(t) + size; ++b) h = (h ^ *b) * 1099511628211ULL;
  }
  return h;
}

bool MesurerPreparation(int entrees, int rounds) {
  bench::CompanyDossier dossier("/tmp/bench-factper-XXXXXX");
  if (!Remplir(entrees)) return false;
  const auto saved = Echeancier();
  PlainPeriodique plain(dossier.folder + "/plain.db", entrees);
  long queued = 0, plainQueued = 0;
  uint64_t empreinte = 0;
  std::vector<std::vector<uint8_t>> ecrit;  // the schedule as the preparation left it
  CFacturationPeriodique f;
  // After each block (untimed) both sides count what they queued and are
  // put back as filled: the schedule restored, the queues emptied.
  const Alternated a = Alternate(
      rounds, 1, [&] { f.PrepareDueInvoices(nullptr, kLimite, Chaine(), Chaine(), false); },
      [&] { plainQueued = plain.Preparer(); },
      [&] {
        CFPeriode q;
        if (const long n = q.GetNbDatas(true); n > 0) {
          queued = n;
          empreinte = EmpreintePreparation();
          auto lu = Echeancier();
          std::sort(lu.begin(), lu.end());
          ecrit.clear();
          for (auto& [p, r] : lu) ecrit.push_back(std::move(r));
          Restaurer(saved);
        }
        plain.Vider();
      });
  // Both sides left the same schedule records.
  const bool memes = plain.Echeancier() == ecrit;
  std::printf("%d entries: %ld queued, plain %ld; schedule %s; queue and schedule digest %016llx\n", entrees, queued,
              plainQueued, memes ? "the same on both sides" : "NOT the same on both sides",
              static_cast<unsigned long long>(empreinte));
  std::printf("preparation %7.3f s | plain SQLite %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n", a.framework, a.plain,
              a.ratio, a.low, a.high, rounds);
  return memes && queued == plainQueued && queued == 12L * entrees;
}

// A digest of the stored headers, lines and due dates (the headers' time,
// user and version left out): the same for the same invoices made.
uint64_t EmpreinteFactures() {
  uint64_t h = 1469598103934665603ULL;
  for (const auto& [id, size] : {std::pair{dict::Piece::kTableId, dict::Piece::kSize},
                                 std::pair{dict::Ligne::kTableId, dict::Ligne::kSize},
                                 std::pair{dict::GEcheance::kTableId, dict::GEcheance::kSize}}) {
    EDataTable t(id, nullptr);
    for (long p = t.GetFirst(0); p >= 0; p = t.GetNext()) {
      std::vector<uint8_t> r(Rec(t), Rec(t) + size);
      if (id == dict::Piece::kTableId)
        for (const auto& [offset, width] : {std::pair{dict::Piece::HeureModif.offset, dict::Piece::HeureModif.width},
                                            std::pair{dict::Piece::CodeUtilisateur.offset, dict::Piece::CodeUtilisateur.width},
                                            std::pair{dict::Piece::Version.offset, dict::Piece::Version.width}})
          std::memset(r.data() + offset, 0, width);
      for (uint8_t b : r) h = (h ^ b) * 1099511628211ULL;
    }
  }
  return h;
}

bool MesurerGeneration(int factures, int rounds) {
  bench::CompanyDossier dossier("/tmp/bench-factgen-XXXXXX");
  RegisterPartyEffects();
  const int entrees = factures / 12;
  if (!Remplir(entrees)) return false;
  PlainPeriodique plain(dossier.folder + "/plain.db", entrees);
  CFacturationPeriodique f;
  if (f.PrepareDueInvoices(nullptr, kLimite, Chaine(), Chaine(), false) <= 0) return false;
  std::vector<std::vector<uint8_t>> file;
  {
    CFPeriode q;
    for (long p = q.GetFirst(0); p >= 0; p = q.GetNext()) file.emplace_back(Rec(q), Rec(q) + Q::kSize);
  }
  long made = 0, plainMade = 0;
  plain.Preparer();
  // Both preparations queued the same rows.
  if (plain.File() != file) {
    std::printf("the plain preparation queued other rows\n");
    return false;
  }
  // After each block both queues are filled again (untimed).
  auto remplirFiles = [&] {
    CFPeriode q;
    if (q.GetFirst(0) < 0) {
      q.StartTransaction();
      for (const auto& r : file) {
        q.InitBuffer();
        std::memcpy(q.GetBuffer(), r.data(), r.size());
        q.Insert();
      }
      q.CloseTransaction();
    }
    plain.Vider();
    plain.Preparer();
  };
  if (const char* copie = std::getenv("FACTPER_COPIE"))
    std::filesystem::copy(dossier.folder, std::string(copie) + "/avant" + std::to_string(factures), std::filesystem::copy_options::recursive);
  const Alternated a = Alternate(
      rounds, 1, [&] { made = f.GenerateInvoicesFromPeriodicEntries(nullptr, false); },
      [&] { plainMade = plain.Generer(); }, remplirFiles);
  // Both sides made the same rows: the headers and lines of the invoices
  // (the template's own aside), a due date and an id each, the rows of the
  // stock and statistics tables, with the same keys.
  if (const char* copie = std::getenv("FACTPER_COPIE"))
    std::filesystem::copy(dossier.folder, std::string(copie) + "/apres" + std::to_string(factures), std::filesystem::copy_options::recursive);
  auto rangees = [](int table) { return EDataTable(table, nullptr).GetNbDatas(true); };
  const long entetes = rangees(dict::Piece::kTableId) - 1, lignesFaites = rangees(dict::Ligne::kTableId) - 3;
  bool memes = entetes == plain.Rangees("piece") && lignesFaites == plain.Rangees("ligne") &&
               rangees(dict::PieceID::kTableId) == plain.Rangees("pieceid");
  for (const auto& [table, nom] : {std::pair{dict::GEcheance::kTableId, "echeance"}, {dict::ArtDepot::kTableId, "artdepot"},
                                   {dict::StatArt::kTableId, "statart"}, {dict::StatCli::kTableId, "statcli"},
                                   {dict::StatEch::kTableId, "statech"}, {dict::TableauBord::kTableId, "tableaubord"}})
    memes = memes && rangees(table) == plain.Rangees(nom);
  const std::string autres = plain.AutresCles(dossier.folder + "/tralon.db");
  if (!autres.empty()) std::printf("other keys than the dossier's in: %s\n", autres.c_str());
  memes = memes && autres.empty();
  std::printf("%zu queued invoices: %ld made, plain %ld (indexes: headers %d, lines %d, queue %d); rows: %ld headers, %ld lines, %s\n",
              file.size(), made, plainMade, plain.Cles(0), plain.Cles(1), plain.Cles(2), entetes, lignesFaites,
              memes ? "the same on both sides" : "NOT the same on both sides");
  std::printf("generation %7.3f s | plain SQLite %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds); records digest %016llx\n",
              a.framework, a.plain, a.ratio, a.low, a.high, rounds, static_cast<unsigned long long>(EmpreinteFactures()));
  PartyEffects::SetMajCumulsClient({});
  return memes && made == static_cast<long>(file.size()) && plainMade == made;
}

// The plain forecast: every entry in the order of its customer (the
// schedule's key 1) and its customer read by its key 0, a dormant customer's left out, its monthly dates up to
// the limit computed by the date rule, each into the line the forecast
// makes of it (the lines then come in the order of their key: one entry a
// customer here), with the template's amount after VAT (one rolled-back
// copy of the template on the real side, whatever the entries). The lines.
CFacturationPeriodique::Prevision PrevisionSimple(sqlite3* db, const DKey& cleClient, const EDate& fin) {
  sqlite3_stmt* entrees = PlainPrepare(db, "SELECT rec FROM sched ORDER BY k1, pos");
  sqlite3_stmt* client = PlainPrepare(db, "SELECT rec FROM cust WHERE k0 = ?1");
  std::vector<uint8_t> e(dict::FactPeriode::kSize), c(dict::Client::kSize);
  std::string cle;
  CFacturationPeriodique::Prevision lignes;
  while (sqlite3_step(entrees) == SQLITE_ROW) {
    std::memcpy(e.data(), sqlite3_column_blob(entrees, 0), std::min<size_t>(e.size(), sqlite3_column_bytes(entrees, 0)));
    bool exact = true;
    EKeyCodec::EncodePrefix(cleClient, e.data() + F::kCodeTiers, CClient::kCodeSize, cle, exact);
    sqlite3_bind_blob(client, 1, cle.data(), static_cast<int>(cle.size()), SQLITE_STATIC);
    const bool trouve = sqlite3_step(client) == SQLITE_ROW;
    if (trouve) std::memcpy(c.data(), sqlite3_column_blob(client, 0), c.size());
    sqlite3_reset(client);
    if (!trouve || CFacturationPeriodique::IsClientEnSommeil(c.data())) continue;
    EDate d = RecordGet<EDate>(e.data(), F::kDateDerniere);
    for (;;) {
      d.SetNbMonths(1);
      if (d > fin) break;
      uint8_t* q = lignes.emplace_back().data();
      std::memset(q, 0, Q::kSize);
      std::memcpy(q, e.data() + F::kCodeTiers, Q::CodeClient.width);
      std::memcpy(q + Q::CodeFamClientHeure.offset, c.data() + CClient::kCodeFamille, Q::CodeFamClientHeure.width - 1);
      q[Q::Selectionne.offset] = 1;
      RecordPut(q, Q::DateFacture.offset, d);
      std::memcpy(q + Q::TypePieceModele.offset, e.data() + F::kTypePiece, 9);
      q[Q::EnteteTakeModeleClient.offset] = e[dict::FactPeriode::PieceRecover.offset];
      q[Q::PxMAJLignes.offset] = e[dict::FactPeriode::PxMAJ.offset];
      q[Q::VentesPromotionsApply.offset] = e[dict::FactPeriode::Promotions.offset];
      RecordPut<double>(q, Q::FoundTotalFactureMontant.offset, kPlainTTC);
    }
  }
  sqlite3_finalize(entrees);
  sqlite3_finalize(client);
  return lignes;
}

bool MesurerPrevision(int entrees, int rounds) {
  bench::CompanyDossier dossier("/tmp/bench-factprev-XXXXXX");
  PartyEffects::SetMajCumulsClient([](uint8_t*, bool, double, bool) { return true; });
  if (!Remplir(entrees)) return false;
  // The plain side's copies of the entries and customers, on tables with
  // the dossier's keys.
  sqlite3* db = nullptr;
  sqlite3_open((dossier.folder + "/plain.db").c_str(), &db);
  PlainExec(db, "PRAGMA journal_mode=WAL");
  {
    bench::PlainDictTable sched(db, "sched", dict::FactPeriode::kTableId);
    bench::PlainDictTable cust(db, "cust", dict::Client::kTableId);
    PlainExec(db, "BEGIN");
    CFactPeriode e;
    e.SetReadLinks(false);
    for (long p = e.GetFirst(0); p >= 0; p = e.GetNext()) sched.Insert(std::vector<uint8_t>(Rec(e), Rec(e) + F::kStoredSize));
    GDataTable c(CClient::kTableId);
    c.SetReadLinks(false);
    for (long p = c.GetFirst(0); p >= 0; p = c.GetNext()) cust.Insert(std::vector<uint8_t>(Rec(c), Rec(c) + dict::Client::kSize));
    PlainExec(db, "COMMIT");
  }
  // The period: the last six months of the year due.
  const EDate debut(2024, 1, 1);
  long dates = 0, plainDates = 0;
  CFacturationPeriodique::Prevision lignes, plainLignes;
  GDataTable clients(CClient::kTableId);
  const DKey& cleClient = *clients.GetKeyDesc(0);
  const Alternated a = Alternate(
      rounds, 1,
      [&] {
        SPrintFactPeriodique p;
        p.m_debut = debut;
        p.m_fin = kLimite;
        p.CalculerPrevision();
        dates = 0;
        for (const auto& ligne : p.m_prevision) dates += p.DansPeriode(ligne.data());
        lignes = std::move(p.m_prevision);
      },
      [&] {
        plainLignes = PrevisionSimple(db, cleClient, kLimite);
        plainDates = 0;
        for (const auto& ligne : plainLignes) plainDates += !(RecordGet<EDate>(ligne.data(), Q::DateFacture.offset) < debut);
      });
  sqlite3_close(db);
  // Both made the same lines, byte for byte.
  const bool memes = lignes == plainLignes;
  std::printf("%d entries: %ld dates forecast, plain %ld; %zu lines, %s\n", entrees, dates, plainDates, lignes.size(),
              memes ? "the same lines" : "OTHER LINES");
  std::printf("forecast %7.3f s | plain SQLite %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n", a.framework, a.plain,
              a.ratio, a.low, a.high, rounds);
  PartyEffects::SetMajCumulsClient({});
  return memes && dates == plainDates && dates == 6L * entrees;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const int entrees = argc > 2 ? std::atoi(argv[2]) : 5000;
  const int factures = argc > 3 ? std::atoi(argv[3]) : 2000;
  // A fourth argument "prevision": the forecast only; "preparation": the
  // preparation only.
  const bool prevision = argc > 4 && std::strcmp(argv[4], "prevision") == 0;
  const bool preparation = argc > 4 && std::strcmp(argv[4], "preparation") == 0;
  bool ok = prevision || (MesurerPreparation(entrees / 2, rounds) && MesurerPreparation(entrees, rounds));
  if (preparation) return ok ? 0 : 1;
  ok = ok && (prevision || (MesurerGeneration(factures / 2, rounds) && MesurerGeneration(factures, rounds)));
  ok = ok && MesurerPrevision(entrees / 2, rounds) && MesurerPrevision(entrees, rounds);
  return ok ? 0 : 1;
}
