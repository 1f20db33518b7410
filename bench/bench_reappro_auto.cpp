// The automatic reorder over 50,000 and 100,000 articles with 2 suppliers
// each (10 suppliers), of which one in ten is below its alert stock: the
// run (one transaction writing one supplier order per supplier and a line
// per article) beside plain SQLite reading the same pair, main-supplier
// pair, article and supplier records in supplier order, applying the same
// rule (the current stock against the alert and minimum stocks, raised to
// the pair's multiple) and writing the rows the run writes, in one
// transaction: the order headers and their identities, the lines, each
// ordered article's depot and statistics rows, into tables of the
// dossier's own columns and indexes, and the records the run rewrites (the
// article, the supplier, the document counter), as plain SQL with the
// stored keys made as the tables make them (the row counts checked).
// Both sides read a supplier once for its run of pairs and
// look for an article's main pair only from a pair not marked main.
// Alternated blocks per size; prints each side's time, the ratio with its
// spread, and the growth from one size to the other.
#include <sqlite3.h>

#include <QApplication>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CFourn.h"
#include "business/parties/RegisterPartyEffects.h"
#include "dict/ArtFourn.h"
#include "dict/Article.h"
#include "dict/Fourn.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "dict/PieceID.h"
#include "dict/ArtDepot.h"
#include "dict/Societe.h"
#include "dict/StatArt.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EKeyCodec.h"
#include "framework/orvasse/ESchema.h"
#include "management/wizards/CReapproRun.h"

namespace {

constexpr int kFournisseurs = 10;

std::string CodeArticle(int n) {
  char c[18];
  std::snprintf(c, sizeof c, "A%09d", n);
  return c;
}
std::string CodeFournisseur(int f) {
  char c[12];
  std::snprintf(c, sizeof c, "F%02d", f);
  return c;
}
// One article in ten needs ordering (ten in a row of every hundred, so
// that their main suppliers take turns): stock 0 under an alert of 1,
// else 10.
double StockDe(int n) { return (n / 10) % 10 == 0 ? 0 : 10; }

void FillArticle(uint8_t* a, int n) {
  RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, CodeArticle(n).c_str());
  RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, ("ARTICLE " + std::to_string(n)).c_str());
  RecordPut<int16_t>(a, CArticle::kStatut, CArticle::statutActif);
  a[CArticle::kOption1] = 1;
  RecordPut<double>(a, CArticle::kQteEntrees, StockDe(n));
  RecordPut<double>(a, CArticle::kStockReel, StockDe(n));
  RecordPut<float>(a, CArticle::kSeuilReappro, 1);
  RecordPut<float>(a, CArticle::kStockMaxi, 5);
}
void FillPaire(uint8_t* p, int n, int k) {
  RecordPutText(p, CArtFourn::kCodeArticle, CArtFourn::kCodeArticleSize, CodeArticle(n).c_str());
  RecordPutText(p, CArtFourn::kCodeFournisseur, CArtFourn::kCodeFournisseurSize,
                CodeFournisseur((n + k) % kFournisseurs).c_str());
  p[CArtFourn::kPrincipal] = k == 0 ? 1 : 0;
  RecordPut<float>(p, CArtFourn::kMultipleReappro, 4);
}

// A row written into a table of the dossier's own layout (copied into the
// plain database): the record and each stored key's column, as the
// dossier's tables store them; with `upsert`, a row whose unique key is
// there already has its record replaced.
struct ReapproPlainTable {
  sqlite3_stmt* insert = nullptr;
  std::vector<const DKey*> keys;
  std::unique_ptr<EDataTable> table;
  std::string key;
  bool Prepare(sqlite3* db, const char* name, unsigned id, bool upsert) {
    table = std::make_unique<EDataTable>(static_cast<int>(id), nullptr);
    std::string columns = "rec", values = "?1";
    sqlite3_stmt* info = PlainPrepare(db, ("PRAGMA table_info(\"" + std::string(name) + "\")").c_str());
    while (info && sqlite3_step(info) == SQLITE_ROW) {
      const std::string column = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
      if (column.size() < 2 || column[0] != 'k') continue;
      keys.push_back(table->GetKeyDesc(std::atoi(column.c_str() + 1)));
      columns += ", " + column;
      values += ", ?" + std::to_string(keys.size() + 1);
    }
    sqlite3_finalize(info);
    insert = PlainPrepare(db, ("INSERT INTO \"" + std::string(name) + "\"(" + columns + ") VALUES(" + values + ")" +
                               (upsert ? " ON CONFLICT DO UPDATE SET rec = excluded.rec" : "")).c_str());
    return insert && !keys.empty();
  }
  bool Write(const std::vector<uint8_t>& record) {
    sqlite3_bind_blob(insert, 1, record.data(), static_cast<int>(record.size()), SQLITE_TRANSIENT);
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] && EKeyCodec::EncodeRecord(*keys[i], record.data(), key))
        sqlite3_bind_blob(insert, static_cast<int>(i) + 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      else sqlite3_bind_null(insert, static_cast<int>(i) + 2);
    }
    const bool ok = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_reset(insert);
    return ok;
  }
};

struct Plain {
  sqlite3* db = nullptr;
  sqlite3_stmt *paires = nullptr, *principal = nullptr, *article = nullptr, *fournisseur = nullptr,
               *majArticle = nullptr, *majFournisseur = nullptr, *majSociete = nullptr;
  ReapproPlainTable pieces, identites, lignes, depots, statistiques;
  std::vector<uint8_t> a, f, p, m, societe;
  long lignesEcrites = 0;
  long ecrits[5] = {};  // the last run's orders, identities, lines, depot and statistics rows
};

// The plain side's tables, filled with the same records.
bool RemplirPlain(Plain& s, const std::string& path, const std::string& dossierPath, int articles) {
  sqlite3_open(path.c_str(), &s.db);
  PlainExec(s.db, "PRAGMA journal_mode=WAL");
  PlainExec(s.db, "CREATE TABLE art(pos INTEGER PRIMARY KEY, rec BLOB, k0 BLOB)");
  PlainExec(s.db, "CREATE INDEX art_k0 ON art(k0)");
  PlainExec(s.db, "CREATE TABLE fourn(pos INTEGER PRIMARY KEY, rec BLOB, k0 BLOB)");
  PlainExec(s.db, "CREATE INDEX fourn_k0 ON fourn(k0)");
  PlainExec(s.db, "CREATE TABLE paire(pos INTEGER PRIMARY KEY, rec BLOB, k1 BLOB, k2 BLOB)");
  PlainExec(s.db, "CREATE INDEX paire_k1 ON paire(k1, pos)");
  PlainExec(s.db, "CREATE INDEX paire_k2 ON paire(k2)");
  PlainExec(s.db, "CREATE TABLE soc(pos INTEGER PRIMARY KEY, rec BLOB)");
  // The tables a run writes into, with the dossier's own columns and
  // indexes.
  {
    sqlite3* dossier = nullptr;
    sqlite3_open_v2(dossierPath.c_str(), &dossier, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* schema = PlainPrepare(
        dossier, "SELECT sql FROM sqlite_master WHERE tbl_name IN ('Piece', 'PieceID', 'Ligne', 'ArtDepot', 'StatArt') "
                 "AND sql IS NOT NULL ORDER BY type DESC");
    while (schema && sqlite3_step(schema) == SQLITE_ROW)
      PlainExec(s.db, reinterpret_cast<const char*>(sqlite3_column_text(schema, 0)));
    sqlite3_finalize(schema);
    sqlite3_close(dossier);
  }
  PlainExec(s.db, "BEGIN");
  sqlite3_stmt* ia = PlainPrepare(s.db, "INSERT INTO art(rec, k0) VALUES(?1, ?2)");
  sqlite3_stmt* ip = PlainPrepare(s.db, "INSERT INTO paire(rec, k1, k2) VALUES(?1, ?2, ?3)");
  sqlite3_stmt* iff = PlainPrepare(s.db, "INSERT INTO fourn(rec, k0) VALUES(?1, ?2)");
  std::vector<uint8_t> a(dict::Article::kSize), p(dict::ArtFourn::kSize), f(dict::Fourn::kSize);
  for (int n = 0; n < articles; ++n) {
    std::fill(a.begin(), a.end(), 0);
    FillArticle(a.data(), n);
    sqlite3_bind_blob(ia, 1, a.data(), static_cast<int>(a.size()), SQLITE_STATIC);
    sqlite3_bind_blob(ia, 2, a.data(), CArticle::kCodeArtSize, SQLITE_STATIC);
    if (sqlite3_step(ia) != SQLITE_DONE) return false;
    sqlite3_reset(ia);
    for (int k = 0; k < 2; ++k) {
      std::fill(p.begin(), p.end(), 0);
      FillPaire(p.data(), n, k);
      uint8_t k1[CArtFourn::kCodeFournisseurSize + CArtFourn::kCodeArticleSize];
      std::memcpy(k1, p.data() + CArtFourn::kCodeFournisseur, CArtFourn::kCodeFournisseurSize);
      std::memcpy(k1 + CArtFourn::kCodeFournisseurSize, p.data(), CArtFourn::kCodeArticleSize);
      uint8_t k2[CArtFourn::kCodeArticleSize + 1];
      std::memcpy(k2, p.data(), CArtFourn::kCodeArticleSize);
      k2[CArtFourn::kCodeArticleSize] = p[CArtFourn::kPrincipal];
      sqlite3_bind_blob(ip, 1, p.data(), static_cast<int>(p.size()), SQLITE_STATIC);
      sqlite3_bind_blob(ip, 2, k1, sizeof k1, SQLITE_STATIC);
      sqlite3_bind_blob(ip, 3, k2, sizeof k2, SQLITE_STATIC);
      if (sqlite3_step(ip) != SQLITE_DONE) return false;
      sqlite3_reset(ip);
    }
  }
  for (int i = 0; i < kFournisseurs; ++i) {
    std::fill(f.begin(), f.end(), 0);
    RecordPutText(f.data(), CFourn::kCode, CFourn::kTailleCode, CodeFournisseur(i).c_str());
    sqlite3_bind_blob(iff, 1, f.data(), static_cast<int>(f.size()), SQLITE_STATIC);
    sqlite3_bind_blob(iff, 2, f.data(), CFourn::kTailleCode, SQLITE_STATIC);
    if (sqlite3_step(iff) != SQLITE_DONE) return false;
    sqlite3_reset(iff);
  }
  s.societe.assign(dict::Societe::kSize, 0);
  sqlite3_stmt* is = PlainPrepare(s.db, "INSERT INTO soc(pos, rec) VALUES(1, ?1)");
  sqlite3_bind_blob(is, 1, s.societe.data(), static_cast<int>(s.societe.size()), SQLITE_STATIC);
  if (sqlite3_step(is) != SQLITE_DONE) return false;
  sqlite3_finalize(is);
  PlainExec(s.db, "COMMIT");
  for (sqlite3_stmt* st : {ia, ip, iff}) sqlite3_finalize(st);
  s.paires = PlainPrepare(s.db, "SELECT pos, rec FROM paire ORDER BY k1, pos");
  s.principal = PlainPrepare(s.db, "SELECT pos, rec FROM paire WHERE k2 = ?1");
  s.article = PlainPrepare(s.db, "SELECT pos, rec FROM art WHERE k0 = ?1");
  s.fournisseur = PlainPrepare(s.db, "SELECT pos, rec FROM fourn WHERE k0 = ?1");
  s.majArticle = PlainPrepare(s.db, "UPDATE art SET rec = ?1 WHERE pos = ?2");
  s.majFournisseur = PlainPrepare(s.db, "UPDATE fourn SET rec = ?1 WHERE pos = ?2");
  s.majSociete = PlainPrepare(s.db, "UPDATE soc SET rec = ?1 WHERE pos = 1");
  if (!s.pieces.Prepare(s.db, "Piece", dict::Piece::kTableId, false) ||
      !s.identites.Prepare(s.db, "PieceID", dict::PieceID::kTableId, false) ||
      !s.lignes.Prepare(s.db, "Ligne", dict::Ligne::kTableId, false) ||
      !s.depots.Prepare(s.db, "ArtDepot", dict::ArtDepot::kTableId, true) ||
      !s.statistiques.Prepare(s.db, "StatArt", dict::StatArt::kTableId, true))
    return false;
  s.a.resize(dict::Article::kSize);
  s.f.resize(dict::Fourn::kSize);
  s.p.resize(dict::ArtFourn::kSize);
  s.m.resize(dict::ArtFourn::kSize);
  return true;
}

bool Lire(sqlite3_stmt* st, const void* key, int size, std::vector<uint8_t>& into, sqlite3_int64* pos = nullptr) {
  sqlite3_bind_blob(st, 1, key, size, SQLITE_STATIC);
  const bool trouve = sqlite3_step(st) == SQLITE_ROW;
  if (trouve && pos) *pos = sqlite3_column_int64(st, 0);
  if (trouve)
    std::memcpy(into.data(), sqlite3_column_blob(st, 1),
                std::min<size_t>(into.size(), static_cast<size_t>(sqlite3_column_bytes(st, 1))));
  sqlite3_reset(st);
  return trouve;
}

// Replaces the record at `pos` through `update` (record ?1, position ?2).
void ReapproPlainMaj(sqlite3_stmt* update, const std::vector<uint8_t>& record, sqlite3_int64 pos) {
  sqlite3_bind_blob(update, 1, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
  sqlite3_bind_int64(update, 2, pos);
  sqlite3_step(update);
  sqlite3_reset(update);
}

// The same walk and rule, the same rows written in one transaction: per
// supplier an order and its identity, the document counter taken and the
// supplier's record rewritten; per article a line, its record rewritten
// (the quantity on order) and its depot and statistics rows.
void LancerPlain(Plain& s) {
  PlainExec(s.db, "BEGIN");
  std::vector<uint8_t> entete(dict::Piece::kSize), ligne(dict::Ligne::kSize), identite(dict::PieceID::kSize),
      depot(dict::ArtDepot::kSize), statistique(dict::StatArt::kSize);
  std::string precedent, lu;
  bool existe = false;
  int32_t numero = 0, groupe = 0;
  sqlite3_int64 posArticle = 0, posFournisseur = 0;
  double commande = 0;
  s.lignesEcrites = 0;
  for (long& n : s.ecrits) n = 0;
  auto terminer = [&] {
    if (precedent.empty()) return;
    RecordPut<double>(s.f.data(), dict::Fourn::kSize - sizeof(double), commande);
    ReapproPlainMaj(s.majFournisseur, s.f, posFournisseur);
  };
  while (sqlite3_step(s.paires) == SQLITE_ROW) {
    std::memcpy(s.p.data(), sqlite3_column_blob(s.paires, 1), s.p.size());
    uint8_t k2[CArtFourn::kCodeArticleSize + 1];
    std::memcpy(k2, s.p.data(), CArtFourn::kCodeArticleSize);
    k2[CArtFourn::kCodeArticleSize] = 1;
    if (!s.p[CArtFourn::kPrincipal] && Lire(s.principal, k2, sizeof k2, s.m) &&
        std::memcmp(s.m.data() + CArtFourn::kCodeFournisseur, s.p.data() + CArtFourn::kCodeFournisseur,
                    CArtFourn::kCodeFournisseurSize) != 0)
      continue;
    if (!Lire(s.article, s.p.data(), CArticle::kCodeArtSize, s.a, &posArticle)) continue;
    const std::string code(reinterpret_cast<const char*>(s.p.data() + CArtFourn::kCodeFournisseur));
    if (code != lu) {
      lu = code;
      existe = Lire(s.fournisseur, s.p.data() + CArtFourn::kCodeFournisseur, CFourn::kTailleCode, s.f, &posFournisseur);
    }
    if (!existe) continue;
    const uint8_t* a = s.a.data();
    if (a[CArticle::kTypeArt] == 2 || a[CArticle::kTypeArt] == 3 || !a[CArticle::kOption1]) continue;
    const double dispo = RecordGet<double>(a, CArticle::kStockReel);
    const double seuil = RecordGet<float>(a, CArticle::kSeuilReappro), mini = RecordGet<float>(a, CArticle::kStockMaxi);
    if (dispo > seuil || dispo >= mini) continue;
    const double multiple = RecordGet<float>(s.p.data(), CArtFourn::kMultipleReappro);
    double q = mini - dispo;
    if (multiple != 0) q = std::ceil(q / multiple) * multiple;
    const std::string fournisseur(reinterpret_cast<const char*>(s.p.data() + CArtFourn::kCodeFournisseur));
    if (fournisseur != precedent) {
      terminer();
      precedent = fournisseur;
      commande = 0;
      std::fill(entete.begin(), entete.end(), 0);
      entete[0] = TypePiece::kCommandeFournisseur;
      ++numero;
      std::memcpy(entete.data() + CPiece::kNumeroPiece, &numero, sizeof numero);
      std::memcpy(entete.data() + CPiece::kCodeTiers, s.f.data(), CFourn::kTailleCode);
      s.ecrits[0] += s.pieces.Write(entete);
      std::fill(identite.begin(), identite.end(), 0);
      RecordPut<int32_t>(identite.data(), dict::PieceID::IdPiece.offset, numero);
      std::memcpy(identite.data() + dict::PieceID::TypePiece.offset, entete.data(), CPiece::kTailleIdentite);
      s.ecrits[1] += s.identites.Write(identite);
      RecordPut<int32_t>(s.societe.data(), dict::Societe::kSize - sizeof(int32_t), numero);
      sqlite3_bind_blob(s.majSociete, 1, s.societe.data(), static_cast<int>(s.societe.size()), SQLITE_STATIC);
      sqlite3_step(s.majSociete);
      sqlite3_reset(s.majSociete);
      groupe = 0;
    }
    std::fill(ligne.begin(), ligne.end(), 0);
    std::memcpy(ligne.data(), entete.data(), CPiece::kTailleIdentite);
    ++groupe;
    RecordPut<int32_t>(ligne.data(), CLigne::kGroupe, groupe);
    std::memcpy(ligne.data() + CLigne::kCodeArticle, a, CArticle::kCodeArtSize);
    RecordPut<double>(ligne.data(), CLigne::kQuantite, q);
    RecordPut<int32_t>(ligne.data(), dict::Ligne::IdLigne.offset, static_cast<int32_t>(s.lignesEcrites + 1));
    s.ecrits[2] += s.lignes.Write(ligne);
    commande += q;
    RecordPut<double>(s.a.data(), dict::Article::QteCdeFourn.offset,
                      RecordGet<double>(s.a.data(), dict::Article::QteCdeFourn.offset) + q);
    ReapproPlainMaj(s.majArticle, s.a, posArticle);
    std::fill(depot.begin(), depot.end(), 0);
    std::memcpy(depot.data() + dict::ArtDepot::CodeArticle.offset, a, dict::ArtDepot::CodeArticle.width);
    RecordPut<double>(depot.data(), dict::ArtDepot::Reste.offset, q);
    s.ecrits[3] += s.depots.Write(depot);
    std::fill(statistique.begin(), statistique.end(), 0);
    std::memcpy(statistique.data() + dict::StatArt::CodeArt.offset, a, dict::StatArt::CodeArt.width);
    RecordPut<int16_t>(statistique.data(), dict::StatArt::Annee.offset, 2027);
    s.ecrits[4] += s.statistiques.Write(statistique);
    ++s.lignesEcrites;
  }
  terminer();
  sqlite3_reset(s.paires);
  PlainExec(s.db, "COMMIT");
}

// Takes the orders of a run away again (untimed).
void EffacerCommandes() {
  uint8_t type = TypePiece::kCommandeFournisseur;
  for (const unsigned id : {static_cast<unsigned>(dict::Piece::kTableId), static_cast<unsigned>(dict::Ligne::kTableId)}) {
    GDataTable t(id);
    t.SetReadLinks(false);
    t.StartTransaction();
    t.SetKeyRange(0, &type, 1, &type, 1);
    for (long p = t.GetFirst(0); p >= 0; p = t.GetFirst(0))
      if (!t.DeleteOne()) break;
    t.CloseTransaction();
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 2;
  double temps[2] = {};
  // A second argument: one size only (to look into it).
  const int seule = argc > 2 ? std::atoi(argv[2]) : 0;
  for (int essai = 0; essai < (seule ? 1 : 2); ++essai) {
    const int articles = seule ? seule : essai == 0 ? 50000 : 100000;
    bench::CompanyDossier dossier("/tmp/bench-reappro-XXXXXX");
    // A saved order moves its supplier's running figures.
    RegisterPartyEffects();
    {
      CArticle table;
      CArtFourn paires;
      CFourn fournisseurs;
      table.StartTransaction();
      for (int i = 0; i < kFournisseurs; ++i) {
        fournisseurs.InitBuffer();
        RecordPutText(static_cast<uint8_t*>(fournisseurs.GetBuffer()), CFourn::kCode, CFourn::kTailleCode,
                      CodeFournisseur(i).c_str());
        if (fournisseurs.Insert() < 0) return 1;
      }
      for (int n = 0; n < articles; ++n) {
        table.InitBuffer();
        FillArticle(static_cast<uint8_t*>(table.GetBuffer()), n);
        if (table.GDataTable::Insert() < 0) return 1;
        for (int k = 0; k < 2; ++k) {
          paires.InitBuffer();
          FillPaire(static_cast<uint8_t*>(paires.GetBuffer()), n, k);
          if (paires.GDataTable::Insert() < 0) return 1;
        }
      }
      table.CloseTransaction();
    }
    Plain plain;
    if (!RemplirPlain(plain, dossier.folder + "/plain.db", dossier.folder + "/" + ESchema::kDatabaseFile, articles)) {
      std::fprintf(stderr, "the plain tables do not prepare\n");
      return 1;
    }
    long lignesRun = 0;
    auto run = [&] {
      CReapproRun reappro;
      // The current stock alone, as the plain side: the orders of a run,
      // taken away between the blocks, leave their quantities on order.
      CReapproRun::Options options;
      options.mode = CReapproRun::modeStock;
      const CReapproRun::Resultat r = reappro.Lancer(options);
      if (r != CReapproRun::Resultat::commandes) {
        std::fprintf(stderr, "the run wrote nothing (%d): %s\n", static_cast<int>(r), reappro.GetErreur().GetString());
        std::abort();
      }
      lignesRun = static_cast<long>(reappro.GetCommandes().size());
    };
    const Alternated a = Alternate(
        rounds, 1, run, [&] { LancerPlain(plain); },
        [&] {
          EffacerCommandes();
          PlainExec(plain.db, "DELETE FROM Ligne");
          PlainExec(plain.db, "DELETE FROM Piece");
          PlainExec(plain.db, "DELETE FROM PieceID");
        });
    temps[essai] = a.framework;
    // The rows the plain side's last run wrote, beside the run's orders.
    const long* e = plain.ecrits;
    std::printf("%6d articles x 2 suppliers: %ld orders; plain %ld orders (%ld identities), %ld lines, %ld depot and %ld "
                "statistics rows\n",
                articles, lignesRun, e[0], e[1], e[2], e[3], e[4]);
    if (e[0] != lignesRun || e[1] != lignesRun || e[2] != plain.lignesEcrites || e[3] != e[2] || e[4] != e[2]) return 1;
    std::printf("reorder run %7.2f s | plain SQLite %7.3f s | ratio %.1f (%.1f-%.1f, %d rounds)\n", a.framework,
                a.plain, a.ratio, a.low, a.high, rounds);
    for (sqlite3_stmt* st : {plain.paires, plain.principal, plain.article, plain.fournisseur, plain.majArticle,
                             plain.majFournisseur, plain.majSociete, plain.pieces.insert, plain.identites.insert,
                             plain.lignes.insert, plain.depots.insert, plain.statistiques.insert})
      sqlite3_finalize(st);
    sqlite3_close(plain.db);
  }
  std::printf("growth 50,000 -> 100,000 articles: x%.2f\n", temps[0] > 0 ? temps[1] / temps[0] : 0);
  return 0;
}
