// Saving a 50-line invoice (or of the lines the first argument gives) with two
// payments (and the due dates they settle) through the working copy's save,
// beside plain SQLite writing the same rows in one transaction per invoice:
// the rows each save inserted and changed, read from the dossier after it,
// into the dossier's own tables and indexes. The two run alternated invoice by
// invoice and the ratio is printed with its spread. Then opens saved invoices
// again for editing (finding the header, a new working copy filled from the
// invoice) beside plain SQLite reading the same rows into a temporary database
// of the same tables and indexes (made once, emptied at each opening),
// alternated the same way. Last, saves alternated with the article
// statistics bookings of the saved invoice's lines replayed alone: the
// save's time over that of the save without them. Both dossier databases
// are in WAL mode with synchronous=FULL.
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CStatArt.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLigDesc.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/RegisterPartyEffects.h"
#include "dict/Ligne.h"
#include "dict/StatArt.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "tests/data/TestAppServices.h"
#include "tests/fixtures/CopieFacture.h"

namespace {

constexpr int kPieces = 100, kArticles = 10, kOuvertures = 40;
// Lines of an invoice: 50 unless the first argument tells.
int g_lignes = 50;
constexpr double kPaiements[] = {60, 40};

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

double Secondes(std::chrono::steady_clock::time_point debut) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

// A new invoice of 50 article lines and two payments in `copie`.
bool PreparerCopie(CPiece& pieces, CPiece& copie, const uint8_t* societe) {
  return essai::RemplirCopieFacture(
      pieces, copie, societe, g_lignes,
      [](uint8_t* l, int i) {
        std::snprintf(reinterpret_cast<char*>(l + CLigne::kCodeArticle), dict::Ligne::CodeArticle.width, "A%02d",
                      i % kArticles);
        RecordPut(l, CLigne::kQuantite, 1.0 + i % 3);
      },
      kPaiements);
}

// One value of a stored row, kept with its type.
struct Valeur {
  int type = SQLITE_NULL;
  sqlite3_int64 entier = 0;
  double reel = 0;
  std::string octets;
};
using Ligne = std::vector<Valeur>;

Ligne LireLigne(sqlite3_stmt* st) {
  Ligne l(sqlite3_column_count(st));
  for (int i = 0; i < static_cast<int>(l.size()); ++i) {
    Valeur& v = l[i];
    v.type = sqlite3_column_type(st, i);
    if (v.type == SQLITE_INTEGER) v.entier = sqlite3_column_int64(st, i);
    else if (v.type == SQLITE_FLOAT) v.reel = sqlite3_column_double(st, i);
    else if (v.type != SQLITE_NULL)
      v.octets.assign(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
  }
  return l;
}

void Lier(sqlite3_stmt* st, const Ligne& l) {
  for (int i = 0; i < static_cast<int>(l.size()); ++i) {
    const Valeur& v = l[i];
    if (v.type == SQLITE_INTEGER) sqlite3_bind_int64(st, i + 1, v.entier);
    else if (v.type == SQLITE_FLOAT) sqlite3_bind_double(st, i + 1, v.reel);
    else if (v.type == SQLITE_TEXT) sqlite3_bind_text(st, i + 1, v.octets.data(), static_cast<int>(v.octets.size()), SQLITE_STATIC);
    else if (v.type == SQLITE_BLOB) sqlite3_bind_blob(st, i + 1, v.octets.data(), static_cast<int>(v.octets.size()), SQLITE_STATIC);
    else sqlite3_bind_null(st, i + 1);
  }
}

// Every table of a database: its rows by rowid, with the rowid first.
using Contenu = std::map<std::string, std::map<sqlite3_int64, Ligne>>;
Contenu Lire(sqlite3* db) {
  Contenu c;
  std::vector<std::string> tables;
  sqlite3_stmt* st = PlainPrepare(db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'");
  while (sqlite3_step(st) == SQLITE_ROW) tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  for (const std::string& t : tables) {
    auto& rows = c[t];
    st = PlainPrepare(db, ("SELECT rowid, * FROM \"" + t + "\"").c_str());
    while (sqlite3_step(st) == SQLITE_ROW) rows[sqlite3_column_int64(st, 0)] = LireLigne(st);
    sqlite3_finalize(st);
  }
  return c;
}

bool Egal(const Ligne& a, const Ligne& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].type != b[i].type || a[i].entier != b[i].entier || a[i].reel != b[i].reel || a[i].octets != b[i].octets)
      return false;
  return true;
}


// Opens saved invoices again for editing, alternated with plain SQLite
// reading the same rows (those each save inserted in the working copy's
// tables) into a temporary database of the same tables and indexes.
void Ouvertures(const Contenu& avant, const Contenu& apres, const std::string& base,
                const std::vector<std::pair<std::string, int32_t>>& numeros) {
  std::vector<std::string> tables;
  {
    CPieceTemp copie;
    for (EDataTable* t : std::initializer_list<EDataTable*>{&copie, copie.GetLignes(), copie.GetLignesComp(),
                                                            copie.GetPaiements(), copie.GetEcheances(),
                                                            &copie.GetLignes()->Descriptions()})
      tables.emplace_back(t->GetRubric()->GetFileName().GetString());
  }
  // Each table's rows inserted by the saves, invoice by invoice.
  std::map<std::string, std::vector<sqlite3_int64>> inseres;
  for (const std::string& table : tables) {
    const auto trouve = apres.find(table);
    if (trouve == apres.end()) continue;
    const auto ancien = avant.find(table);
    for (const auto& [rowid, ligne] : trouve->second)
      if (ancien == avant.end() || !ancien->second.count(rowid)) inseres[table].push_back(rowid);
  }
  sqlite3* source = nullptr;
  sqlite3_open_v2(base.c_str(), &source, SQLITE_OPEN_READONLY, nullptr);
  std::vector<std::string> definitions;
  std::map<std::string, sqlite3_stmt*> lecture;
  for (const std::string& table : tables) {
    sqlite3_stmt* st = PlainPrepare(source, "SELECT sql FROM sqlite_master WHERE tbl_name = ?1 AND sql IS NOT NULL "
                                            "ORDER BY type = 'index'");
    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) definitions.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    lecture[table] = PlainPrepare(source, ("SELECT * FROM \"" + table + "\" WHERE rowid = ?1").c_str());
  }
  // The plain side's working copy: one temporary database with the same
  // tables and indexes, made once with its statements, emptied and filled
  // again at every opening, as a program that keeps it would.
  sqlite3* copie = nullptr;
  sqlite3_open("", &copie);
  for (const std::string& sql : definitions) PlainExec(copie, sql.c_str());
  std::map<std::string, sqlite3_stmt*> ecriture, vidage;
  for (const std::string& table : tables) {
    if (inseres[table].size() < numeros.size()) continue;
    const int colonnes = sqlite3_column_count(lecture[table]);
    std::string marques = "?";
    for (int i = 1; i < colonnes; ++i) marques += ", ?";
    ecriture[table] = PlainPrepare(copie, ("INSERT INTO \"" + table + "\" VALUES(" + marques + ")").c_str());
    vidage[table] = PlainPrepare(copie, ("DELETE FROM \"" + table + "\"").c_str());
  }
  const int n = std::min<int>(kOuvertures, static_cast<int>(numeros.size()));
  int suivantCopie = 0, suivantPlain = 0;
  size_t lignesLues = 0;
  const Alternated a = Alternate(
      n, 1,
      [&] {
        CPiece pieces;
        const auto& [prefixe, numero] = numeros[suivantCopie++ % numeros.size()];
        if (pieces.GetPiece(TypePiece::kFacture, prefixe.c_str(), numero) < 0) std::abort();
        CPieceTemp copie;
        if (!pieces.CreerCopieTravail(copie, nullptr, 0)) std::abort();
      },
      [&] {
        const size_t piece = suivantPlain++ % numeros.size();
        PlainExec(copie, "BEGIN");
        for (const auto& [table, ecrire] : ecriture) {
          sqlite3_step(vidage[table]);
          sqlite3_reset(vidage[table]);
          const auto& rowids = inseres[table];
          const size_t par = rowids.size() / numeros.size();
          sqlite3_stmt* lire = lecture[table];
          const int colonnes = sqlite3_column_count(lire);
          for (size_t i = piece * par; i < (piece + 1) * par; ++i) {
            sqlite3_bind_int64(lire, 1, rowids[i]);
            if (sqlite3_step(lire) == SQLITE_ROW) {
              for (int c = 0; c < colonnes; ++c) sqlite3_bind_value(ecrire, c + 1, sqlite3_column_value(lire, c));
              sqlite3_step(ecrire);
              sqlite3_reset(ecrire);
              ++lignesLues;
            }
            sqlite3_reset(lire);
          }
        }
        PlainExec(copie, "COMMIT");
      });
  for (auto& [table, st] : ecriture) sqlite3_finalize(st);
  for (auto& [table, st] : vidage) sqlite3_finalize(st);
  sqlite3_close(copie);
  for (auto& [table, st] : lecture) sqlite3_finalize(st);
  sqlite3_close(source);
  std::printf("reopening an invoice: %zu rows per invoice on the plain side\n", lignesLues / (n + 1));
  PrintAlternated("open for editing", n, a);
}

// What one save wrote: the rows it inserted and the rows it changed.
struct Ecrits {
  std::map<std::string, std::vector<Ligne>> inseres, modifies;
  size_t nInseres = 0, nModifies = 0;
};

Ecrits Difference(const Contenu& avant, const Contenu& apres) {
  Ecrits e;
  for (const auto& [table, rows] : apres) {
    const auto trouve = avant.find(table);
    for (const auto& [rowid, ligne] : rows) {
      const auto ancien = trouve == avant.end() ? nullptr : &trouve->second;
      const auto a = ancien ? ancien->find(rowid) : rows.end();
      if (!ancien || a == ancien->end()) e.inseres[table].push_back(ligne), ++e.nInseres;
      else if (!Egal(a->second, ligne)) e.modifies[table].push_back(ligne), ++e.nModifies;
    }
  }
  return e;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) g_lignes = std::atoi(argv[1]);
  char name[] = "/tmp/bench-enregistrement-XXXXXX";
  const std::string folder = mkdtemp(name);
  const std::string base = folder + "/" + ESchema::kDatabaseFile;
  double tempsCopie = 0;
  int copies = 0, rounds = kPieces - 3;
  size_t inseres = 0, modifies = 0;
  Alternated a;
  {
    DDicoHandler dico;
    ESchema schema;
    TestAppServices app;
    if (!bench::OpenDossier(dico, schema, app, folder)) return 1;
    RegisterPartyEffects();
    {
      CSociete societe;
      if (societe.InitSociete() < 0) return 1;
      app.SetSociete(&societe);
      CDepot().ChargerCache();
      CClient clients;
      clients.InitBuffer();
      std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kCode, "C1");
      if (clients.Insert() < 0) return 1;
      CArticle articles;
      for (int i = 0; i < kArticles; ++i) {
        articles.InitBuffer();
        std::snprintf(static_cast<char*>(articles.GetBuffer()), CArticle::kCodeArtSize, "A%02d", i);
        if (articles.Insert() < 0) return 1;
      }
      CPiece pieces;
      std::unique_ptr<CPieceTemp> copie;
      std::vector<std::pair<std::string, int32_t>> numeros;
      auto preparer = [&] {
        const auto debut = std::chrono::steady_clock::now();
        copie = std::make_unique<CPieceTemp>();
        if (!PreparerCopie(pieces, *copie, R(societe))) std::abort();
        tempsCopie += Secondes(debut);
        ++copies;
      };
      auto enregistrer = [&] {
        if (!pieces.EnregistrerCopieTravail(false, *copie)) {
          std::fprintf(stderr, "%s\n", pieces.GetErreurEnregistrement().GetString());
          std::abort();
        }
        char prefixe[CPiece::kTaillePrefixe + 1] = {};
        int32_t numero = 0;
        pieces.GetPrefixeNumero(prefixe, numero);
        numeros.emplace_back(prefixe, numero);
      };
      // One invoice first, so that both sides start from warm tables.
      preparer();
      enregistrer();
      numeros.clear();

      // The plain database: the dossier's tables, indexes and rows.
      sqlite3* source = nullptr;
      sqlite3_open_v2(base.c_str(), &source, SQLITE_OPEN_READONLY, nullptr);
      sqlite3* db = nullptr;
      sqlite3_open((folder + "/plain.db").c_str(), &db);
      PlainExec(db, "PRAGMA journal_mode=WAL");
      PlainExec(db, "PRAGMA synchronous=FULL");
      {
        sqlite3_stmt* st =
            PlainPrepare(source, "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%'");
        while (sqlite3_step(st) == SQLITE_ROW) PlainExec(db, reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
      }
      std::map<std::string, sqlite3_stmt*> insertion, miseAJour;
      auto cible = [&](const std::string& table, bool remplacer) {
        sqlite3_stmt*& st = (remplacer ? miseAJour : insertion)[table];
        if (!st) {
          std::string noms, marques = "?";
          sqlite3_stmt* info = PlainPrepare(source, ("SELECT name FROM pragma_table_info('" + table + "')").c_str());
          while (sqlite3_step(info) == SQLITE_ROW) {
            noms += std::string(", \"") + reinterpret_cast<const char*>(sqlite3_column_text(info, 0)) + "\"";
            marques += ", ?";
          }
          sqlite3_finalize(info);
          st = PlainPrepare(db, ((remplacer ? "REPLACE" : "INSERT") + std::string(" INTO \"") + table + "\"(rowid" + noms +
                                 ") VALUES(" + marques + ")")
                                    .c_str());
        }
        return st;
      };
      auto ecrire = [&](const Ecrits& e) {
        PlainExec(db, "BEGIN");
        for (const auto* lignes : {&e.inseres, &e.modifies})
          for (const auto& [table, rows] : *lignes) {
            sqlite3_stmt* st = cible(table, lignes == &e.modifies);
            for (const Ligne& l : rows) {
              Lier(st, l);
              if (sqlite3_step(st) != SQLITE_DONE) std::fprintf(stderr, "%s: %s\n", table.c_str(), sqlite3_errmsg(db));
              sqlite3_reset(st);
            }
          }
        PlainExec(db, "COMMIT");
      };
      Contenu dernier = Lire(source);
      ecrire(Difference(Contenu(), dernier));
      const Contenu avant = dernier;

      // Each save is followed, out of the timing, by reading what it wrote,
      // which a later plain block writes in one transaction, and by the
      // next working copy.
      auto lireEcrits = [&] {
        Contenu maintenant = Lire(source);
        Ecrits ecrits = Difference(dernier, maintenant);
        inseres += ecrits.nInseres;
        modifies += ecrits.nModifies;
        dernier = std::move(maintenant);
        preparer();
        return ecrits;
      };
      preparer();
      a = AlternateSavesOneAhead<Ecrits>(rounds, enregistrer, lireEcrits, ecrire);

      for (auto& [table, st] : insertion) sqlite3_finalize(st);
      for (auto& [table, st] : miseAJour) sqlite3_finalize(st);
      sqlite3_close(db);
      sqlite3_close(source);
      copie.reset();
      Ouvertures(avant, dernier, base, numeros);
      // The share of the article statistics in a save: saves alternated
      // with the bookings of the last saved invoice's lines alone, replayed
      // as the save's stock update books them (the record sought or made,
      // the line booked with its margin, in one transaction), the save
      // without them being the difference.
      std::vector<std::vector<uint8_t>> lignesSauvees;
      auto relire = [&] {
        lignesSauvees.clear();
        pieces.SetKeyRangeLignes();
        GDataTable& lignes = *pieces.GetLignes();
        for (long pos = lignes.GetFirst(CLigne::kCleLigne); pos >= 0; pos = lignes.GetNext())
          lignesSauvees.emplace_back(R(lignes), R(lignes) + lignes.GetSizeBuffer());
        preparer();
      };
      CArticle articlesStat;
      CStatArt stats;
      long reservations = 0;
      auto reserver = [&] {
        if (!stats.StartTransaction()) std::abort();
        for (const std::vector<uint8_t>& l : lignesSauvees) {
          if (l[CLigne::kTypeLigne] != CLigne::kLigneArticle) continue;
          char code[CArticle::kCodeArtSize] = {};
          std::memcpy(code, l.data() + CLigne::kCodeArticle, sizeof code - 1);
          if (articlesStat.GetEqual(0, code, sizeof code) < 0) continue;
          const double q = RecordGet<double>(l.data(), CLigne::kQuantite);
          CStatArt::Mouvement m(q, q * RecordGet<double>(l.data(), CLigne::kPxRevient), true, 1);
          m.avecMarges = true;
          const Chaine depot(reinterpret_cast<const char*>(l.data() + CLigne::kCodeDepot));
          if (!stats.SeekStat(R(articlesStat), depot, CStatArt::AnneeLigne(l.data(), false), true) ||
              !stats.MajStatLigne(l.data(), R(articlesStat), m))
            std::abort();
          ++reservations;
        }
        if (!stats.CloseTransaction()) std::abort();
      };
      bool sauve = false;
      const int tours = std::max(10, rounds / 4);
      preparer();
      enregistrer();
      relire();
      const Alternated b = Alternate(
          tours, 1, [&] { enregistrer(), sauve = true; }, reserver,
          [&] {
            if (sauve) relire();
            sauve = false;
          });
      if (reservations == 0) {
        std::fprintf(stderr, "no line booked\n");
        return 1;
      }
      const double sans = b.framework - b.plain;
      std::printf("%d-line invoice: save %.2f ms, its bookings alone %.2f ms, the save without them %.2f ms: "
                  "%.2f times (%.2f-%.2f over the rounds, %d rounds)\n",
                  g_lignes, 1e3 * b.framework, 1e3 * b.plain, 1e3 * sans, b.framework / sans,
                  b.high > 1 ? b.high / (b.high - 1) : 0.0, b.low > 1 ? b.low / (b.low - 1) : 0.0, tours);
      copie.reset();
      app.SetSociete(nullptr);
    }
    EAppServices::Register(nullptr);
    ESchema::SetCurrent(nullptr);
    schema.Close();
  }
  std::filesystem::remove_all(folder);
  const int saves = rounds + 2;
  std::printf("%d invoices of %d lines and %zu payments; %zu rows inserted and %zu rows changed per invoice\n", saves,
              g_lignes, std::size(kPaiements), inseres / saves, modifies / saves);
  PrintAlternated("save", rounds, a);
  // Not part of the ratio: the working copy the user edits, filled before
  // each save.
  std::printf("working copy: %.2f ms per invoice (opened and filled)\n", 1000 * tempsCopie / copies);
  return 0;
}
