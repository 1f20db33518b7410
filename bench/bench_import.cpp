// The article import conversion over 100,000 rows (a quarter of them
// variants of 1,000 generic articles on 25 axis values, every row with
// one of 200 main suppliers) beside plain SQLite inserting the same
// article records with their keys and one supplier-price record per row,
// in one run; prints both times and their ratio. Both databases are in WAL
// mode with synchronous=FULL; the import writes one transaction per row,
// as the import engine does, the plain side one transaction in all.
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/PlainSqlite.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CArticleAuxImport.h"
#include "business/company/CSociete.h"
#include "data/ErBuffer.h"
#include "data/ErFieldComposite.h"
#include "data/ErFieldLocal.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "tests/data/TestAppServices.h"

namespace {

constexpr int kLignes = 100000;

ErFieldLocal Colonne(const char* name, int type, int width) {
  ErFieldLocal f(type, width, 0);
  f.SetName(name);
  return f;
}

struct Ligne {
  char code[17], designation[81], fournisseur[11], generique[8], gamme[10];
  double achat, vente;
  bool variante;
};

Ligne Fabriquer(int n) {
  Ligne l{};
  l.variante = n % 4 == 0;
  std::snprintf(l.generique, sizeof l.generique, "G%04d", (n / 4) % 1000);
  std::snprintf(l.gamme, sizeof l.gamme, "V%02d", (n / 4000) % 25);
  // A variant's code: the generic code padded to 7, then the value.
  if (l.variante) std::snprintf(l.code, sizeof l.code, "%.5s00%.3s", l.generique, l.gamme);
  else std::snprintf(l.code, sizeof l.code, "A%09d", n);
  std::snprintf(l.designation, sizeof l.designation, "Article importé %d", n);
  std::snprintf(l.fournisseur, sizeof l.fournisseur, "F%03d", n % 200);
  l.achat = 10 + n % 50;
  l.vente = 2 * l.achat;
  return l;
}

double Secondes(std::chrono::steady_clock::time_point debut) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

}  // namespace

int main() {
  char name[] = "/tmp/bench-import-XXXXXX";
  const std::string folder = mkdtemp(name);
  double tempsImport = 0, tempsPlain = 0;
  int acceptees = 0;
  {
    DDicoHandler dico;
    ESchema schema;
    TestAppServices app;
    if (!dico.Load(TRALON_DIC) || !schema.Open(&dico, folder.c_str(), true)) return 1;
    ESchema::SetCurrent(&schema);
    app.SetDossierOpen(true);
    EAppServices::Register(&app);
    {
      CSociete societe;
      if (societe.InitSociete() < 0) return 1;
      app.SetSociete(&societe);
      auto* s = static_cast<uint8_t*>(societe.GetBuffer());
      RecordPut<int16_t>(s, CSociete::kNbGammes, 1);
      RecordPut<int16_t>(s, CSociete::kLgGamme, 3);

      CArticle articles;
      CArticleAuxImport options;
      ErFieldComposite row;
      row.AddField(Colonne("CodeArt", 0, 17));
      row.AddField(Colonne("Designation", 0, 81));
      row.AddField(Colonne("CodeFourn", 0, 11));
      row.AddField(Colonne("PxAchat", 2, 8));
      row.AddField(Colonne("PxVenteHT0", 2, 8));
      row.AddField(Colonne("CodeGamme1", 0, 10));
      row.AddField(Colonne("CodeArtMaster", 0, 8));
      const auto debut = std::chrono::steady_clock::now();
      if (!articles.InitImporte(row, &options)) return 1;
      for (int n = 0; n < kLignes; ++n) {
        const Ligne l = Fabriquer(n);
        row.GetAt(0).GetBuffer()->SetText(l.variante ? "" : l.code);
        row.GetAt(1).GetBuffer()->SetText(l.designation);
        row.GetAt(2).GetBuffer()->SetText(l.fournisseur);
        row.GetAt(3).GetBuffer()->SetDouble(l.achat);
        row.GetAt(4).GetBuffer()->SetDouble(l.vente);
        row.GetAt(5).GetBuffer()->SetText(l.variante ? l.gamme : "");
        row.GetAt(6).GetBuffer()->SetText(l.variante ? l.generique : "");
        acceptees += articles.OnImporte(row, &options) ? 1 : 0;
      }
      articles.EndImporte(&options);
      tempsImport = Secondes(debut);
      std::printf("import: %d of %d rows accepted; %s\n", acceptees, kLignes, options.RapportCreations().GetString());
      app.SetSociete(nullptr);
    }
    EAppServices::Register(nullptr);
    ESchema::SetCurrent(nullptr);
    schema.Close();
  }
  {
    sqlite3* db = nullptr;
    sqlite3_open((folder + "/plain.db").c_str(), &db);
    PlainExec(db, "PRAGMA journal_mode=WAL");
    PlainExec(db, "PRAGMA synchronous=FULL");
    PlainExec(db, "CREATE TABLE art(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL, k0 BLOB, k2 BLOB, k4 BLOB, k8 BLOB)");
    PlainExec(db, "CREATE UNIQUE INDEX art_k0 ON art(k0, pos)");
    for (const char* k : {"k2", "k4", "k8"})
      PlainExec(db, (std::string("CREATE INDEX art_") + k + " ON art(" + k + ", pos)").c_str());
    PlainExec(db, "CREATE TABLE af(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL, k0 BLOB, k1 BLOB)");
    PlainExec(db, "CREATE UNIQUE INDEX af_k0 ON af(k0, pos)");
    PlainExec(db, "CREATE INDEX af_k1 ON af(k1, pos)");
    sqlite3_stmt* art = PlainPrepare(db, "INSERT INTO art(rec, k0, k2, k4, k8) VALUES(?1, ?2, ?3, ?4, ?5)");
    sqlite3_stmt* af = PlainPrepare(db, "INSERT INTO af(rec, k0, k1) VALUES(?1, ?2, ?3)");
    std::vector<uint8_t> record(3630), paire(140);
    const auto debut = std::chrono::steady_clock::now();
    PlainExec(db, "BEGIN");
    for (int n = 0; n < kLignes; ++n) {
      const Ligne l = Fabriquer(n);
      std::fill(record.begin(), record.end(), 0);
      std::memcpy(record.data(), l.code, 17);
      std::memcpy(record.data() + CArticle::kDesignation, l.designation, 81);
      std::memcpy(record.data() + CArticle::kCodeFourn, l.fournisseur, 11);
      RecordPut(record.data(), CArticle::kPxAchat, l.achat);
      RecordPut(record.data(), CArticle::kPxVenteHT, l.vente);
      sqlite3_bind_blob(art, 1, record.data(), static_cast<int>(record.size()), SQLITE_TRANSIENT);
      sqlite3_bind_blob(art, 2, l.code, 17, SQLITE_TRANSIENT);
      sqlite3_bind_blob(art, 3, record.data() + CArticle::kCodeFam, 9, SQLITE_TRANSIENT);
      sqlite3_bind_blob(art, 4, l.fournisseur, 11, SQLITE_TRANSIENT);
      sqlite3_bind_blob(art, 5, l.generique, 8, SQLITE_TRANSIENT);
      sqlite3_step(art);
      sqlite3_reset(art);
      std::fill(paire.begin(), paire.end(), 0);
      std::memcpy(paire.data(), l.code, 17);
      std::memcpy(paire.data() + 17, l.fournisseur, 11);
      sqlite3_bind_blob(af, 1, paire.data(), static_cast<int>(paire.size()), SQLITE_TRANSIENT);
      sqlite3_bind_blob(af, 2, paire.data(), 28, SQLITE_TRANSIENT);
      sqlite3_bind_blob(af, 3, paire.data() + 17, 28, SQLITE_TRANSIENT);
      sqlite3_step(af);
      sqlite3_reset(af);
    }
    PlainExec(db, "COMMIT");
    tempsPlain = Secondes(debut);
    sqlite3_finalize(art);
    sqlite3_finalize(af);
    sqlite3_close(db);
  }
  std::filesystem::remove_all(folder);
  std::printf("import conversion: %.2f s (%.0f rows/s)\nplain SQLite:      %.2f s (%.0f rows/s)\nratio: %.1f\n",
              tempsImport, kLignes / tempsImport, tempsPlain, kLignes / tempsPlain, tempsImport / tempsPlain);
  return acceptees == kLignes ? 0 : 1;
}
